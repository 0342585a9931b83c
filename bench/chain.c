/* The program of the wait benchmark: like a store's launcher, it starts the
   game (a copy of itself that sleeps for the given milliseconds) and ends. */
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  wchar_t path[MAX_PATH];
  wchar_t commandLine[MAX_PATH + 32];
  STARTUPINFOW startup;
  PROCESS_INFORMATION process;
  if (argc == 3 && wcscmp(argv[1], L"--sleep") == 0) {
    Sleep(wcstoul(argv[2], NULL, 10));
    return 0;
  }
  GetModuleFileNameW(NULL, path, MAX_PATH);
  swprintf(commandLine, MAX_PATH + 32, L"\"%ls\" --sleep %ls", path, argc > 1 ? argv[1] : L"0");
  ZeroMemory(&startup, sizeof(startup));
  startup.cb = sizeof(startup);
  return CreateProcessW(NULL, commandLine, NULL, NULL, FALSE, DETACHED_PROCESS, NULL, NULL,
                        &startup, &process)
             ? 3
             : 1;
}
