// The platform services of the preview: real reads, recorded actions.
#include <algorithm>
#include <cwchar>
#include <sstream>
#include <system_error>

#include "paths/name_case.h"
#include "paths/windows_names.h"
#include "platform/platform.h"
#include "platform/preview_platform.h"
#include "platform/processor_sse2.h"
#include "platform/windows_answers.h"
#include "settings/settings_encoding.h"

namespace fs = std::filesystem;

PreviewPlatform Preview;

void ResetPreviewPlatform(const fs::path& realFolder, const std::wstring& shownFolder) {
  Preview = PreviewPlatform();
  Preview.RealFolder = realFolder;
  Preview.ShownFolder = shownFolder;
  Preview.CurrentDirectory = L"";
}

// The core's codec, strict both ways, so that the preview reads and prints
// names as the launcher does.
std::wstring Utf16FromUtf8(const std::string& text) { return Utf16OfUtf8(text); }

std::string Utf8FromUtf16(const std::wstring& text) { return Utf8OfUtf16(text); }

namespace {

// Names compared as Windows compares file names: each unit through its
// simple uppercase, beyond ASCII too.
bool SameName(const std::wstring& a, const std::wstring& b) { return SameFileName(a, b); }

}  // namespace

fs::path PreviewHostPath(const std::wstring& name) {
  // On Windows the wide name is the file name; elsewhere names are UTF-8.
  if constexpr (sizeof(wchar_t) == 2) {
    return fs::path(name);
  } else {
    return fs::path(Utf8FromUtf16(name));
  }
}

std::wstring PreviewShownPath(const fs::path& path) {
  if constexpr (sizeof(wchar_t) == 2) {
    return path.wstring();
  } else {
    return Utf16FromUtf8(path.string());
  }
}

namespace {

std::wstring NameOf(const fs::path& path) { return PreviewShownPath(path.filename()); }

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Whether two paths are the same text for Windows: names in any case, '/'
// for '\\'.
bool SamePathText(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(IsSeparator(a[i]) && IsSeparator(b[i])) && NameCaseUpper(a[i]) != NameCaseUpper(b[i])) {
      return false;
    }
  }
  return true;
}

// Whether `path` starts with the shown folder; gives the rest after it.
bool UnderShownFolder(const std::wstring& path, std::wstring& rest) {
  const std::wstring& folder = Preview.ShownFolder;
  if (path.size() < folder.size() || !SamePathText(path.substr(0, folder.size()), folder)) {
    return false;
  }
  if (path.size() > folder.size() && path[folder.size()] != L'\\' && path[folder.size()] != L'/') {
    return false;
  }
  rest = path.substr(folder.size());
  return true;
}

}  // namespace

bool IsAbsoluteWindowsPath(const std::wstring& path) {
  return (path.size() >= 2 && path[1] == L':') ||
         (!path.empty() && (path[0] == L'\\' || path[0] == L'/'));
}

bool IsCurrentFolderPath(const std::wstring& path) {
  std::size_t dots = 0;
  while (dots < 2 && dots < path.size() && path[dots] == L'.') ++dots;
  return dots > 0 && (path.size() == dots || path[dots] == L'\\' || path[dots] == L'/');
}

std::wstring PreviewFullPath(const std::wstring& base, const std::wstring& path) {
  return IsAbsoluteWindowsPath(path) || base.empty() ? path : base + L'\\' + path;
}

fs::path PreviewRealPath(const std::wstring& base, const std::wstring& path) {
  std::wstring rest;
  if (!UnderShownFolder(PreviewFullPath(base, path), rest)) return fs::path();
  fs::path real = Preview.RealFolder;
  std::size_t depth = 0;  // names below the launcher's folder
  std::wstring name;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i < rest.size() && rest[i] != L'\\' && rest[i] != L'/') {
      name += rest[i];
      continue;
    }
    if (name == L"..") {
      if (depth == 0) return fs::path();  // above the launcher's folder
      real = real.parent_path();
      --depth;
    } else if (!name.empty() && name != L".") {
      // Windows drops the dots and blanks that end the last name, and one
      // dot that ends another: "bin." is the folder bin.
      std::size_t next = i;
      while (next < rest.size() && (rest[next] == L'\\' || rest[next] == L'/')) ++next;
      real /= PreviewHostPath(KeptName(name, next == rest.size()));
      ++depth;
    }
    name.clear();
  }
  return real;
}

