#ifndef LAUNCHER_LANGUAGE_USER_LANGUAGE_H
#define LAUNCHER_LANGUAGE_USER_LANGUAGE_H

#include <string>

// The language of a locale name by the first matching row of the locale
// table, or English when none matches: "de-AT" gives German, "zh-MO"
// Chinese, "ko-KR" English. Case-sensitive.
const wchar_t* LanguageOfLocaleName(const wchar_t* localeName);

// The language of the first row of the locale table that matches, or null.
const wchar_t* TableLanguageOfLocaleName(const wchar_t* localeName);

// The further language a locale name picks by whole subtags, or null: "ko"
// and "ko-KR" give Korean, "kok-IN" nothing; "pt-PT" gives Portuguese,
// "pt" and "pt-BR" nothing; "es-MX" and "es-419" Latin American Spanish.
// The region is the first subtag after the language of two letters or
// three digits ("sr-Latn-RS" has RS). Case-sensitive, as the locale table.
const wchar_t* FurtherLanguageOfLocaleName(const wchar_t* localeName);

// Names the user's interface language from the system's default locale;
// English when the query fails. Prints the locale name it got, and gives it
// in `localeName` (empty after a failed query).
const wchar_t* DetectUserLanguage(std::wstring& localeName);
const wchar_t* DetectUserLanguage();

#endif  // LAUNCHER_LANGUAGE_USER_LANGUAGE_H
