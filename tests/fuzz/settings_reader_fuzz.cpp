// Arbitrary bytes, marked or not, through the settings reader, checked
// against a plain model of the encodings and the file rules and fed again in pieces of arbitrary
// sizes, with the lines a checker is told of agreeing with the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "settings/settings_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// UTF-8 decoded one character at a time, written apart from the reader's
// streaming decoder: the longest prefix of a well-formed sequence is one
// U+FFFD, and the next byte starts anew.
std::wstring ModelUtf8(const std::string& bytes) {
  std::wstring text;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) length = 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    if (length == 0) {
      text += L'\xFFFD';
      ++i;
      continue;
    }
    unsigned long code = length == 1 ? lead : lead & (0x7F >> length);
    int k = 1;
    for (; k < length && i + k < bytes.size(); ++k) {
      const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) break;
      code = code << 6 | (next & 0x3F);
    }
    i += k;
    if (k < length) {
      text += L'\xFFFD';
    } else if (code >= 0x10000) {
      text += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
      text += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      text += static_cast<wchar_t>(code);
    }
  }
  return text;
}

// The file's characters: after a mark, the decoded rest; without one, a
// character a byte.
std::wstring ModelCharacters(const std::string& bytes) {
  std::wstring text;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return ModelUtf8(bytes.substr(3));
  const bool little = bytes.compare(0, 2, "\xFF\xFE") == 0;
  if (little || bytes.compare(0, 2, "\xFE\xFF") == 0) {
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
      const unsigned char a = static_cast<unsigned char>(bytes[i]);
      const unsigned char b = static_cast<unsigned char>(bytes[i + 1]);
      text += static_cast<wchar_t>(little ? (b << 8 | a) : (a << 8 | b));
    }
    return text;
  }
  for (char c : bytes) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return text;
}

// The file rules written as plainly as possible, on the file's characters:
// cut at 26, drop each CR that a LF follows, split at LF, no extra line
// after a final LF.
SettingsTable ModelTable(const std::wstring& characters) {
  std::wstring text = characters.substr(0, characters.find(L'\x1a'));
  std::wstring lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    lines += text[i];
  }
  SettingsTable table;
  std::size_t start = 0;
  while (start < lines.size()) {
    std::size_t end = lines.find(L'\n', start);
    if (end == std::wstring::npos) end = lines.size();
    const std::wstring line = lines.substr(start, end - start);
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
                      bool hasEquals, bool) {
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

  const std::wstring characters = ModelCharacters(bytes);
  const bool unmarked = bytes.compare(0, 3, "\xEF\xBB\xBF") != 0 &&
                        bytes.compare(0, 2, "\xFF\xFE") != 0 &&
                        bytes.compare(0, 2, "\xFE\xFF") != 0;
  for (const auto& entry : table) {
    // Nothing read is more than the file's characters.
    Check(entry.first.size() <= characters.size() && entry.second.size() <= characters.size());
    for (wchar_t c : entry.first) Check(!(c >= L'A' && c <= L'Z') && c != L'\n');
    for (wchar_t c : entry.second) Check(c != L'\n');
    for (wchar_t c : entry.first + entry.second) Check(!unmarked || c <= 255);
  }
  // The model drops every CR that stood directly before a LF, so no value
  // can end in one; the tables must agree entry for entry.
  Check(table == ModelTable(characters));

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
