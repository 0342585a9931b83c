// The platform services on a simulated system, for native tests.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <functional>

#include "platform/platform.h"
#include "platform/simulated_platform.h"
#include "platform/windows_answers.h"

// Answers platform calls from one global record instead of a real Windows. A test fills in the
// fields of Simulated, runs the code under test, then reads back what the calls left there. The
// calls share that state, so they affect each other: a directory change moves the base for
// relative names, and a file written through one call can be read through another. Failures are
// switched on by fields, and several of them leave a Windows error code in LastError for
// LastErrorCode to give. Because the record outlives a test, ResetSimulatedPlatform has to come
// before the next one.
SimulatedPlatform Simulated;

// The assignment must come first: it drops all earlier state, and the second insert then registers
// the fresh CurrentDirectory as existing. File handles still open across a reset point into
// strings that are gone.
void ResetSimulatedPlatform() {
  Simulated = SimulatedPlatform();
  Simulated.Directories.insert(L"C:\\Games\\Launcher");
  Simulated.Directories.insert(Simulated.CurrentDirectory);
}

// Completes a relative name only: with the current directory C:\Games, a.ini becomes
// C:\Games\a.ini. A name with a drive or a leading backslash comes back untouched, and "." or ".."
// names stay in the text, so lookups that need them resolved go through Normalized.
std::wstring SimulatedFullPath(const std::wstring& path) {
  const bool hasDrive = path.size() >= 2 && path[1] == L':';
  if (hasDrive || (!path.empty() && path[0] == L'\\')) return path;
  return Simulated.CurrentDirectory + L'\\' + path;
}

unsigned long QueryModuleFileName(wchar_t* buffer, unsigned long size) {
  if (Simulated.ModuleQueryFails) return 0;
  return CopyModulePath(Simulated.ModulePath, buffer, size);
}

int QueryUserDefaultLocaleName(wchar_t* buffer, int size) {
  const int written =
      Simulated.LocaleQueryFails ? 0 : CopyLocaleName(Simulated.LocaleName, buffer, size);
  // A failed query leaves no valid text behind.
  if (written == 0) std::fill(buffer, buffer + size, L'X');
  return written;
}

int ChangeDirectory(const wchar_t* path) {
  // Noted as passed and before the check, so a refused change shows up as well.
  Simulated.DirectoryChanges.push_back(path);
  const std::wstring full = SimulatedFullPath(path);
  if (!Simulated.EveryDirectoryExists && Simulated.Directories.count(full) == 0) return -1;
  Simulated.CurrentDirectory = full;
  return 0;
}

bool SetEnvironmentText(const wchar_t* name, const wchar_t* value) {
  Simulated.VariablesSet.emplace_back(name, value);
  // Windows rejects an empty name and one that holds '='.
  if (*name == L'\0' || std::wcschr(name, L'=') != nullptr) return false;
  Simulated.Environment[name] = value;
  return true;
}

void RemoveEnvironmentText(const wchar_t* name) {
  Simulated.VariablesRemoved.push_back(name);
  // A walk rather than a lookup by key, because the name has to match by SameVariableName. The
  // return right after the erase is needed: the iterator is no longer valid for the loop's next
  // step.
  for (auto it = Simulated.Environment.begin(); it != Simulated.Environment.end(); ++it) {
    if (SameVariableName(it->first, name)) {
      Simulated.Environment.erase(it);
      return;
    }
  }
}

bool QueryUserPreferredUILanguages(std::wstring& names) {
  // Set before the empty check, so a test can tell a query that failed from one that was not made.
  Simulated.DisplayLanguagesAsked = true;
  if (Simulated.DisplayLanguages.empty()) return false;
  names.clear();
  for (const std::wstring& language : Simulated.DisplayLanguages) names += language + L'\0';
  // Each name ends in a null and one more null ends the list: de-DE and en-US give
  // de-DE\0en-US\0\0.
  names += L'\0';
  return true;
}

bool CreateChildProcess(wchar_t* commandLine, unsigned long creationFlags,
                        const wchar_t* currentDirectory) {
  // A refusal here or below leaves no entry in ProcessesCreated, only LastError.
  if (!Simulated.CreateProcessSucceeds) {
    Simulated.LastError = Simulated.CreateProcessError;
    return false;
  }
  const std::wstring directory =
      currentDirectory == nullptr ? Simulated.CurrentDirectory : currentDirectory;
  // Windows refuses a current directory that is not there: ERROR_DIRECTORY.
  if (!Simulated.EveryDirectoryExists && Simulated.Directories.count(directory) == 0) {
    Simulated.LastError = 267;
    return false;
  }
  Simulated.ProcessesCreated.push_back(
      {commandLine, creationFlags, directory, Simulated.Environment});
  // A null directory and the current one passed by name give the same text in the record; this
  // flag tells them apart.
  Simulated.ProcessesCreated.back().DirectoryGiven = currentDirectory != nullptr;
  return true;
}

