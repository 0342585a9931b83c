#ifndef LAUNCHER_LAUNCHER_BINARY_DIRECTORY_H
#define LAUNCHER_LAUNCHER_BINARY_DIRECTORY_H

#include <string>

// The directory part of a module path: the text before its last backslash,
// or the whole path when it holds none. A forward slash is no separator.
// "C:\Games\Launcher.exe" gives "C:\Games"; "C:\Launcher.exe" gives "C:".
std::wstring DirectoryOfModulePath(const std::wstring& modulePath);

// Changes into the directory of the launcher's own executable and gives it
// in `binaryDirectory`. On failure writes its line, shows the ChangeDirectory
// dialog and returns false.
bool ChangeToBinaryDirectory(std::wstring& binaryDirectory);

#endif  // LAUNCHER_LAUNCHER_BINARY_DIRECTORY_H
