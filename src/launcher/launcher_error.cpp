#include "launcher/launcher_error.h"

#include "base/account_log.h"
#include "base/version.h"
#include "launcher/launch_state.h"
#include "platform/platform.h"

const wchar_t ErrorChangeDirectory[] = L"Launcher Error: ChangeDirectory";
const wchar_t ErrorChangeLocaleDirectory[] = L"Launcher Error: ChangeLocaleDirectory";
const wchar_t ErrorNoBinarySpecified[] = L"Launcher Error: NoBinarySpecified";
const wchar_t ErrorCreateProcess[] = L"Launcher Error: CreateProcess";

static const unsigned int MessageBoxErrorIcon = 0x10;  // MB_ICONERROR | MB_OK

std::wstring LauncherErrorText(const wchar_t* text, const std::wstring& details) {
  std::wstring shown = text;
  if (!ErrorDetails) return shown;
  // The first line stays what support desks search for.
  if (!details.empty()) shown += L"\n\n" + details;
  if (!LogFilePath().empty()) shown += L"\n\nThe launcher's account is in " + LogFilePath();
  return shown;
}

void ShowLauncherError(const wchar_t* text, const std::wstring& details) {
  // The account must be in a redirected file, and in the log, even if the
  // process is ended while the dialog is open.
  FlushStandardOutput();
  FlushLogFile();
  if (!ErrorDetails) {
    ShowMessageBox(text, L"", MessageBoxErrorIcon);
    return;
  }
  ShowMessageBox(LauncherErrorText(text, details).c_str(), LauncherProductName,
                 MessageBoxErrorIcon);
}
