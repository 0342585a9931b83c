/*
 * Supplies the constant language names, the tables that match them to locale prefixes, codes and
 * native names, and two small lookups over such text. The rows point at the name arrays instead of
 * repeating their text, so a language has one address whichever table gives it, and a pointer
 * taken from a table stays valid for the whole run. The header must be included before the
 * definitions: its extern declarations give these const objects external linkage, which a const at
 * namespace scope lacks by default in C++.
 */
#include "language/language_names.h"

#include <cwchar>

// The spelling is part of the lookup: NativeLanguageName compares with wcscmp, so a name that
// differs in case or in a blank finds no row there.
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

// The bound 12 is repeated in the header, in the declaration and in LanguageNamesSize, so a new
// name means changing all three. With a larger bound and no added name, the last element would be
// null and NamedLanguage would hand that null to SameAscii.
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
// The header declares the table without a bound, so sizeof works on it only after the definition
// above; other files need this constant to loop. It follows the rows by itself and now comes to
// 14.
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
// This gives 11, one less than LanguageNames has, because plain Chinese has no row. A loop over
// the codes must use this size: LanguageNamesSize would read one row past the end.
const std::size_t IsoCodeTableSize = sizeof(IsoCodeTable) / sizeof(IsoCodeTable[0]);

// These names stay out of LanguageNames. NamedLanguage reaches them through FurtherLanguageTable,
// so a new one needs a row there to be found by name, and one in NativeNameTable to be shown in
// its own language.
const wchar_t LanguageArabic[] = L"Arabic";
const wchar_t LanguageBulgarian[] = L"Bulgarian";
const wchar_t LanguageCzech[] = L"Czech";
const wchar_t LanguageDanish[] = L"Danish";
const wchar_t LanguageDutch[] = L"Dutch";
const wchar_t LanguageFinnish[] = L"Finnish";
const wchar_t LanguageGreek[] = L"Greek";
const wchar_t LanguageHungarian[] = L"Hungarian";
const wchar_t LanguageIndonesian[] = L"Indonesian";
const wchar_t LanguageKorean[] = L"Korean";
const wchar_t LanguageNorwegian[] = L"Norwegian";
// A separate language from Brazilian, though both carry the code PT; its row asks for a region
// other than BR, as in pt-PT.
const wchar_t LanguagePortuguese[] = L"Portuguese";
const wchar_t LanguageRomanian[] = L"Romanian";
// The text begins with "Latin", not "Spanish", so a prefix test against the Spanish name cannot
// mistake one for the other, although both have the code ES.
const wchar_t LanguageLatinAmericanSpanish[] = L"Latin American Spanish";
const wchar_t LanguageSwedish[] = L"Swedish";
const wchar_t LanguageThai[] = L"Thai";
const wchar_t LanguageTurkish[] = L"Turkish";
const wchar_t LanguageUkrainian[] = L"Ukrainian";
const wchar_t LanguageVietnamese[] = L"Vietnamese";

// Plain "pt" stays Brazilian, as Windows' own neutral Portuguese is
// Brazil's; "es-419" is Latin America as a whole. No name begins with an
// earlier row's name, so the code lookup by prefix finds each row's own.
const FurtherLanguageRow FurtherLanguageTable[] = {
    {L"ar", nullptr, false, LanguageArabic, L"AR"},
    {L"bg", nullptr, false, LanguageBulgarian, L"BG"},
    {L"cs", nullptr, false, LanguageCzech, L"CS"},
    {L"da", nullptr, false, LanguageDanish, L"DA"},
    {L"nl", nullptr, false, LanguageDutch, L"NL"},
    {L"fi", nullptr, false, LanguageFinnish, L"FI"},
    {L"el", nullptr, false, LanguageGreek, L"EL"},
    {L"hu", nullptr, false, LanguageHungarian, L"HU"},
    {L"id", nullptr, false, LanguageIndonesian, L"ID"},
    {L"ko", nullptr, false, LanguageKorean, L"KO"},
    {L"nb nn no", nullptr, false, LanguageNorwegian, L"NO"},
    {L"pt", L"BR", true, LanguagePortuguese, L"PT"},
    {L"ro", nullptr, false, LanguageRomanian, L"RO"},
    {L"es", L"419 AR BO CL CO CR CU DO EC GT HN MX NI PA PE PR PY SV US UY VE", false,
     LanguageLatinAmericanSpanish, L"ES"},
    {L"sv", nullptr, false, LanguageSwedish, L"SV"},
    {L"th", nullptr, false, LanguageThai, L"TH"},
    {L"tr", nullptr, false, LanguageTurkish, L"TR"},
    {L"uk", nullptr, false, LanguageUkrainian, L"UK"},
    {L"vi", nullptr, false, LanguageVietnamese, L"VI"},
};
// Counts rows, 19 now, not locale names: the Norwegian row alone answers to three language
// subtags.
const std::size_t FurtherLanguageTableSize =
    sizeof(FurtherLanguageTable) / sizeof(FurtherLanguageTable[0]);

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

