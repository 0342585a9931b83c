#include "base/diagnostics.h"

#include <cwchar>

#include "base/account_log.h"
#include "platform/platform.h"

ReportArg::ReportArg(const wchar_t* text) : Text(text), Length(std::wcslen(text)), Number(0) {}

void AppendOutputBytes(const wchar_t* text, std::size_t length, std::string& bytes) {
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned long code = static_cast<unsigned long>(text[i]);
    bytes.push_back(code <= 255 ? static_cast<char>(static_cast<unsigned char>(code)) : '?');
  }
}

std::wstring DecimalText(unsigned long number) {
  std::wstring text;
  do {
    text.insert(text.begin(), static_cast<wchar_t>(L'0' + number % 10));
    number /= 10;
  } while (number != 0);
  return text;
}

static void AppendNumber(int number, std::wstring& line) {
  // The magnitude in an unsigned long, which holds even the most negative
  // int's; its division is the processor's own, where a long long's would
  // bring the runtime's 64-bit division routines into the file.
  unsigned long value = static_cast<unsigned long>(number);
  if (number < 0) {
    line.push_back(L'-');
    value = 0UL - value;
  }
  wchar_t digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) line.push_back(digits[--count]);
}

// Standard output gets the account a byte a character; the log, its text.
static void WriteAccount(const std::wstring& text) {
  std::string bytes;
  AppendOutputBytes(text.data(), text.size(), bytes);
  WriteStandardOutput(bytes.data(), bytes.size());
  LogAccountText(text);
}

void Report(const char* format, std::initializer_list<ReportArg> args) {
  std::wstring line;
  const ReportArg* next = args.begin();
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%' || (p[1] != 's' && p[1] != 'd')) {
      line.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
      continue;
    }
    ++p;
    if (next == args.end()) continue;
    if (*p == 's' && next->Text != nullptr) line.append(next->Text, next->Length);
    if (*p == 'd' && next->Text == nullptr) AppendNumber(next->Number, line);
    ++next;
  }
  WriteAccount(line);
}

void ReportVerbatim(const std::wstring& text) { WriteAccount(text); }
