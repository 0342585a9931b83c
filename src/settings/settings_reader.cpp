#include "settings/settings_reader.h"

#include <utility>

#include "platform/platform.h"

static const wchar_t SettingsFileName[] = L"launcher_settings.cfg";
static const std::size_t ReadChunkSize = 64 * 1024;

static void LowerAsciiCapitals(std::wstring& key) {
  for (wchar_t& c : key) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c + 32);
  }
}

static void EndLine(SettingsReadState& state, SettingsTable& table) {
  if (!state.SawEquals) state.Value = state.Key;
  LowerAsciiCapitals(state.Key);
  // try_emplace leaves the strings untouched when the key is already stored,
  // so the first line with a key wins.
  table.try_emplace(std::move(state.Key), std::move(state.Value));
  state.Key.clear();
  state.Value.clear();
  state.SawEquals = false;
  state.LineStarted = false;
}

static void AddCharacter(SettingsReadState& state, wchar_t c) {
  state.LineStarted = true;
  if (!state.SawEquals && c == L'=') {
    state.SawEquals = true;
  } else if (state.SawEquals) {
    state.Value.push_back(c);
  } else {
    state.Key.push_back(c);
  }
}

void FeedSettingsBytes(SettingsReadState& state, const char* bytes, std::size_t count,
                       SettingsTable& table) {
  for (std::size_t i = 0; i < count && !state.Ended; ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 26) {
      state.Ended = true;
      break;
    }
    if (state.PendingReturn) {
      state.PendingReturn = false;
      if (byte != '\n') AddCharacter(state, L'\r');
    }
    if (byte == '\r') {
      state.PendingReturn = true;
    } else if (byte == '\n') {
      EndLine(state, table);
    } else {
      AddCharacter(state, static_cast<wchar_t>(byte));
    }
  }
}

void FinishSettingsBytes(SettingsReadState& state, SettingsTable& table) {
  // A CR that no LF followed stays a character of the last line.
  if (state.PendingReturn) {
    state.PendingReturn = false;
    AddCharacter(state, L'\r');
  }
  if (state.LineStarted) EndLine(state, table);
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
