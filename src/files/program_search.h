// How Windows finds the program of a command line that names no application
// (CreateProcessW's search), as far as the launcher needs it: whether a name
// is searched for at all, the ".exe" it adds, and a folder whose name cuts
// its list of folders.
#ifndef LAUNCHER_FILES_PROGRAM_SEARCH_H
#define LAUNCHER_FILES_PROGRAM_SEARCH_H

#include <string>

// Whether Windows' search looks for a name in its folders: one with a drive
// or a root, or one that begins with ".\" or "..\", it takes as it stands.
bool SearchedInFolders(const std::wstring& name);

// `name` with ".exe" added when its last name has no extension, as the
// search adds it.
std::wstring WithProgramExtension(const std::wstring& name);

// Windows' search for a relative name runs through a list of folders that
// it cuts at each ';', the launcher's own first: a launcher's folder whose
// name holds one ("C:\Games;Old\My Game") is never searched, and the pieces
// are searched in its place ("C:\Games" before the current folder, so that a
// program of that name there would start instead); from a locale folder the
// program is not found at all. So for a launcher in such a folder, a program
// that lies there is named in full; empty when no name is needed (no such
// folder, a name Windows takes as it stands, or no such file there); asked
// only of a folder that holds ';'.
std::wstring ProgramInCutFolder(const std::wstring& name, const std::wstring& launcherFolder);

#endif  // LAUNCHER_FILES_PROGRAM_SEARCH_H
