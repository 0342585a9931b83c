// working_folder: the folder the program starts in, when it is not the one
// the launcher is in (a program in bin\ that reads its data from there).
#ifndef LAUNCHER_LAUNCH_WORKING_FOLDER_H
#define LAUNCHER_LAUNCH_WORKING_FOLDER_H

#include <string>

// The working folder a value names, as a full path: "program" gives the
// folder of the program BinaryPath names, any other value that folder
// (expanded under expand_variables); relative ones lie in the launcher's
// folder. Empty for an empty value.
std::wstring ResolveWorkingFolder(const std::wstring& value, const std::wstring& binaryDirectory);

// Reads working_folder into ChildFolder, with its line when present.
void ReadWorkingFolder(const std::wstring& binaryDirectory);

#endif  // LAUNCHER_LAUNCH_WORKING_FOLDER_H