namespace {

// A Steam manifest's path as the launcher makes it: its folder, then only
// "\.." names up to the library's steamapps folder, then
// appmanifest_<digits>.acf. The store's file lies above the launcher's folder
// on purpose; it is looked for as far above the real folder as the path
// climbs, and nowhere else.
fs::path StoreFileAbove(const std::wstring& path) {
  std::wstring rest;
  if (!UnderShownFolder(path, rest)) return fs::path();
  fs::path real = Preview.RealFolder;
  std::size_t at = 0;
  while (rest.compare(at, 3, L"\\..") == 0) {
    if (!real.has_relative_path()) return fs::path();
    real = real.parent_path();
    at += 3;
  }
  const std::wstring name = rest.substr(at);
  const std::wstring prefix = L"\\appmanifest_";
  const std::wstring suffix = L".acf";
  if (at == 0 || name.size() <= prefix.size() + suffix.size() ||
      name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return fs::path();
  }
  const std::wstring digits =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return fs::path();
  }
  return real / PreviewHostPath(name.substr(1));
}

}  // namespace

fs::path PreviewStoreFilePath(const std::wstring& path) { return StoreFileAbove(path); }

namespace {

// The deepest part of `path` that is there, name by name from the top, each
// missing one looked for among its folder's entries in any case; the first
// that is in neither form ends the search, so that a path of many names costs
// no more than its names. Gives whether every name was found.
bool DeepestThere(const fs::path& path, fs::path& at) {
  std::error_code error;
  at.clear();
  for (const fs::path& name : path) {
    fs::path next = at / name;
    if (!fs::exists(next, error)) {
      const std::wstring wanted = NameOf(name);
      bool seen = false;
      for (fs::directory_iterator it(at, error), end; !error && it != end && !seen;
           it.increment(error)) {
        seen = SameName(NameOf(it->path()), wanted);
        if (seen) next = it->path();
      }
      if (!seen) return false;
    }
    at = std::move(next);
  }
  return true;
}

}  // namespace

bool PreviewFind(const fs::path& path, fs::path& found) {
  std::error_code error;
  if (fs::exists(path, error)) {
    found = path;
    return true;
  }
  fs::path at;
  if (!DeepestThere(path, at)) return false;
  found = at;
  return true;
}

unsigned long QueryModuleFileName(wchar_t* buffer, unsigned long size) {
  return CopyModulePath(Preview.ShownFolder + L"\\" + Preview.LauncherName, buffer, size);
}

int QueryUserDefaultLocaleName(wchar_t* buffer, int size) {
  return Preview.LocaleQueryFails ? 0 : CopyLocaleName(Preview.LocaleName, buffer, size);
}

int ChangeDirectory(const wchar_t* path) {
  const std::wstring full = PreviewFullPath(Preview.CurrentDirectory, path);
  const fs::path real = PreviewRealPath(Preview.CurrentDirectory, path);
  fs::path found;
  std::error_code error;
  if (real.empty()) {
    // Outside the launcher's folder this machine cannot tell.
    Preview.UncheckedPaths.push_back(full);
  } else if (!PreviewFind(real, found) || !fs::is_directory(found, error)) {
    return -1;
  }
  Preview.CurrentDirectory = full;
  return 0;
}

bool SetEnvironmentText(const wchar_t* name, const wchar_t* value) {
  Preview.VariablesSet.emplace_back(name, value);
  return *name != L'\0' && std::wcschr(name, L'=') == nullptr;
}

void RemoveEnvironmentText(const wchar_t* name) { Preview.VariablesRemoved.push_back(name); }

bool QueryUserPreferredUILanguages(std::wstring& names) {
  if (Preview.DisplayLanguages.empty()) return false;
  names.clear();
  for (const std::wstring& language : Preview.DisplayLanguages) names += language + L'\0';
  names += L'\0';
  return true;
}

