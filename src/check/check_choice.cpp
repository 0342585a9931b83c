// The folder check's look at the player's own choice of language: the file
// the saved choice lives in, the game's settings file, and the dialog.
#include "base/ascii_case.h"
#include "base/folder_paths.h"
#include "check/check_context.h"
#include "check/check_files.h"
#include "check/program_file.h"
#include "language/language_dialog.h"
#include "language/player_choice.h"
#include "settings/value_forms.h"
#include "windows_model/model_paths.h"

namespace {

bool NamesItem(const CheckContext& check, const wchar_t* item) {
  const std::wstring* source = check.Setting(KeyLanguageSource);
  if (source == nullptr) return false;
  for (const std::wstring& written : SplitList(*source)) {
    if (written == item) return true;
  }
  return false;
}

// Changes ASCII letters only, so the texts its result is compared with must be in lower case or
// lowered the same way.
std::wstring Lowered(const std::wstring& text) {
  std::wstring lowered = text;
  for (wchar_t& c : lowered) c = LowerAscii(c);
  return lowered;
}

// Whether a file lies where players cannot write once the game is
// installed: the launcher's own folder, or under Program Files.
bool InGameFolder(const CheckContext& check, const std::wstring& path) {
  const std::wstring lowered = Lowered(path);
  if (lowered.find(L"%programfiles") == 0 || lowered.find(L"%programw6432%") == 0 ||
      lowered.find(L"\\program files") != std::wstring::npos) {
    return true;
  }
  if (!path.empty() && path[0] == L'%') return false;
  if (!IsAbsolutePath(path)) return true;
  const std::wstring shown = Lowered(check.Machine.ShownFolder) + L'\\';
  return lowered.compare(0, shown.size(), shown) == 0;
}

void CheckWritable(CheckContext& check, const wchar_t* key, const std::string& what) {
  const std::wstring* value = check.Setting(key);
  if (value == nullptr) return;
  std::wstring written = *value;
  Trim(written);
  if (written.empty() || !InGameFolder(check, FromLauncherDirectory(check, written))) return;
  check.Add(Rule::PlayerFile, check.LineOf(key),
            BytesOf(key) + " " + Quoted(written) + " lies in the game's own folder: " + what +
                " when the game is installed under Program Files",
            "name a folder of theirs, such as %LOCALAPPDATA%\\YourGame\\language.txt");
}

// Whether a file of the folder is a build of the launcher, under whatever
// name: the launcher players start may be renamed, and then it is that
// file, which no writer replaces.
bool IsLauncherFile(const CheckContext& check, const std::wstring& path) {
  const std::filesystem::path real = PreviewRealPath(check.Machine, L"", path);
  std::filesystem::path found;
  return !real.empty() && PreviewFind(real, found) && IsFile(found) &&
         ReadProgramPath(found).IsLauncherBuild;
}

// The launcher reads the game's settings file and the saved choice, and
// saves the dialog's choice, only by the rules of the launch's files: a
// reader never opens a device, and the saved choice never replaces a file
// of another role (the settings, a program, the launcher, a store's file,
// the game's settings, the log). True when it refuses the saved choice.
bool CheckRefusedFiles(CheckContext& check) {
  const std::vector<LaunchFile> files = CheckedLaunchFiles(check);
  bool saveRefused = false;
  for (const FileRole role : {FileRole::GameSettings, FileRole::SavedChoice}) {
    const wchar_t* key = RowOf(role).Key;
    const std::wstring path = PathOfRole(files, role);
    const bool saved = role == FileRole::SavedChoice && check.Setting(KeyChooseLanguage) != nullptr;
    if (path.empty() || LastNameHangsOnVariables(path)) continue;
    std::vector<LaunchFile> judged = files;
    if (IsLauncherFile(check, path)) judged.push_back({FileRole::Launcher, path});
    // A file the launcher writes is judged as a writer's; one it only
    // reads, as a reader's.
    const FileRefusal refusal =
        CheckedFileRefusal(role, saved ? FileUse::Write : FileUse::Read, path, judged);
    if (refusal.Kind == FileRefusalKind::None) continue;
    const std::string what =
        role == FileRole::GameSettings
            ? ": the launcher never reads it, and the game item of language_source gives nothing"
        : saved ? ": the dialog's choice is never saved, and the dialog comes back at every "
                  "start"
                : ": the launcher never reads it, and the player item of language_source "
                  "gives nothing";
    check.Add(Rule::PlayerFileRefused, check.LineOf(key),
              BytesOf(key) + " " + Quoted(*check.Setting(key)) +
                  " is refused by the launcher, as " + BytesOf(FileRefusalReason(refusal)) + what,
              std::string("name a file of its own, such as %LOCALAPPDATA%\\YourGame\\") +
                  (role == FileRole::GameSettings ? "settings.ini" : "language.txt"));
    saveRefused = saveRefused || role == FileRole::SavedChoice;
  }
  return saveRefused;
}

// Whether a file key names a file: the launcher ignores an empty one as an
// absent one.
bool NamesFile(const CheckContext& check, const wchar_t* key) {
  const std::wstring* value = check.Setting(key);
  std::wstring name = value == nullptr ? std::wstring() : *value;
  Trim(name);
  return !name.empty();
}

// Whether game_language_key names a key, as the launcher splits it.
bool NamesGameKey(const CheckContext& check) {
  const std::wstring* value = check.Setting(KeyGameLanguageKey);
  std::wstring section;
  std::wstring key;
  if (value != nullptr) SplitGameKey(*value, section, key);
  return !key.empty();
}

}  // namespace

