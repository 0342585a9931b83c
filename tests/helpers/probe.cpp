// The child program of the end-to-end tests. It reports what it really
// received (command line, current directory, console, environment) in
// NAME.report beside its own exe, NAME being its file name without ".exe".
// With --linger on its command line it then waits for NAME.release before it
// writes NAME.finished and ends, so a test can see it outlive the launcher.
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

int wmain() {
  std::string report;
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
  if (!WriteReportFile(base + L".report", report)) return 3;
  if (wcsstr(GetCommandLineW(), L"--linger") != nullptr) {
    for (int i = 0; i < 1200 && !FileExists(base + L".release"); ++i) Sleep(50);
    WriteReportFile(base + L".finished", "finished=1\n");
  }
  return 0;
}
