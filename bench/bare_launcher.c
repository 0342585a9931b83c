/* The floor of the launch-overhead benchmark: a launcher that does nothing
   but start the same program, with the same flags. */
#include <windows.h>

int main(void) {
  wchar_t commandLine[] = L"\"Game.exe\"";
  STARTUPINFOW startup;
  PROCESS_INFORMATION process;
  ZeroMemory(&startup, sizeof(startup));
  startup.cb = sizeof(startup);
  return CreateProcessW(NULL, commandLine, NULL, NULL, FALSE, DETACHED_PROCESS, NULL, NULL,
                        &startup, &process)
             ? 0
             : 1;
}
