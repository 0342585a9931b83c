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

// What the file's lines and --ignore accept, and what they have accepted.
struct Acceptance {
  struct Line {  // a line of the file that accepts findings
    std::size_t Number;
    std::string Text;
    std::vector<std::string> Names;
    std::vector<bool> Used;
    bool WholeFile;
    std::size_t Target;  // the line it accepts findings of; 0: none follows
  };
  std::vector<Line> InSource;
  std::vector<std::string> Ignored;
  std::vector<bool> IgnoredUsed;
  std::vector<AcceptedFinding> Accepted;
};

// Reads the lines of the file that accept findings; false, with `error`
// naming the line, for one that names no finding the check knows.
bool ReadAcceptance(const std::vector<SettingsLine>& lines, const std::vector<std::string>& ignored,
                    Acceptance& acceptance, std::string& error);

// Whether the finding is accepted, by the file first, then by --ignore; an
// accepted one is kept in `acceptance.Accepted`.
bool Accept(Acceptance& acceptance, const Finding& finding);

// Adds to `findings`, by line, a note for each name that accepted nothing.
void NoteUnusedNames(const Acceptance& acceptance, std::vector<Finding>& findings);

// How many findings were accepted, counting those of "N more like it".
std::size_t AcceptedCount(const PreviewReport& report);

// Whether a finding at `level` or above is left, for --fail-on.
bool FailsAt(const std::vector<Finding>& findings, FindingLevel level);

#endif  // LAUNCHER_PREVIEW_ACCEPTED_FINDINGS_H