bool CreateJobChildProcess(wchar_t* commandLine, unsigned long creationFlags,
                           const wchar_t* currentDirectory, unsigned long& jobError) {
  // On failure jobError keeps the caller's value. After success the last entry of ProcessesCreated
  // is this child, which the back() below relies on.
  if (!CreateChildProcess(commandLine, creationFlags, currentDirectory)) return false;
  // A job error does not fail the start: the call still returns true, and the child is recorded as
  // running outside the job.
  jobError = Simulated.JobError;
  Simulated.ProcessesCreated.back().InJob = jobError == 0;
  return true;
}

unsigned long WaitForChildProcess() {
  Simulated.Waited = true;
  // Keeps how much output was flushed when the wait began, so a test can check that nothing was
  // still held back at that point.
  Simulated.FlushedBeforeWait = Simulated.FlushedOutputBytes;
  return Simulated.ChildExitCode;
}

const wchar_t* LauncherCommandLine() { return Simulated.CommandLine.c_str(); }

std::wstring ExpandEnvironmentText(const std::wstring& text) {
  return ExpandWithWindowsRules(text, [](const std::wstring& name) -> const std::wstring* {
    for (const auto& variable : Simulated.Environment) {
      // The pointer leads into Environment itself, so it holds only as long as that variable is
      // not removed.
      if (SameVariableName(variable.first, name)) return &variable.second;
    }
    return nullptr;
  });
}

unsigned long LastErrorCode() { return Simulated.LastError; }

bool StartElevatedProcess(const wchar_t* file, const wchar_t* parameters, const wchar_t* directory,
                          bool keepProcess) {
  Simulated.ElevatedStarts.push_back(
      {file, parameters, directory, Simulated.Environment, keepProcess});
  // Overwrites LastError on success too, with 0. The start is recorded either way.
  Simulated.LastError = Simulated.ElevationError;
  return Simulated.ElevationError == 0;
}

std::wstring CurrentDirectoryPath() { return Simulated.CurrentDirectory; }

bool QueryWow64Process2(unsigned short& processMachine, unsigned short& nativeMachine) {
  Simulated.MachineAsked = true;
  if (!Simulated.HasWow64Process2) return false;
  // 0 is Windows' answer for a process that does not run under WOW64. A native machine of 0x8664
  // therefore gives 0x014C and 0x8664, while 0x014C gives 0 and 0x014C.
  processMachine = Simulated.NativeMachine == 0x014C ? 0 : 0x014C;
  nativeMachine = Simulated.NativeMachine;
  return true;
}

bool QueryWow64GuestMachineSupported(unsigned short machine, bool& supported) {
  // When the query is absent, supported is left unset, so the caller must look at the return value
  // first.
  if (!Simulated.HasGuestMachineQuery) return false;
  supported = RunsGuestMachine(machine, Simulated.NativeMachine, Simulated.RunsAmd64OnArm);
  return true;
}

bool QueryWow64Process(bool& wow64) {
  Simulated.MachineAsked = true;
  // Wow64 is a field of its own, not derived from NativeMachine; a test that changes one has to
  // keep the other in step.
  wow64 = Simulated.Wow64;
  return true;
}

unsigned short QueryNativeProcessorArchitecture() { return Simulated.ProcessorArchitecture; }

// As every processor of today; the readers' tests take both ways themselves.
bool ProcessorHasSse2() { return true; }

unsigned long FormatSystemMessage(unsigned long code, wchar_t* buffer, unsigned long size) {
  const std::map<unsigned long, std::wstring>::const_iterator found =
      Simulated.SystemMessages.find(code);
  if (found == Simulated.SystemMessages.end() || found->second.size() + 1 > size) {
    // No terminating null is written on failure, so the buffer must not be read as text after a 0.
    // A message of 10 characters needs a size of at least 11, and the length returned leaves the
    // null out.
    std::fill(buffer, buffer + size, L'?');
    return 0;
  }
  std::copy(found->second.begin(), found->second.end(), buffer);
  buffer[found->second.size()] = L'\0';
  return static_cast<unsigned long>(found->second.size());
}

