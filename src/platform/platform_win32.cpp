// The platform services on Windows. This is the only file of the launcher
// that sees <windows.h>.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601  // GetUserDefaultLocaleName needs Vista or later
#endif
#define WIN32_LEAN_AND_MEAN
#include <direct.h>
#include <windows.h>
// After windows.h: the shell's and COM's types, not their imports.
#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/processor_sse2.h"
#include "platform/win32_library.h"

unsigned long QueryModuleFileName(wchar_t* buffer, unsigned long size) {
  const DWORD count = GetModuleFileNameW(nullptr, buffer, size);
  // When the path does not fit, the count is the buffer size (and XP leaves
  // the buffer unterminated).
  if (count >= size && size > 0) buffer[size - 1] = L'\0';
  return count;
}

int QueryUserDefaultLocaleName(wchar_t* buffer, int size) {
  return GetUserDefaultLocaleName(buffer, size);
}

int ChangeDirectory(const wchar_t* path) { return _wchdir(path); }

bool SetEnvironmentText(const wchar_t* name, const wchar_t* value) {
  return SetEnvironmentVariableW(name, value) != 0;
}

void RemoveEnvironmentText(const wchar_t* name) { SetEnvironmentVariableW(name, nullptr); }

bool QueryUserPreferredUILanguages(std::wstring& names) {
  ULONG count = 0;
  ULONG size = 0;
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) {
    return false;
  }
  names.assign(size, L'\0');
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, &names[0], &size)) return false;
  names.resize(size);
  return true;
}

// The start-up record is passed empty but for its size: 68 bytes on 32-bit
// Windows.
static_assert(sizeof(void*) != 4 || sizeof(STARTUPINFOW) == 68, "STARTUPINFOW is 68 bytes");

// No application name: the system takes the program from the first, quoted
// token of the command line.
// The mark the next child carries (MarkNextChild); empty for none.
static wchar_t ChildMark[64] = {};

// A named section of this session that holds a process id: it lasts as
// long as a process holds a handle to it. Null when it cannot be made, or,
// with `fresh`, when it is there already.
static HANDLE MarkWith(const wchar_t* name, DWORD processId, bool fresh) {
  HANDLE section =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD), name);
  // A section that could not be made leaves another error, and no view.
  if (fresh && GetLastError() == ERROR_ALREADY_EXISTS) return nullptr;
  void* view = MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, 0);
  if (view != nullptr) {
    *static_cast<DWORD*>(view) = processId;
    UnmapViewOfFile(view);
  }
  return section;
}

// Gives the child a handle to its mark: the mark lasts as long as the
// child, whatever becomes of the launcher.
static void GiveChildMark(const PROCESS_INFORMATION& process) {
  const DWORD error = GetLastError();
  HANDLE section = MarkWith(ChildMark, process.dwProcessId, false);
  HANDLE given = nullptr;
  if (section != nullptr) {
    DuplicateHandle(GetCurrentProcess(), section, process.hProcess, &given, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    CloseHandle(section);
  }
  SetLastError(error);
}

static bool StartProcess(wchar_t* commandLine, unsigned long creationFlags,
                         const wchar_t* currentDirectory, PROCESS_INFORMATION& process) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  const bool started = CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, creationFlags,
                                      nullptr, currentDirectory, &startup, &process) != 0;
  if (started && ChildMark[0] != L'\0') GiveChildMark(process);
  return started;
}

void MarkNextChild(const wchar_t* name) {
  std::size_t i = 0;
  for (; i + 1 < 64 && name[i] != L'\0'; ++i) ChildMark[i] = name[i];
  ChildMark[i] = L'\0';
}

// The mark HoldInstanceMark took last.
static HANDLE HeldMark = nullptr;

bool HoldInstanceMark(const wchar_t* name) {
  // Kept until the launcher ends, which lets the mark go. One that cannot
  // be made lets this launcher go on alone.
  const DWORD error = GetLastError();
  HeldMark = MarkWith(name, GetCurrentProcessId(), true);
  const bool held = HeldMark != nullptr || GetLastError() != ERROR_ALREADY_EXISTS;
  SetLastError(error);
  return held;
}

void LetLastInstanceMarkGo() { CloseHandle(HeldMark); }

unsigned long MarkedProcessId(const wchar_t* name) {
  HANDLE section = OpenFileMappingW(FILE_MAP_READ, FALSE, name);
  if (section == nullptr) return 0;
  const void* view = MapViewOfFile(section, FILE_MAP_READ, 0, 0, sizeof(DWORD));
  const DWORD id = view == nullptr ? 0 : *static_cast<const DWORD*>(view);
  if (view != nullptr) UnmapViewOfFile(view);
  CloseHandle(section);
  return id;
}

