// What the preview asks of a Windows host: its locale, its arguments, its
// environment and its regular files.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include "platform/preview_host.h"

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

void* OpenPreviewFile(const std::filesystem::path& path, FileKind* kind) {
  if (kind != nullptr) *kind = FileKind::Disk;
  // A folder does not open without backup semantics; a pipe or a device
  // opens, and is refused by its type.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  const DWORD type = GetFileType(file);
  if (kind != nullptr && type == FILE_TYPE_PIPE) *kind = FileKind::Pipe;
  if (kind != nullptr && type == FILE_TYPE_CHAR) *kind = FileKind::Device;
  BY_HANDLE_FILE_INFORMATION information = {};
  if (type != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    CloseHandle(file);
    return nullptr;
  }
  return file;
}

std::size_t ReadPreviewFile(void* file, char* buffer, std::size_t size) {
  std::size_t count = 0;
  while (count < size) {
    const std::size_t rest = size - count;
    const DWORD asked = rest > 0x40000000 ? 0x40000000 : static_cast<DWORD>(rest);
    DWORD got = 0;
    if (!ReadFile(static_cast<HANDLE>(file), buffer + count, asked, &got, nullptr) || got == 0) {
      break;
    }
    count += got;
  }
  return count;
}

void ClosePreviewFile(void* file) {
  if (file != nullptr) CloseHandle(static_cast<HANDLE>(file));
}

NewPreviewFile WriteNewPreviewFile(const std::filesystem::path& path, const std::string& bytes) {
  // CREATE_NEW: made here or not at all, whatever the name is now.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? NewPreviewFile::Taken
                                                                       : NewPreviewFile::Failed;
  }
  std::size_t count = 0;
  while (count < bytes.size()) {
    const std::size_t rest = bytes.size() - count;
    const DWORD asked = rest > 0x40000000 ? 0x40000000 : static_cast<DWORD>(rest);
    DWORD put = 0;
    if (!WriteFile(file, bytes.data() + count, asked, &put, nullptr) || put == 0) break;
    count += put;
  }
  const bool closed = CloseHandle(file) != 0;
  if (count == bytes.size() && closed) return NewPreviewFile::Written;
  DeleteFileW(path.c_str());  // made here, so ours to remove
  return NewPreviewFile::Failed;
}
