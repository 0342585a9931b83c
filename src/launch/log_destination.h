// Where the launcher may write its log: only to a file of its own. A log
// replaces the file it is written to, so a name that could be the settings,
// a program, a store's file or a device is never opened. The launcher and
// the folder check decide by these same rules.
#ifndef LAUNCHER_LAUNCH_LOG_DESTINATION_H
#define LAUNCHER_LAUNCH_LOG_DESTINATION_H

#include <cstddef>
#include <string>

#include "platform/platform.h"

enum class LogRefusalKind {
  None,
  Extension,   // the name ends in neither .log nor .txt
  Device,      // CON, COM1, LPT1.log and the like
  DevicePath,  // written in the \\.\ or \\?\ form, which reaches devices
  Stream,      // a colon past the drive: a stream of another file
  Guarded,     // one of the files the launch needs
};

struct LogRefusal {
  LogRefusalKind Kind = LogRefusalKind::None;
  std::wstring Name;  // the device as written, or what the guarded file is
};

// A file the log must never replace: its full path, what it is for the
// account ("the settings file"), and its identity where it exists.
struct GuardedFile {
  std::wstring Path;
  std::wstring What;
  bool Known = false;
  FileIdentity Identity = {0, 0};
};

// Why `path` (a full path) may not take the log by its name alone: a store's
// file and a program never end in .log or .txt, so the ending keeps the log
// off nearly every file the launch reads. Windows drops trailing dots and
// blanks from a name, and takes a device's name with any extension. With
// `anyEnding` (the player's saved choice of language) the ending is not
// asked: the rest still is.
LogRefusal LogNameRefusal(const std::wstring& path, bool anyEnding = false);

// Whether two full paths name one file by the rules of Windows names: any
// case, either slash, "." and ".." taken away, trailing dots and blanks
// dropped from each name.
bool SamePathName(const std::wstring& a, const std::wstring& b);

// Why `path` may not take the log: its name, then each guarded file that it
// is. Where both exist (`identity` not null and the file known), one file is
// one volume and index, whatever its names (a short name, a hard link);
// otherwise the names decide.
LogRefusal LogFileRefusal(const std::wstring& path, const FileIdentity* identity,
                          const GuardedFile* guarded, std::size_t count);

// LogFileRefusal with the identities asked of the system: only when the
// name passes and a file exists at `path`, since a log that creates a new
// file replaces nothing.
LogRefusal QueriedLogRefusal(const std::wstring& path, GuardedFile* guarded, std::size_t count,
                             bool anyEnding = false);

// The refusal as the account gives it: "COM1 is a device, not a file".
std::wstring LogRefusalReason(const LogRefusal& refusal);

#endif  // LAUNCHER_LAUNCH_LOG_DESTINATION_H
