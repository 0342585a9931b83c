// The process-wide launch state that the steps of one run share. Every
// member starts empty or off and is written at most once per run.
#ifndef LAUNCHER_LAUNCHER_LAUNCH_STATE_H
#define LAUNCHER_LAUNCHER_LAUNCH_STATE_H

#include <set>
#include <string>

#include "settings/settings_table.h"

extern SettingsTable LauncherSettings;
extern std::wstring BinaryPath;  // the program path in double quotes
extern std::wstring LocalePath;  // the locale directory
extern std::set<std::wstring> SupportedLanguages;
extern std::wstring Arguments;  // the argument text with its leading blank
extern bool IsoLanguage;
extern bool LanguagePathOnly;

// The opt-in keys: each off unless the settings turn it on.
extern bool ForwardArguments;            // forward_arguments
extern bool WaitForExit;                 // wait_for_exit
extern bool ExpandVariables;             // expand_variables
extern bool AllowElevation;              // allow_elevation
extern std::wstring ForwardedArguments;  // the caller's arguments, as they stand
extern bool NewConsole;                  // new_console
extern bool ErrorDetails;                // error_details
extern bool SingleInstance;              // single_instance
extern std::wstring ChildFolder;         // working_folder, as a full path; empty: inherited
extern std::wstring LauncherFolder;      // the launcher's own folder, for the dialogs

// Puts every member back to its start value. A launch never calls it; the
// tests and the preview do, between runs of the sequence in one process.
void ResetLaunchState();

#endif  // LAUNCHER_LAUNCHER_LAUNCH_STATE_H
