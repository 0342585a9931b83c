// The folder check's look at paths as Windows takes them: names Windows
// cannot hold, and paths longer than it takes, in every key that names a
// path and in the launcher's own folder. A packager's disk (Linux, a share)
// holds names that Windows does not, so the folder may look right here.
#include "base/folder_paths.h"
#include "base/windows_names.h"
#include "check/check_context.h"
#include "files/program_search.h"
#include "settings/settings_keys.h"
#include "settings/value_forms.h"
#include "windows_model/model_paths.h"

namespace {

// A key's path as the launcher takes it: trimmed where the launcher trims
// it, %LAUNCHER_DIR% put in; empty where nothing is named or the rest is the
// business of other findings (a program in its own quotes, "program").
std::wstring PathOfKey(const CheckContext& check, const SettingsKeyRow& row) {
  const std::wstring* value = check.Setting(row.Name);
  if (value == nullptr || row.Path == KeyPathKind::None) return std::wstring();
  std::wstring path = *value;
  if (row.Path == KeyPathKind::Folder || row.Path == KeyPathKind::File) Trim(path);
  if (path.find(L'"') != std::wstring::npos) return std::wstring();
  if (row.Path == KeyPathKind::Folder && path == L"program") return std::wstring();
  return WithLauncherDirectory(check, path);
}

void AddNameFault(CheckContext& check, std::size_t line, const std::string& what,
                  const PathNameFault& fault) {
  check.Add(Rule::PathName, line,
            what + ": " + BytesOf(NameFaultReason(fault)) +
                ", so that on Windows nothing of that name can be found or made and the "
                "launch fails for every user",
            "rename it");
}

// A folder past what Windows enters: `who` gets `dialog`.
void AddTooLong(CheckContext& check, std::size_t line, const std::string& what,
                const std::wstring& path, const std::string& who, const char* dialog) {
  check.Add(Rule::PathTooLong, line,
            what + " is " + Quoted(path) + ", " + std::to_string(ResolvedPath(path).size()) +
                " characters long: Windows enters no folder longer than " +
                std::to_string(LongestFolderPath) + ", and " + who + " the " + dialog + " dialog",
            "use a shorter path");
}

// Whether a name has the form of an 8.3 short name Windows gives a long
// one ("LONGSA~1.TXT", "STEAM_~2"): up to six characters, a tilde and a
// number, and an extension of up to three. Windows opens the long file by
// it, which only the disk that made it can tell; the launcher asks for the
// long name before it writes.
bool IsShortNameForm(const std::wstring& name) {
  const std::wstring::size_type dot = name.find(L'.');
  const std::wstring stem = name.substr(0, dot);
  const std::wstring::size_type tilde = stem.find(L'~');
  if (tilde == std::wstring::npos || tilde == 0 || tilde > 6 || stem.size() > 8 ||
      stem.size() == tilde + 1 || stem[tilde + 1] == L'0') {
    return false;
  }
  for (std::wstring::size_type i = tilde + 1; i < stem.size(); ++i) {
    if (stem[i] < L'0' || stem[i] > L'9') return false;
  }
  if (dot == std::wstring::npos) return true;
  const std::wstring extension = name.substr(dot + 1);
  return !extension.empty() && extension.size() <= 3 && extension.find(L'.') == std::wstring::npos;
}

// The first name of a path in the form of a short name; empty for none.
std::wstring ShortNameIn(const std::wstring& path) {
  std::wstring::size_type start = 0;
  while (start <= path.size()) {
    std::wstring::size_type end = path.find_first_of(L"\\/", start);
    if (end == std::wstring::npos) end = path.size();
    const std::wstring name = path.substr(start, end - start);
    if (IsShortNameForm(WithoutTrailingDots(name))) return name;
    start = end + 1;
  }
  return std::wstring();
}

}  // namespace

