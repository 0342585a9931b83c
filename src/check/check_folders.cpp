// The folder check's look at the disk: the languages a user can end up
// with, and the locale folders every one of them needs.
#include <algorithm>
#include <iterator>
#include <system_error>

#include "base/windows_names.h"
#include "check/check_context.h"
#include "language/forced_language.h"
#include "language/language_names.h"
#include "language/language_rows.h"
#include "language/supported_languages.h"
#include "launch/launcher_variables.h"
#include "launch/locale_directory.h"
#include "platform/windows_answers.h"
#include "settings/value_forms.h"
#include "windows_model/model_paths.h"

namespace fs = std::filesystem;

namespace {

// Never null for a language that is given, which ReachableLanguages needs, as it makes a string of
// the result.
const wchar_t* CodeOf(const wchar_t* language) {
  const wchar_t* code = CodeOfLanguage(language);
  return code != nullptr ? code : language;  // plain Chinese has no code
}

// The entry whose `key` is `name`, added at the end when there is none yet:
// a list grouped by name, in the order the names first come.
template <typename Entry>
Entry& EntryFor(std::vector<Entry>& entries, std::wstring Entry::*key, const std::wstring& name) {
  for (Entry& entry : entries) {
    if (entry.*key == name) return entry;
  }
  // Entry has to be an aggregate of the name followed by a list, which starts empty here.
  entries.push_back(Entry{name, {}});
  // The reference points into the vector, so it holds only until a later call adds an entry.
  return entries.back();
}

}  // namespace

std::string Names(const std::vector<std::wstring>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The first name is tested before the last, so a single name, which is both, gets no " and ".
    // No names give an empty text.
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + Utf8FromUtf16(names[i]);
  }
  return text;
}

std::string QuotedNames(const std::vector<std::wstring>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + Quoted(names[i]);
  }
  return text;
}

bool IsFile(const fs::path& real) {
  fs::path found;
  std::error_code error;
  // PreviewFind has to come first, as it fills `found`. Whatever is there and is not known to be a
  // folder counts as a file, also when the query fails.
  return PreviewFind(real, found) && !fs::is_directory(found, error);
}

bool IsFolder(const fs::path& real) {
  fs::path found;
  std::error_code error;
  // A failed query gives false here, so such a path is no folder.
  return PreviewFind(real, found) && fs::is_directory(found, error);
}

void NoteOutside(CheckContext& check, std::size_t line, const std::wstring& path) {
  check.Add(Rule::OutsideFolder, line,
            Quoted(path) + " lies outside the folder and is not checked here");
}

const std::vector<const wchar_t*>& KnownLanguageNames() {
  static std::vector<const wchar_t*> names;
  // Filled on the first call and kept for the program's run, so callers may hold the reference and
  // the names in it.
  if (names.empty()) {
    for (std::size_t row = 0; row < LanguageRowsSize; ++row) {
      names.push_back(LanguageRows[row].Language);
    }
  }
  return names;
}

const wchar_t* ForcedLanguageName(const CheckContext& check) {
  const std::wstring* value = check.Setting(KeyForceLanguage);
  return value == nullptr ? nullptr : LanguageNamed(*value);
}

namespace {

typedef std::pair<const wchar_t*, std::wstring> KnownVariable;

// `value` with the variables named put in, by Windows' rules of expansion;
// every other variable stays as written.
std::wstring WithVariables(const std::wstring& value, const std::vector<KnownVariable>& known) {
  // The lookup hands out pointers into `known`, so that list has to live until the expansion is
  // done. Null is the answer that leaves a variable as written.
  return ExpandWithWindowsRules(value, [&known](const std::wstring& name) -> const std::wstring* {
    for (const KnownVariable& variable : known) {
      if (SameVariableName(name, variable.first)) return &variable.second;
    }
    return nullptr;
  });
}

}  // namespace

