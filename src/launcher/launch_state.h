// The process-wide launch state that the steps of one run share. Every
// member starts empty or off and is written at most once per run.
#ifndef LAUNCHER_LAUNCHER_LAUNCH_STATE_H
#define LAUNCHER_LAUNCHER_LAUNCH_STATE_H

#include <map>
#include <set>
#include <string>

// Settings table: lower-cased key to value, ordered by code unit.
typedef std::map<std::wstring, std::wstring> SettingsTable;

extern SettingsTable LauncherSettings;
extern std::wstring BinaryPath;  // the program path in double quotes
extern std::wstring LocalePath;  // the locale directory
extern std::set<std::wstring> SupportedLanguages;
extern std::wstring Arguments;  // the argument text with its leading blank
extern bool IsoLanguage;
extern bool LanguagePathOnly;

// Puts every member back to its start value. A launch never calls it; the
// tests and the preview do, between runs of the sequence in one process.
void ResetLaunchState();

#endif  // LAUNCHER_LAUNCHER_LAUNCH_STATE_H
