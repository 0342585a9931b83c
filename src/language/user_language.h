#ifndef LAUNCHER_LANGUAGE_USER_LANGUAGE_H
#define LAUNCHER_LANGUAGE_USER_LANGUAGE_H

// The language of a locale name by the first matching row of the locale
// table, or English when none matches: "de-AT" gives German, "zh-MO"
// Chinese, "ko-KR" English. Case-sensitive.
const wchar_t* LanguageOfLocaleName(const wchar_t* localeName);

// Names the user's interface language from the system's default locale;
// English when the query fails. Prints the locale name it got.
const wchar_t* DetectUserLanguage();

#endif  // LAUNCHER_LANGUAGE_USER_LANGUAGE_H
