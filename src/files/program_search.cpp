/*
 * Judges program names by their text alone, except that ProgramInCutFolder also asks the disk
 * whether the name, with its extension, lies beside the launcher.
 */
#include "files/program_search.h"

#include "base/folder_paths.h"
#include "base/windows_names.h"
#include "platform/platform.h"

bool SearchedInFolders(const std::wstring& name) {
  return !IsAbsolutePath(name) && !IsFromCurrentFolder(name);
}

std::wstring WithProgramExtension(const std::wstring& name) {
  std::wstring::size_type start = name.size();
  while (start > 0 && !IsPathSlash(name[start - 1])) --start;
  // Dots in folder names don't count: "v1.2\Game" becomes "v1.2\Game.exe", while "Game." already
  // holds a dot and stays.
  return name.find(L'.', start) == std::wstring::npos ? name + L".exe" : name;
}

// Whether a file or folder is at `path`.
static bool PathExists(const std::wstring& path) {
  FileIdentity identity = {0, 0};
  return QueryFileIdentity(path.c_str(), identity);
}

std::wstring ProgramInCutFolder(const std::wstring& name, const std::wstring& launcherFolder) {
  if (name.empty() || !SearchedInFolders(name)) {
    return std::wstring();
  }
  const std::wstring inLauncher = launcherFolder + L'\\' + WithProgramExtension(name);
  return PathExists(inLauncher) ? inLauncher : std::wstring();
}
