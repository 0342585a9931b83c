// launcher-preview --list-rules: every finding the check can give, with its
// levels and what it is about, for linters' and pipelines' rule lists.
#ifndef LAUNCHER_PREVIEW_RULE_LIST_H
#define LAUNCHER_PREVIEW_RULE_LIST_H

#include <string>

// One line a rule in columns (name, levels joined by '/', summary), or
// with `json` one document that lists them.
std::string RuleList(bool json);

#endif  // LAUNCHER_PREVIEW_RULE_LIST_H