std::wstring WindowsProgramName(const std::wstring& name) {
  const std::wstring::size_type slash = name.find_last_of(L"\\/");
  const std::wstring::size_type dot = name.rfind(L'.');
  const bool hasExtension =
      dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
  if (!hasExtension) return name + L".exe";
  const std::wstring::size_type last = name.find_last_not_of(L". ");
  // A last name of dots and blanks alone is left as it is.
  if (last == std::wstring::npos || (slash != std::wstring::npos && last <= slash)) return name;
  return name.substr(0, last + 1);
}

namespace {

// Whether a name ends in `extension`, in any case.
bool EndsWith(const std::wstring& name, const std::wstring& extension) {
  return name.size() >= extension.size() &&
         SameName(name.substr(name.size() - extension.size()), extension);
}

// Why the program file that Windows would start cannot run, or nothing: a
// build of the launcher (which refuses to start itself), a file that is no
// Windows program whatever its name, or one for a machine this Windows does
// not run. Windows starts a batch file through its command interpreter, and
// a .com file may be an MS-DOS program: the preview is not sure of those.
std::wstring RefusedProgram(const std::wstring& name, const fs::path& found) {
  if (Preview.ReadProgram == nullptr || EndsWith(name, L".bat") || EndsWith(name, L".cmd") ||
      EndsWith(name, L".com")) {
    return L"";
  }
  const PreviewProgramFile program = Preview.ReadProgram(found);
  if (program.IsLauncherBuild) {
    Preview.StartError = 50;  // ERROR_NOT_SUPPORTED, the launcher's own answer
    return name + L" is a build of this launcher, which does not start itself";
  }
  if (!program.IsProgram) {
    Preview.StartError = 193;  // ERROR_BAD_EXE_FORMAT
    return name + L" is not a Windows program";
  }
  if (!RunsGuestMachine(program.Machine, Preview.NativeMachine, Preview.RunsAmd64OnArm)) {
    Preview.StartError = 216;  // ERROR_EXE_MACHINE_TYPE_MISMATCH
    return name + L" is a program for a machine this Windows does not run";
  }
  return L"";
}

// Why Windows would refuse the command line for certain, or nothing: the
// program (the text between the launcher's quotes) has no name, or is an
// absolute path inside the folder that names nothing or a folder. Whether
// Windows finds a relative name depends on its own folders and PATH.
std::wstring CertainRefusal(const std::wstring& commandLine) {
  const std::wstring::size_type close = commandLine.find(L'"', 1);
  const std::wstring program =
      commandLine.substr(1, close == std::wstring::npos ? close : close - 1);
  // Windows refuses an empty name as a parameter, before it looks for anything.
  Preview.StartError = 87;  // ERROR_INVALID_PARAMETER
  if (program.empty()) return L"the program name is empty";
  Preview.StartError = 2;  // ERROR_FILE_NOT_FOUND
  const std::wstring name = WindowsProgramName(program);
  fs::path found;
  std::error_code error;
  const bool fromCurrentFolder = IsCurrentFolderPath(name);
  if (!IsAbsoluteWindowsPath(name) && !fromCurrentFolder) {
    // Windows looks in the launcher's folder first, then in the current
    // one: what it finds there is what it starts.
    const fs::path beside = PreviewRealPath(Preview.ShownFolder, name);
    if (beside.empty()) return L"";
    if (!PreviewFind(beside, found)) {
      const fs::path current = PreviewRealPath(Preview.CurrentDirectory, name);
      if (current.empty() || !PreviewFind(current, found)) return L"";
    }
    if (!fs::is_regular_file(found, error)) return L"";
    return RefusedProgram(name, found);
  }
  // A full path, or one from the current folder, is the one place Windows looks.
  const fs::path real = PreviewRealPath(fromCurrentFolder ? Preview.CurrentDirectory : L"", name);
  if (real.empty()) return L"";
  if (!PreviewFind(real, found)) {
    return fromCurrentFolder
               ? name + L" does not exist in the current folder " + Preview.CurrentDirectory
               : name + L" does not exist";
  }
  Preview.StartError = 5;  // ERROR_ACCESS_DENIED
  if (fs::is_directory(found, error)) return name + L" is a folder";
  return RefusedProgram(name, found);
}

// Whether a relative program name is found where this machine can look:
// the launcher's folder, then the current folder, as Windows looks first.
bool FoundHere(const std::wstring& name) {
  for (const std::wstring* base : {&Preview.ShownFolder, &Preview.CurrentDirectory}) {
    const fs::path real = PreviewRealPath(*base, name);
    fs::path found;
    std::error_code error;
    if (real.empty() || (PreviewFind(real, found) && !fs::is_directory(found, error))) return true;
  }
  return false;
}

// Why Windows would refuse a working folder for certain: it lies in the
// launcher's folder and is not there. Windows looks for the program first,
// so a program it does not find is what it names (error 2), not the folder.
std::wstring MissingFolder(const std::wstring& folder, const std::wstring& commandLine) {
  const fs::path real = PreviewRealPath(L"", folder);
  fs::path found;
  std::error_code error;
  if (real.empty()) {
    Preview.UncheckedPaths.push_back(folder);
    return L"";
  }
  if (!PreviewFind(real, found) || !fs::is_directory(found, error)) {
    const std::wstring missing = L"the working folder " + folder + L" does not exist";
    const std::wstring::size_type close = commandLine.find(L'"', 1);
    const std::wstring name = WindowsProgramName(commandLine.substr(1, close - 1));
    Preview.StartError = 267;  // ERROR_DIRECTORY
    const bool asItStands = IsAbsoluteWindowsPath(name) || IsCurrentFolderPath(name);
    if (asItStands &&
        PreviewRealPath(IsCurrentFolderPath(name) ? Preview.CurrentDirectory : L"", name).empty()) {
      return missing + L" (if " + name +
             L" does not exist either, Windows names it instead (error 2): it lies outside the "
             L"folder)";
    }
    if (asItStands || FoundHere(name)) return missing;
    Preview.StartError = 2;
    return missing + L", and " + name +
           L" is in neither the launcher's folder nor the current one: Windows names the "
           L"program (error 2), unless it finds it in its own folders or on PATH (then error "
           L"267, the folder)";
  }
  return L"";
}

}  // namespace

