// The folder check's look at the disk: the locale folders every reachable
// language needs, and the program Windows is asked to start.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "check/check_context.h"
#include "language/forced_language.h"
#include "language/language_names.h"
#include "language/supported_languages.h"
#include "launch/locale_directory.h"
#include "platform/preview_platform.h"
#include "settings/value_forms.h"

namespace fs = std::filesystem;

namespace {

const wchar_t* CodeOf(const wchar_t* language) {
  const wchar_t* code = CodeOfLanguage(language);
  return code != nullptr ? code : language;  // plain Chinese has no code
}

std::string Names(const std::vector<std::wstring>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + Utf8FromUtf16(names[i]);
  }
  return text;
}

// Whether a real path names a file (not a folder), in any case.
bool IsFile(const fs::path& real) {
  fs::path found;
  std::error_code error;
  return PreviewFind(real, found) && !fs::is_directory(found, error);
}

bool IsFolder(const fs::path& real) {
  fs::path found;
  std::error_code error;
  return PreviewFind(real, found) && fs::is_directory(found, error);
}

// A program file begins with "MZ"; Windows refuses an .exe that does not.
void CheckProgramFile(CheckContext& check, std::size_t line, const std::wstring& name,
                      const fs::path& real) {
  const std::wstring extension = name.size() >= 4 ? name.substr(name.size() - 4) : L"";
  if (extension != L".exe" && extension != L".EXE" && extension != L".Exe") return;
  fs::path found;
  if (!PreviewFind(real, found)) return;
  char start[2] = {0, 0};
  std::ifstream(found, std::ios::binary).read(start, 2);
  if (start[0] == 'M' && start[1] == 'Z') return;
  check.Add(line, FindingLevel::Warning,
            Quoted(name) +
                " is not a Windows program (it does not begin with 'MZ'): Windows "
                "refuses to start it",
            "not-a-program");
}

void NoteOutside(CheckContext& check, std::size_t line, const std::wstring& path) {
  check.Add(line, FindingLevel::Note,
            Quoted(path) + " lies outside the folder and is not checked here", "outside-folder");
}

void CheckAbsoluteProgram(CheckContext& check, std::size_t line, const std::wstring& name) {
  const fs::path real = PreviewRealPath(L"", name);
  if (real.empty()) {
    NoteOutside(check, line, name);
  } else if (IsFolder(real)) {
    check.Add(line, FindingLevel::Error,
              Quoted(name) +
                  " is a folder: Windows refuses to start it, and every user gets "
                  "the CreateProcess dialog",
              "program-is-folder");
  } else if (!IsFile(real)) {
    check.Add(line, FindingLevel::Error,
              Quoted(name) +
                  " does not exist: Windows refuses to start it, and every user gets "
                  "the CreateProcess dialog",
              "program-missing");
  } else {
    CheckProgramFile(check, line, name, real);
  }
}

// Windows looks for a relative name in the launcher's folder first, then in
// the working folder, then in its own folders and on PATH.
void CheckRelativeProgram(CheckContext& check, std::size_t line, const std::wstring& name) {
  const fs::path inLauncherFolder = PreviewRealPath(Preview.ShownFolder, name);
  if (inLauncherFolder.empty()) {
    NoteOutside(check, line, PreviewFullPath(Preview.ShownFolder, name));
    return;
  }
  if (IsFile(inLauncherFolder)) {
    CheckProgramFile(check, line, name, inLauncherFolder);
    return;
  }
  if (IsFolder(inLauncherFolder)) {
    check.Add(line, FindingLevel::Warning,
              Quoted(name) +
                  " is a folder in the launcher's folder: Windows will most likely "
                  "refuse to start it",
              "program-is-folder");
    return;
  }
  std::vector<std::wstring> missing;
  for (const WorkingFolder& folder : WorkingFolders(check)) {
    // The launcher's own folder was looked at above; a locale folder that
    // is missing (a finding of its own) stops the launch before the start.
    if (folder.Path.empty() || !IsFolder(PreviewRealPath(Preview.ShownFolder, folder.Path)))
      continue;
    const fs::path inWorkingFolder =
        PreviewRealPath(PreviewFullPath(Preview.ShownFolder, folder.Path), name);
    if (!inWorkingFolder.empty() && !IsFile(inWorkingFolder)) {
      missing.push_back(Utf16FromUtf8(Quoted(folder.Path)));
    }
  }
  const bool localeFolders = check.Setting(L"localepath") != nullptr;
  if (localeFolders && missing.empty()) return;
  check.Add(line, FindingLevel::Warning,
            Quoted(name) + " is neither in the launcher's folder nor in the working folder" +
                (localeFolders ? (missing.size() > 1 ? "s " : " ") + Names(missing) : "") +
                ": Windows would look only in its own folders and on PATH after them",
            "program-not-found");
}

// The entry whose `key` is `name`, added at the end when there is none yet:
// a list grouped by name, in the order the names first come.
template <typename Entry>
Entry& EntryFor(std::vector<Entry>& entries, std::wstring Entry::*key, const std::wstring& name) {
  for (Entry& entry : entries) {
    if (entry.*key == name) return entry;
  }
  entries.push_back(Entry{name, {}});
  return entries.back();
}

}  // namespace

