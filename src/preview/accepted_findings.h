// The findings a studio has accepted: names given with --ignore, and lines
// of the settings file that say
//   # launcher-preview: ignore NAME[,NAME...]
// The launcher reads such a line as one that sets nothing. It accepts the
// names for the next line, or, among the comments and blank lines that
// open the file, for the whole file.
#ifndef LAUNCHER_PREVIEW_ACCEPTED_FINDINGS_H
#define LAUNCHER_PREVIEW_ACCEPTED_FINDINGS_H

#include <cstddef>
#include <string>
#include <vector>

#include "check/settings_check.h"
#include "preview/preview_report.h"

// The names of a comma-separated list; false, with `error` naming it, for a
// name the check does not know.
bool ParseFindingNames(const std::wstring& list, std::vector<std::string>& names,
                       std::string& error);

// Moves what the file's lines and `ignored` accept out of `findings` into
// `accepted`, and adds a note for each name that accepts nothing. False,
// with `error` naming the line, for a line that names no finding the check
// knows.
bool AcceptFindings(const std::vector<SettingsLine>& lines, const std::vector<std::string>& ignored,
                    std::vector<Finding>& findings, std::vector<AcceptedFinding>& accepted,
                    std::string& error);

// How many findings were accepted, counting those of "N more like it".
std::size_t AcceptedCount(const PreviewReport& report);

// Whether a finding at `level` or above is left, for --fail-on.
bool FailsAt(const std::vector<Finding>& findings, FindingLevel level);

#endif  // LAUNCHER_PREVIEW_ACCEPTED_FINDINGS_H
