// Another process's window brought to the front, for one game at a time:
// USER32 is loaded only when a second start finds the first.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32_library.h"

namespace {

// In the order of FrontFunctionNames.
struct FrontFunctions {
  BOOL(WINAPI* EnumWindows)(WNDENUMPROC, LPARAM);
  DWORD(WINAPI* GetWindowThreadProcessId)(HWND, LPDWORD);
  BOOL(WINAPI* IsWindowVisible)(HWND);
  HWND(WINAPI* GetWindow)(HWND, UINT);
  BOOL(WINAPI* IsIconic)(HWND);
  BOOL(WINAPI* ShowWindow)(HWND, int);
  BOOL(WINAPI* SetForegroundWindow)(HWND);
};

const char FrontFunctionNames[] =
    "EnumWindows\0GetWindowThreadProcessId\0IsWindowVisible\0GetWindow\0IsIconic\0ShowWindow\0"
    "SetForegroundWindow\0";

FrontFunctions Front;

// A visible window of its own (no owner) of one process.
struct WindowSearch {
  DWORD Process;
  HWND Found;
};

BOOL CALLBACK FindWindowOf(HWND window, LPARAM parameter) {
  WindowSearch& search = *reinterpret_cast<WindowSearch*>(parameter);
  DWORD process = 0;
  Front.GetWindowThreadProcessId(window, &process);
  if (process != search.Process || !Front.IsWindowVisible(window) ||
      Front.GetWindow(window, GW_OWNER) != nullptr) {
    return TRUE;
  }
  search.Found = window;
  return FALSE;
}

}  // namespace

bool BringProcessWindowToFront(unsigned long processId, unsigned long milliseconds) {
  WindowSearch search = {processId, nullptr};
  if (processId == 0 ||
      !BindFunctions(LoadSystemLibrary(L"user32.dll"), FrontFunctionNames, &Front)) {
    return false;
  }
  for (unsigned long waited = 0;; waited += 100) {
    Front.EnumWindows(FindWindowOf, reinterpret_cast<LPARAM>(&search));
    if (search.Found != nullptr || waited >= milliseconds) break;
    Sleep(100);
  }
  if (search.Found == nullptr) return false;
  if (Front.IsIconic(search.Found)) Front.ShowWindow(search.Found, SW_RESTORE);
  Front.SetForegroundWindow(search.Found);
  return true;
}
