// What the end-to-end tests of the launch share: a case folder with the
// launcher in it, and the lines that most accounts begin with.
#ifndef LAUNCHER_TESTS_E2E_LAUNCH_FIXTURE_H
#define LAUNCHER_TESTS_E2E_LAUNCH_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "wine_run.h"

inline const char RoadSettings[] =
    "binarypath=Game.exe\r\nlanguages=English,German\r\nlocalepath=Voices\r\n"
    "environmentvars=MODE=fast\r\n";

inline std::string NoListLine(const std::string& language) {
  return "No supported languages list found in launcher_settings.cfg. Continuing with language=" +
         language + "\n";
}

// The account's first three lines for a launcher in `folder`.
inline std::string Opening(const CaseFolder& folder, const std::string& locale,
                           const std::string& language) {
  return "GetUserDefaultLocaleName=(" + locale + ")\nDetected language (" + language +
         ")\nBinaryDirectory=" + Narrow(folder.WindowsPath()) + "\n";
}

// Whether the probe's environment holds exactly this NAME=VALUE entry.
inline bool HasVariable(const Report& report, const std::wstring& entry) {
  auto range = report.equal_range("env");
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second == entry) return true;
  }
  return false;
}

class Launch : public ::testing::Test {
 protected:
  void SetUp() override { folder.AddLauncher(); }

  // Runs the launcher in the case folder; unless told otherwise, checks that
  // launcher-preview tells the same account.
  RunResult Run(RunOptions options = RunOptions()) {
    const RunResult result = RunUnderWine(folder.Path("launcher.exe"), options);
    if (comparePreview && !result.TimedOut)
      ExpectPreviewMatches(folder.Path(), folder.WindowsPath(), result.Output, result.ExitCode,
                           options.Environment, options.PreviewOptions);
    return result;
  }

  // Runs a launch that must show a dialog and gives what it showed.
  Report RunExpectingDialog(RunResult& result, RunOptions options = RunOptions(),
                            bool checkIcon = false) {
    DialogWatcher watcher(folder, "launcher.exe", checkIcon);
    result = Run(options);
    return watcher.Wait();
  }

  CaseFolder folder;
  bool comparePreview = true;
};

#endif  // LAUNCHER_TESTS_E2E_LAUNCH_FIXTURE_H
