// The example game: it writes what it was started with to received.txt
// beside itself, so that the demo shows what the launcher prepared.
#include <windows.h>

#include <string>

// Gathers the command line, the working folder and two environment variables as wide text,
// converts the whole to UTF-8 in one go and writes it over the file of any earlier run. The exit
// code is 1 when that file cannot be opened, otherwise 0.
static std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string result(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &result[0], size,
                      nullptr, nullptr);
  return result;
}

static std::wstring Variable(const wchar_t* name) {
  wchar_t value[4096];
  // The call gives 0 for an absent variable and the needed size when the buffer is too small, so
  // only lengths 1 to 4095 leave text in value.
  const DWORD length = GetEnvironmentVariableW(name, value, 4096);
  return length == 0 || length >= 4096 ? L"(not set)" : std::wstring(value, length);
}

int wmain() {
  wchar_t directory[MAX_PATH];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, directory);
  std::wstring text = L"Command line:   " + std::wstring(GetCommandLineW()) + L"\r\n";
  text += L"Working folder: " + std::wstring(directory, length) + L"\r\n";
  text += L"GAME_MODE=" + Variable(L"GAME_MODE") + L"\r\n";
  text += L"GAME_DATA=" + Variable(L"GAME_DATA") + L"\r\n";

  wchar_t exe[MAX_PATH];
  std::wstring path(exe, GetModuleFileNameW(nullptr, exe, MAX_PATH));
  // Keeps the last backslash: C:\Demo\Game.exe gives C:\Demo\received.txt, whatever the working
  // folder is.
  path = path.substr(0, path.rfind(L'\\') + 1) + L"received.txt";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  const std::string bytes = Utf8(text);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}
