#include "language/language_names.h"

const wchar_t LanguageEnglish[] = L"English";
const wchar_t LanguageGerman[] = L"German";
const wchar_t LanguageFrench[] = L"French";
const wchar_t LanguageItalian[] = L"Italian";
const wchar_t LanguageSpanish[] = L"Spanish";
const wchar_t LanguageBrazilian[] = L"Brazilian";
const wchar_t LanguageRussian[] = L"Russian";
const wchar_t LanguagePolish[] = L"Polish";
const wchar_t LanguageJapanese[] = L"Japanese";
const wchar_t LanguageChineseSimplified[] = L"Chinese Simplified";
const wchar_t LanguageChineseTraditional[] = L"Chinese Traditional";
const wchar_t LanguageChinese[] = L"Chinese";

const wchar_t* const LanguageNames[12] = {LanguageEnglish,
                                          LanguageGerman,
                                          LanguageFrench,
                                          LanguageItalian,
                                          LanguageSpanish,
                                          LanguageBrazilian,
                                          LanguageRussian,
                                          LanguagePolish,
                                          LanguageJapanese,
                                          LanguageChineseSimplified,
                                          LanguageChineseTraditional,
                                          LanguageChinese};

// Only for Chinese does the region matter: pt-PT gives Brazilian too. The
// plain "zh" row comes last, for Chinese locales of other regions.
const LanguagePrefixRow LanguageNameTable[] = {
    {L"en", LanguageEnglish},
    {L"de", LanguageGerman},
    {L"fr", LanguageFrench},
    {L"it", LanguageItalian},
    {L"es", LanguageSpanish},
    {L"pt", LanguageBrazilian},
    {L"ru", LanguageRussian},
    {L"pl", LanguagePolish},
    {L"ja", LanguageJapanese},
    {L"zh-CN", LanguageChineseSimplified},
    {L"zh-SG", LanguageChineseSimplified},
    {L"zh-HK", LanguageChineseTraditional},
    {L"zh-TW", LanguageChineseTraditional},
    {L"zh", LanguageChinese},
};
const std::size_t LanguageNameTableSize = sizeof(LanguageNameTable) / sizeof(LanguageNameTable[0]);

// Japanese is JP, not JA; both Chinese scripts share ZH; plain Chinese has
// no code.
const IsoCodeRow IsoCodeTable[] = {
    {LanguageEnglish, L"EN"},
    {LanguageGerman, L"DE"},
    {LanguageFrench, L"FR"},
    {LanguageItalian, L"IT"},
    {LanguageSpanish, L"ES"},
    {LanguageBrazilian, L"PT"},
    {LanguageRussian, L"RU"},
    {LanguagePolish, L"PL"},
    {LanguageJapanese, L"JP"},
    {LanguageChineseSimplified, L"ZH"},
    {LanguageChineseTraditional, L"ZH"},
};
const std::size_t IsoCodeTableSize = sizeof(IsoCodeTable) / sizeof(IsoCodeTable[0]);

bool StartsWith(const wchar_t* text, const wchar_t* prefix) {
  for (; *prefix != L'\0'; ++text, ++prefix) {
    if (*text != *prefix) return false;
  }
  return true;
}