std::wstring WithLauncherDirectory(const CheckContext& check, const std::wstring& value) {
  if (!check.FlagOn(KeyExpandVariables)) return value;
  return WithVariables(value, {{L"LAUNCHER_DIR", check.Machine.ShownFolder}});
}

std::wstring WithLauncherVariables(const CheckContext& check, const std::wstring& value,
                                   const wchar_t* language) {
  if (!check.FlagOn(KeyExpandVariables)) return value;
  std::vector<KnownVariable> known = {{L"LAUNCHER_DIR", check.Machine.ShownFolder},
                                      {L"LAUNCHER_LANGUAGE", language}};
  const wchar_t* code = LanguageVariableCode(language);
  // For a language without a code, %LAUNCHER_LANGUAGE_CODE% stays in the text, and
  // DependsOnVariables finds its percent sign later.
  if (code != nullptr) known.push_back({L"LAUNCHER_LANGUAGE_CODE", code});
  return WithVariables(value, known);
}

std::wstring FromLauncherDirectory(const CheckContext& check, const std::wstring& value) {
  const std::wstring expanded = WithLauncherDirectory(check, value);
  if (expanded == value) return value;
  const std::wstring& folder = check.Machine.ShownFolder;
  // The length is tested first, as the next test reads the character after the folder's name. With
  // the folder C:\Game (7 characters), C:\Game\a.log has a backslash at index 7 and is inside;
  // C:\Games\a.log has an "s" there and is not.
  const bool inside = expanded.size() > folder.size() &&
                      (expanded[folder.size()] == L'\\' || expanded[folder.size()] == L'/') &&
                      SamePathName(expanded.substr(0, folder.size()), folder);
  // The value goes back unexpanded, so messages and later checks see what the packager wrote. This
  // also holds for the folder's bare name with no separator after it.
  if (!inside) return value;
  // Windows takes "C:\Game\\a.log" as C:\Game\a.log.
  const std::wstring::size_type name = expanded.find_first_not_of(L"\\/", folder.size());
  // Nothing but separators after the folder gives an empty path.
  return name == std::wstring::npos ? std::wstring() : expanded.substr(name);
}

bool DependsOnVariables(const CheckContext& check, const std::wstring& value) {
  // Callers put in the launcher's own variables first, so a percent sign still left stands for
  // something this machine cannot know. A single one is enough.
  return check.FlagOn(KeyExpandVariables) && value.find(L'%') != std::wstring::npos;
}

// Gathers the language names first, then groups them by the name or code the locale folder uses.
// Each branch puts in at least one name, so the result is never empty.
std::vector<ReachableLanguage> ReachableLanguages(const CheckContext& check) {
  std::vector<ReachableLanguage> reachable;
  const std::wstring* languages = check.Setting(KeyLanguages);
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
      // An item has to match a known name exactly; others add nothing here, as their users fall
      // under the English entry.
      for (const wchar_t* name : KnownLanguageNames()) {
        if (item == name) names.push_back(name);
      }
    }
  }
  // Without a `languages` key, iso_language has no effect here, and the names themselves are used.
  const bool codes = languages != nullptr && check.FlagOn(KeyIsoLanguage);
  for (const std::wstring& name : names) {
    ReachableLanguage& entry =
        EntryFor(reachable, &ReachableLanguage::Language, codes ? CodeOf(name.c_str()) : name);
    // English is put in up front and may be listed as well, so the same name can come twice.
    // Different names that share a code stay together in one entry.
    if (std::find(entry.From.begin(), entry.From.end(), name) == entry.From.end()) {
      entry.From.push_back(name);
    }
  }
  if (forced != nullptr) {
    // A forced language leaves one name, so entry 0 is the only entry and its one source is
    // relabelled.
    reachable[0].From = {reachable[0].From[0] + L" (force_language: every user)"};
  } else if (languages != nullptr) {
    // Entry 0 is the English one, as English went in first. With English and French listed, its
    // sources become English and "every language not listed", and French has an entry of its own.
    reachable[0].From.push_back(L"every language not listed");
  }
  return reachable;
}

