// The platform services on Windows. This is the only file of the launcher
// that sees <windows.h>.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601  // GetUserDefaultLocaleName needs Vista or later
#endif
#define WIN32_LEAN_AND_MEAN
#include <direct.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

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
static bool StartProcess(wchar_t* commandLine, unsigned long creationFlags,
                         PROCESS_INFORMATION& process) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  return CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, creationFlags, nullptr,
                        nullptr, &startup, &process) != 0;
}

bool CreateChildProcess(wchar_t* commandLine, unsigned long creationFlags) {
  // The handles in `process` lapse when the launcher ends, moments later.
  PROCESS_INFORMATION process = {};
  return StartProcess(commandLine, creationFlags, process);
}

// The waited-for child and its job, kept until the launcher ends: closing
// the job's last handle, also when the launcher is ended from outside, ends
// every process in it.
static HANDLE WaitedProcess = nullptr;
static HANDLE ChildJob = nullptr;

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

bool CreateJobChildProcess(wchar_t* commandLine, unsigned long creationFlags,
                           unsigned long& jobError) {
  PROCESS_INFORMATION process = {};
  if (!StartProcess(commandLine, creationFlags, process)) return false;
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

unsigned long WaitForChildProcess() {
  WaitForSingleObject(WaitedProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(WaitedProcess, &code);
  // What the program started may outlive it; the job tells when the last of
  // them has ended. A job is never signalled for that, so it is asked.
  while (ChildJob != nullptr && JobHasProcesses(ChildJob)) Sleep(50);
  return code;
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
  HMODULE user32 = LoadLibraryExW(L"user32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Without that flag (Windows 7 lacking its update) the plain load still
  // takes the system's copy: USER32 is a known DLL.
  if (user32 == nullptr) user32 = LoadLibraryW(L"user32.dll");
  if (user32 == nullptr) return;
  typedef int(WINAPI * MessageBoxFunction)(HWND, LPCWSTR, LPCWSTR, UINT);
  // Through a plain function type, the one cast from FARPROC that compilers
  // accept without a warning.
  typedef void (*AnyFunction)();
  const MessageBoxFunction messageBox = reinterpret_cast<MessageBoxFunction>(
      reinterpret_cast<AnyFunction>(GetProcAddress(user32, "MessageBoxW")));
  if (messageBox != nullptr) messageBox(nullptr, text, caption, type);
}

void WriteStandardOutput(const char* bytes, std::size_t count) {
  // stdout is in text mode: each LF reaches a redirected file as CR LF.
  std::fwrite(bytes, 1, count, stdout);
}

void FlushStandardOutput() { std::fflush(stdout); }

void* OpenSharedFile(const wchar_t* name) {
  // A directory cannot be opened this way, so it reads as a missing file.
  HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

std::size_t ReadFileChunk(void* file, char* buffer, std::size_t size) {
  DWORD count = 0;
  if (!ReadFile(static_cast<HANDLE>(file), buffer, static_cast<DWORD>(size), &count, nullptr)) {
    return 0;
  }
  return count;
}

void CloseFile(void* file) { CloseHandle(static_cast<HANDLE>(file)); }
