#include "preview/rule_list.h"

#include <algorithm>
#include <vector>

#include "check/settings_check.h"
#include "preview/finding_explanations.h"
#include "preview/preview_report.h"

namespace {

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : "/") + word;
  return text;
}

}  // namespace

std::string RuleList(bool json) {
  // The rules' table gives the names and summaries; their section of the
  // findings page, which --explain prints, the levels.
  if (json) return JsonRuleList();
  std::size_t nameWidth = 0;
  std::size_t levelWidth = 0;
  for (std::size_t i = 0; i < FindingRuleCount; ++i) {
    nameWidth = std::max(nameWidth, std::string(FindingRules[i].Name).size());
    levelWidth = std::max(levelWidth, Joined(FindingLevels(FindingRules[i].Name)).size());
  }
  std::string out;
  for (std::size_t i = 0; i < FindingRuleCount; ++i) {
    const std::string name = FindingRules[i].Name;
    const std::string levels = Joined(FindingLevels(name));
    out += name + std::string(nameWidth - name.size() + 2, ' ') + levels +
           std::string(levelWidth - levels.size() + 2, ' ') + FindingRules[i].Summary + "\n";
  }
  return out;
}
