// Where the language comes from: the user's format locale (as always), or,
// with language_source=display, the display languages the user put in order.
#ifndef LAUNCHER_LANGUAGE_LANGUAGE_SOURCE_H
#define LAUNCHER_LANGUAGE_LANGUAGE_SOURCE_H

#include <string>

// Runs between force_language and the supported list, and gives the
// language that the list then narrows. Reads language_source, with its line
// when present. A forced language stays. Otherwise, with the locale as
// source, the locale's further language (Korean for ko-KR) is taken when
// `languages` lists it. With the display languages as source, the first
// that `languages` lists among each display language's further and table
// language, then the locale's, is taken; without `languages`, the table's
// language of the first display language. A line says what was taken.
const wchar_t* ApplyLanguageSource(const wchar_t* currentLanguage, const std::wstring& localeName,
                                   bool forced);

#endif  // LAUNCHER_LANGUAGE_LANGUAGE_SOURCE_H