bool CreateChildProcess(wchar_t* commandLine, unsigned long creationFlags,
                        const wchar_t* currentDirectory) {
  // The handles in `process` lapse when the launcher ends, moments later.
  PROCESS_INFORMATION process = {};
  return StartProcess(commandLine, creationFlags, currentDirectory, process);
}

// The waited-for child and its job, kept until the launcher ends: closing
// the job's last handle, also when the launcher is ended from outside, ends
// every process in it.
static HANDLE WaitedProcess = nullptr;
static HANDLE ChildJob = nullptr;
// The job's messages: the last of its processes ending is one of them, so
// the wait costs nothing while the program runs.
static HANDLE JobPort = nullptr;

// A job that ends its processes with the launcher and lets a process break
// away (CREATE_BREAKAWAY_FROM_JOB would fail in a job without that right).
static HANDLE CreateLauncherJob() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job == nullptr) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_BREAKAWAY_OK;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
    const DWORD error = GetLastError();
    CloseHandle(job);
    SetLastError(error);
    return nullptr;
  }
  return job;
}

// A completion port that gets the job's messages; null when Windows refuses
// one, and the job is then asked instead.
static HANDLE CreateJobPort(HANDLE job) {
  HANDLE port = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
  if (port == nullptr) return nullptr;
  JOBOBJECT_ASSOCIATE_COMPLETION_PORT association = {};
  association.CompletionKey = job;
  association.CompletionPort = port;
  if (!SetInformationJobObject(job, JobObjectAssociateCompletionPortInformation, &association,
                               sizeof(association))) {
    CloseHandle(port);
    return nullptr;
  }
  return port;
}

bool CreateJobChildProcess(wchar_t* commandLine, unsigned long creationFlags,
                           const wchar_t* currentDirectory, unsigned long& jobError) {
  PROCESS_INFORMATION process = {};
  if (!StartProcess(commandLine, creationFlags, currentDirectory, process)) return false;
  jobError = 0;
  ChildJob = CreateLauncherJob();
  // Windows 7 refuses a second job to a process that is in one already (a
  // store's, say); the child then runs alone.
  if (ChildJob == nullptr || !AssignProcessToJobObject(ChildJob, process.hProcess)) {
    jobError = GetLastError();
    if (jobError == 0) jobError = ERROR_ACCESS_DENIED;
    if (ChildJob != nullptr) CloseHandle(ChildJob);
    ChildJob = nullptr;
  }
  if (ChildJob != nullptr) JobPort = CreateJobPort(ChildJob);
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  WaitedProcess = process.hProcess;
  return true;
}

// Whether any process is left in the job.
static bool JobHasProcesses(HANDLE job) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting = {};
  if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting,
                                 sizeof(accounting), nullptr)) {
    return false;
  }
  return accounting.ActiveProcesses != 0;
}

// Sleeps until the job's port says that its last process has ended.
static void WaitForJobPort() {
  for (;;) {
    DWORD message = 0;
    ULONG_PTR key = 0;
    LPOVERLAPPED detail = nullptr;
    if (!GetQueuedCompletionStatus(JobPort, &message, &key, &detail, INFINITE)) return;
    if (key == reinterpret_cast<ULONG_PTR>(ChildJob) &&
        message == JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO) {
      return;
    }
  }
}

