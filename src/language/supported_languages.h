#ifndef LAUNCHER_LANGUAGE_SUPPORTED_LANGUAGES_H
#define LAUNCHER_LANGUAGE_SUPPORTED_LANGUAGES_H

#include <string>

// Whether a `languages` value lists `language`, by the supported list's
// test: whole items, trimmed, exact. False for a null language.
bool ListsLanguage(const std::wstring& languages, const wchar_t* language);

// The two-letter code of a language name, of the twelve or a further one
// ("Korean" gives "KO"), or null for plain Chinese, which has none. Prints
// nothing.
const wchar_t* CodeOfLanguage(const wchar_t* language);

// The two-letter code of a language name ("Japanese" gives "JP"), or the
// name itself, after a diagnostic line, when it has none.
const wchar_t* LanguageToISOCode(const wchar_t* language);

// Narrows the detected language to the `languages` list (English when the
// list lacks it) and, when `iso_language` is on, turns it into its code.
// Without a list the language stays as detected. Fills SupportedLanguages
// and sets IsoLanguage.
const wchar_t* SelectSupportedLanguage(const wchar_t* currentLanguage);

#endif  // LAUNCHER_LANGUAGE_SUPPORTED_LANGUAGES_H