bool CreateChildProcess(wchar_t* commandLine, unsigned long creationFlags,
                        const wchar_t* currentDirectory) {
  Preview.ProcessCreated = true;
  Preview.CommandLine = commandLine;
  Preview.CreationFlags = creationFlags;
  Preview.ProcessDirectory =
      currentDirectory == nullptr ? Preview.CurrentDirectory : std::wstring(currentDirectory);
  Preview.AccountBeforeStart = Preview.Output.size();
  Preview.StartRefused = CertainRefusal(commandLine);
  if (Preview.StartRefused.empty() && currentDirectory != nullptr) {
    Preview.StartRefused = MissingFolder(currentDirectory, commandLine);
  }
  Preview.LastError = Preview.StartRefused.empty() ? 0 : Preview.StartError;
  return Preview.StartRefused.empty();
}

bool CreateJobChildProcess(wchar_t* commandLine, unsigned long creationFlags,
                           const wchar_t* currentDirectory, unsigned long& jobError) {
  jobError = 0;
  Preview.Waits = true;
  return CreateChildProcess(commandLine, creationFlags, currentDirectory);
}

// What the program will end with only a run can tell: what the launcher
// writes after the wait is not the preview's to say.
unsigned long WaitForChildProcess() {
  Preview.AccountBeforeWait = Preview.Output.size();
  return 0;
}

const wchar_t* LauncherCommandLine() {
  // As a shortcut starts it: its full path in quotes, then the arguments.
  Preview.LauncherCommandLine = L"\"" + Preview.ShownFolder + L"\\" + Preview.LauncherName + L"\"";
  if (!Preview.CallerArguments.empty())
    Preview.LauncherCommandLine += L" " + Preview.CallerArguments;
  return Preview.LauncherCommandLine.c_str();
}

