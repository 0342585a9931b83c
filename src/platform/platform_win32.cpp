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

// The start-up record is passed empty but for its size: 68 bytes on 32-bit
// Windows.
static_assert(sizeof(void*) != 4 || sizeof(STARTUPINFOW) == 68, "STARTUPINFOW is 68 bytes");

bool CreateChildProcess(wchar_t* commandLine, unsigned long creationFlags) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  // No application name: the system takes the program from the first,
  // quoted token of the command line. The handles in `process` lapse when
  // the launcher ends, moments later.
  return CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, creationFlags, nullptr,
                        nullptr, &startup, &process) != 0;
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