wchar_t* ThreadMessageBuffer() {
  // One buffer for each thread, the same at every call: a second message overwrites the first.
  static thread_local wchar_t buffer[SystemMessageCapacity];
  return buffer;
}

void ShowMessageBox(const wchar_t* text, const wchar_t* caption, unsigned int type) {
  // The flushed byte count shows which output had already gone out when the dialog appeared.
  Simulated.Dialogs.push_back({text, caption, type, Simulated.FlushedOutputBytes});
}

int ShowLanguageDialog(LanguageDialogRequest& request) {
  std::vector<std::wstring> names;
  for (std::size_t i = 0; i < request.Count; ++i) names.push_back(request.Items[i].Name);
  request.FontRefused = Simulated.DialogFontRefused;
  Simulated.LanguageDialogs.push_back({request.Title, names, request.Selected, request});
  // An answer of -3 means the preselected item: with Selected at 2 it returns 2. Any other answer
  // is returned as it is, without a check against Count.
  return Simulated.LanguageDialogAnswer == -3 ? request.Selected : Simulated.LanguageDialogAnswer;
}

bool HoldInstanceMark(const wchar_t* name) {
  // Noted even when the mark turns out to be taken by a running program.
  Simulated.MarksHeld.push_back(name);
  return Simulated.RunningMarks.count(name) == 0;
}

// Needs an earlier HoldInstanceMark, since back() on an empty list is undefined. MarksHeld is not
// shortened, so it stays a full history.
void LetLastInstanceMarkGo() { Simulated.MarksLetGo.push_back(Simulated.MarksHeld.back()); }

void MarkNextChild(const wchar_t* name) { Simulated.ChildMark = name; }

unsigned long MarkedProcessId(const wchar_t* name) {
  const auto found = Simulated.RunningMarks.find(name);
  return found == Simulated.RunningMarks.end() ? 0 : found->second;
}

bool BringProcessWindowToFront(unsigned long processId, unsigned long) {
  // Only a process listed as having a window can be brought forward; others leave no record.
  if (Simulated.WindowedProcesses.count(processId) == 0) return false;
  Simulated.BroughtToFront.push_back(processId);
  return true;
}

bool ShiftKeyHeld() { return Simulated.ShiftHeld; }

void WriteStandardOutput(const char* bytes, std::size_t count) {
  Simulated.Output.append(bytes, count);
}

// Moves the flushed mark to the end of the output so far. After 40 bytes, a flush and 10 more
// bytes, it stays at 40 until the next flush.
void FlushStandardOutput() { Simulated.FlushedOutputBytes = Simulated.Output.size(); }

namespace {
// An open file for reading. Contents points at the live string in Simulated.Files: adding other
// files leaves it valid, but removing this one does not, and text appended meanwhile is seen by
// the reader.
struct SimulatedFile {
  const std::string* Contents;
  std::size_t Position;
};
}  // namespace

void* OpenSharedFile(const wchar_t* name, FileKind* kind) {
  const std::wstring full = SimulatedFullPath(name);
  Simulated.FilesOpened.push_back(full);
  if (kind != nullptr) *kind = FileKind::Disk;
  const auto special = Simulated.NonDiskFiles.find(full);
  if (special != Simulated.NonDiskFiles.end()) {
    // The open fails, yet the kind is reported, which lets the caller tell a pipe or device from a
    // missing file.
    if (kind != nullptr) *kind = special->second;
    return nullptr;
  }
  const std::map<std::wstring, std::string>::const_iterator found = Simulated.Files.find(full);
  if (found == Simulated.Files.end() || Simulated.LockedFiles.count(full) != 0) return nullptr;
  // Balanced by CloseFile, so a count of 0 at the end of a test means that no handle was left
  // open.
  ++Simulated.OpenFiles;
  return new SimulatedFile{&found->second, 0};
}

std::size_t ReadFileChunk(void* handle, char* buffer, std::size_t size) {
  SimulatedFile* file = static_cast<SimulatedFile*>(handle);
  // A read error looks like an early end of the file. With 100 bytes, ReadErrorAfter 60,
  // ReadChunkLimit 25 and a buffer of 64, the reads give 25, 25, 10 and then 0.
  const std::size_t end = std::min(file->Contents->size(), Simulated.ReadErrorAfter);
  // Also keeps the unsigned subtraction below from wrapping if the contents have shrunk since the
  // last read.
  if (file->Position >= end) return 0;
  const std::size_t count = std::min({size, end - file->Position, Simulated.ReadChunkLimit});
  std::memcpy(buffer, file->Contents->data() + file->Position, count);
  file->Position += count;
  return count;
}

