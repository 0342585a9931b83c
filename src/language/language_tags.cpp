#include "language/language_tags.h"

#include <cwchar>

#include "base/ascii_case.h"
#include "language/language_names.h"

std::wstring CanonicalLanguageTag(const std::wstring& tag) {
  std::wstring canonical;
  std::size_t index = 0;
  std::wstring first;
  std::wstring second;
  for (std::size_t at = 0; at <= tag.size(); ++index) {
    std::size_t end = at;
    while (end < tag.size() && tag[end] != L'-' && tag[end] != L'_') ++end;
    std::wstring subtag = tag.substr(at, end - at);
    for (std::size_t i = 0; i < subtag.size(); ++i) {
      const wchar_t c = subtag[i];
      // Language and others lower, a script (four letters) capitalised, a
      // region (two letters) upper.
      const bool upper =
          (subtag.size() == 2 && index > 0) || (subtag.size() == 4 && i == 0 && index > 0);
      subtag[i] = upper ? UpperAscii(c) : LowerAscii(c);
    }
    if (index == 0) first = subtag;
    if (index == 1) second = subtag;
    canonical += (index == 0 ? L"" : L"-") + subtag;
    at = end + 1;
  }
  // The scripts of Chinese name its two written forms, whatever region follows.
  if (first == L"zh" && second == L"Hans") return L"zh-CN";
  if (first == L"zh" && second == L"Hant") return L"zh-TW";
  return canonical;
}

const wchar_t* TableLanguageOfTag(const std::wstring& tag) {
  for (std::size_t row = 0; row < LanguageNameTableSize; ++row) {
    const wchar_t* prefix = LanguageNameTable[row].Prefix;
    const std::size_t length = std::wcslen(prefix);
    if (tag.compare(0, length, prefix) == 0 && (tag.size() == length || tag[length] == L'-')) {
      return LanguageNameTable[row].Language;
    }
  }
  return nullptr;
}
