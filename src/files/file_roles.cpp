/*
 * Names the files of a launch and decides which of them may be opened. LaunchFiles walks the role
 * table and turns settings into full paths, asking for values and expansion through the function
 * pointers in LaunchFacts, so that callers can supply their own. That list then serves the two
 * judgements: NameRefusal goes by the text of a path before anything is opened, OpenedRefusal by
 * what the opened handle turned out to be. OpenWriterFile and OpenReaderFile run them in that
 * order around the platform's open calls.
 */
#include "files/file_roles.h"

#include "base/ascii_case.h"
#include "base/folder_paths.h"
#include "base/windows_names.h"
#include "files/program_search.h"
#include "launcher/launch_state.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"

// LaunchFiles keeps this order, and the refusals name the first match, so the order decides which
// role is reported when two share a file. A row without a key gets its path from LaunchFacts, or
// none at all for a pattern.
const FileRoleRow FileRoleRows[] = {
    {FileRole::Settings, nullptr, RolePath::Fixed, "the settings file"},
    {FileRole::Program, KeyBinaryPath, RolePath::Program, "the program binarypath names"},
    {FileRole::Program64, KeyBinaryPath64, RolePath::Program, "the program binarypath64 names"},
    {FileRole::Launcher, nullptr, RolePath::Module, "this launcher"},
    {FileRole::StoreFile, nullptr, RolePath::Pattern, "a store's file"},
    {FileRole::GameSettings, KeyGameLanguageFile, RolePath::PlayerFile, "the game's settings file"},
    {FileRole::SavedChoice, KeyPlayerLanguageFile, RolePath::PlayerFile, "the saved choice"},
    {FileRole::Log, KeyLogFile, RolePath::LogFile, "the log file"},
};
// The header declares the table without a size, so other files need this count to walk it.
const std::size_t FileRoleCount = sizeof FileRoleRows / sizeof FileRoleRows[0];

namespace {

// Texts of the account are kept narrow, half the size in the file; each is
// plain ASCII.
std::wstring Wide(const char* text) {
  // Going through unsigned char keeps a byte of 0x80 or above from being sign-extended where char
  // is signed.
  std::wstring wide;
  while (*text != '\0') wide += static_cast<wchar_t>(static_cast<unsigned char>(*text++));
  return wide;
}

}  // namespace

std::wstring RoleWhat(FileRole role) { return Wide(RowOf(role).What); }

// Falls back to the first row for a role outside the table, so the reference is valid in any case.
const FileRoleRow& RowOf(FileRole role) {
  for (const FileRoleRow& row : FileRoleRows) {
    if (row.Role == role) return row;
  }
  return FileRoleRows[0];
}

namespace {

// Windows' code for a missing folder on the way to a file; a missing file in an existing folder
// has another code.
const unsigned long ErrorPathNotFound = 3;
// In characters, with the closing NUL.
const unsigned long ModulePathCapacity = 260;

// A key's file as Windows is given it: a program's quotes gone and its
// ".exe" added where Windows' search adds it, blanks trimmed, %NAME%
// expanded as the launch expands it.
std::wstring KeyPath(const FileRoleRow& row, const std::wstring& value, const LaunchFacts& facts) {
  // For a program, "Bin\Game" in quotes loses them, is expanded, becomes Bin\Game.exe and is then
  // made a full path from the launcher's folder. The extension waits for the expansion, because a
  // variable's value may bring its own.
  std::wstring written;
  if (row.Path == RolePath::Program) {
    for (wchar_t c : value) {
      if (c != L'"') written += c;
    }
  } else {
    written = value;
    // The log is trimmed before expansion and a player's file after it, so blanks that come out of
    // a variable stay in a log's path and go from the ends of a player's.
    if (row.Path == RolePath::LogFile) Trim(written);
  }
  written = facts.Expand(written, row.Path, facts.Context);
  if (row.Path == RolePath::PlayerFile) Trim(written);
  // An empty result makes LaunchFiles leave the role out. The log goes on, as an empty log_file
  // stands for the launcher's folder.
  if (written.empty() && row.Path != RolePath::LogFile) return written;
  if (row.Path == RolePath::Program) written = WithProgramExtension(written);
  return FullPathIn(facts.Folder, written);
}

}  // namespace

std::vector<LaunchFile> LaunchFiles(const LaunchFacts& facts) {
  std::vector<LaunchFile> files;
  for (const FileRoleRow& row : FileRoleRows) {
    std::wstring path;
    if (row.Path == RolePath::Fixed) path = facts.Folder + L'\\' + LauncherSettingsFileName;
    if (row.Path == RolePath::Module) path = facts.LauncherPath;
    if (row.Key != nullptr) {
      // Null means the key is not set, which differs from an empty value: a log_file that is set
      // but empty still gets a path.
      const std::wstring* value = facts.Setting(row.Key, facts.Context);
      if (value != nullptr) path = KeyPath(row, *value, facts);
    }
    if (!path.empty()) files.push_back({row.Role, path});
  }
  return files;
}