std::vector<WorkingFolder> WorkingFolders(const CheckContext& check) {
  const std::wstring* localePath = check.Setting(KeyLocalePath);
  std::vector<WorkingFolder> folders;
  for (const ReachableLanguage& language : ReachableLanguages(check)) {
    // Without localepath the path is empty for each language, so they all gather in one entry that
    // stands for the launcher's folder.
    const std::wstring path =
        localePath == nullptr
            ? L""
            : ComposeLocalePath(
                  WithLauncherVariables(check, *localePath, language.Language.c_str()),
                  language.Language.c_str(), check.FlagOn(KeyLanguagePathOnly));
    // Languages whose paths come out the same share a folder, so a missing one is reported once
    // with all its users.
    std::vector<std::wstring>& languages = EntryFor(folders, &WorkingFolder::Path, path).Languages;
    languages.insert(languages.end(), language.From.begin(), language.From.end());
  }
  return folders;
}

void NoteVariables(CheckContext& check, std::size_t line, const std::wstring& value) {
  check.Add(Rule::VariablePath, line,
            Quoted(value) + " hangs on variables of the user's machine and is not checked here");
}

void CheckLocaleFolders(CheckContext& check) {
  const std::wstring* localePath = check.Setting(KeyLocalePath);
  if (localePath == nullptr) return;
  const std::size_t line = check.LineOf(KeyLocalePath);
  // Each folder as the launcher composes it, with the variables it sets
  // itself put in; with language_path_only the value decides nothing.
  const std::vector<WorkingFolder> folders = WorkingFolders(check);
  // Variables are looked for in all the folders before the disk is touched: one path that hangs on
  // them ends the check with a single note, which quotes localepath as written.
  for (const WorkingFolder& folder : folders) {
    if (DependsOnVariables(check, folder.Path)) {
      NoteVariables(check, line, *localePath);
      return;
    }
  }
  // Each missing folder is a warning for its users; when none of them
  // exists, no user at all gets past the dialog.
  std::vector<const WorkingFolder*> missing;
  for (const WorkingFolder& folder : folders) {
    const fs::path real = PreviewRealPath(check.Machine, check.Machine.ShownFolder, folder.Path);
    // An empty real path means the folder lies outside what can be looked at. It gets a note and
    // is not counted as missing.
    if (real.empty()) {
      NoteOutside(check, line, folder.Path);
    } else if (!FolderThere(check.Machine, check.Machine.ShownFolder, folder.Path)) {
      // These pointers lead into `folders`, which must not change while they are in use.
      missing.push_back(&folder);
    }
  }
  // Only when each folder was looked at and not found does every user get the dialog. With three
  // folders, two missing and one outside, the sizes are 2 and 3, so the two get warnings of their
  // own below.
  if (!missing.empty() && missing.size() == folders.size()) {
    std::vector<std::wstring> names;
    for (const WorkingFolder* folder : missing) names.push_back(folder->Path);
    check.Add(
        Rule::LocaleFoldersMissing, line,
        std::string(names.size() == 1 ? "the locale folder " : "none of the locale folders ") +
            QuotedNames(names) + (names.size() == 1 ? " does not exist" : " exists") +
            ": every user gets the ChangeLocaleDirectory dialog",
        std::string("create ") + (names.size() == 1 ? "it" : "them"));
    // Leaving here keeps the same folders from being reported a second time one by one.
    return;
  }
  // The users named are the sources from ReachableLanguages, so a message can read "users of
  // english and every language not listed".
  for (const WorkingFolder* folder : missing) {
    check.Add(Rule::LocaleFolder, line,
              "the locale folder " + Quoted(folder->Path) + " does not exist: users of " +
                  Names(folder->Languages) + " get the ChangeLocaleDirectory dialog",
              "create it");
  }
}
