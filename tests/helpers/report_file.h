// Report files of the Windows test helpers: one "name=value" record a line,
// every character outside printable ASCII (and the backslash) written as
// \uXXXX, so that the Linux side reads back the exact UTF-16 text.
#ifndef LAUNCHER_TESTS_HELPERS_REPORT_FILE_H
#define LAUNCHER_TESTS_HELPERS_REPORT_FILE_H

#include <windows.h>

#include <string>

inline void AddRecord(std::string& report, const char* name, const std::wstring& value) {
  static const char hex[] = "0123456789ABCDEF";
  report += name;
  report += '=';
  for (wchar_t c : value) {
    if (c >= 0x20 && c < 0x7F && c != L'\\') {
      report += static_cast<char>(c);
    } else {
      report += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) report += hex[(c >> shift) & 0xF];
    }
  }
  report += '\n';
}

// Writes the report under a temporary name and moves it into place, so that
// a reader never sees half of it.
inline bool WriteReportFile(const std::wstring& path, const std::string& report) {
  const std::wstring temporary = path + L".tmp";
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok =
      WriteFile(file, report.data(), static_cast<DWORD>(report.size()), &written, nullptr) != 0 &&
      written == report.size();
  CloseHandle(file);
  return ok && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

inline bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

#endif  // LAUNCHER_TESTS_HELPERS_REPORT_FILE_H
