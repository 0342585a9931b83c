/*
 * Folds single units by the fixed distance of 32 between ASCII capitals and small letters, and
 * compares wide strings unit by unit through that folding. The public comparisons settle the
 * lengths first and then share one loop, which checks no bounds itself.
 */
#include "base/ascii_case.h"

#include <cwchar>

wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; }

wchar_t UpperAscii(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c; }

// Whether the count units of text from at are the piece's.
static bool SameAsciiAt(const std::wstring& text, std::size_t at, const wchar_t* piece,
                        std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (LowerAscii(text[at + i]) != LowerAscii(piece[i])) return false;
  }
  return true;
}

bool SameAscii(const std::wstring& a, const wchar_t* b) {
  const std::size_t length = std::wcslen(b);
  return a.size() == length && SameAsciiAt(a, 0, b, length);
}

bool SameAscii(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && SameAsciiAt(a, 0, b.data(), b.size());
}

bool StartsWithAscii(const std::wstring& text, const wchar_t* piece) {
  const std::size_t length = std::wcslen(piece);
  return text.size() >= length && SameAsciiAt(text, 0, piece, length);
}

bool EndsWithAscii(const std::wstring& text, const wchar_t* piece) {
  const std::size_t length = std::wcslen(piece);
  // The length test must come first: for a text shorter than the piece the subtraction would wrap
  // round to a huge start.
  return text.size() >= length && SameAsciiAt(text, text.size() - length, piece, length);
}
