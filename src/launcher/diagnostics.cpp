/*
 * Turns the launcher's messages into single bytes and writes them to standard output. Report fills
 * its placeholders from the arguments in order and gathers the text first, so each call makes one
 * write; ReportVerbatim reads no placeholders, so percent signs in its text survive.
 */
#include "launcher/diagnostics.h"

#include <cwchar>

#include "platform/platform.h"

ReportArg::ReportArg(const wchar_t* text) : Text(text), Length(std::wcslen(text)), Number(0) {}

void AppendOutputBytes(const wchar_t* text, std::size_t length, std::string& bytes) {
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned long code = static_cast<unsigned long>(text[i]);
    bytes.push_back(code <= 255 ? static_cast<char>(static_cast<unsigned char>(code)) : '?');
  }
}

static void AppendNumber(int number, std::string& bytes) {
  // Widen first so that the most negative int prints correctly.
  long long value = number;
  if (value < 0) {
    bytes.push_back('-');
    value = -value;
  }
  // Digits come out lowest first: 120 is stored as 0, 2, 1 and then copied backwards. The do loop
  // gives zero its one digit.
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) bytes.push_back(digits[--count]);
}

void Report(const wchar_t* format, std::initializer_list<ReportArg> args) {
  std::string bytes;
  const ReportArg* next = args.begin();
  for (const wchar_t* p = format; *p != L'\0'; ++p) {
    if (*p != L'%' || (p[1] != L's' && p[1] != L'd')) {
      AppendOutputBytes(p, 1, bytes);
      continue;
    }
    ++p;
    // A placeholder with no argument left prints nothing; one of the wrong kind prints nothing
    // either, yet uses up its argument.
    if (next == args.end()) continue;
    if (*p == L's' && next->Text != nullptr) AppendOutputBytes(next->Text, next->Length, bytes);
    if (*p == L'd' && next->Text == nullptr) AppendNumber(next->Number, bytes);
    ++next;
  }
  WriteStandardOutput(bytes.data(), bytes.size());
}

void ReportVerbatim(const std::wstring& text) {
  std::string bytes;
  AppendOutputBytes(text.data(), text.size(), bytes);
  WriteStandardOutput(bytes.data(), bytes.size());
}