std::wstring ExpandEnvironmentText(const std::wstring& text) {
  return ExpandWithWindowsRules(text, [](const std::wstring& name) -> const std::wstring* {
    // What the launcher set before this value, the last item winning, then
    // what this machine has.
    for (auto it = Preview.VariablesSet.rbegin(); it != Preview.VariablesSet.rend(); ++it) {
      if (!it->first.empty() && SameVariableName(it->first, name)) return &it->second;
    }
    for (const std::wstring& removed : Preview.VariablesRemoved) {
      if (SameVariableName(removed, name)) return nullptr;
    }
    static std::wstring value;
    if (!name.empty() && HostVariable(name, value)) return &value;
    if (std::find(Preview.UnsetVariables.begin(), Preview.UnsetVariables.end(), name) ==
        Preview.UnsetVariables.end()) {
      Preview.UnsetVariables.push_back(name);
    }
    return nullptr;
  });
}

unsigned long LastErrorCode() { return Preview.LastError; }

// A program that asks for administrator is a finding of the check: the
// preview's Windows never refuses one with error 740.
bool StartElevatedProcess(const wchar_t*, const wchar_t*, const wchar_t*, bool) { return false; }

std::wstring CurrentDirectoryPath() { return Preview.CurrentDirectory; }

bool QueryWow64Process2(unsigned short& processMachine, unsigned short& nativeMachine) {
  processMachine = Preview.NativeMachine == 0x014C ? 0 : 0x014C;
  nativeMachine = Preview.NativeMachine;
  return true;
}

bool QueryWow64GuestMachineSupported(unsigned short machine, bool& supported) {
  supported = RunsGuestMachine(machine, Preview.NativeMachine, Preview.RunsAmd64OnArm);
  return true;
}

bool QueryWow64Process(bool& wow64) {
  wow64 = Preview.NativeMachine != 0x014C;
  return true;
}

unsigned short QueryNativeProcessorArchitecture() {
  return Preview.NativeMachine == 0x8664 ? 9 : Preview.NativeMachine == 0xAA64 ? 12 : 0;
}

// The processor that runs the preview: what it reads is the same either
// way, only how fast.
bool ProcessorHasSse2() { return KnownProcessorSse2(); }

// The English texts of the refusals the preview is sure of; a player's
// Windows gives them in the player's language.
unsigned long FormatSystemMessage(unsigned long code, wchar_t* buffer, unsigned long size) {
  const wchar_t* text = code == 2     ? L"The system cannot find the file specified."
                        : code == 5   ? L"Access is denied."
                        : code == 50  ? L"The request is not supported."
                        : code == 87  ? L"The parameter is incorrect."
                        : code == 267 ? L"The directory name is invalid."
                                      : L"";
  const std::size_t length = std::wcslen(text);
  if (length == 0 || length + 1 > size) return 0;
  std::wcscpy(buffer, text);
  return static_cast<unsigned long>(length);
}

wchar_t* ThreadMessageBuffer() {
  static thread_local wchar_t buffer[SystemMessageCapacity];
  return buffer;
}

void ShowMessageBox(const wchar_t* text, const wchar_t*, unsigned int) { Preview.Dialog = text; }

int ShowLanguageDialog(LanguageDialogRequest& request) {
  Preview.LanguageDialogShown = true;
  if (Preview.LanguageDialogPick.empty()) return request.Selected;
  if (Preview.LanguageDialogPick == L"cancel") return -1;
  for (std::size_t i = 0; i < request.Count; ++i) {
    if (request.Items[i].Language == Preview.LanguageDialogPick) return static_cast<int>(i);
  }
  return request.Selected;
}

bool ShiftKeyHeld() { return Preview.ShiftHeld; }

// The preview sees one launch: no other holds a mark, and no marked
// program runs.
bool HoldInstanceMark(const wchar_t*) { return true; }
void LetLastInstanceMarkGo() {}
void MarkNextChild(const wchar_t*) {}
unsigned long MarkedProcessId(const wchar_t*) { return 0; }
bool BringProcessWindowToFront(unsigned long, unsigned long) { return false; }

void WriteStandardOutput(const char* bytes, std::size_t count) {
  Preview.Output.append(bytes, count);
}

void FlushStandardOutput() {}

