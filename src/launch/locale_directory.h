#ifndef LAUNCHER_LAUNCH_LOCALE_DIRECTORY_H
#define LAUNCHER_LAUNCH_LOCALE_DIRECTORY_H

#include <string>

// The locale directory for a `localepath` value: the value, one blank and
// the language ("Voices" and "German" give "Voices German"), or the language
// alone when `languagePathOnly` is on.
std::wstring ComposeLocalePath(const std::wstring& localePathSetting, const wchar_t* language,
                               bool languagePathOnly);

// Reads `language_path_only` and `localepath`, sets LanguagePathOnly and
// LocalePath, and changes into LocalePath when it is not empty. On failure
// writes the directory sought (built from `binaryDirectory`), shows the
// ChangeLocaleDirectory dialog and returns false.
bool ChangeToLocaleDirectory(const wchar_t* currentLanguage, const std::wstring& binaryDirectory);

#endif  // LAUNCHER_LAUNCH_LOCALE_DIRECTORY_H
