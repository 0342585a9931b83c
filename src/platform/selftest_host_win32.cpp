// The Windows services of launcher-selftest.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/selftest_host.h"

namespace {

// Without a separator the path comes back unchanged, which is how MakeHostFolder knows it has run
// out of parents: "C:\a\b" gives "C:\a", then "C:", then "C:" again.
std::wstring WithoutLastName(const std::wstring& path) {
  const std::wstring::size_type slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(0, slash);
}

// Travels through EnumWindows as its parameter: ProcessId goes in, and Found stays null unless
// FindDialog meets a match.
struct DialogSearch {
  DWORD ProcessId;
  HWND Found;
};

// TRUE goes on to the next top-level window and FALSE stops at the first match. EnumWindows then
// returns FALSE as well, so callers go by Found and not by its result.
BOOL CALLBACK FindDialog(HWND window, LPARAM parameter) {
  DialogSearch* search = reinterpret_cast<DialogSearch*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  // A longer class name is cut to 15 characters, which still cannot equal "#32770", the system's
  // class for dialogs, message boxes among them.
  wchar_t className[16];
  if (owner != search->ProcessId || !IsWindowVisible(window) ||
      GetClassNameW(window, className, 16) == 0 || lstrcmpW(className, L"#32770") != 0) {
    return TRUE;
  }
  search->Found = window;
  return FALSE;
}

std::wstring TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // One more than the length, for the null that GetWindowTextW writes. The resize to the count it
  // copied drops that null, and also any excess, as the length may be an overestimate.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, &text[0], length + 1)));
  return text;
}

}  // namespace

std::wstring SelfTestPath() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, &path[0], 32768));
  return path;
}

std::wstring SelfTestFolder() { return WithoutLastName(SelfTestPath()); }

std::vector<std::wstring> HostProgramNames(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found = {};
  HANDLE search = FindFirstFileW((folder + L"\\*.exe").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already delivered the first entry, so it is handled before the next is
  // asked for.
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

// Loads the whole version block, takes the first language and code page from its translation
// table, and uses them to name the string table in which `name` is looked up.
bool HostVersionText(const std::wstring& path, const wchar_t* name, std::wstring& value) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return false;
  std::vector<char> block(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) return false;
  struct Translation {
    WORD Language;
    WORD CodePage;
  };
  Translation* translations = nullptr;
  UINT length = 0;
  // Here `length` counts bytes, hence the comparison with sizeof; for the string queried below it
  // counts characters.
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translations), &length) ||
      length < sizeof(Translation)) {
    return false;
  }
  wchar_t key[64];
  // Language 0x0409 with code page 0x04B0 gives "\StringFileInfo\040904b0\", 25 characters and a
  // null, well within the 64.
  wsprintfW(key, L"\\StringFileInfo\\%04x%04x\\", translations[0].Language,
            translations[0].CodePage);
  const std::wstring query = key + std::wstring(name);
  wchar_t* text = nullptr;
  if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&text), &length) ||
      text == nullptr) {
    return false;
  }
  // The length normally includes the closing null, which must not end up in the value. `text`
  // points into `block`, so it is copied before the block goes.
  value.assign(text, length > 0 && text[length - 1] == L'\0' ? length - 1 : length);
  return true;
}

std::wstring HostTempFolder() {
  wchar_t path[MAX_PATH + 1];
  // 0 when Windows has none; more than the room when it would not fit.
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  if (length == 0 || length > MAX_PATH) return L"";
  std::wstring folder(path, length);
  while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
  return folder;
}

// Tries the folder itself first and climbs only when that fails. With only C:\t there, C:\t\a\b
// fails, C:\t\a is made by the inner call, and the last CreateDirectoryW then makes b.
bool MakeHostFolder(const std::wstring& path) {
  if (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) {
    return true;
  }
  const std::wstring parent = WithoutLastName(path);
  return parent != path && MakeHostFolder(parent) && CreateDirectoryW(path.c_str(), nullptr);
}

bool WriteHostFile(const std::wstring& path, const std::string& bytes) {
  // The result can be ignored: if the folder is still absent, CreateFileW fails and gives the
  // false.
  MakeHostFolder(WithoutLastName(path));
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
      written == bytes.size();
  CloseHandle(file);
  return ok;
}

bool ReadHostFile(const std::wstring& path, std::string& bytes) {
  // Sharing for writing is needed to read the output of a launcher that still runs, as it holds
  // that file open for writing.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes.clear();
  char chunk[65536];
  DWORD count = 0;
  while (ReadFile(file, chunk, sizeof chunk, &count, nullptr) && count != 0) {
    bytes.append(chunk, count);
  }
  CloseHandle(file);
  return true;
}

