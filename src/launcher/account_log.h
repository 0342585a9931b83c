// log_file: the launcher's account written to a file as well, for a player
// to send to support. Every line is held from the first, so that the log
// begins where standard output does; a launch without log_file stops
// holding once the settings are read.
#ifndef LAUNCHER_LAUNCHER_ACCOUNT_LOG_H
#define LAUNCHER_LAUNCHER_ACCOUNT_LOG_H

#include <cstddef>
#include <string>

// Takes a piece of the account, as the launcher wrote it to standard output.
void LogAccountText(const std::wstring& text);

// Reads log_file: with it, opens the log (the path's %NAME% expanded, a
// relative one taken in the launcher's folder, missing folders made) and
// writes a line that names it, or one that says it cannot be written; the
// launch goes on either way. Without it, stops holding the account.
void OpenLogFile(const std::wstring& binaryDirectory);

// The full path of the open log; empty when there is none.
const std::wstring& LogFilePath();

// Writes what the log has not yet been given.
void FlushLogFile();

// The bytes of account text in the log: UTF-8, each LF as CR LF.
void AppendLogBytes(const std::wstring& text, std::string& bytes);

// Closes the log and holds the account again, as at the start of a process:
// for the tests and the preview, which run the sequence more than once.
void ResetAccountLog();

#endif  // LAUNCHER_LAUNCHER_ACCOUNT_LOG_H
