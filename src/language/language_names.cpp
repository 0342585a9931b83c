#include "language/language_names.h"

#include <cwchar>

#include "stores/store_language.h"

#define LANGUAGE_NAME(id, name) const wchar_t Language##id[] = name;
#include "language/language_rows.def"

const wchar_t* const LanguageNames[LanguageNamesSize] = {
#define TABLE_LANGUAGE(id, name, code, steamCode, steamTag, native, words, script) Language##id,
#define UNCODED_LANGUAGE(id, name, native, words, script) Language##id,
#include "language/language_rows.def"
};

const LanguagePrefixRow LanguageNameTable[] = {
#define LOCALE_PREFIX(id, prefix) {prefix, Language##id},
#include "language/language_rows.def"
};
// The header declares the table without a bound, so sizeof works on it only after the definition
// above; other files need this constant to loop. It follows the rows by itself and now comes to
// 14.
const std::size_t LanguageNameTableSize = sizeof(LanguageNameTable) / sizeof(LanguageNameTable[0]);

const IsoCodeRow IsoCodeTable[] = {
#define TABLE_LANGUAGE(id, name, code, steamCode, steamTag, native, words, script) \
  {Language##id, code},
#include "language/language_rows.def"
};
// This gives 11, one less than LanguageNames has, because plain Chinese has no row. A loop over
// the codes must use this size: LanguageNamesSize would read one row past the end.
const std::size_t IsoCodeTableSize = sizeof(IsoCodeTable) / sizeof(IsoCodeTable[0]);

const FurtherLanguageRow FurtherLanguageTable[] = {
#define FURTHER_LANGUAGE(id, name, code, subtags, regions, allButRegions, steamCode, steamTag, \
                         native, words, script)                                                \
  {subtags, regions, allButRegions, Language##id, code},
#include "language/language_rows.def"
};
// Counts rows, 19 now, not locale names: the Norwegian row alone answers to three language
// subtags.
const std::size_t FurtherLanguageTableSize =
    sizeof(FurtherLanguageTable) / sizeof(FurtherLanguageTable[0]);

const SteamLanguageRow SteamLanguageTable[] = {
#define TABLE_LANGUAGE(id, name, code, steamCode, steamTag, native, words, script) \
  {steamCode, steamTag},
#define FURTHER_LANGUAGE(id, name, code, subtags, regions, allButRegions, steamCode, steamTag, \
                         native, words, script)                                                \
  {steamCode, steamTag},
#include "language/language_rows.def"
};
const std::size_t SteamLanguageTableSize =
    sizeof(SteamLanguageTable) / sizeof(SteamLanguageTable[0]);

// Walks both strings until the prefix ends, so an empty prefix begins any text. Neither pointer
// may be null. Whole subtags are not its concern: "frog" begins with "fr" here, while
// TableLanguageOfTag also checks what follows the prefix.
bool StartsWith(const wchar_t* text, const wchar_t* prefix) {
  for (; *prefix != L'\0'; ++text, ++prefix) {
    // This also covers a text shorter than the prefix: for "zh" against "zh-CN" the NUL at index 2
    // differs from the hyphen, so the loop returns before it reads past the end of the text.
    if (*text != *prefix) return false;
  }
  return true;
}

namespace {

// Rows of ScriptFontTable.
enum : unsigned char {
  LatinScript,
  CentralEuropeanScript,
  TurkishScript,
  VietnameseScript,
  CyrillicScript,
  GreekScript,
  ArabicScript,
  ThaiScript,
  JapaneseScript,
  KoreanScript,
  SimplifiedChineseScript,
  TraditionalChineseScript,
};

// Faces first that Windows ships for the script (the UI faces of Windows 8
// and later; Windows 7's Chinese ones draw by their character sets), then the open ones of Debian's
// fonts (Noto), which most Linux systems have; Segoe UI and Tahoma carry Latin, Greek, Cyrillic and
// Arabic.
const wchar_t LatinFaces[] = L"Segoe UI\0Tahoma\0Noto Sans\0";

}  // namespace

// The character sets are Windows' numbers: ANSI 0, EASTEUROPE 238, TURKISH
// 162, VIETNAMESE 163, RUSSIAN 204, GREEK 161, ARABIC 178, THAI 222,
// SHIFTJIS 128, HANGUL 129, GB2312 134, CHINESEBIG5 136.
const ScriptFonts ScriptFontTable[] = {
    {LatinFaces, 0},
    {LatinFaces, 238},
    {LatinFaces, 162},
    {LatinFaces, 163},
    {LatinFaces, 204},
    {LatinFaces, 161},
    {L"Segoe UI\0Tahoma\0Noto Sans Arabic\0", 178},
    {L"Leelawadee UI\0Tahoma\0Noto Sans Thai\0", 222},
    {L"Yu Gothic UI\0Meiryo UI\0Noto Sans CJK JP\0", 128},
    {L"Malgun Gothic\0Noto Sans CJK KR\0", 129},
    {L"Microsoft YaHei UI\0Noto Sans CJK SC\0", 134},
    {L"Microsoft JhengHei UI\0Noto Sans CJK TC\0", 136},
};

// Each language by its own name, as its speakers look for it in a list,
// and the dialog's words as its speakers read them. The button that ends
// the launch says so: it quits, it does not merely cancel.
const NativeNameRow NativeNameTable[] = {
#define TABLE_LANGUAGE(id, name, code, steamCode, steamTag, native, words, script) \
  {Language##id, native, words, script},
#define UNCODED_LANGUAGE(id, name, native, words, script) {Language##id, native, words, script},
#define FURTHER_LANGUAGE(id, name, code, subtags, regions, allButRegions, steamCode, steamTag, \
                         native, words, script)                                                \
  {Language##id, native, words, script},
#include "language/language_rows.def"
};
// 31 rows now: the 12 of LanguageNames and the 19 of FurtherLanguageTable.
const std::size_t NativeNameTableSize = sizeof(NativeNameTable) / sizeof(NativeNameTable[0]);

const wchar_t* RowWord(const NativeNameRow& row, DialogWord word) {
  const wchar_t* text = row.Words;
  for (int skip = static_cast<int>(word); skip > 0; --skip) text += std::wcslen(text) + 1;
  return *text == L'\0' ? nullptr : text;
}

const NativeNameRow* NativeNameRowOf(const wchar_t* language) {
  for (const NativeNameRow& row : NativeNameTable) {
    if (std::wcscmp(row.Language, language) == 0) return &row;
  }
  return nullptr;
}

const wchar_t* NativeLanguageName(const wchar_t* language) {
  const NativeNameRow* row = NativeNameRowOf(language);
  return row != nullptr ? row->Native : language;
}