namespace {

// A Windows path with "." and ".." taken away and one separator, to compare.
std::wstring PlainPath(const std::wstring& path) {
  std::vector<std::wstring> parts(1);
  for (wchar_t c : path) {
    if (c == L'\\' || c == L'/') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  std::vector<std::wstring> kept;
  for (const std::wstring& part : parts) {
    if (part == L"..") {
      if (kept.size() > 1) kept.pop_back();
    } else if (part != L"." && (!part.empty() || kept.empty())) {
      kept.push_back(part);
    }
  }
  std::wstring plain;
  for (std::size_t i = 0; i < kept.size(); ++i) plain += (i == 0 ? L"" : L"\\") + kept[i];
  return plain;
}

// A file the launcher reads: one of this machine's, or a store's file that
// exists only in the preview.
struct SharedFile {
  std::istringstream Stored;
  void* Host = nullptr;
};

const std::string* StoreFileAt(const std::wstring& path) {
  const std::wstring plain = PlainPath(path);
  for (const auto& file : Preview.StoreFiles) {
    if (SameName(PlainPath(file.first), plain)) return &file.second;
  }
  return nullptr;
}

}  // namespace

void* OpenSharedFile(const wchar_t* name, FileKind* kind) {
  // This machine's files that are no regular file are not opened at all:
  // they read as missing.
  if (kind != nullptr) *kind = FileKind::Disk;
  const std::string* stored = StoreFileAt(PreviewFullPath(Preview.CurrentDirectory, name));
  if (stored != nullptr) {
    SharedFile* file = new SharedFile;
    file->Stored.str(*stored);
    return file;
  }
  fs::path found;
  fs::path real = PreviewRealPath(Preview.CurrentDirectory, name);
  if (real.empty()) real = StoreFileAbove(PreviewFullPath(Preview.CurrentDirectory, name));
  if (real.empty() || !PreviewFind(real, found)) return nullptr;
  void* host = OpenPreviewFile(found, kind);
  if (host == nullptr) return nullptr;
  SharedFile* file = new SharedFile;
  file->Host = host;
  return file;
}

std::size_t ReadFileChunk(void* handle, char* buffer, std::size_t size) {
  SharedFile* file = static_cast<SharedFile*>(handle);
  if (file->Host != nullptr) return ReadPreviewFile(file->Host, buffer, size);
  file->Stored.read(buffer, static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(file->Stored.gcount());
}

void CloseFile(void* handle) {
  SharedFile* file = static_cast<SharedFile*>(handle);
  if (file->Host != nullptr) ClosePreviewFile(file->Host);
  delete file;
}

void* OpenSavedChoiceFile(const wchar_t* name, FileKind* kind) {
  if (!Preview.SavedChoiceGiven) return OpenSharedFile(name, kind);
  SharedFile* file = new SharedFile;
  file->Stored.str(Utf8FromUtf16(Preview.SavedChoice) + "\n");
  return file;
}

void* OpenGameSettingsFile(const wchar_t* name, FileKind* kind) {
  if (Preview.GameSettingsFile.empty()) return OpenSharedFile(name, kind);
  void* host = OpenPreviewFile(Preview.GameSettingsFile, kind);
  if (host == nullptr) return nullptr;
  SharedFile* file = new SharedFile;
  file->Host = host;
  return file;
}

// The preview writes no file: it notes each file the launcher would write
// (the log, the saved choice), and that the launcher would write there
// unless its name holds a character no Windows name may hold, a folder of
// that name is in the way, or a file where a folder on the way should be
// (no folder is made through a file). Outside the folder (another drive, a
// share) only the player's machine can tell whether it is there and may be
// written.
void* OpenFileToReplace(const wchar_t* name, OpenedFile& opened) {
  for (const wchar_t* c = name; *c != L'\0'; ++c) {
    if (*c < 32 || std::wcschr(L"<>\"|?*", *c) != nullptr) {
      Preview.LastError = 123;  // ERROR_INVALID_NAME, on every drive and share
      return nullptr;
    }
  }
  const fs::path real = PreviewRealPath(L"", name);
  fs::path found;
  std::error_code error;
  if (!real.empty() && PreviewFind(real, found) && fs::is_directory(found, error)) {
    Preview.LastError = 5;  // ERROR_ACCESS_DENIED
    return nullptr;
  }
  // The nearest of the folders on the way that is there decides: a file
  // there leaves no way on.
  // A few names up are enough: a path of many names is refused by its
  // length, and its folders are not looked for one by one.
  fs::path nearest;
  if (!real.empty() && !PreviewFind(real.parent_path(), nearest)) {
    fs::path up = real.parent_path();
    for (int names = 0; names < 64 && up.has_relative_path(); ++names) {
      up = up.parent_path();
      if (fs::exists(up, error)) {
        nearest = up;
        break;
      }
    }
  }
  if (!nearest.empty() && !fs::is_directory(nearest, error)) {
    Preview.LastError = 3;  // ERROR_PATH_NOT_FOUND
    return nullptr;
  }
  opened.Kind = FileKind::Disk;
  opened.Existed = !real.empty() && PreviewFind(real, found);
  // What Windows makes of this machine's other kinds of file.
  const fs::file_type type = opened.Existed ? fs::status(found, error).type() : fs::file_type::none;
  if (type == fs::file_type::fifo || type == fs::file_type::socket) opened.Kind = FileKind::Pipe;
  if (type == fs::file_type::character || type == fs::file_type::block)
    opened.Kind = FileKind::Device;
  opened.Known = opened.Existed && QueryFileIdentity(name, opened.Identity);
  Preview.FilesReplaced.push_back({name, real.empty()});
  return &Preview.FilesReplaced.back();
}

bool EmptyOpenedFile(void*) { return true; }

bool WriteOpenedFile(void*, const char*, std::size_t) { return true; }

void CloseOpenedFile(void*) {}

bool MakeFolder(const wchar_t*) { return true; }

// A packager's disk has no short 8.3 names.
std::wstring LongPathName(const wchar_t* path) { return path; }

bool QueryFileIdentity(const wchar_t* path, FileIdentity& identity) {
  const fs::path real = PreviewRealPath(L"", path);
  fs::path found;
  std::error_code error;
  if (real.empty() || !PreviewFind(real, found)) return false;
  // Links and hard links lead to their file, as Windows' index does.
  std::vector<fs::path>& known = Preview.KnownFiles;
  std::size_t index = 0;
  while (index < known.size() && !fs::equivalent(known[index], found, error)) ++index;
  if (index == known.size()) known.push_back(found);
  identity.Volume = 1;
  identity.Index = index;
  return true;
}

bool QueryEnvironmentText(const wchar_t* name, std::wstring& value) {
  for (const auto& variable : Preview.StoreVariables) {
    if (SameVariableName(variable.first, name)) {
      value = variable.second;
      return true;
    }
  }
  return false;
}

void ListFolderFiles(const wchar_t* pattern, FolderFileVisitor visit, void* context) {
  const std::wstring text = pattern;
  const std::wstring::size_type slash = text.find_last_of(L"\\/");
  const std::wstring::size_type star = text.find(L'*');
  if (slash == std::wstring::npos || star == std::wstring::npos || star < slash) return;
  const std::wstring before = text.substr(slash + 1, star - slash - 1);
  const std::wstring after = text.substr(star + 1);
  const auto matches = [&before, &after](const std::wstring& name) {
    return name.size() >= before.size() + after.size() &&
           SameName(name.substr(0, before.size()), before) &&
           SameName(name.substr(name.size() - after.size()), after);
  };
  const std::wstring folder = PlainPath(text.substr(0, slash));
  for (const auto& file : Preview.StoreFiles) {
    const std::wstring plain = PlainPath(file.first);
    const std::wstring::size_type last = plain.rfind(L'\\');
    if (last != std::wstring::npos && SameName(plain.substr(0, last), folder) &&
        matches(plain.substr(last + 1))) {
      visit(plain.substr(last + 1), context);
    }
  }
  const fs::path real = PreviewRealPath(L"", text.substr(0, slash));
  fs::path found;
  if (real.empty() || !PreviewFind(real, found)) return;
  std::error_code error;
  for (fs::directory_iterator it(found, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) continue;
    const std::wstring name = NameOf(it->path());
    if (matches(name)) visit(name, context);
  }
}

// No launcher started the preview's launch: its chain begins with it.
unsigned long SystemTickCount() { return 0; }