void CloseFile(void* handle) {
  --Simulated.OpenFiles;
  delete static_cast<SimulatedFile*>(handle);
}

void* OpenSavedChoiceFile(const wchar_t* name, FileKind* kind) {
  return OpenSharedFile(name, kind);
}

void* OpenGameSettingsFile(const wchar_t* name, FileKind* kind) {
  return OpenSharedFile(name, kind);
}

namespace {

// A full path with its "." and ".." names worked out, as Windows does.
std::wstring Normalized(const std::wstring& path) {
  std::vector<std::wstring> names;
  std::wstring name;
  // Runs one step past the end so that the last name is handled like those before a separator.
  // C:\Games\.\Launcher\..\a.ini becomes C:\Games\a.ini.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != L'\\' && path[i] != L'/') {
      name += path[i];
      continue;
    }
    if (name == L"..") {
      // The first name, the drive, is kept however many ".." names follow.
      if (names.size() > 1) names.pop_back();
    } else if (name != L"." && !(name.empty() && !names.empty())) {
      names.push_back(name);
    }
    name.clear();
  }
  std::wstring joined;
  for (const std::wstring& part : names) joined += (joined.empty() ? L"" : L"\\") + part;
  return joined;
}

// The file a full path leads to, as Files (or ModulePath) names it; empty
// when there is none. Names are matched without regard to case.
std::wstring SimulatedFileAt(const std::wstring& path) {
  std::wstring full = Normalized(SimulatedFullPath(path));
  // The loop goes on after a match, so an alias may lead to another one that comes later in the
  // list.
  for (const auto& alias : Simulated.FileAliases) {
    if (SameVariableName(alias.first, full)) full = alias.second;
  }
  if (SameVariableName(full, Simulated.ModulePath)) return Simulated.ModulePath;
  for (const auto& file : Simulated.Files) {
    // Gives the stored spelling, not the caller's, so that the result can be used as a key of
    // Files.
    if (SameVariableName(file.first, full)) return file.first;
  }
  return std::wstring();
}

// One file's identity, whatever name led to it.
FileIdentity IdentityOfFile(const std::wstring& file) {
  std::wstring folded = file;
  // Folds ASCII letters only. Since the hash is taken from the folded text, two spellings that
  // differ only in such case get the same identity.
  for (wchar_t& c : folded) c = static_cast<wchar_t>(c >= L'a' && c <= L'z' ? c - 32 : c);
  return FileIdentity{0x1234ABCD, std::hash<std::wstring>()(folded)};
}

}  // namespace

namespace {
// An open file for writing. It holds a path rather than a pointer, and an empty path marks a file
// that is not on disk: writes to it are noted but stored nowhere.
struct SimulatedLog {
  std::wstring Path;
};

bool FolderExists(const std::wstring& path) {
  return Simulated.EveryDirectoryExists || Simulated.Directories.count(path) != 0;
}
}  // namespace

void* OpenFileToReplace(const wchar_t* name, OpenedFile& opened) {
  const std::wstring full = SimulatedFullPath(name);
  Simulated.FilesOpenedToReplace.push_back(full);
  const std::wstring::size_type slash = full.find_last_of(L"\\/");
  const auto special = Simulated.NonDiskFiles.find(full);
  // Comes before the folder check, so a name of this kind opens without its folder existing.
  if (special != Simulated.NonDiskFiles.end()) {
    opened.Kind = special->second;
    opened.Existed = true;
    opened.Known = false;
    return new SimulatedLog{L""};
  }
  if (slash != std::wstring::npos && !FolderExists(full.substr(0, slash))) {
    Simulated.LastError = 3;  // ERROR_PATH_NOT_FOUND
    return nullptr;
  }
  if (Simulated.UnwritableFiles.count(full) != 0 || FolderExists(full)) {
    Simulated.LastError = 5;  // ERROR_ACCESS_DENIED
    return nullptr;
  }
  opened.Kind = FileKind::Disk;
  std::wstring file = SimulatedFileAt(full);
  opened.Existed = !file.empty();
  if (file.empty()) {
    file = full;
    // Creates the empty entry at once: the file exists from here on, even if nothing is written.
    Simulated.Files[full];
  }
  opened.Known = true;
  // Existing contents are still whole at this point. Emptying is a separate call, so the caller
  // can compare the identity first and close the file without loss.
  opened.Identity = IdentityOfFile(file);
  return new SimulatedLog{file == Simulated.ModulePath ? full : file};
}

