/*
 * Holds the globals through which the steps of a launch hand settings and results to each other,
 * and puts them back between runs. A new member needs a line in ResetLaunchState too, or its value
 * carries over into the next run in the same process.
 */
#include "launcher/launch_state.h"

#include "base/account_log.h"

// Defined in one file, in this order, so that they are constructed in it
// and destroyed in reverse at exit.
SettingsTable LauncherSettings;
std::wstring BinaryPath;
std::wstring LocalePath;
std::set<std::wstring> SupportedLanguages;
std::wstring Arguments;
bool IsoLanguage = false;
bool LanguagePathOnly = false;
bool ForwardArguments = false;
bool WaitForExit = false;
bool ExpandVariables = false;
bool AllowElevation = false;
std::wstring ForwardedArguments;
bool NewConsole = false;
bool ErrorDetails = false;
bool SingleInstance = false;
std::wstring ChildFolder;
std::wstring LauncherFolder;

void ResetLaunchState() {
  LauncherSettings.clear();
  BinaryPath.clear();
  LocalePath.clear();
  SupportedLanguages.clear();
  Arguments.clear();
  IsoLanguage = false;
  LanguagePathOnly = false;
  ForwardArguments = false;
  WaitForExit = false;
  ExpandVariables = false;
  AllowElevation = false;
  ForwardedArguments.clear();
  NewConsole = false;
  ErrorDetails = false;
  SingleInstance = false;
  ChildFolder.clear();
  LauncherFolder.clear();
  // The log keeps its state in its own file, so clearing the members above would leave it open.
  ResetAccountLog();
}
