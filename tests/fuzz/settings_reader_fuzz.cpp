// Arbitrary bytes through the settings reader, checked against a plain model
// of the file rules and fed again in pieces of arbitrary sizes, with the
// lines a checker is told of agreeing with the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/settings_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The file rules written as plainly as possible: cut at byte 26, drop each
// CR that a LF follows, split at LF, no extra line after a final LF.
SettingsTable ModelTable(const std::string& bytes) {
  std::string text = bytes.substr(0, bytes.find('\x1a'));
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    lines += text[i];
  }
  SettingsTable table;
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    std::wstring line;
    for (std::size_t i = start; i < end; ++i)
      line += static_cast<wchar_t>(static_cast<unsigned char>(lines[i]));
    const std::size_t equals = line.find(L'=');
    std::wstring key = equals == std::wstring::npos ? line : line.substr(0, equals);
    const std::wstring value = equals == std::wstring::npos ? line : line.substr(equals + 1);
    for (wchar_t& c : key) {
      if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
    }
    table.emplace(key, value);
    start = end + 1;
  }
  return table;
}

// The lines a checker is told of, made into a table as the reader makes
// its own: keys lowered, the first line with a key kept.
void KeepObservedLine(void* context, const std::wstring& key, const std::wstring& value,
                      bool hasEquals) {
  Check(hasEquals || key == value);
  std::wstring lowered = key;
  LowerSettingsKey(lowered);
  static_cast<SettingsTable*>(context)->emplace(lowered, value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SettingsTable table;
  ParseSettings(bytes, table);

  for (const auto& entry : table) {
    for (wchar_t c : entry.first) Check(c <= 255 && !(c >= L'A' && c <= L'Z') && c != L'\n');
    for (wchar_t c : entry.second) Check(c <= 255 && c != L'\n');
  }
  // The model drops every CR that stood directly before a LF, so no value
  // can end in one; the tables must agree entry for entry.
  Check(table == ModelTable(bytes));

  // The same bytes in pieces whose sizes come from the data itself, with a
  // checker told of every line.
  SettingsTable pieces;
  SettingsTable observed;
  SettingsReadState state;
  state.LineObserver = KeepObservedLine;
  state.ObserverContext = &observed;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t piece = 1 + static_cast<unsigned char>(bytes[at]) % 7;
    const std::size_t count = piece < bytes.size() - at ? piece : bytes.size() - at;
    FeedSettingsBytes(state, bytes.data() + at, count, pieces);
    at += count;
  }
  FinishSettingsBytes(state, pieces);
  Check(pieces == table);
  Check(observed == table);
  return 0;
}
