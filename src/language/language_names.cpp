#include "language/language_names.h"

#include <cwchar>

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
const wchar_t LanguagePortuguese[] = L"Portuguese";
const wchar_t LanguageRomanian[] = L"Romanian";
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
const std::size_t FurtherLanguageTableSize =
    sizeof(FurtherLanguageTable) / sizeof(FurtherLanguageTable[0]);

bool StartsWith(const wchar_t* text, const wchar_t* prefix) {
  for (; *prefix != L'\0'; ++text, ++prefix) {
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
    {LanguageEnglish, L"English",
     L"\0"
     L"Choose your language\0"
     L"OK\0"
     L"Quit",
     LatinScript},
    {LanguageGerman, L"Deutsch",
     L"\0"
     L"W\u00E4hlen Sie Ihre Sprache\0"
     L"OK\0"
     L"Beenden",
     LatinScript},
    {LanguageFrench, L"Fran\u00E7ais",
     L"\0"
     L"Choisissez votre langue\0"
     L"OK\0"
     L"Quitter",
     LatinScript},
    {LanguageItalian, L"Italiano",
     L"\0"
     L"Scegli la tua lingua\0"
     L"OK\0"
     L"Esci",
     LatinScript},
    {LanguageSpanish, L"Espa\u00F1ol",
     L"Espa\u00F1ol (Espa\u00F1a)\0"
     L"Elige tu idioma\0"
     L"Aceptar\0"
     L"Salir",
     LatinScript},
    {LanguageBrazilian, L"Portugu\u00EAs (Brasil)",
     L"\0"
     L"Escolha seu idioma\0"
     L"OK\0"
     L"Sair",
     LatinScript},
    {LanguageRussian, L"\u0420\u0443\u0441\u0441\u043A\u0438\u0439",
     L"\0"
     L"\u0412\u044B\u0431\u0435\u0440\u0438\u0442\u0435 \u044F\u0437\u044B\u043A\0"
     L"OK\0"
     L"\u0412\u044B\u0445\u043E\u0434",
     CyrillicScript},
    {LanguagePolish, L"Polski",
     L"\0"
     L"Wybierz j\u0119zyk\0"
     L"OK\0"
     L"Zako\u0144cz",
     CentralEuropeanScript},
    {LanguageJapanese, L"\u65E5\u672C\u8A9E",
     L"\0"
     L"\u8A00\u8A9E\u3092\u9078\u629E\u3057\u3066\u304F\u3060\u3055\u3044\0"
     L"OK\0"
     L"\u7D42\u4E86",
     JapaneseScript},
    {LanguageChineseSimplified, L"\u7B80\u4F53\u4E2D\u6587",
     L"\0"
     L"\u9009\u62E9\u60A8\u7684\u8BED\u8A00\0"
     L"\u786E\u5B9A\0"
     L"\u9000\u51FA",
     SimplifiedChineseScript},
    {LanguageChineseTraditional, L"\u7E41\u9AD4\u4E2D\u6587",
     L"\0"
     L"\u9078\u64C7\u60A8\u7684\u8A9E\u8A00\0"
     L"\u78BA\u5B9A\0"
     L"\u7D50\u675F",
     TraditionalChineseScript},
    {LanguageChinese, L"\u4E2D\u6587",
     L"\0"
     L"\u9009\u62E9\u60A8\u7684\u8BED\u8A00\0"
     L"\u786E\u5B9A\0"
     L"\u9000\u51FA",
     SimplifiedChineseScript},
    {LanguageArabic, L"\u0627\u0644\u0639\u0631\u0628\u064A\u0629",
     L"\0"
     L"\u0627\u062E\u062A\u0631 \u0644\u063A\u062A\u0643\0"
     L"\u0645\u0648\u0627\u0641\u0642\0"
     L"\u062E\u0631\u0648\u062C",
     ArabicScript},
    {LanguageBulgarian, L"\u0411\u044A\u043B\u0433\u0430\u0440\u0441\u043A\u0438",
     L"\0"
     L"\u0418\u0437\u0431\u0435\u0440\u0435\u0442\u0435 \u0441\u0432\u043E\u044F "
     L"\u0435\u0437\u0438\u043A\0"
     L"OK\0"
     L"\u0418\u0437\u0445\u043E\u0434",
     CyrillicScript},
    {LanguageCzech, L"\u010Ce\u0161tina",
     L"\0"
     L"Vyberte sv\u016Fj jazyk\0"
     L"OK\0"
     L"Ukon\u010Dit",
     CentralEuropeanScript},
    {LanguageDanish, L"Dansk",
     L"\0"
     L"V\u00E6lg dit sprog\0"
     L"OK\0"
     L"Afslut",
     LatinScript},
    {LanguageDutch, L"Nederlands",
     L"\0"
     L"Kies je taal\0"
     L"OK\0"
     L"Afsluiten",
     LatinScript},
    {LanguageFinnish, L"Suomi",
     L"\0"
     L"Valitse kieli\0"
     L"OK\0"
     L"Lopeta",
     LatinScript},
    {LanguageGreek, L"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC",
     L"\0"
     L"\u0395\u03C0\u03B9\u03BB\u03AD\u03BE\u03C4\u03B5 \u03C4\u03B7 "
     L"\u03B3\u03BB\u03CE\u03C3\u03C3\u03B1 \u03C3\u03B1\u03C2\0"
     L"OK\0"
     L"\u0388\u03BE\u03BF\u03B4\u03BF\u03C2",
     GreekScript},
    {LanguageHungarian, L"Magyar",
     L"\0"
     L"V\u00E1lassza ki a nyelvet\0"
     L"OK\0"
     L"Kil\u00E9p\u00E9s",
     CentralEuropeanScript},
    {LanguageIndonesian, L"Bahasa Indonesia",
     L"\0"
     L"Pilih bahasa Anda\0"
     L"OK\0"
     L"Keluar",
     LatinScript},
    {LanguageKorean, L"\uD55C\uAD6D\uC5B4",
     L"\0"
     L"\uC5B8\uC5B4\uB97C \uC120\uD0DD\uD558\uC138\uC694\0"
     L"\uD655\uC778\0"
     L"\uC885\uB8CC",
     KoreanScript},
    {LanguageNorwegian, L"Norsk",
     L"\0"
     L"Velg spr\u00E5k\0"
     L"OK\0"
     L"Avslutt",
     LatinScript},
    {LanguagePortuguese, L"Portugu\u00EAs",
     L"Portugu\u00EAs (Portugal)\0"
     L"Escolha o seu idioma\0"
     L"OK\0"
     L"Sair",
     LatinScript},
    {LanguageRomanian, L"Rom\u00E2n\u0103",
     L"\0"
     L"Alege\u021Bi limba\0"
     L"OK\0"
     L"Ie\u0219ire",
     CentralEuropeanScript},
    {LanguageLatinAmericanSpanish, L"Espa\u00F1ol (Latinoam\u00E9rica)",
     L"\0"
     L"Elige tu idioma\0"
     L"Aceptar\0"
     L"Salir",
     LatinScript},
    {LanguageSwedish, L"Svenska",
     L"\0"
     L"V\u00E4lj ditt spr\u00E5k\0"
     L"OK\0"
     L"Avsluta",
     LatinScript},
    {LanguageThai, L"\u0E44\u0E17\u0E22",
     L"\0"
     L"\u0E40\u0E25\u0E37\u0E2D\u0E01\u0E20\u0E32\u0E29\u0E32\u0E02\u0E2D\u0E07\u0E04\u0E38\u0E13\0"
     L"\u0E15\u0E01\u0E25\u0E07\0"
     L"\u0E2D\u0E2D\u0E01",
     ThaiScript},
    {LanguageTurkish, L"T\u00FCrk\u00E7e",
     L"\0"
     L"Dilinizi se\u00E7in\0"
     L"Tamam\0"
     L"\u00C7\u0131k\u0131\u015F",
     TurkishScript},
    {LanguageUkrainian, L"\u0423\u043A\u0440\u0430\u0457\u043D\u0441\u044C\u043A\u0430",
     L"\0"
     L"\u0412\u0438\u0431\u0435\u0440\u0456\u0442\u044C \u043C\u043E\u0432\u0443\0"
     L"OK\0"
     L"\u0412\u0438\u0445\u0456\u0434",
     CyrillicScript},
    {LanguageVietnamese, L"Ti\u1EBFng Vi\u1EC7t",
     L"\0"
     L"Ch\u1ECDn ng\u00F4n ng\u1EEF c\u1EE7a b\u1EA1n\0"
     L"OK\0"
     L"Tho\u00E1t",
     VietnameseScript},
};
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
