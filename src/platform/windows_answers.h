// How Windows fills the caller's buffer for two of its answers, for the
// platforms that answer in its place (the simulated one and the preview's).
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

#endif  // LAUNCHER_PLATFORM_WINDOWS_ANSWERS_H
