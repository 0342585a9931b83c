// log_file: the launcher's account written to a file as well, for a player
// to send to support.
#ifndef LAUNCHER_LAUNCH_LOG_FILE_H
#define LAUNCHER_LAUNCH_LOG_FILE_H

#include <string>

// Reads log_file once the program is known: with it, opens the log (the
// path's %NAME% expanded, a relative one taken in the launcher's folder,
// missing folders made) by the writers' rules of launch/file_roles.h, and
// writes a line that names it, one that says it cannot be written, or one
// that says why it is refused; the launch goes on either way. Without it,
// stops holding the account.
void OpenLogFile(const std::wstring& binaryDirectory);

#endif  // LAUNCHER_LAUNCH_LOG_FILE_H