// Each language by its own name, as its speakers look for it in a list.
const NativeNameRow NativeNameTable[] = {
    {LanguageEnglish, L"English"},
    {LanguageGerman, L"Deutsch"},
    {LanguageFrench, L"Fran\u00E7ais"},
    {LanguageItalian, L"Italiano"},
    {LanguageSpanish, L"Espa\u00F1ol"},
    {LanguageBrazilian, L"Portugu\u00EAs (Brasil)"},
    {LanguageRussian, L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439"},
    {LanguagePolish, L"Polski"},
    {LanguageJapanese, L"\u65E5\u672C\u8A9E"},
    {LanguageChineseSimplified, L"\u7B80\u4F53\u4E2D\u6587"},
    {LanguageChineseTraditional, L"\u7E41\u9AD4\u4E2D\u6587"},
    {LanguageChinese, L"\u4E2D\u6587"},
    {LanguageArabic, L"\u0627\u0644\u0639\u0631\u0628\u064A\u0629"},
    {LanguageBulgarian, L"\u0411\u044A\u043B\u0433\u0430\u0440\u0441\u043A\u0438"},
    {LanguageCzech, L"\u010Ce\u0161tina"},
    {LanguageDanish, L"Dansk"},
    {LanguageDutch, L"Nederlands"},
    {LanguageFinnish, L"Suomi"},
    {LanguageGreek, L"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC"},
    {LanguageHungarian, L"Magyar"},
    {LanguageIndonesian, L"Bahasa Indonesia"},
    {LanguageKorean, L"\uD55C\uAD6D\uC5B4"},
    {LanguageNorwegian, L"Norsk"},
    {LanguagePortuguese, L"Portugu\u00EAs"},
    {LanguageRomanian, L"Rom\u00E2n\u0103"},
    {LanguageLatinAmericanSpanish, L"Espa\u00F1ol (Latinoam\u00E9rica)"},
    {LanguageSwedish, L"Svenska"},
    {LanguageThai, L"\u0E44\u0E17\u0E22"},
    {LanguageTurkish, L"T\u00FCrk\u00E7e"},
    {LanguageUkrainian, L"\u0423\u043A\u0440\u0430\u0457\u043D\u0441\u044C\u043A\u0430"},
    {LanguageVietnamese, L"Ti\u1EBFng Vi\u1EC7t"},
};
// 31 rows now: the 12 of LanguageNames and the 19 of FurtherLanguageTable.
const std::size_t NativeNameTableSize = sizeof(NativeNameTable) / sizeof(NativeNameTable[0]);

// Searches the rows from the top; `language` must not be null, since wcscmp reads it.
const wchar_t* NativeLanguageName(const wchar_t* language) {
  for (const NativeNameRow& row : NativeNameTable) {
    // Compares the text, not the address, so a copy of a name finds its row as well as the
    // constant does.
    if (std::wcscmp(row.Language, language) == 0) return row.Native;
  }
  // Here the caller gets its own pointer back, which lives only as long as the caller's string; a
  // name from a row lasts for the whole run.
  return language;
}
