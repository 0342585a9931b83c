#include "launch/child_process.h"

#include <vector>

#include "launcher/diagnostics.h"
#include "launcher/launch_state.h"
#include "launcher/launcher_error.h"
#include "platform/platform.h"
#include "settings/settings_reader.h"

static const unsigned long DetachedProcess = 0x8;  // DETACHED_PROCESS alone

void ReadBinaryPath() {
  const std::wstring* value = FindSetting(L"binarypath");
  if (value == nullptr) return;
  // A value that carries its own quotes gets a second pair around them.
  BinaryPath = L'"' + *value + L'"';
  Report(L"BinaryPath=%s\n", {BinaryPath});
}

void ReadArguments() {
  const std::wstring* value = FindSetting(L"arguments");
  if (value == nullptr) return;
  Arguments = L' ' + *value;
  Report(L"Arguments=%s\n", {Arguments});
}

std::wstring ComposeCommandLine() { return BinaryPath + Arguments; }

const wchar_t* SystemErrorText(unsigned long code) {
  wchar_t* buffer = ThreadMessageBuffer();
  // When the system has no text the buffer holds nothing valid: the text is
  // then empty, never a stale or unterminated one.
  if (FormatSystemMessage(code, buffer, SystemMessageCapacity) == 0) buffer[0] = L'\0';
  buffer[SystemMessageCapacity - 1] = L'\0';
  std::size_t end = 0;
  while (buffer[end] != L'\0') ++end;
  while (end > 0 && (buffer[end - 1] == L'\r' || buffer[end - 1] == L'\n')) buffer[--end] = L'\0';
  return buffer;
}

bool StartChildProcess() {
  if (BinaryPath.empty()) {
    ShowLauncherError(ErrorNoBinarySpecified);
    return false;
  }
  const std::wstring composed = ComposeCommandLine();
  // The system may write into the command line it is given.
  std::vector<wchar_t> commandLine(composed.begin(), composed.end());
  commandLine.push_back(L'\0');
  if (CreateChildProcess(commandLine.data(), DetachedProcess)) return true;
  const unsigned long code = LastErrorCode();
  Report(L"CreateProcess error\n");
  Report(L"Error=%d: %s\n", {static_cast<int>(code), SystemErrorText(code)});
  Report(L"Executable=%s\n", {composed});
  Report(L"LocalePath=%s\n", {LocalePath});
  ShowLauncherError(ErrorCreateProcess);
  return false;
}
