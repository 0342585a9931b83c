// The constant language names and codes. Each is defined once; the current
// language always points at one of them and is never copied or freed.
#ifndef LAUNCHER_LANGUAGE_LANGUAGE_NAMES_H
#define LAUNCHER_LANGUAGE_LANGUAGE_NAMES_H

#include <cstddef>

extern const wchar_t LanguageEnglish[];
extern const wchar_t LanguageGerman[];
extern const wchar_t LanguageFrench[];
extern const wchar_t LanguageItalian[];
extern const wchar_t LanguageSpanish[];
extern const wchar_t LanguageBrazilian[];
extern const wchar_t LanguageRussian[];
extern const wchar_t LanguagePolish[];
extern const wchar_t LanguageJapanese[];
extern const wchar_t LanguageChineseSimplified[];
extern const wchar_t LanguageChineseTraditional[];
extern const wchar_t LanguageChinese[];

// Every language name, in the order of the locale table.
extern const wchar_t* const LanguageNames[12];
const std::size_t LanguageNamesSize = 12;

// A locale-name prefix and the language it names.
struct LanguagePrefixRow {
  const wchar_t* Prefix;
  const wchar_t* Language;
};

// A language name and its two-letter code.
struct IsoCodeRow {
  const wchar_t* Language;
  const wchar_t* Code;
};

// Tried from the top; the first row whose prefix begins the locale name wins.
extern const LanguagePrefixRow LanguageNameTable[];
extern const std::size_t LanguageNameTableSize;

extern const IsoCodeRow IsoCodeTable[];
extern const std::size_t IsoCodeTableSize;

// Whether `text` begins with `prefix`, code unit by code unit.
bool StartsWith(const wchar_t* text, const wchar_t* prefix);

#endif  // LAUNCHER_LANGUAGE_LANGUAGE_NAMES_H