unsigned long WaitForChildProcess() {
  WaitForSingleObject(WaitedProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(WaitedProcess, &code);
  // What the program started may outlive it; the job tells when the last of
  // them has ended. Without its port the job is asked now and then.
  if (ChildJob != nullptr && JobHasProcesses(ChildJob)) {
    if (JobPort != nullptr) {
      WaitForJobPort();
    } else {
      while (JobHasProcesses(ChildJob)) Sleep(50);
    }
  }
  return code;
}

static HMODULE Kernel32() { return GetModuleHandleW(L"kernel32.dll"); }

bool QueryWow64Process2(unsigned short& processMachine, unsigned short& nativeMachine) {
  typedef BOOL(WINAPI * Wow64Process2)(HANDLE, USHORT*, USHORT*);
  const Wow64Process2 query = FunctionOf<Wow64Process2>(Kernel32(), "IsWow64Process2");
  USHORT process = 0;
  USHORT native = 0;
  if (query == nullptr || !query(GetCurrentProcess(), &process, &native)) return false;
  processMachine = process;
  nativeMachine = native;
  return true;
}

bool QueryWow64GuestMachineSupported(unsigned short machine, bool& supported) {
  typedef HRESULT(WINAPI * GuestSupported)(USHORT, BOOL*);
  const GuestSupported query =
      FunctionOf<GuestSupported>(Kernel32(), "IsWow64GuestMachineSupported");
  BOOL answer = FALSE;
  if (query == nullptr || FAILED(query(machine, &answer))) return false;
  supported = answer != FALSE;
  return true;
}

bool QueryWow64Process(bool& wow64) {
  BOOL answer = FALSE;
  if (!IsWow64Process(GetCurrentProcess(), &answer)) return false;
  wow64 = answer != FALSE;
  return true;
}

unsigned short QueryNativeProcessorArchitecture() {
  SYSTEM_INFO info = {};
  GetNativeSystemInfo(&info);
  return info.wProcessorArchitecture;
}

bool ProcessorHasSse2() { return KnownProcessorSse2(); }

std::wstring CurrentDirectoryPath() {
  std::wstring path(GetCurrentDirectoryW(0, nullptr), L'\0');
  if (path.empty()) return path;
  path.resize(GetCurrentDirectoryW(static_cast<DWORD>(path.size()), &path[0]));
  return path;
}

bool BindFunctions(HMODULE module, const char* names, void* slots) {
  if (module == nullptr) return false;
  for (char* slot = static_cast<char*>(slots); *names != '\0'; slot += sizeof(FARPROC)) {
    const FARPROC function = GetProcAddress(module, names);
    if (function == nullptr) return false;
    std::memcpy(slot, &function, sizeof(FARPROC));
    names += std::strlen(names) + 1;
  }
  return true;
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
  HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Without that flag (Windows 7 lacking its update) the plain load still
  // takes the system's copy of a known DLL.
  return module != nullptr ? module : LoadLibraryW(name);
}

bool StartElevatedProcess(const wchar_t* file, const wchar_t* parameters, const wchar_t* directory,
                          bool keepProcess) {
  typedef BOOL(WINAPI * ShellExecuteFunction)(SHELLEXECUTEINFOW*);
  const ShellExecuteFunction shellExecute =
      FunctionOf<ShellExecuteFunction>(LoadSystemLibrary(L"shell32.dll"), "ShellExecuteExW");
  if (shellExecute == nullptr) return false;
  // The shell may hand the start to extensions that want COM on the thread.
  typedef HRESULT(WINAPI * ComInitialize)(LPVOID, DWORD);
  const ComInitialize initialize =
      FunctionOf<ComInitialize>(LoadSystemLibrary(L"ole32.dll"), "CoInitializeEx");
  if (initialize != nullptr) initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  // No window of the shell's own on failure: the launcher shows its dialog.
  info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"runas";
  info.lpFile = file;
  info.lpParameters = parameters;
  info.lpDirectory = directory;
  info.nShow = SW_SHOWNORMAL;
  if (!shellExecute(&info)) return false;
  // The handle is kept, or lapses when the launcher ends.
  if (keepProcess) {
    WaitedProcess = info.hProcess;
    ChildJob = nullptr;
  }
  return true;
}

const wchar_t* LauncherCommandLine() { return GetCommandLineW(); }

std::wstring ExpandEnvironmentText(const std::wstring& text) {
  std::wstring expanded(text.size() + 1, L'\0');
  for (;;) {
    const DWORD needed =
        ExpandEnvironmentStringsW(text.c_str(), &expanded[0], static_cast<DWORD>(expanded.size()));
    if (needed == 0) return text;
    // The count includes the terminator; a larger one asks for more room.
    if (needed <= expanded.size()) {
      expanded.resize(needed - 1);
      return expanded;
    }
    expanded.assign(needed, L'\0');
  }
}

unsigned long LastErrorCode() { return GetLastError(); }

unsigned long FormatSystemMessage(unsigned long code, wchar_t* buffer, unsigned long size) {
  const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  return FormatMessageW(flags, nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer,
                        size, nullptr);
}

// Thread-local storage through the system: the compiler's own brings a
// threads library as large as the launcher. The slot is taken before main,
// while only one thread runs.
static const DWORD MessageBufferSlot = TlsAlloc();

wchar_t* ThreadMessageBuffer() {
  void* buffer = TlsGetValue(MessageBufferSlot);
  if (buffer == nullptr) {
    buffer = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, SystemMessageCapacity * sizeof(wchar_t));
    if (buffer == nullptr) std::abort();
    TlsSetValue(MessageBufferSlot, buffer);
  }
  return static_cast<wchar_t*>(buffer);
}

// USER32 is loaded only when a dialog is due: importing it costs every launch
// its start-up, while a launch that succeeds never needs it.
void ShowMessageBox(const wchar_t* text, const wchar_t* caption, unsigned int type) {
  typedef int(WINAPI * MessageBoxFunction)(HWND, LPCWSTR, LPCWSTR, UINT);
  const MessageBoxFunction messageBox =
      FunctionOf<MessageBoxFunction>(LoadSystemLibrary(L"user32.dll"), "MessageBoxW");
  if (messageBox != nullptr) messageBox(nullptr, text, caption, type);
}

void WriteStandardOutput(const char* bytes, std::size_t count) {
  // stdout is in text mode: each LF reaches a redirected file as CR LF.
  std::fwrite(bytes, 1, count, stdout);
}

