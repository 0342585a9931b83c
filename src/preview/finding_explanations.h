// The explanation of each finding: its section of the manual's findings
// page, which the build compiles in, so that the tool, the page and the
// SARIF rules' help are one text.
#ifndef LAUNCHER_PREVIEW_FINDING_EXPLANATIONS_H
#define LAUNCHER_PREVIEW_FINDING_EXPLANATIONS_H

#include <string>
#include <vector>

// The section of a finding name, from its heading ("## `key-blank`") to the
// next; empty when the page has none.
std::string FindingExplanation(const std::string& name);

// The whole page, as the build embedded it.
const std::string& FindingsPageText();

// The finding names the page has a section for, in its order.
std::vector<std::string> ExplainedFindingNames();

// The levels a finding is given at, as its section's "Level:" lines name
// them, each once, in their order ("error", "warning", "note").
std::vector<std::string> FindingLevels(const std::string& name);

#endif  // LAUNCHER_PREVIEW_FINDING_EXPLANATIONS_H
