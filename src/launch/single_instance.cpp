#include "launch/single_instance.h"

#include "launcher/diagnostics.h"
#include "launcher/launch_state.h"
#include "paths/name_case.h"
#include "platform/platform.h"

std::wstring InstanceMarkName(const wchar_t* kind, const std::wstring& binaryDirectory) {
  // FNV-1a over the folded units: two folders that are one for Windows
  // give one name.
  unsigned long long hash = 14695981039346656037ULL;
  for (wchar_t unit : binaryDirectory) {
    hash = (hash ^ static_cast<unsigned short>(NameCaseUpper(unit))) * 1099511628211ULL;
  }
  wchar_t name[64] = L"Local\\launcher ";
  std::size_t at = 15;
  for (; *kind != L'\0' && at < 40; ++kind) name[at++] = *kind;
  name[at++] = L' ';
  for (int shift = 60; shift >= 0; shift -= 4)
    name[at++] = L"0123456789abcdef"[(hash >> shift) & 15];
  name[at] = L'\0';
  return name;
}

bool StartsThisInstance(const std::wstring& binaryDirectory) {
  if (!SingleInstance) return true;
  const std::wstring name = InstanceMarkName(L"program", binaryDirectory);
  // Taken as it is asked, in one step: of two starts at once only one
  // finds it free. This launcher holds it until the program does.
  if (HoldInstanceMark(name.c_str())) {
    MarkNextChild(name.c_str());
    return true;
  }
  // A program still starting may show its window a moment later.
  Report(BringProcessWindowToFront(MarkedProcessId(name.c_str()), 3000)
             ? "single_instance: the program runs: brought to the front\n"
             : "single_instance: the program runs, windowless\n");
  return false;
}