bool CopyHostFile(const std::wstring& from, const std::wstring& to) {
  MakeHostFolder(WithoutLastName(to));
  // FALSE lets the copy replace a file already at `to`.
  return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0;
}

bool HostFileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Works from the inside out, because RemoveDirectoryW takes only an empty folder.
void RemoveHostTree(const std::wstring& path) {
  WIN32_FIND_DATAW found = {};
  HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = found.cFileName;
      // Following these two would lead back into the same folder or up into its parent.
      if (name == L"." || name == L"..") continue;
      const std::wstring inner = path + L'\\' + name;
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        RemoveHostTree(inner);
      } else {
        // DeleteFileW refuses a read-only file, so the attributes are reset first.
        SetFileAttributesW(inner.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(inner.c_str());
      }
    } while (FindNextFileW(search, &found));
    // Closed before the folder is removed, since an open search keeps the folder in use.
    FindClose(search);
  }
  RemoveDirectoryW(path.c_str());
}

void SleepMilliseconds(unsigned long milliseconds) { Sleep(milliseconds); }

unsigned long HostProcessId() { return GetCurrentProcessId(); }

bool ExtractProbe(int id, const std::wstring& path) {
  HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (resource == nullptr) return false;
  HGLOBAL loaded = LoadResource(nullptr, resource);
  const DWORD size = SizeofResource(nullptr, resource);
  const char* bytes = loaded == nullptr ? nullptr : static_cast<const char*>(LockResource(loaded));
  // The resource's bytes belong to the loaded module and need no release; the copy is made by
  // size, as they carry no closing null.
  return bytes != nullptr && WriteHostFile(path, std::string(bytes, size));
}

std::wstring HostLocaleName() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  return GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) > 0 ? name : L"";
}

std::wstring HostDisplayLanguages() {
  ULONG count = 0;
  ULONG size = 0;
  // The call without a buffer only gives the room needed, in characters, closing nulls included.
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) {
    return L"";
  }
  std::wstring names(size, L'\0');
  if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, &names[0], &size)) return L"";
  std::wstring list;
  // Each name ends in a null and an empty name ends the list: "de-DE\0en-US\0\0" becomes
  // "de-DE,en-US".
  for (const wchar_t* name = names.c_str(); *name != L'\0'; name += lstrlenW(name) + 1) {
    list += (list.empty() ? L"" : L",") + std::wstring(name);
  }
  return list;
}

std::wstring HostWindowsKind() {
  typedef BOOL(WINAPI * Wow64Process2)(HANDLE, USHORT*, USHORT*);
  typedef HRESULT(WINAPI * GuestSupported)(USHORT, BOOL*);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  // Through a plain function type, the one cast from FARPROC that compilers
  // accept without a warning.
  typedef void (*AnyFunction)();
  // Looked up at run time, because a Windows without this function would refuse to start a
  // self-test that imported it. When it is absent, the older questions below decide.
  const Wow64Process2 query = reinterpret_cast<Wow64Process2>(
      reinterpret_cast<AnyFunction>(GetProcAddress(kernel, "IsWow64Process2")));
  USHORT process = 0;
  USHORT native = 0;
  if (query != nullptr && query(GetCurrentProcess(), &process, &native)) {
    if (native == IMAGE_FILE_MACHINE_AMD64) return L"x64";
    if (native == 0xAA64) {
      const GuestSupported guest = reinterpret_cast<GuestSupported>(
          reinterpret_cast<AnyFunction>(GetProcAddress(kernel, "IsWow64GuestMachineSupported")));
      BOOL x64 = FALSE;
      // Where the function is missing or fails, the answer is plain arm64.
      return guest != nullptr && SUCCEEDED(guest(IMAGE_FILE_MACHINE_AMD64, &x64)) && x64
                 ? L"arm64-x64"
                 : L"arm64";
    }
    return L"x86";
  }
  // Holds for a 32-bit self-test: outside WOW64 it runs on a 32-bit Windows.
  BOOL wow64 = FALSE;
  if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64) return L"x86";
  SYSTEM_INFO info = {};
  // To a WOW64 process, GetSystemInfo would describe the emulated x86 processor instead.
  GetNativeSystemInfo(&info);
  return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ? L"x64" : L"arm64";
}

void SetHostVariable(const std::wstring& name, const wchar_t* value) {
  SetEnvironmentVariableW(name.c_str(), value);
}

