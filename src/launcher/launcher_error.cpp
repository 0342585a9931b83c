#include "launcher/launcher_error.h"

#include "platform/platform.h"

const wchar_t ErrorChangeDirectory[] = L"Launcher Error: ChangeDirectory";
const wchar_t ErrorChangeLocaleDirectory[] = L"Launcher Error: ChangeLocaleDirectory";
const wchar_t ErrorNoBinarySpecified[] = L"Launcher Error: NoBinarySpecified";
const wchar_t ErrorCreateProcess[] = L"Launcher Error: CreateProcess";

static const unsigned int MessageBoxErrorIcon = 0x10;  // MB_ICONERROR | MB_OK

void ShowLauncherError(const wchar_t* text) {
  // The account must be in a redirected file even if the process is ended
  // while the dialog is open.
  FlushStandardOutput();
  ShowMessageBox(text, L"", MessageBoxErrorIcon);
}
