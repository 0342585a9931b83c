// Paths the launcher composes from setting values: a folder or file named
// relative to the launcher's own folder, and the folder a program lies in.
#ifndef LAUNCHER_BASE_FOLDER_PATHS_H
#define LAUNCHER_BASE_FOLDER_PATHS_H

#include <string>

// Whether Windows takes a path as it stands: with a drive ("D:..."), or from
// the root ("\..." or "/...", a share "\\server\..." too).
bool IsAbsolutePath(const std::wstring& path);

// `path` as a full path: itself when absolute, else inside `folder`
// ("bin" in C:\Game gives C:\Game\bin; an empty path gives the folder).
std::wstring FullPathIn(const std::wstring& folder, const std::wstring& path);

// Whether a program name begins with ".\" or "..\" (either separator), which
// Windows takes in the current folder alone.
bool IsFromCurrentFolder(const std::wstring& program);

// The folder of a program path, as a full path: "bin\Game.exe" in C:\Game
// gives C:\Game\bin, "Game.exe" gives C:\Game, "D:\Game.exe" gives D:\ (a
// drive alone would mean that drive's current folder).
std::wstring ProgramFolder(const std::wstring& folder, const std::wstring& program);

#endif  // LAUNCHER_BASE_FOLDER_PATHS_H
