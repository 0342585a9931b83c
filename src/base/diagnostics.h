// The launcher's account of its decisions on standard output: one format
// string per event, with %s for a wide string and %d for an int.
#ifndef LAUNCHER_BASE_DIAGNOSTICS_H
#define LAUNCHER_BASE_DIAGNOSTICS_H

#include <cstddef>
#include <initializer_list>
#include <string>

// One argument of a format: a wide string or an int.
struct ReportArg {
  ReportArg(const std::wstring& text) : Text(text.data()), Length(text.size()), Number(0) {}
  ReportArg(const wchar_t* text);
  ReportArg(int number) : Text(nullptr), Length(0), Number(number) {}
  const wchar_t* Text;  // null for a number
  std::size_t Length;
  int Number;
};

// Writes `format` with each %s and %d replaced by the next argument, for
// example Report("BinaryPath=%s\n", {BinaryPath}). Arguments are inserted
// as they are: a percent sign in a value is printed as itself. The format is
// plain ASCII, each byte a character, which keeps the launcher's many formats
// at half the size of wide ones; the arguments are wide.
void Report(const char* format, std::initializer_list<ReportArg> args = {});

// A number in decimal digits ("81234567").
std::wstring DecimalText(unsigned long number);

// Writes a text as it stands, not taken as a format.
void ReportVerbatim(const std::wstring& text);

// The bytes that stand for a text on standard output: each character 0-255
// becomes the byte of that value, and any other character becomes '?', so
// that system text can neither cut a line short nor vanish.
void AppendOutputBytes(const wchar_t* text, std::size_t length, std::string& bytes);

#endif  // LAUNCHER_BASE_DIAGNOSTICS_H