namespace {

// The running launcher has one set of settings, reached without a context, so
// LaunchFilesOfLauncher passes null for it.
const std::wstring* LauncherSetting(const wchar_t* key, const void*) { return FindSetting(key); }

// A program is expanded only where the launch expands it; the player's
// files, always.
std::wstring LauncherExpansion(const std::wstring& text, RolePath form, const void*) {
  return form == RolePath::Program && !ExpandVariables ? text : ExpandEnvironmentText(text);
}

}  // namespace

std::vector<LaunchFile> LaunchFilesOfLauncher(const std::wstring& folder) {
  LaunchFacts facts = {LauncherSetting, LauncherExpansion, nullptr, folder, std::wstring()};
  wchar_t modulePath[ModulePathCapacity];
  const unsigned long length = QueryModuleFileName(modulePath, ModulePathCapacity);
  // Zero is a failed call, and a length equal to the capacity a path that was cut. Either way
  // LauncherPath stays empty and the launcher gets no entry in the list.
  if (length != 0 && length < ModulePathCapacity) facts.LauncherPath = modulePath;
  return LaunchFiles(facts);
}

std::wstring PathOfRole(const std::vector<LaunchFile>& files, FileRole role) {
  for (const LaunchFile& file : files) {
    if (file.Role == role) return file.Path;
  }
  return std::wstring();
}

bool IsStoreFileName(const std::wstring& path) {
  const std::wstring name = LastPathName(path);
  // A manifest needs both ends to match: appmanifest_10.acf is a store's file, appmanifest_10.txt
  // is not.
  return SameAscii(name, L"steam_appid.txt") || SameAscii(name, L"libraryfolders.vdf") ||
         StartsWithAscii(name, L"goggame-") ||
         (StartsWithAscii(name, L"appmanifest_") && EndsWithAscii(name, L".ACF"));
}

// The first reason found is the one given. Device names and paths are refused to readers and
// writers alike; the rest concerns writers, who would replace what is there.
FileRefusal NameRefusal(FileRole role, FileUse use, const std::wstring& path,
                        const std::vector<LaunchFile>& files) {
  FileRefusal refusal;
  const std::wstring name = LastPathName(path);
  const std::wstring device = DeviceOfName(name);
  if (IsDevicePath(path)) {
    refusal.Kind = FileRefusalKind::DevicePath;
  } else if (!device.empty()) {
    refusal.Kind = FileRefusalKind::Device;
    refusal.Name = device;
  }
  if (refusal.Kind != FileRefusalKind::None || use == FileUse::Read) return refusal;
  const std::wstring::size_type colon = path.find(L':');
  // Only a drive's colon, at index 1, may stand. "C:\a.log" passes; "C:\a.log:x" has a second
  // colon at 8 and "a.log:x" its first at 5, so both are streams.
  if (colon != std::wstring::npos && (colon != 1 || path.find(L':', 2) != std::wstring::npos)) {
    refusal.Kind = FileRefusalKind::Stream;
  } else if (role == FileRole::Log && !EndsWithAscii(name, LogNameEndings[0]) &&
             !EndsWithAscii(name, LogNameEndings[1])) {
    refusal.Kind = FileRefusalKind::Extension;
  } else if (IsStoreFileName(path)) {
    // Asked after the ending, as a log called steam_appid.txt has an allowed one and is stopped
    // only here.
    refusal.Kind = FileRefusalKind::OtherRole;
    refusal.Name = RoleWhat(FileRole::StoreFile);
  } else {
    for (const LaunchFile& file : files) {
      // The role's own entry is skipped, or a writer would be refused its own file.
      if (file.Role != role && SamePathName(path, file.Path)) {
        refusal.Kind = FileRefusalKind::OtherRole;
        refusal.Name = RoleWhat(file.Role);
        break;
      }
    }
  }
  return refusal;
}

