#include "settings/settings_reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/platform.h"

static const wchar_t SettingsFileName[] = L"launcher_settings.cfg";
static const std::size_t ReadChunkSize = 64 * 1024;

static const std::size_t LineBlockSize = 16 * 1024;

void LowerSettingsKey(std::wstring& key) {
  for (wchar_t& c : key) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
  }
}

static void AppendLineBytes(SettingsReadState& state, const char* bytes, std::size_t count) {
  if (state.EqualsAt == std::string::npos) {
    const void* equals = std::memchr(bytes, '=', count);
    if (equals != nullptr) {
      state.EqualsAt = state.LineLength + (static_cast<const char*>(equals) - bytes);
    }
  }
  state.LineLength += count;
  while (count > 0) {
    if (state.LineBlocks.empty() || state.LineBlocks.back().size() == LineBlockSize) {
      // The first block grows with the line, so that a short file costs
      // little; a line that needs more blocks is long, and they come whole.
      state.LineBlocks.emplace_back();
      if (state.LineBlocks.size() > 1) state.LineBlocks.back().reserve(LineBlockSize);
    }
    std::string& block = state.LineBlocks.back();
    const std::size_t taken = std::min(count, LineBlockSize - block.size());
    block.append(bytes, taken);
    bytes += taken;
    count -= taken;
  }
}

// Characters `from` to `to` of the line, each byte widened to its own code.
static std::wstring LineText(const SettingsReadState& state, std::size_t from, std::size_t to) {
  std::wstring text(to - from, L'\0');
  std::size_t out = 0;
  for (std::size_t at = from; at < to;) {
    const std::string& block = state.LineBlocks[at / LineBlockSize];
    const std::size_t offset = at % LineBlockSize;
    const std::size_t count = std::min(to - at, block.size() - offset);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(block.data() + offset);
    for (std::size_t i = 0; i < count; ++i) text[out++] = static_cast<wchar_t>(bytes[i]);
    at += count;
  }
  return text;
}

static void EndLine(SettingsReadState& state, SettingsTable& table) {
  const bool hasEquals = state.EqualsAt != std::string::npos;
  std::wstring key = LineText(state, 0, hasEquals ? state.EqualsAt : state.LineLength);
  if (state.LineObserver != nullptr) {
    state.LineObserver(state.ObserverContext, key,
                       LineText(state, hasEquals ? state.EqualsAt + 1 : 0, state.LineLength),
                       hasEquals);
  }
  LowerSettingsKey(key);
  // The first line with a key wins: a later one is dropped before its value
  // is made.
  const SettingsTable::iterator place = table.lower_bound(key);
  if (place == table.end() || place->first != key) {
    std::wstring value = LineText(state, hasEquals ? state.EqualsAt + 1 : 0, state.LineLength);
    table.emplace_hint(place, std::move(key), std::move(value));
  }
  // Keep one block for the next line; give back the room of a long one.
  state.LineBlocks.resize(std::min<std::size_t>(state.LineBlocks.size(), 1));
  if (!state.LineBlocks.empty()) state.LineBlocks[0].clear();
  state.LineLength = 0;
  state.EqualsAt = std::string::npos;
}

// The CR held back, now known not to end its line, becomes a character.
static void KeepPendingReturn(SettingsReadState& state) {
  static const char Return = '\r';
  state.PendingReturn = false;
  AppendLineBytes(state, &Return, 1);
}

static bool IsLineByte(unsigned char byte) { return byte != '\n' && byte != '\r' && byte != 26; }

void FeedSettingsBytes(SettingsReadState& state, const char* bytes, std::size_t count,
                       SettingsTable& table) {
  std::size_t at = 0;
  while (at < count && !state.Ended) {
    const unsigned char first = static_cast<unsigned char>(bytes[at]);
    // A CR directly before LF is dropped; any other CR is a character.
    if (state.PendingReturn && first != '\n') KeepPendingReturn(state);
    state.PendingReturn = false;
    std::size_t end = at;
    while (end < count && IsLineByte(static_cast<unsigned char>(bytes[end]))) ++end;
    AppendLineBytes(state, bytes + at, end - at);
    if (end == count) break;
    const unsigned char special = static_cast<unsigned char>(bytes[end]);
    if (special == 26) {
      state.Ended = true;
    } else if (special == '\r') {
      state.PendingReturn = true;
    } else {
      EndLine(state, table);
    }
    at = end + 1;
  }
}

void FinishSettingsBytes(SettingsReadState& state, SettingsTable& table) {
  // A CR that no LF followed stays a character of the last line.
  if (state.PendingReturn) KeepPendingReturn(state);
  if (state.LineLength > 0) EndLine(state, table);
}

void ParseSettings(const std::string& bytes, SettingsTable& table) {
  SettingsReadState state;
  FeedSettingsBytes(state, bytes.data(), bytes.size(), table);
  FinishSettingsBytes(state, table);
}

void LoadLauncherSettings() {
  void* file = OpenSharedFile(SettingsFileName);
  if (file == nullptr) return;
  std::string chunk(ReadChunkSize, '\0');
  SettingsReadState state;
  for (;;) {
    const std::size_t count = ReadFileChunk(file, &chunk[0], chunk.size());
    if (count == 0) break;
    FeedSettingsBytes(state, chunk.data(), count, LauncherSettings);
    if (state.Ended) break;
  }
  FinishSettingsBytes(state, LauncherSettings);
  CloseFile(file);
}

const std::wstring* FindSetting(const std::wstring& key) {
  const SettingsTable::const_iterator found = LauncherSettings.find(key);
  return found == LauncherSettings.end() ? nullptr : &found->second;
}
