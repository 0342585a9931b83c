// What the preview asks of a Windows host: its locale, its arguments and its
// environment.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include "platform/preview_platform.h"

std::wstring SystemLocaleName() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) return L"";
  return name;
}

bool HostVariable(const std::wstring& name, std::wstring& value) {
  const DWORD needed = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (needed == 0) return false;
  value.assign(needed, L'\0');
  const DWORD written = GetEnvironmentVariableW(name.c_str(), &value[0], needed);
  value.resize(written < needed ? written : 0);
  return true;
}

std::vector<std::wstring> HostArguments(int, char**) {
  // The narrow arguments are in the ANSI code page; the wide ones are exact.
  std::vector<std::wstring> arguments;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) arguments.push_back(words[i]);
  LocalFree(words);
  return arguments;
}