bool EmptyOpenedFile(void* file) {
  const std::wstring& path = static_cast<SimulatedLog*>(file)->Path;
  if (!path.empty()) Simulated.Files[path].clear();
  Simulated.FilesEmptied.push_back(path);
  return true;
}

bool WriteOpenedFile(void* file, const char* bytes, std::size_t count) {
  const std::wstring& path = static_cast<SimulatedLog*>(file)->Path;
  // Appends, so without an earlier EmptyOpenedFile the new text follows the old.
  if (!path.empty()) Simulated.Files[path].append(bytes, count);
  // Records how long the standard output was at each write, which lets a test compare the order of
  // log and output.
  Simulated.LogWrites.push_back(Simulated.Output.size());
  return true;
}

void CloseOpenedFile(void* file) { delete static_cast<SimulatedLog*>(file); }

bool MakeFolder(const wchar_t* path) {
  const std::wstring full = SimulatedFullPath(path);
  Simulated.FoldersMade.push_back(full);
  const std::wstring::size_type slash = full.find_last_of(L"\\/");
  // Makes one level only: for C:\A\B the folder C:\A must exist already. A bare drive, a folder
  // that is already there and an unwritable path all give false, and LastError is not changed.
  if (FolderExists(full) || full.size() <= 2 || slash == std::wstring::npos ||
      !FolderExists(full.substr(0, slash)) || Simulated.UnwritableFiles.count(full) != 0) {
    return false;
  }
  Simulated.Directories.insert(full);
  return true;
}

bool QueryEnvironmentText(const wchar_t* name, std::wstring& value) {
  for (const auto& variable : Simulated.Environment) {
    if (SameVariableName(variable.first, name)) {
      value = variable.second;
      return true;
    }
  }
  return false;
}

void ListFolderFiles(const wchar_t* pattern, FolderFileVisitor visit, void* context) {
  const std::wstring full = SimulatedFullPath(pattern);
  Simulated.FoldersListed.push_back(full);
  const std::wstring::size_type star = full.find(L'*');
  const std::wstring::size_type slash = full.find_last_of(L'\\');
  // The star must lie in the last name. In C:\Lib\app_*.acf the folder is C:\Lib\, before is app_
  // and after is .acf.
  if (star == std::wstring::npos || slash == std::wstring::npos || star < slash) return;
  const std::wstring folder = full.substr(0, slash + 1);
  const std::wstring before = full.substr(slash + 1, star - slash - 1);
  const std::wstring after = full.substr(star + 1);
  for (const auto& file : Simulated.Files) {
    const std::wstring& path = file.first;
    // The length test keeps the two ends from overlapping: ab*ba does not match aba. It also keeps
    // the subtraction below from wrapping. The search for a further backslash leaves out files in
    // subfolders.
    if (path.size() < folder.size() + before.size() + after.size() ||
        path.compare(0, folder.size(), folder) != 0 ||
        path.find(L'\\', folder.size()) != std::wstring::npos) {
      continue;
    }
    const std::wstring name = path.substr(folder.size());
    // Windows matches names without regard to case.
    if (SameVariableName(name.substr(0, before.size()), before) &&
        SameVariableName(name.substr(name.size() - after.size()), after)) {
      // The visitor must not remove the visited file from Simulated.Files, because the loop still
      // stands on it.
      visit(name, context);
    }
  }
}

std::wstring LongPathName(const wchar_t* path) {
  const std::wstring file = SimulatedFileAt(path);
  // A path that leads to no file comes back as given; an entry in FileAliases can play the part of
  // a short name.
  return file.empty() ? std::wstring(path) : file;
}

bool QueryFileIdentity(const wchar_t* path, FileIdentity& identity) {
  Simulated.IdentitiesAsked.push_back(SimulatedFullPath(path));
  std::wstring file = SimulatedFileAt(path);
  // A folder is a file of its own too.
  if (file.empty()) {
    const std::wstring full = Normalized(SimulatedFullPath(path));
    for (const std::wstring& folder : Simulated.Directories) {
      // The trailing backslash keeps a folder's identity apart from that of a file with the same
      // path text.
      if (SameVariableName(folder, full)) file = folder + L"\\";
    }
  }
  if (file.empty()) {
    Simulated.LastError = 2;  // ERROR_FILE_NOT_FOUND
    return false;
  }
  identity = IdentityOfFile(file);
  return true;
}

unsigned long SystemTickCount() {
  const unsigned long now = Simulated.TickCount;
  // The clock moves only when it is read: from 100 with a step of 5, calls give 100, 105, 110.
  Simulated.TickCount += Simulated.TickStep;
  return now;
}
