#include "launcher/account_log.h"

#include "launch/folder_paths.h"
#include "launcher/diagnostics.h"
#include "platform/platform.h"
#include "settings/settings_encoding.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"

static const unsigned long ErrorPathNotFound = 3;

// Held account text not yet in the log; the log once open.
static std::wstring PendingText;
static bool HoldingAccount = true;
static void* LogFile = nullptr;
static std::wstring OpenLogPath;

void LogAccountText(const std::wstring& text) {
  if (HoldingAccount) PendingText += text;
}

const std::wstring& LogFilePath() { return OpenLogPath; }

void AppendLogBytes(const std::wstring& text, std::string& bytes) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned long code = static_cast<unsigned long>(text[i]) & 0xFFFF;
    if (code == L'\n') bytes += '\r';
    const bool high = code >= 0xD800 && code < 0xDC00;
    const unsigned long next = i + 1 < text.size() ? text[i + 1] & 0xFFFF : 0;
    if (high && next >= 0xDC00 && next < 0xE000) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;  // half a pair stands for no character
    }
    AppendUtf8(code, bytes);
  }
}

// Makes each folder on the way to `path` that is missing; the ones that
// exist, and a drive or share, simply fail.
static void MakeParentFolders(const std::wstring& path) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i] == L'\\' || path[i] == L'/') MakeFolder(path.substr(0, i).c_str());
  }
}

void OpenLogFile(const std::wstring& binaryDirectory) {
  const std::wstring* value = FindSetting(L"log_file");
  if (value == nullptr) {
    HoldingAccount = false;
    PendingText.clear();
    return;
  }
  std::wstring written = *value;
  Trim(written);
  // A log belongs under the player's own folders, which only variables name.
  const std::wstring path = FullPathIn(binaryDirectory, ExpandEnvironmentText(written));
  Report(L"LogFile=%s\n", {path});
  LogFile = CreateLogFile(path.c_str());
  if (LogFile == nullptr && LastErrorCode() == ErrorPathNotFound) {
    MakeParentFolders(path);
    LogFile = CreateLogFile(path.c_str());
  }
  if (LogFile == nullptr) {
    const int code = static_cast<int>(LastErrorCode());
    HoldingAccount = false;
    PendingText.clear();
    Report(
        L"The log file cannot be written (error %d): the account goes to standard output alone\n",
        {code});
    return;
  }
  OpenLogPath = path;
}

void FlushLogFile() {
  if (LogFile == nullptr || PendingText.empty()) return;
  std::string bytes;
  AppendLogBytes(PendingText, bytes);
  // Emptied whether or not the write succeeds, so no text is written twice.
  PendingText.clear();
  WriteLogFile(LogFile, bytes.data(), bytes.size());
}

// Text not yet flushed is dropped, so flush first to keep it.
void ResetAccountLog() {
  if (LogFile != nullptr) CloseLogFile(LogFile);
  LogFile = nullptr;
  OpenLogPath.clear();
  PendingText.clear();
  HoldingAccount = true;
}
