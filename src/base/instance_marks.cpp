#include "base/instance_marks.h"

#include "base/name_case.h"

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
