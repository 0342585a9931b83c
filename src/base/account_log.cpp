/*
 * Queues account text in memory and, once a log file has been handed over, writes it there as
 * UTF-8 with CR LF line ends. Logging only queues; FlushLogFile does the writing, so text logged
 * before KeepLogFile still reaches the file.
 */
#include "base/account_log.h"

#include "base/text_codecs.h"
#include "platform/platform.h"

// Held account text not yet in the log; the log once open.
static std::wstring PendingText;
static bool HoldingAccount = true;
static void* LogFile = nullptr;
static std::wstring OpenLogPath;

void LogAccountText(const std::wstring& text) {
  if (HoldingAccount) PendingText += text;
}

// Drops text not yet flushed and ignores later text until ResetAccountLog; an open file stays
// open.
void StopHoldingAccount() {
  HoldingAccount = false;
  PendingText.clear();
}

void KeepLogFile(void* file, const std::wstring& path) {
  LogFile = file;
  OpenLogPath = path;
}

const std::wstring& LogFilePath() { return OpenLogPath; }

void AppendLogBytes(const std::wstring& text, std::string& bytes) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned long code = static_cast<unsigned long>(text[i]) & 0xFFFF;
    if (code == L'\n') bytes += '\r';
    const bool high = code >= 0xD800 && code < 0xDC00;
    const unsigned long next = i + 1 < text.size() ? text[i + 1] & 0xFFFF : 0;
    if (high && next >= 0xDC00 && next < 0xE000) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the low half is then skipped.
      code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;  // half a pair stands for no character
    }
    AppendUtf8(code, bytes);
  }
}

void FlushLogFile() {
  // Without a file the text stays queued for a later flush.
  if (LogFile == nullptr || PendingText.empty()) return;
  std::string bytes;
  AppendLogBytes(PendingText, bytes);
  PendingText.clear();
  WriteOpenedFile(LogFile, bytes.data(), bytes.size());
}

// Unflushed text is discarded, not written.
void ResetAccountLog() {
  if (LogFile != nullptr) CloseOpenedFile(LogFile);
  LogFile = nullptr;
  OpenLogPath.clear();
  PendingText.clear();
  HoldingAccount = true;
}
