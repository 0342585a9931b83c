// The account kept for a log: every line is held from the first, so that
// the log begins where standard output does, until the log's step either
// hands over the open log or lets the held text go.
#ifndef LAUNCHER_BASE_ACCOUNT_LOG_H
#define LAUNCHER_BASE_ACCOUNT_LOG_H

#include <cstddef>
#include <string>

// Takes a piece of the account, as the launcher wrote it to standard output.
void LogAccountText(const std::wstring& text);

// No log this run: what is held is dropped, and nothing more is kept.
void StopHoldingAccount();

// The log is open at `path`: what is held, and all that follows, goes to it
// at each flush.
void KeepLogFile(void* file, const std::wstring& path);

// The full path of the open log; empty when there is none.
const std::wstring& LogFilePath();

// Writes what the log has not yet been given.
void FlushLogFile();

// The bytes of account text in the log: UTF-8, each LF as CR LF.
void AppendLogBytes(const std::wstring& text, std::string& bytes);

// Closes the log and holds the account again, as at the start of a process:
// for the tests and the preview, which run the sequence more than once.
void ResetAccountLog();

#endif  // LAUNCHER_BASE_ACCOUNT_LOG_H