const std::vector<const wchar_t*>& KnownLanguageNames() {
  static std::vector<const wchar_t*> names;
  if (names.empty()) {
    names.assign(std::begin(LanguageNames), std::end(LanguageNames));
    for (std::size_t row = 0; row < FurtherLanguageTableSize; ++row) {
      names.push_back(FurtherLanguageTable[row].Language);
    }
  }
  return names;
}

const wchar_t* ForcedLanguageName(const CheckContext& check) {
  const std::wstring* value = check.Setting(L"force_language");
  return value == nullptr ? nullptr : LanguageNamed(*value);
}

bool DependsOnVariables(const CheckContext& check, const std::wstring& value) {
  return check.FlagOn(L"expand_variables") && value.find(L'%') != std::wstring::npos;
}

std::vector<ReachableLanguage> ReachableLanguages(const CheckContext& check) {
  std::vector<ReachableLanguage> reachable;
  const std::wstring* languages = check.Setting(L"languages");
  const wchar_t* forced = ForcedLanguageName(check);
  std::vector<std::wstring> names;
  if (forced != nullptr) {
    // Every user gets the forced language, or English when it is not listed.
    const bool listed = languages == nullptr || check.ListsLanguage(forced);
    names.push_back(listed ? forced : LanguageEnglish);
  } else if (languages == nullptr) {
    names.assign(std::begin(LanguageNames), std::end(LanguageNames));
  } else {
    // An unlisted language falls back to English.
    names.push_back(LanguageEnglish);
    // A further language counts only where it is listed.
    for (const std::wstring& item : SplitList(*languages)) {
      for (const wchar_t* name : KnownLanguageNames()) {
        if (item == name) names.push_back(name);
      }
    }
  }
  const bool codes = languages != nullptr && check.FlagOn(L"iso_language");
  for (const std::wstring& name : names) {
    ReachableLanguage& entry =
        EntryFor(reachable, &ReachableLanguage::Language, codes ? CodeOf(name.c_str()) : name);
    if (std::find(entry.From.begin(), entry.From.end(), name) == entry.From.end()) {
      entry.From.push_back(name);
    }
  }
  if (forced != nullptr) {
    reachable[0].From = {reachable[0].From[0] + L" (force_language: every user)"};
  } else if (languages != nullptr) {
    reachable[0].From.push_back(L"every language not listed");
  }
  return reachable;
}

std::vector<WorkingFolder> WorkingFolders(const CheckContext& check) {
  const std::wstring* localePath = check.Setting(L"localepath");
  std::vector<WorkingFolder> folders;
  for (const ReachableLanguage& language : ReachableLanguages(check)) {
    const std::wstring path = localePath == nullptr
                                  ? L""
                                  : ComposeLocalePath(*localePath, language.Language.c_str(),
                                                      check.FlagOn(L"language_path_only"));
    std::vector<std::wstring>& languages = EntryFor(folders, &WorkingFolder::Path, path).Languages;
    languages.insert(languages.end(), language.From.begin(), language.From.end());
  }
  return folders;
}

static void NoteVariables(CheckContext& check, std::size_t line, const std::wstring& value) {
  check.Add(line, FindingLevel::Note,
            Quoted(value) + " hangs on variables of the user's machine and is not checked here",
            "variable-path");
}

void CheckLocaleFolders(CheckContext& check) {
  const std::wstring* localePath = check.Setting(L"localepath");
  if (localePath == nullptr) return;
  const std::size_t line = check.LineOf(L"localepath");
  if (DependsOnVariables(check, *localePath)) {
    NoteVariables(check, line, *localePath);
    return;
  }
  for (const WorkingFolder& folder : WorkingFolders(check)) {
    const fs::path real = PreviewRealPath(Preview.ShownFolder, folder.Path);
    if (real.empty()) {
      NoteOutside(check, line, folder.Path);
    } else if (!IsFolder(real)) {
      check.Add(line, FindingLevel::Warning,
                "the locale folder " + Quoted(folder.Path) + " does not exist: users of " +
                    Names(folder.Languages) + " get the ChangeLocaleDirectory dialog; create it",
                "locale-folder");
    }
  }
}

void CheckProgram(CheckContext& check) {
  const std::wstring* value = check.Setting(L"binarypath");
  if (value == nullptr) return;
  const std::size_t line = check.LineOf(L"binarypath");
  if (value->empty()) {
    check.Add(line, FindingLevel::Error,
              "binarypath is empty: Windows refuses to start a program without a name, and every "
              "user gets the CreateProcess dialog",
              "empty-binarypath");
  } else if ((*value)[0] == L'"') {
    check.Add(line, FindingLevel::Error,
              "the value of binarypath starts with a double quote: the launcher adds its own, so "
              "Windows gets an empty program name and every user gets the CreateProcess dialog; "
              "remove the quotes",
              "binarypath-quotes");
  } else if (DependsOnVariables(check, *value)) {
    NoteVariables(check, line, *value);
  } else if (value->find_first_of(std::wstring(L"\r\0", 2)) == std::wstring::npos) {
    const std::wstring name = WindowsProgramName(*value);
    if (IsAbsoluteWindowsPath(name)) {
      CheckAbsoluteProgram(check, line, name);
    } else {
      CheckRelativeProgram(check, line, name);
    }
  }
}
