// Names compared without regard to ASCII case: keys, sections, arguments
// and file patterns that Windows and the stores write in either case. Only
// A-Z and a-z meet; every other unit must be the same.
#ifndef LAUNCHER_BASE_ASCII_CASE_H
#define LAUNCHER_BASE_ASCII_CASE_H

#include <string>

wchar_t LowerAscii(wchar_t c);
wchar_t UpperAscii(wchar_t c);

// Whether a is b, which ends at its first NUL.
bool SameAscii(const std::wstring& a, const wchar_t* b);
bool SameAscii(const std::wstring& a, const std::wstring& b);

// Whether text begins, or ends, with the NUL-ended piece.
bool StartsWithAscii(const std::wstring& text, const wchar_t* piece);
bool EndsWithAscii(const std::wstring& text, const wchar_t* piece);

#endif  // LAUNCHER_BASE_ASCII_CASE_H
