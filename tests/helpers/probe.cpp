// The child program of the end-to-end tests. It reports what it really
// received (command line, current directory, console, environment) in
// NAME.report beside its own exe, NAME being its file name without ".exe".
// With --linger on its command line it then waits for NAME.release before it
// writes NAME.finished and ends, so a test can see it outlive the launcher.
// With --breakaway it first starts a copy of itself outside any job
// (CREATE_BREAKAWAY_FROM_JOB) and reports whether Windows let it; with
// --exit CODE it ends with that exit code (decimal, or 0x and hex); with
// --grandchild MS it starts a copy of itself that outlives it by MS
// milliseconds, then writes NAME.grandchild and ends. A copy started with
// --quiet only ends. With --window it shows a window while it lingers, which
// a second launcher with single_instance brings to the front. Built for x64
// as well (probe64.exe), it reports how many bits it has.
#include <windows.h>

#include <string>

#include "report_file.h"

static std::wstring OwnPathWithoutExtension() {
  wchar_t path[32768];
  const DWORD count = GetModuleFileNameW(nullptr, path, 32768);
  std::wstring text(path, count);
  const std::wstring::size_type dot = text.rfind(L'.');
  const std::wstring::size_type slash = text.rfind(L'\\');
  if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) text.erase(dot);
  return text;
}

// The number after `option` on the command line, or `otherwise`.
static unsigned long NumberAfter(const wchar_t* option, unsigned long otherwise) {
  const wchar_t* at = wcsstr(GetCommandLineW(), option);
  return at == nullptr ? otherwise : wcstoul(at + wcslen(option), nullptr, 0);
}

static void StartOutsideTheJob(std::string& report) {
  wchar_t path[32768];
  GetModuleFileNameW(nullptr, path, 32768);
  std::wstring commandLine = L"\"" + std::wstring(path) + L"\" --quiet";
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE,
                     CREATE_BREAKAWAY_FROM_JOB | DETACHED_PROCESS, nullptr, nullptr, &startup,
                     &process)) {
    BOOL inJob = TRUE;
    IsProcessInJob(process.hProcess, nullptr, &inJob);
    AddRecord(report, "breakaway", L"1");
    AddRecord(report, "breakaway_in_job", inJob ? L"1" : L"0");
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  } else {
    AddRecord(report, "breakaway", L"0");
    AddRecord(report, "breakaway_error", std::to_wstring(GetLastError()));
  }
}

// Starts a copy of this program that sleeps, writes NAME.grandchild and
// ends: a process that outlives the program, as a store's launcher starts
// the game and quits.
static void StartGrandchild(unsigned long milliseconds) {
  wchar_t path[32768];
  GetModuleFileNameW(nullptr, path, 32768);
  std::wstring commandLine =
      L"\"" + std::wstring(path) + L"\" --sleep " + std::to_wstring(milliseconds);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                     nullptr, &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

int wmain() {
  if (wcsstr(GetCommandLineW(), L"--quiet") != nullptr) return 0;
  if (wcsstr(GetCommandLineW(), L"--sleep ") != nullptr) {
    Sleep(NumberAfter(L"--sleep ", 0));
    WriteReportFile(OwnPathWithoutExtension() + L".grandchild", "ended=1\n");
    return 0;
  }
  std::string report;
  BOOL inJob = FALSE;
  IsProcessInJob(GetCurrentProcess(), nullptr, &inJob);
  AddRecord(report, "injob", inJob ? L"1" : L"0");
  AddRecord(report, "bits", std::to_wstring(sizeof(void*) * 8));
  if (wcsstr(GetCommandLineW(), L"--breakaway") != nullptr) StartOutsideTheJob(report);
  AddRecord(report, "commandline", GetCommandLineW());
  wchar_t directory[32768];
  const DWORD length = GetCurrentDirectoryW(32768, directory);
  AddRecord(report, "directory", std::wstring(directory, length));
  AddRecord(report, "console", GetConsoleWindow() != nullptr ? L"1" : L"0");
  wchar_t* environment = GetEnvironmentStringsW();
  for (const wchar_t* entry = environment; *entry != L'\0'; entry += wcslen(entry) + 1) {
    AddRecord(report, "env", entry);
  }
  FreeEnvironmentStringsW(environment);

  const std::wstring base = OwnPathWithoutExtension();
  // The window first: once the report is there, it is.
  const bool window = wcsstr(GetCommandLineW(), L"--window") != nullptr;
  if (window) {
    CreateWindowExW(0, L"STATIC", L"Game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                    nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  if (!WriteReportFile(base + L".report", report)) return 3;
  if (wcsstr(GetCommandLineW(), L"--grandchild ") != nullptr) {
    StartGrandchild(NumberAfter(L"--grandchild ", 0));
  }
  if (wcsstr(GetCommandLineW(), L"--linger") != nullptr) {
    for (int i = 0; i < 1200 && !FileExists(base + L".release"); ++i) {
      MSG message;
      while (window && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
      }
      Sleep(50);
    }
    WriteReportFile(base + L".finished", "finished=1\n");
  }
  return static_cast<int>(NumberAfter(L"--exit ", 0));
}