void FlushStandardOutput() { std::fflush(stdout); }

static FileKind KindOfHandle(HANDLE file) {
  switch (GetFileType(file)) {
    case FILE_TYPE_DISK:
      return FileKind::Disk;
    case FILE_TYPE_PIPE:
      return FileKind::Pipe;
    case FILE_TYPE_CHAR:
      return FileKind::Device;
    default:
      return FileKind::Unknown;
  }
}

void* OpenSharedFile(const wchar_t* name, FileKind* kind) {
  // A directory cannot be opened this way, so it reads as a missing file.
  HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  // A pipe or a device under a file's name would hold the first read until
  // it answers, which may be never: it is let go unread.
  const FileKind found = KindOfHandle(file);
  if (kind != nullptr) *kind = found;
  if (found == FileKind::Disk) return file;
  CloseHandle(file);
  return nullptr;
}

std::size_t ReadFileChunk(void* file, char* buffer, std::size_t size) {
  DWORD count = 0;
  if (!ReadFile(static_cast<HANDLE>(file), buffer, static_cast<DWORD>(size), &count, nullptr)) {
    return 0;
  }
  return count;
}

void CloseFile(void* file) { CloseHandle(static_cast<HANDLE>(file)); }

void* OpenSavedChoiceFile(const wchar_t* name, FileKind* kind) {
  return OpenSharedFile(name, kind);
}

void* OpenGameSettingsFile(const wchar_t* name, FileKind* kind) {
  return OpenSharedFile(name, kind);
}

void* OpenFileToReplace(const wchar_t* name, OpenedFile& opened) {
  HANDLE file = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  // OPEN_ALWAYS says so when the file was there already.
  opened.Existed = GetLastError() == ERROR_ALREADY_EXISTS;
  opened.Kind = KindOfHandle(file);
  BY_HANDLE_FILE_INFORMATION information = {};
  opened.Known =
      opened.Kind == FileKind::Disk && GetFileInformationByHandle(file, &information) != 0;
  if (opened.Known) {
    opened.Identity.Volume = information.dwVolumeSerialNumber;
    opened.Identity.Index = (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) |
                            information.nFileIndexLow;
  }
  return file;
}

bool EmptyOpenedFile(void* file) { return SetEndOfFile(static_cast<HANDLE>(file)) != 0; }

bool WriteOpenedFile(void* file, const char* bytes, std::size_t count) {
  DWORD written = 0;
  return WriteFile(static_cast<HANDLE>(file), bytes, static_cast<DWORD>(count), &written,
                   nullptr) &&
         written == count;
}

void CloseOpenedFile(void* file) { CloseHandle(static_cast<HANDLE>(file)); }

std::wstring LongPathName(const wchar_t* path) {
  wchar_t longPath[MAX_PATH];
  const DWORD length = GetLongPathNameW(path, longPath, MAX_PATH);
  return length != 0 && length < MAX_PATH ? std::wstring(longPath, length) : std::wstring(path);
}

bool QueryFileIdentity(const wchar_t* path, FileIdentity& identity) {
  // Reading attributes needs no access that another process can deny, and
  // the flag lets a folder be opened too.
  HANDLE file = CreateFileW(path, FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information = {};
  const bool known = GetFileInformationByHandle(file, &information) != 0;
  CloseHandle(file);
  if (!known) return false;
  identity.Volume = information.dwVolumeSerialNumber;
  identity.Index = (static_cast<unsigned long long>(information.nFileIndexHigh) << 32) |
                   information.nFileIndexLow;
  return true;
}

bool MakeFolder(const wchar_t* path) { return CreateDirectoryW(path, nullptr) != 0; }

bool QueryEnvironmentText(const wchar_t* name, std::wstring& value) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return false;
  value.assign(size, L'\0');
  const DWORD written = GetEnvironmentVariableW(name, &value[0], size);
  if (written == 0 || written >= size) return false;
  value.resize(written);
  return true;
}

void ListFolderFiles(const wchar_t* pattern, FolderFileVisitor visit, void* context) {
  WIN32_FIND_DATAW found = {};
  // The basic form leaves out the short 8.3 names, which a pattern would
  // otherwise match too.
  HANDLE search =
      FindFirstFileExW(pattern, FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) visit(found.cFileName, context);
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

unsigned long SystemTickCount() { return GetTickCount(); }

bool ShiftKeyHeld() {
  typedef SHORT(WINAPI * KeyStateFunction)(int);
  const KeyStateFunction keyState =
      FunctionOf<KeyStateFunction>(LoadSystemLibrary(L"user32.dll"), "GetAsyncKeyState");
  return keyState != nullptr && (keyState(VK_SHIFT) & 0x8000) != 0;
}
