// What the player's Windows would certainly refuse the launcher, as far as
// this machine can tell from the launcher's folder: a program it cannot
// start, a working folder that is not there, a file it cannot write.
// Everything outside the folder, and what hangs on Windows' own folders
// and PATH, only the player's machine tells.
#ifndef LAUNCHER_WINDOWS_MODEL_MODEL_REFUSALS_H
#define LAUNCHER_WINDOWS_MODEL_MODEL_REFUSALS_H

#include <string>

#include "windows_model/windows_model.h"

// Whether Windows reads a file of this name as a Windows program before it
// starts it: not a batch file (.bat, .cmd), which it hands to its command
// interpreter, nor a .com file, which may be an MS-DOS program.
bool StartsAsWindowsProgram(const std::wstring& name);

// Why Windows would refuse to start the command line (CreateProcessW with
// no application name) in `currentDirectory` (null: the launcher's own) for
// certain, or nothing; `model.StartError` then holds the error it gives.
// Paths outside the folder it is asked about are noted as unchecked.
std::wstring StartRefusal(WindowsModel& model, const std::wstring& commandLine,
                          const wchar_t* currentDirectory);

// The error Windows gives for opening the file at `path` to write it
// (CreateFileW, OPEN_ALWAYS), or 0 when it opens: a name no Windows name may
// hold, a folder of that name in the way, or a folder on the way that is
// missing (3, which the launcher answers by making the folders) or a file.
unsigned long ReplaceRefusal(const WindowsModel& model, const std::wstring& path);

// Whether Windows makes the folder at `path` (CreateDirectoryW): it lies in
// the launcher's folder, is not there yet, and its own folder is.
bool MakesFolder(const WindowsModel& model, const std::wstring& path);

#endif  // LAUNCHER_WINDOWS_MODEL_MODEL_REFUSALS_H
