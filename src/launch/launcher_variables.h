// The variables the launcher sets of its own when expand_variables is on,
// so that values and the program can use where it is and what it chose.
#ifndef LAUNCHER_LAUNCH_LAUNCHER_VARIABLES_H
#define LAUNCHER_LAUNCH_LAUNCHER_VARIABLES_H

#include <string>

// Sets LAUNCHER_DIR to the launcher's folder as BinaryDirectory= shows it.
void SetLauncherDirectoryVariable(const std::wstring& binaryDirectory);

// Sets LAUNCHER_LANGUAGE to the language as the locale folder uses it (a
// name, or its code with iso_language) and LAUNCHER_LANGUAGE_CODE to its
// two-letter code; removes LAUNCHER_LANGUAGE_CODE for a language without
// one (plain Chinese), so that an inherited value never passes for ours.
void SetLanguageVariables(const wchar_t* language);

// The code LAUNCHER_LANGUAGE_CODE holds for a language: its two-letter code,
// or the language itself when it is a code already (iso_language made it
// one); null for a language without one.
const wchar_t* LanguageVariableCode(const wchar_t* language);

// With working_folder as well, sets LAUNCHER_LOCALE_DIR to the full path of
// the folder the launcher is in after the locale step: the locale folder,
// or the launcher's own.
void SetLocaleDirectoryVariable(const std::wstring& binaryDirectory);

#endif  // LAUNCHER_LAUNCH_LAUNCHER_VARIABLES_H
