#include "launcher/launch_sequence.h"

#include <string>

#include "base/account_log.h"
#include "base/diagnostics.h"
#include "language/forced_language.h"
#include "language/language_dialog.h"
#include "language/language_source.h"
#include "language/supported_languages.h"
#include "language/user_language.h"
#include "launch/child_process.h"
#include "launch/environment_vars.h"
#include "launch/launcher_variables.h"
#include "launch/locale_directory.h"
#include "launch/log_file.h"
#include "launch/single_instance.h"
#include "launch/working_folder.h"
#include "launcher/binary_directory.h"
#include "launcher/launch_options.h"
#include "launcher/launch_state.h"
#include "settings/settings_reader.h"

namespace {

int RunSteps(LaunchTrace* trace) {
  // The language comes from the system alone, before any setting is read.
  std::wstring localeName;
  const wchar_t* currentLanguage = DetectUserLanguage(localeName);
  trace->DetectedLanguage = currentLanguage;
  Report("Detected language (%s)\n", {currentLanguage});
  // The settings file is the one beside the executable, wherever the
  // launcher was started from.
  std::wstring binaryDirectory;
  if (!ChangeToBinaryDirectory(binaryDirectory)) return 1;
  LauncherFolder = binaryDirectory;
  LoadLauncherSettings();
  ReadLaunchOptions();
  SetLauncherDirectoryVariable(binaryDirectory);
  ReadBinaryPath();
  // The log is decided once the programs are known, which it must not
  // replace; the account is held until then.
  OpenLogFile(binaryDirectory);
  // One game at a time, where the folder asks for it.
  if (!StartsThisInstance(binaryDirectory)) return 0;
  // Once force_language names a language no other source is asked, even
  // when it names the language detected.
  const bool forced = ApplyForcedLanguage(currentLanguage);
  if (forced) trace->ForcedLanguage = currentLanguage;
  const wchar_t* sourced =
      ApplyLanguageSource(currentLanguage, localeName, forced, binaryDirectory);
  // The player's own dialog; Cancel starts nothing.
  if (!OfferLanguageDialog(sourced, forced, binaryDirectory)) return 0;
  if (!SameLanguage(sourced, currentLanguage)) trace->SourcedLanguage = sourced;
  currentLanguage = sourced;
  currentLanguage = SelectSupportedLanguage(currentLanguage);
  trace->Language = currentLanguage;
  SetLanguageVariables(currentLanguage);
  // The child inherits the directory and the variables set here.
  if (!ChangeToLocaleDirectory(currentLanguage, binaryDirectory)) return 1;
  SetLocaleDirectoryVariable(binaryDirectory);
  ApplyEnvironmentVars();
  ReadArguments();
  ReadWorkingFolder(binaryDirectory);
  // A launcher that waits ends with the program's exit code.
  int exitCode = 0;
  return StartChildProcess(exitCode) ? exitCode : 1;
}

}  // namespace

int RunLaunchSequence(LaunchTrace* trace) {
  LaunchTrace unused;
  const int exitCode = RunSteps(trace == nullptr ? &unused : trace);
  // Whatever ended the launch (a start, a refusal, the player's Cancel, a
  // failure), the log holds the whole account.
  FlushLogFile();
  return exitCode;
}