bool StartHostProcess(const std::wstring& program, const std::wstring& commandLine,
                      const std::wstring& directory, const std::wstring& output,
                      HostProcess& process) {
  // TRUE makes the file's handle inheritable. CreateProcessW must also be told to pass handles on,
  // or the launcher would get no output file.
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  HANDLE file = CreateFileW(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = file;
  // Output and errors share one handle, and so one file position: they follow each other in the
  // file without overwriting.
  startup.hStdError = file;
  startup.hStdInput = nullptr;
  PROCESS_INFORMATION created = {};
  // CreateProcessW may write into the command line it is given, so it gets a copy.
  std::wstring writable = commandLine;
  const bool started = CreateProcessW(program.c_str(), &writable[0], nullptr, nullptr, TRUE, 0,
                                      nullptr, directory.c_str(), &startup, &created) != 0;
  // The launcher has its own inherited handle by now; this one is closed whether the start
  // succeeded or not.
  CloseHandle(file);
  if (!started) return false;
  CloseHandle(created.hThread);
  // The process handle passes to the caller, who gives it back through CloseHostProcess.
  process.Process = created.hProcess;
  process.Id = created.dwProcessId;
  return true;
}

bool WaitHostProcess(const HostProcess& process, unsigned long milliseconds,
                     unsigned long& exitCode) {
  // On a timeout the process runs on, `exitCode` is left alone, and the caller may wait again.
  // Asking for the code earlier would give STILL_ACTIVE (259).
  if (WaitForSingleObject(process.Process, milliseconds) != WAIT_OBJECT_0) return false;
  DWORD code = 0;
  GetExitCodeProcess(process.Process, &code);
  exitCode = code;
  return true;
}

void EndHostProcess(HostProcess& process) {
  TerminateProcess(process.Process, 1);
  // TerminateProcess only begins the ending; the wait, ten seconds at most, lets the process be
  // gone before the caller goes on. The handle stays open for CloseHostProcess.
  WaitForSingleObject(process.Process, 10000);
}

void CloseHostProcess(HostProcess& process) {
  if (process.Process != nullptr) CloseHandle(process.Process);
  // Back to a null handle, so that a second call closes nothing.
  process = HostProcess();
}

bool HostDialogShows(const HostProcess& process) {
  DialogSearch search = {process.Id, nullptr};
  EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
  return search.Found != nullptr;
}

void HostRemoveFile(const std::wstring& path) { DeleteFileW(path.c_str()); }

// Looks once and does not wait for a dialog to appear. The texts are read before OK is pressed,
// since the window closes after it.
bool AnswerDialog(const HostProcess& process, std::wstring& text, std::wstring& caption) {
  DialogSearch search = {process.Id, nullptr};
  EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
  if (search.Found == nullptr) return false;
  // A message box shows its text in the static control of id 0xFFFF.
  HWND message = GetDlgItem(search.Found, 0xFFFF);
  text = message == nullptr ? L"" : TextOf(message);
  caption = TextOf(search.Found);
  // Posted, not sent: the call returns at once, so true means that the press is queued, not that
  // the dialog has closed.
  PostMessageW(search.Found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return true;
}

bool AnswerLanguageDialog(const HostProcess& process, const std::wstring& pick,
                          std::wstring& items) {
  DialogSearch search = {process.Id, nullptr};
  EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
  if (search.Found == nullptr) return false;
  HWND list = FindWindowExW(search.Found, nullptr, L"ListBox", nullptr);
  // A message box has the same window class but no list box, and is left unanswered here.
  if (list == nullptr) return false;
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  int wanted = -1;
  items.clear();
  for (int i = 0; i < count; ++i) {
    wchar_t text[256] = {};
    // Up to 254 characters are fetched, which fit the buffer with their null; a longer item is
    // listed as an empty text.
    if (SendMessageW(list, LB_GETTEXTLEN, i, 0) < 255) {
      SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    }
    items += (i == 0 ? L"" : L"|") + std::wstring(text);
    if (pick == text) wanted = i;
  }
  // Decided after the loop, so `items` is complete for a cancelled dialog too.
  if (pick == L"cancel") {
    PostMessageW(search.Found, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return true;
  }
  // The dialog stays open, and `items` tells the caller what it did offer.
  if (wanted < 0) return false;
  // Sent, not posted, so that the selection stands before the OK queued next is handled.
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(wanted), 0);
  PostMessageW(search.Found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return true;
}

// The first call measures and the second fills. The length is passed explicitly, so no closing
// null is counted: one "ü" gives two bytes. The conversion treats a length of 0 as an error, hence
// the early return.
std::string HostUtf8(const std::wstring& text) {
  if (text.empty()) return "";
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size,
                      nullptr, nullptr);
  return bytes;
}

// Mirrors HostUtf8. With no flags set, bytes that are not valid UTF-8 become U+FFFD instead of
// failing the call, so such a text does not convert back to the same bytes.
std::wstring HostWide(const std::string& utf8) {
  if (utf8.empty()) return L"";
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &text[0], size);
  return text;
}
