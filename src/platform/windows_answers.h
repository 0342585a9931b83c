// How Windows answers, for the platforms that answer in its place (the
// simulated one and the preview's): how it fills the caller's buffer, and
// how it expands variables.
#ifndef LAUNCHER_PLATFORM_WINDOWS_ANSWERS_H
#define LAUNCHER_PLATFORM_WINDOWS_ANSWERS_H

#include <algorithm>
#include <string>

// As GetModuleFileNameW: a path that does not fit is cut and terminated, and
// the count is then the buffer size.
inline unsigned long CopyModulePath(const std::wstring& path, wchar_t* buffer, unsigned long size) {
  if (size == 0) return 0;
  const unsigned long copied = std::min<unsigned long>(path.size(), size - 1);
  std::copy(path.begin(), path.begin() + copied, buffer);
  buffer[copied] = L'\0';
  return path.size() < size ? copied : size;
}

// As GetUserDefaultLocaleName: the name and its terminator, counted; 0 when
// it does not fit.
inline int CopyLocaleName(const std::wstring& name, wchar_t* buffer, int size) {
  if (static_cast<int>(name.size()) + 1 > size) return 0;
  std::copy(name.begin(), name.end(), buffer);
  buffer[name.size()] = L'\0';
  return static_cast<int>(name.size()) + 1;
}

// As IsWow64GuestMachineSupported: whether a Windows on `native` runs
// programs of `machine`; x86 ones everywhere, x64 ones on ARM64 only where
// `amd64OnArm` says so (Windows 11).
inline bool RunsGuestMachine(unsigned short machine, unsigned short native, bool amd64OnArm) {
  return machine == 0x014C || machine == native || (machine == 0x8664 && amd64OnArm);
}

// Whether two variable names are one to Windows, which takes them without
// regard to the case of A-Z; in UTF-16 or in UTF-8 bytes alike, as no unit
// of another character is one of A-Z.
template <typename Text>
bool SameVariableUnits(const Text& a, const Text& b) {
  typedef typename Text::value_type Unit;
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Unit x = a[i] >= Unit('a') && a[i] <= Unit('z') ? static_cast<Unit>(a[i] - 32) : a[i];
    const Unit y = b[i] >= Unit('a') && b[i] <= Unit('z') ? static_cast<Unit>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}
inline bool SameVariableName(const std::wstring& a, const std::wstring& b) {
  return SameVariableUnits(a, b);
}
inline bool SameVariableName(const std::string& a, const std::string& b) {
  return SameVariableUnits(a, b);
}

// A text expanded by the rules of ExpandEnvironmentStringsW from `lookup`,
// which gives a variable's value or null: %NAME% of a set variable becomes
// its value; any other %...% stays as written, both percent signs, and the
// scan goes on after it; a lone percent sign stays.
template <typename Lookup>
std::wstring ExpandWithWindowsRules(const std::wstring& text, Lookup lookup) {
  std::wstring result;
  std::wstring::size_type at = 0;
  while (at < text.size()) {
    const std::wstring::size_type open = text.find(L'%', at);
    const std::wstring::size_type close =
        open == std::wstring::npos ? open : text.find(L'%', open + 1);
    if (close == std::wstring::npos) break;
    result.append(text, at, open - at);
    const std::wstring* value = lookup(text.substr(open + 1, close - open - 1));
    if (value != nullptr) {
      result += *value;
    } else {
      result.append(text, open, close - open + 1);
    }
    at = close + 1;
  }
  if (at < text.size()) result.append(text, at, std::wstring::npos);
  return result;
}

#endif  // LAUNCHER_PLATFORM_WINDOWS_ANSWERS_H
