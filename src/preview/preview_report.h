// What one run of launcher-preview found, whatever form it is written in:
// each locale's launch as the launcher would make it, and the check's
// findings.
#ifndef LAUNCHER_PREVIEW_PREVIEW_REPORT_H
#define LAUNCHER_PREVIEW_PREVIEW_REPORT_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "check/settings_check.h"

// One locale's launch.
struct LocaleRun {
  std::wstring Locale;  // empty for a failed query
  bool FailedQuery = false;
  std::vector<std::wstring> DisplayLanguages;
  std::string Account;  // as far as the launcher writes it before Windows answers
  int ExitCode = 0;
  std::wstring Detected;
  std::wstring Forced;   // empty: none
  std::wstring Sourced;  // a listed further or display language taken
  std::wstring Language;
  std::wstring LocalePath;         // empty: none
  std::string LocaleFolderExists;  // "yes", "no", "unchecked", or "-" without one
  bool Started = false;            // a program is started: not when the player quits the dialog
  std::wstring CommandLine;        // of a start, refused or not
  std::wstring WorkingFolder;
  std::vector<std::pair<std::wstring, std::wstring>> Variables;
  std::vector<std::wstring> RemovedVariables;
  std::wstring StartRefused;  // why Windows would certainly refuse the program
  std::wstring Dialog;        // empty: none
  std::vector<std::wstring> UncheckedPaths;
  std::vector<std::wstring> UnsetVariables;
  bool Waits = false;
  std::string Console;          // with new_console: whether the program gets a console
  bool SingleInstance = false;  // single_instance: a start while the program runs starts nothing
  std::wstring LogFile;         // where the account would be written too; empty: nowhere
  bool LogUnchecked = false;    // the log lies outside the folder: only the player's machine tells
  bool EndUnknown = false;      // the account's last line, after the wait, is the program's to tell
  bool HasBinarypath64 = false;
  bool HasLanguageSource = false;
};

// A finding the studio accepted: by a line of the settings file, or by
// --ignore.
struct AcceptedFinding {
  Finding Accepted;
  bool InSource;       // by a line of the file
  std::size_t ByLine;  // that line
};

struct PreviewReport {
  std::wstring Folder;  // as the launcher would print it
  CheckedWindows Windows;
  bool AllLocales = false;
  std::vector<LocaleRun> Runs;
  std::vector<Finding> Findings;  // those not accepted
  std::vector<AcceptedFinding> Accepted;
  int ExitCode = 0;
  // The settings file's path as findings name it: relative to the folder,
  // or with --path-base to the repository's root.
  std::string SettingsPath = "launcher_settings.cfg";
  bool PathBased = false;  // SettingsPath is relative to --path-base
  std::string HelpUri;     // --help-uri: the findings page, for SARIF's rules
  std::string BaseUri;     // --base-uri: where SARIF's locations start; empty: not said
  // With several folders in one run: the folder as its summary line names
  // it (from --path-base, or as given); empty for a run of one folder.
  std::string Label;
};

// The tool's version as the project writes it ("1.0.0").
extern const char PreviewVersion[];

// The line between the launcher's account and the preview's summary.
extern const char PreviewSeparator[];

// The forms a report is written in. Text is what people read; JSON and
// SARIF 2.1.0 are for pipelines and code-scanning services.
std::string TextReport(const PreviewReport& report);
std::string JsonReport(const PreviewReport& report);
std::string SarifReport(const PreviewReport& report);
// Several folders' reports in one document: a JSON array of the reports,
// and a SARIF log of one run a folder.
std::string JsonReports(const std::vector<PreviewReport>& reports);
std::string SarifReports(const std::vector<PreviewReport>& reports);
// GitHub's workflow commands, which annotate the files of a pull request.
std::string GithubReport(const PreviewReport& report);
// Every rule of the check (name, levels, summary) as one JSON document.
std::string JsonRuleList();

// The findings one a line, then the line that counts them and the ones
// accepted, each named by `settingsPath`; the count names the folder
// `label` when one is given.
void FindingsText(const std::vector<Finding>& findings, std::string& out, std::size_t accepted = 0,
                  const std::string& settingsPath = "launcher_settings.cfg",
                  const std::string& label = "");

#endif  // LAUNCHER_PREVIEW_PREVIEW_REPORT_H
