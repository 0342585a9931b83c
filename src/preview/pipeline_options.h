// The options of launcher-preview that build pipelines use: which findings
// are accepted (--ignore), which end the run with exit code 1 (--fail-on,
// --strict), where reported paths start (--path-base) and where the
// findings page is (--help-uri).
#ifndef LAUNCHER_PREVIEW_PIPELINE_OPTIONS_H
#define LAUNCHER_PREVIEW_PIPELINE_OPTIONS_H

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "check/settings_check.h"
#include "preview/preview_report.h"
#include "windows_model/windows_model.h"

struct PipelineOptions {
  std::vector<std::string> Ignored;
  bool Fails = false;  // a finding at FailOn or above ends the run with 1
  FindingLevel FailOn = FindingLevel::Note;
  bool FailOnGiven = false;
  bool Strict = false;             // --strict, which fails on warnings and errors
  std::filesystem::path PathBase;  // empty: paths relative to the folder
  std::string HelpUri;
  std::string BaseUri;   // --base-uri: what SARIF's base of locations stands for
  bool Several = false;  // several folders in one run: each report names its folder
};

// Takes the option at `arguments[at]` if it is one of these, with its value
// (found before `end`, where the options end); gives 1 when it took it (and
// moves `at` past the value), 0 when it is another option, -1 with `error`
// set for a bad value.
int TakePipelineOption(const std::vector<std::wstring>& arguments, std::size_t end, std::size_t& at,
                       PipelineOptions& options, std::string& error);

// Checks the folder of `launch`, the model the preview's launch left, into
// `report` as the options ask: the findings accepted apart, the paths, the
// exit code (`report.ExitCode` holds the launcher's). False, with `error`
// set, for a line of the file that names no finding or a path base that
// does not hold the folder; nothing is to be
// written then. `givenFolder` is the folder as the command line named it;
// with `annotations` (or with several folders, but in SARIF, whose runs
// have a base each) files are named from there when there is no path base.
bool CheckAsAsked(const PipelineOptions& options, const WindowsModel& launch,
                  const CheckedWindows& windows, const CheckedStore& store,
                  const std::filesystem::path& givenFolder, bool annotations, PreviewReport& report,
                  std::string& error);

#endif  // LAUNCHER_PREVIEW_PIPELINE_OPTIONS_H