void CheckPlayerChoice(CheckContext& check) {
  const std::wstring* choose = check.Setting(KeyChooseLanguage);
  const bool saved = NamesFile(check, KeyPlayerLanguageFile);
  if (!saved && (NamesItem(check, L"player") || choose != nullptr)) {
    const bool dialog = choose != nullptr;
    check.Add(Rule::NoPlayerFile, check.LineOf(dialog ? KeyChooseLanguage : KeyLanguageSource),
              std::string(dialog ? "choose_language" : "language_source names player, but it") +
                  " needs player_language_file, the file where the player's choice is saved: "
                  "without it the launcher " +
                  (dialog ? "shows no dialog" : "ignores the item"),
              "add player_language_file=%LOCALAPPDATA%\\YourGame\\language.txt");
  }
  if (NamesItem(check, L"game") &&
      (!NamesFile(check, KeyGameLanguageFile) || !NamesGameKey(check))) {
    check.Add(Rule::NoPlayerFile, check.LineOf(KeyLanguageSource),
              "language_source names game, but game_language_file or game_language_key is "
              "missing: the launcher ignores the item",
              "name the game's settings file and its key (game_language_key=Options/Language)");
  }
  if (choose != nullptr) {
    std::wstring mode = *choose;
    Trim(mode);
    const std::wstring* languages = check.Setting(KeyLanguages);
    // As the launcher counts the dialog's items: each language once.
    const wchar_t* items[ListedMost] = {};
    const std::size_t listed = languages == nullptr ? 0 : ListedLanguages(*languages, items);
    if (mode != L"first" && mode != L"shift" && mode != L"always") {
      check.Add(Rule::ChooseLanguage, check.LineOf(KeyChooseLanguage),
                "choose_language " + Quoted(*choose) +
                    " is not first, shift or always: the launcher never shows the dialog");
    } else if (ForcedLanguageName(check) != nullptr) {
      check.Add(Rule::ChooseLanguage, check.LineOf(KeyChooseLanguage),
                "choose_language is set, but force_language names a language: the launcher "
                "shows no dialog, as the language is decided",
                "drop force_language to let players choose, or choose_language");
    } else if (listed < 2) {
      check.Add(Rule::ChooseLanguage, check.LineOf(KeyChooseLanguage),
                std::string("choose_language is set, but ") +
                    (listed == 0 ? "there is no languages list" : "languages lists one language") +
                    ": the launcher shows no dialog, as there is nothing to choose",
                "list the game's languages in languages");
    }
  }
  if (!CheckRefusedFiles(check)) {
    CheckWritable(check, KeyPlayerLanguageFile, "players cannot save their choice there");
  }
  CheckWritable(check, KeyGameLanguageFile, "the game cannot keep its settings there");
}