void CheckPathNames(CheckContext& check) {
  // The launcher's own folder is a folder on a disk: each of its names is
  // kept whole.
  const PathNameFault own = FirstNameFault(check.Machine.ShownFolder, true);
  if (own.Fault != NameFault::None) {
    AddNameFault(check, 0, "the launcher's folder " + Quoted(check.Machine.ShownFolder), own);
  }
  for (const SettingsKeyRow& row : SettingsKeyRows) {
    const wchar_t* key = row.Name;
    const std::wstring path = PathOfKey(check, row);
    // A NUL or a lone CR has findings of its own, which say more.
    if (path.empty() || IsDevicePath(path) || path.find_first_of(L"\r") != std::wstring::npos ||
        path.find(L'\0') != std::wstring::npos) {
      continue;
    }
    const PathNameFault fault = FirstNameFault(path);
    if (fault.Fault == NameFault::None) continue;
    // A device or a stream as the last name of a file the launcher reads or
    // writes is refused by the rules of the launch's files, which say so.
    const bool lastName = LastPathName(path) == WithoutTrailingDots(fault.Name);
    if (row.Path == KeyPathKind::File && lastName &&
        (fault.Fault == NameFault::Device ||
         (fault.Fault == NameFault::Character && fault.Character == L':'))) {
      continue;
    }
    AddNameFault(check, check.LineOf(key), BytesOf(key) + " " + Quoted(*check.Setting(key)), fault);
  }
}

void CheckShortNames(CheckContext& check) {
  for (const SettingsKeyRow& row : SettingsKeyRows) {
    const std::wstring path = PathOfKey(check, row);
    if (path.empty() || path.find(L'%') != std::wstring::npos) continue;
    const std::wstring name = ShortNameIn(path);
    if (name.empty()) continue;
    check.Add(Rule::ShortName, check.LineOf(row.Name),
              BytesOf(row.Name) + " " + Quoted(*check.Setting(row.Name)) + " names " +
                  Quoted(name) +
                  " in the form of an 8.3 short name: Windows opens the file or folder whose "
                  "short name it is on the player's disk, which the check cannot tell here, nor "
                  "whether it is a file of another role",
              "write its long name");
  }
}

void CheckPathLengths(CheckContext& check) {
  for (const SettingsKeyRow& row : SettingsKeyRows) {
    const wchar_t* key = row.Name;
    const std::wstring program = PathOfKey(check, row);
    if (row.Path != KeyPathKind::Program || program.empty() || IsDevicePath(program)) continue;
    const std::wstring full = WithProgramExtension(FullPathIn(check.Machine.ShownFolder, program));
    if (ResolvedPath(full).size() <= LongestFilePath) continue;
    check.Add(Rule::PathTooLong, check.LineOf(key),
              BytesOf(key) + " " + Quoted(*check.Setting(key)) + " names the program " +
                  Quoted(full) + ", " + std::to_string(ResolvedPath(full).size()) +
                  " characters long: Windows starts no program by a path longer than " +
                  std::to_string(LongestFilePath) +
                  ", and every user gets the CreateProcess dialog",
              "use a shorter path");
  }
  const std::wstring working = PathOfKey(check, *FindKeyRow(KeyWorkingFolder));
  if (!working.empty() && !IsDevicePath(working)) {
    const std::wstring full = FullPathIn(check.Machine.ShownFolder, working);
    if (ResolvedPath(full).size() > LongestFolderPath) {
      AddTooLong(check, check.LineOf(KeyWorkingFolder), "the working folder", full,
                 "every user gets", "CreateProcess");
    }
  }
  if (check.Setting(KeyLocalePath) == nullptr) return;
  for (const WorkingFolder& folder : WorkingFolders(check)) {
    const std::wstring full = FullPathIn(check.Machine.ShownFolder, folder.Path);
    if (ResolvedPath(full).size() <= LongestFolderPath || IsDevicePath(full)) continue;
    AddTooLong(check, check.LineOf(KeyLocalePath), "the locale folder", full,
               "users of " + Names(folder.Languages) + " get", "ChangeLocaleDirectory");
  }
}
