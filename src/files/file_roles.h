// The files of a launch, each with its role: what the launcher reads, what
// Windows starts, what a store reads beside the game, and the two files
// the launcher writes (the log and the player's saved choice). A writer
// replaces the file it writes, so it writes only a file of its own role;
// and every file is judged by what it is once opened, before a byte is read
// or written, so that a pipe or a device never holds the launch. The
// launcher and the folder check decide by these same rules.
#ifndef LAUNCHER_FILES_FILE_ROLES_H
#define LAUNCHER_FILES_FILE_ROLES_H

#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.h"

enum class FileRole {
  Settings,
  Program,       // binarypath
  Program64,     // binarypath64
  Launcher,      // the launcher's own file
  StoreFile,     // Steam's and GOG's files, known by their names
  GameSettings,  // game_language_file
  SavedChoice,   // player_language_file
  Log,           // log_file
};

// How a role's file is named.
enum class RolePath {
  Fixed,       // the settings file, beside the launcher
  Module,      // the launcher's own path
  Pattern,     // a store's name, wherever it lies
  Program,     // a program key: quotes dropped, %NAME% expanded when expand_variables is on
  PlayerFile,  // a file of the game's or the player's: %NAME% expanded, then trimmed
  LogFile      // the log: trimmed, then %NAME% expanded; empty, it is the launcher's folder
};

struct FileRoleRow {
  FileRole Role;
  const wchar_t* Key;  // the setting that names it, if any
  RolePath Path;
  const char* What;  // as the account names it: "the settings file"
};

// A role's file as the account names it.
std::wstring RoleWhat(FileRole role);

// Every role, once.
extern const FileRoleRow FileRoleRows[];
extern const std::size_t FileRoleCount;
const FileRoleRow& RowOf(FileRole role);

// One file of a launch, as a full path.
struct LaunchFile {
  FileRole Role;
  std::wstring Path;
};

// What naming a launch's files needs: the settings as the launcher found
// them, %NAME% as this machine expands it, the launcher's folder and file.
typedef const std::wstring* (*SettingSource)(const wchar_t* key, const void* context);
typedef std::wstring (*TextExpansion)(const std::wstring& text, RolePath form, const void* context);
struct LaunchFacts {
  SettingSource Setting;
  TextExpansion Expand;
  const void* Context;
  std::wstring Folder;        // the launcher's own folder
  std::wstring LauncherPath;  // the launcher's own file; empty when not known
};

// Every file the settings name, by role, as full paths (a key that is
// missing or empty names none). The store files have no path: their names
// are known by pattern alone.
std::vector<LaunchFile> LaunchFiles(const LaunchFacts& facts);

// The launch's files as the running launcher names them: its settings, its
// own module path, %NAME% by Windows' rules.
std::vector<LaunchFile> LaunchFilesOfLauncher(const std::wstring& folder);

// The path one role's file has among `files`; empty for none.
std::wstring PathOfRole(const std::vector<LaunchFile>& files, FileRole role);

// Whether a file's own name is one a store reads beside the game:
// steam_appid.txt, Steam's appmanifest_*.acf and libraryfolders.vdf, GOG's
// goggame-* files.
bool IsStoreFileName(const std::wstring& path);

// The endings a log's name has, whatever its case: a log never takes the
// place of a file of another kind.
const wchar_t* const LogNameEndings[2] = {L".LOG", L".TXT"};

enum class FileRefusalKind {
  None,
  Extension,   // a log whose name ends in neither .log nor .txt
  Device,      // CON, COM1, LPT1.log and the like
  DevicePath,  // written in the \\.\, \\?\ or \??\ form, which reaches devices
  Stream,      // a colon past the drive: a stream of another file
  OtherRole,   // a file of another role, by name or by identity
  NotDisk,     // once opened, a pipe, a console or another device
};

struct FileRefusal {
  FileRefusalKind Kind = FileRefusalKind::None;
  std::wstring Name;  // the device as written, or what the other file is
};

// Whether a file is opened to be read, or to be replaced by its writer.
enum class FileUse { Read, Write };

// Why a file of `role` may not be opened at `path` by its name alone: a
// device's name or path, or for a writer a stream, a log's ending (with any
// case; Windows drops trailing dots and blanks), a store's name, or a file
// of another role among `files`.
FileRefusal NameRefusal(FileRole role, FileUse use, const std::wstring& path,
                        const std::vector<LaunchFile>& files);

// Why an opened file may not be read or written: not a file on a disk, or
// (for a writer, of a file that was there) one file with another role's,
// by volume and index. Asks the system for the other files' identities.
FileRefusal OpenedRefusal(FileRole role, FileUse use, const OpenedFile& opened,
                          const std::vector<LaunchFile>& files);

// The refusal as the account gives it: "COM1 is a device, not a file".
std::wstring FileRefusalReason(const FileRefusal& refusal);

// Opens a writer's file for replacing it: refused by its name first, then
// opened without emptying it (the folders on its way made when missing),
// judged by its handle, and only then emptied, so that a refusal leaves a
// file byte for byte as it was. Null when it is refused (`refusal` says
// why) or cannot be opened (`refusal` None, LastErrorCode says why).
void* OpenWriterFile(FileRole role, const std::wstring& path, const std::vector<LaunchFile>& files,
                     FileRefusal& refusal);

// Opens a file for reading: refused by a device's name first, then judged
// by its handle. Null when it is refused (`refusal` says why) or cannot be
// opened (missing, no access, locked, a directory).
void* OpenReaderFile(FileRole role, const std::wstring& path, FileRefusal& refusal);

#endif  // LAUNCHER_FILES_FILE_ROLES_H
