// The folder check's look at the player's own choice of language: the file
// the saved choice lives in, the game's settings file, and the dialog.
#include "check/check_context.h"
#include "check/program_file.h"
#include "language/language_dialog.h"
#include "launch/folder_paths.h"
#include "launch/log_destination.h"
#include "platform/preview_platform.h"
#include "settings/ascii_case.h"
#include "settings/value_forms.h"

namespace {

bool NamesItem(const CheckContext& check, const wchar_t* item) {
  const std::wstring* source = check.Setting(L"language_source");
  if (source == nullptr) return false;
  for (const std::wstring& written : SplitList(*source)) {
    if (written == item) return true;
  }
  return false;
}

std::wstring Lowered(const std::wstring& text) {
  std::wstring lowered = text;
  for (wchar_t& c : lowered) c = LowerAscii(c);
  return lowered;
}

// Whether a file lies where players cannot write once the game is
// installed: the launcher's own folder, or under Program Files.
bool InGameFolder(const std::wstring& path) {
  const std::wstring lowered = Lowered(path);
  if (lowered.find(L"%programfiles") == 0 || lowered.find(L"%programw6432%") == 0 ||
      lowered.find(L"\\program files") != std::wstring::npos) {
    return true;
  }
  if (!path.empty() && path[0] == L'%') return false;
  if (!IsAbsolutePath(path)) return true;
  const std::wstring shown = Lowered(Preview.ShownFolder) + L'\\';
  return lowered.compare(0, shown.size(), shown) == 0;
}

void CheckWritable(CheckContext& check, const wchar_t* key, const std::string& what) {
  const std::wstring* value = check.Setting(key);
  if (value == nullptr) return;
  std::wstring written = *value;
  Trim(written);
  if (written.empty() || !InGameFolder(written)) return;
  check.Add(Rule::PlayerFile, check.LineOf(key),
            BytesOf(key) + " " + Quoted(written) + " lies in the game's own folder: " + what +
                " when the game is installed under Program Files",
            "name a folder of theirs, such as %LOCALAPPDATA%\\YourGame\\language.txt");
}

// A file as the launcher names it: relative ones in its folder; one that
// variables give stays as written.
std::wstring LaunchPath(const CheckContext& check, const wchar_t* key) {
  const std::wstring* value = check.Setting(key);
  if (value == nullptr) return L"";
  std::wstring written;
  for (wchar_t c : *value) {
    if (c != L'"') written += c;
  }
  Trim(written);
  if (written.empty() || written.find(L'%') != std::wstring::npos) return written;
  return FullPathIn(Preview.ShownFolder, written);
}

// Whether a file of the folder is a build of the launcher, under whatever
// name: the launcher players start may be renamed, and the launcher never
// replaces itself.
bool IsLauncherFile(const std::wstring& path) {
  const std::filesystem::path real = PreviewRealPath(L"", path);
  std::filesystem::path found;
  return !real.empty() && PreviewFind(real, found) && IsFile(found) &&
         ReadProgramPath(found).IsLauncherBuild;
}

// The launcher saves the dialog's choice only where, by the log's rules
// (any ending allowed), it destroys no file the launch needs and reaches no
// device; true when it refuses this one.
bool CheckRefusedSave(CheckContext& check) {
  const std::wstring path = LaunchPath(check, L"player_language_file");
  const std::wstring::size_type name = path.find_last_of(L"\\/");
  if (check.Setting(L"choose_language") == nullptr || path.empty() ||
      path.find(L'%', name == std::wstring::npos ? 0 : name) != std::wstring::npos) {
    return false;
  }
  std::vector<GuardedFile> guarded = {
      {Preview.ShownFolder + L"\\launcher_settings.cfg", L"the settings file"},
      {Preview.ShownFolder + L"\\launcher.exe", L"this launcher"}};
  if (IsLauncherFile(path)) guarded.push_back({path, L"this launcher"});
  const wchar_t* const keys[][2] = {{L"binarypath", L"the program binarypath names"},
                                    {L"binarypath64", L"the program binarypath64 names"},
                                    {L"game_language_file", L"the game's settings file"}};
  for (const auto& key : keys) {
    const std::wstring file = LaunchPath(check, key[0]);
    if (!file.empty()) guarded.push_back({file, key[1]});
  }
  const LogRefusal refusal = QueriedLogRefusal(path, guarded.data(), guarded.size(), true);
  if (refusal.Kind == LogRefusalKind::None) return false;
  check.Add(Rule::PlayerFileRefused, check.LineOf(L"player_language_file"),
            "player_language_file " + Quoted(*check.Setting(L"player_language_file")) +
                " is refused by the launcher, as " + BytesOf(LogRefusalReason(refusal)) +
                ": the dialog's choice is never saved, and the dialog comes back at every "
                "start",
            "name a file of its own, such as %LOCALAPPDATA%\\YourGame\\language.txt");
  return true;
}

}  // namespace

void CheckPlayerChoice(CheckContext& check) {
  const std::wstring* choose = check.Setting(L"choose_language");
  const bool saved = check.Setting(L"player_language_file") != nullptr;
  if (!saved && (NamesItem(check, L"player") || choose != nullptr)) {
    const bool dialog = choose != nullptr;
    check.Add(Rule::NoPlayerFile, check.LineOf(dialog ? L"choose_language" : L"language_source"),
              std::string(dialog ? "choose_language" : "language_source names player, but it") +
                  " needs player_language_file, the file where the player's choice is saved: "
                  "without it the launcher " +
                  (dialog ? "shows no dialog" : "ignores the item"),
              "add player_language_file=%LOCALAPPDATA%\\YourGame\\language.txt");
  }
  if (NamesItem(check, L"game") && (check.Setting(L"game_language_file") == nullptr ||
                                    check.Setting(L"game_language_key") == nullptr)) {
    check.Add(Rule::NoPlayerFile, check.LineOf(L"language_source"),
              "language_source names game, but game_language_file or game_language_key is "
              "missing: the launcher ignores the item",
              "name the game's settings file and its key (game_language_key=Options/Language)");
  }
  if (choose != nullptr) {
    std::wstring mode = *choose;
    Trim(mode);
    const std::wstring* languages = check.Setting(L"languages");
    // As the launcher counts the dialog's items: each language once.
    const wchar_t* items[ListedMost] = {};
    const std::size_t listed = languages == nullptr ? 0 : ListedLanguages(*languages, items);
    if (mode != L"first" && mode != L"shift" && mode != L"always") {
      check.Add(Rule::ChooseLanguage, check.LineOf(L"choose_language"),
                "choose_language " + Quoted(*choose) +
                    " is not first, shift or always: the launcher never shows the dialog");
    } else if (listed < 2) {
      check.Add(Rule::ChooseLanguage, check.LineOf(L"choose_language"),
                std::string("choose_language is set, but ") +
                    (listed == 0 ? "there is no languages list" : "languages lists one language") +
                    ": the launcher shows no dialog, as there is nothing to choose",
                "list the game's languages in languages");
    }
  }
  if (!CheckRefusedSave(check)) {
    CheckWritable(check, L"player_language_file", "players cannot save their choice there");
  }
  CheckWritable(check, L"game_language_file", "the game cannot keep its settings there");
}