// Finds what a comparison of names cannot, such as a hard link to another role's file.
FileRefusal OpenedRefusal(FileRole role, FileUse use, const OpenedFile& opened,
                          const std::vector<LaunchFile>& files) {
  FileRefusal refusal;
  if (opened.Kind != FileKind::Disk) {
    refusal.Kind = FileRefusalKind::NotDisk;
    refusal.Name = Wide(opened.Kind == FileKind::Pipe ? "a pipe" : "a device");
    return refusal;
  }
  // A file made by this opening replaces nothing.
  if (use == FileUse::Read || !opened.Existed || !opened.Known) return refusal;
  // A read looks at no other files, so NameRefusal gets an empty list.
  const std::vector<LaunchFile> none;
  for (const LaunchFile& file : files) {
    // A file named as a device is not opened to ask.
    if (file.Role == role ||
        NameRefusal(file.Role, FileUse::Read, file.Path, none).Kind != FileRefusalKind::None) {
      continue;
    }
    FileIdentity identity = {0, 0};
    // A file that is missing or can't be asked gives no identity and so no match. Volume and index
    // must both agree, since an index is unique only within its volume.
    if (QueryFileIdentity(file.Path.c_str(), identity) &&
        identity.Volume == opened.Identity.Volume && identity.Index == opened.Identity.Index) {
      refusal.Kind = FileRefusalKind::OtherRole;
      refusal.Name = RoleWhat(file.Role);
      return refusal;
    }
  }
  return refusal;
}

std::wstring FileRefusalReason(const FileRefusal& refusal) {
  switch (refusal.Kind) {
    case FileRefusalKind::Extension:
      return Wide("its name ends in neither .log nor .txt");
    case FileRefusalKind::Device:
      return refusal.Name + Wide(" is a device, not a file");
    case FileRefusalKind::DevicePath:
      return Wide("a path in the \\\\.\\, \\\\?\\ or \\??\\ form can reach a device");
    case FileRefusalKind::Stream:
      return Wide("a colon in its name names a stream of another file");
    case FileRefusalKind::OtherRole:
    case FileRefusalKind::NotDisk:
      // Gives "it is a pipe, not a file" for NotDisk and "it is the saved choice" for OtherRole.
      return Wide("it is ") + refusal.Name +
             Wide(refusal.Kind == FileRefusalKind::NotDisk ? ", not a file" : "");
    case FileRefusalKind::None:
      break;
  }
  return std::wstring();
}

namespace {

// Makes each folder on the way to `path` that is missing; the ones that
// exist, and a drive or share, simply fail.
void MakeParentFolders(const std::wstring& path) {
  // For C:\A\B\x.log this tries C:, C:\A and C:\A\B; the last name has no slash after it and is
  // never made a folder. Starting at 1 avoids an empty name for a leading slash. Failures go
  // unreported, as the next opening shows whether the way is there.
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (IsPathSlash(path[i])) MakeFolder(path.substr(0, i).c_str());
  }
}

}  // namespace

void* OpenWriterFile(FileRole role, const std::wstring& path, const std::vector<LaunchFile>& files,
                     FileRefusal& refusal) {
  // A short 8.3 name ("STEAM_~1.TXT") hides the name the file is known by;
  // asking for it opens nothing, not even a device.
  refusal = NameRefusal(role, FileUse::Write, LongPathName(path.c_str()), files);
  if (refusal.Kind != FileRefusalKind::None) return nullptr;
  OpenedFile opened;
  void* file = OpenFileToReplace(path.c_str(), opened);
  // %LOCALAPPDATA%\Game is new at a first start.
  if (file == nullptr && LastErrorCode() == ErrorPathNotFound) {
    // Reached only once the name has been accepted, so a refused path leaves no new folders
    // behind.
    MakeParentFolders(path);
    file = OpenFileToReplace(path.c_str(), opened);
  }
  if (file == nullptr) return nullptr;
  refusal = OpenedRefusal(role, FileUse::Write, opened, files);
  // The caller owns the handle returned here and must close it. If emptying fails, the file is
  // closed and the result is null with `refusal` still None.
  if (refusal.Kind == FileRefusalKind::None && EmptyOpenedFile(file)) return file;
  CloseOpenedFile(file);
  return nullptr;
}

void* OpenReaderFile(FileRole role, const std::wstring& path, FileRefusal& refusal) {
  const std::vector<LaunchFile> none;
  refusal = NameRefusal(role, FileUse::Read, path, none);
  if (refusal.Kind != FileRefusalKind::None) return nullptr;
  FileKind kind = FileKind::Disk;
  void* (*open)(const wchar_t*, FileKind*) = role == FileRole::SavedChoice    ? OpenSavedChoiceFile
                                             : role == FileRole::GameSettings ? OpenGameSettingsFile
                                                                              : OpenSharedFile;
  void* file = open(path.c_str(), &kind);
  OpenedFile opened;
  opened.Kind = kind;
  // The kind starts as Disk, for which a read is never refused, so a missing or locked file leaves
  // `refusal` at None; it becomes NotDisk only if the opening reported another kind.
  if (file == nullptr) refusal = OpenedRefusal(role, FileUse::Read, opened, none);
  return file;
}
