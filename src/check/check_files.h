// The launch's files as the folder check sees them (see launch/file_roles.h).
#ifndef LAUNCHER_CHECK_CHECK_FILES_H
#define LAUNCHER_CHECK_CHECK_FILES_H

#include <string>
#include <vector>

#include "check/check_context.h"
#include "files/file_roles.h"

// Every file the folder's settings name, by role, as the launcher names
// them on the player's machine, %LAUNCHER_DIR% put in; other variables stay
// as written.
std::vector<LaunchFile> CheckedLaunchFiles(const CheckContext& check);

// Whether the last name of a path is left to a variable, which only the
// player's machine can tell.
bool LastNameHangsOnVariables(const std::wstring& path);

// Why the launcher refuses a file of `role` at `path`: by its name, then, for
// one that is here, by its identity.
FileRefusal CheckedFileRefusal(FileRole role, FileUse use, const std::wstring& path,
                               const std::vector<LaunchFile>& files);

#endif  // LAUNCHER_CHECK_CHECK_FILES_H
