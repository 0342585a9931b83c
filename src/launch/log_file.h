// log_file: the launcher's account written to a file as well, for a player
// to send to support.
#ifndef LAUNCHER_LAUNCH_LOG_FILE_H
#define LAUNCHER_LAUNCH_LOG_FILE_H

#include <cstddef>
#include <string>

#include "launch/log_destination.h"

// Reads log_file once the program is known: with it, opens the log (the
// path's %NAME% expanded, a relative one taken in the launcher's folder,
// missing folders made) and writes a line that names it, one that says it
// cannot be written, or one that says why it is refused (see
// launch/log_destination.h); the launch goes on either way. Without it,
// stops holding the account.
void OpenLogFile(const std::wstring& binaryDirectory);

// The files of this launch that a file the launcher writes must never
// replace, into `guarded` (room for four): the settings, the programs of
// binarypath and binarypath64, and the launcher; gives how many.
std::size_t GuardLaunchFiles(const std::wstring& binaryDirectory, GuardedFile* guarded);

#endif  // LAUNCHER_LAUNCH_LOG_FILE_H
