#include "preview/accepted_findings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "windows_model/model_paths.h"

namespace {

const char Directive[] = "launcher-preview:";
const char Ignore[] = "ignore";
// The note that a name accepts nothing: accepting it would hide that very
// name, so that a finding that comes back would be accepted unseen.
const char UnusedIgnore[] = "unused-ignore";

std::string Trimmed(const std::string& text) {
  const std::string::size_type first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool KnownName(const std::string& name) {
  if (IsRetiredRuleName(name.c_str())) return true;
  for (std::size_t i = 0; i < FindingRuleCount; ++i) {
    if (name == FindingRules[i].Name) return name != UnusedIgnore;
  }
  return false;
}

std::string KnownNames() {
  std::string names;
  for (std::size_t i = 0; i < FindingRuleCount; ++i) {
    if (std::string(FindingRules[i].Name) == UnusedIgnore) continue;
    names += std::string(names.empty() ? "" : ", ") + FindingRules[i].Name;
  }
  return names;
}

// Why the name `SplitNames` stopped at is refused.
std::string Refused(const std::string& name) {
  if (name.empty()) return "a name in the list is empty";
  if (name == UnusedIgnore) {
    return std::string(UnusedIgnore) +
           " cannot be accepted: remove the name that accepts nothing instead";
  }
  return "no finding is named '" + name + "'";
}

bool SplitNames(const std::string& list, std::vector<std::string>& names, std::string& unknown) {
  std::string::size_type at = 0;
  for (;;) {
    const std::string::size_type comma = list.find(',', at);
    const std::string name =
        Trimmed(list.substr(at, comma == std::string::npos ? comma : comma - at));
    if (!KnownName(name)) {
      unknown = name;
      return false;
    }
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    if (comma == std::string::npos) return true;
    at = comma + 1;
  }
}

// Whether the line is a comment that speaks to the preview: false for any
// other line; for one that does, true, with its names or an error.
bool ReadsAsDirective(const std::string& line, std::vector<std::string>& names,
                      std::string& error) {
  std::string text = Trimmed(line);
  if (text.empty() || text[0] != '#') return false;
  text = Trimmed(text.substr(1));
  if (text.compare(0, sizeof Directive - 1, Directive) != 0) return false;
  text = Trimmed(text.substr(sizeof Directive - 1));
  const bool ignores = text.compare(0, sizeof Ignore - 1, Ignore) == 0 &&
                       (text.size() == sizeof Ignore - 1 || text[sizeof Ignore - 1] == ' ' ||
                        text[sizeof Ignore - 1] == '\t');
  if (!ignores) {
    error = "it says no 'ignore NAME[,NAME...]'";
    return true;
  }
  std::string unknown;
  const std::string list = Trimmed(text.substr(sizeof Ignore - 1));
  if (list.empty()) {
    error = "it names no finding";
  } else if (!SplitNames(list, names, unknown)) {
    error = unknown.empty() ? "a name in its list is empty" : Refused(unknown);
  }
  return true;
}

// Blank lines and comments, which may stand before a line that accepts
// findings for the whole file.
bool SetsNothing(const std::string& line) {
  const std::string text = Trimmed(line);
  return text.empty() || text[0] == '#' || text[0] == ';' || text.compare(0, 2, "//") == 0;
}

bool ReadAcceptingLines(const std::vector<SettingsLine>& lines,
                        std::vector<Acceptance::Line>& found, std::string& error) {
  bool top = true;
  // Each accepts the findings of the next line that is not one of them:
  // those still waiting for it, in one pass over the file.
  std::size_t waiting = found.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> names;
    std::string wrong;
    if (!ReadsAsDirective(lines[i].Text, names, wrong)) {
      top = top && SetsNothing(lines[i].Text);
      for (; waiting < found.size(); ++waiting) found[waiting].Target = lines[i].Number;
      continue;
    }
    if (!wrong.empty()) {
      error = "launcher_settings.cfg:" + std::to_string(lines[i].Number) + ": '" +
              Trimmed(lines[i].Text) + "': " + wrong + "; the names are: " + KnownNames();
      return false;
    }
    found.push_back(Acceptance::Line{lines[i].Number, Trimmed(lines[i].Text), names,
                                     std::vector<bool>(names.size(), false), top, 0});
  }
  return true;
}

// Whether the line names the finding's name, which is then used.
bool AcceptsHere(Acceptance::Line& line, const Finding& finding) {
  for (std::size_t n = 0; n < line.Names.size(); ++n) {
    if (line.Names[n] == finding.Name) {
      line.Used[n] = true;
      return true;
    }
  }
  return false;
}

// Whether a line of the file accepts the finding; where it does, the
// line's number. The lines for the whole file come first; the others follow
// in the order of the lines they accept for (those with none at the end), so
// that the few for a finding's line are found without going through them all.
std::size_t AcceptedInSource(std::vector<Acceptance::Line>& lines, const Finding& finding) {
  auto rest = lines.begin();
  for (; rest != lines.end() && rest->WholeFile; ++rest) {
    if (AcceptsHere(*rest, finding)) return rest->Number;
  }
  if (finding.Line == 0) return 0;
  const auto key = [](std::size_t target) { return target == 0 ? SIZE_MAX : target; };
  const auto first = std::lower_bound(
      rest, lines.end(), finding.Line,
      [&](const Acceptance::Line& line, std::size_t at) { return key(line.Target) < at; });
  for (auto line = first; line != lines.end() && line->Target == finding.Line; ++line) {
    if (AcceptsHere(*line, finding)) return line->Number;
  }
  return 0;
}

Finding UnusedNote(std::size_t line, const std::string& text) {
  const FindingRule& rule = RuleOf(Rule::UnusedIgnore);
  const std::string fix = "remove the name";
  return Finding{line, rule.Level, text + "; " + fix, rule.Name, 1, fix};
}

}  // namespace

bool ParseFindingNames(const std::wstring& list, std::vector<std::string>& names,
                       std::string& error) {
  std::string unknown;
  if (SplitNames(Utf8FromUtf16(list), names, unknown)) return true;
  error = "--ignore: " + Refused(unknown) + "; the names are: " + KnownNames();
  return false;
}

bool ReadAcceptance(const std::vector<SettingsLine>& lines, const std::vector<std::string>& ignored,
                    Acceptance& acceptance, std::string& error) {
  acceptance.Ignored = ignored;
  acceptance.IgnoredUsed.assign(ignored.size(), false);
  return ReadAcceptingLines(lines, acceptance.InSource, error);
}

bool Accept(Acceptance& acceptance, const Finding& finding) {
  // An --ignore name whose finding the file accepts first is not stale:
  // the check does find it.
  const auto external =
      std::find(acceptance.Ignored.begin(), acceptance.Ignored.end(), finding.Name);
  if (external != acceptance.Ignored.end())
    acceptance.IgnoredUsed[static_cast<std::size_t>(external - acceptance.Ignored.begin())] = true;
  const std::size_t by = AcceptedInSource(acceptance.InSource, finding);
  if (by != 0) {
    acceptance.Accepted.push_back(AcceptedFinding{finding, true, by});
    return true;
  }
  if (external == acceptance.Ignored.end()) return false;
  acceptance.Accepted.push_back(AcceptedFinding{finding, false, 0});
  return true;
}

void NoteUnusedNames(const Acceptance& acceptance, std::vector<Finding>& findings) {
  // A name that accepts nothing would hide the finding unseen when it
  // comes back.
  std::vector<Finding> notes;
  for (const Acceptance::Line& line : acceptance.InSource) {
    for (std::size_t n = 0; n < line.Names.size(); ++n) {
      if (line.Used[n]) continue;
      const std::string where = line.WholeFile     ? std::string("in the file")
                                : line.Target == 0 ? std::string("after it")
                                                   : "on line " + std::to_string(line.Target);
      notes.push_back(UnusedNote(line.Number, "'" + line.Text +
                                                  "' accepts no finding: the check finds no " +
                                                  line.Names[n] + " " + where));
    }
  }
  for (std::size_t i = 0; i < acceptance.Ignored.size(); ++i) {
    if (!acceptance.IgnoredUsed[i]) {
      notes.push_back(UnusedNote(0, "--ignore " + acceptance.Ignored[i] +
                                        " accepts no finding: the check finds none in the folder"));
    }
  }
  // The findings are in line order, then come the counts of those not
  // listed; each note goes in by its line.
  std::size_t body = 0;
  while (body < findings.size() && (body == 0 || findings[body].Line >= findings[body - 1].Line))
    ++body;
  for (const Finding& note : notes) {
    const auto at =
        std::upper_bound(findings.begin(), findings.begin() + static_cast<std::ptrdiff_t>(body),
                         note, [](const Finding& a, const Finding& b) { return a.Line < b.Line; });
    findings.insert(at, note);
    ++body;
  }
}

bool FailsAt(const std::vector<Finding>& findings, FindingLevel level) {
  return std::any_of(findings.begin(), findings.end(), [level](const Finding& finding) {
    return static_cast<int>(finding.Level) >= static_cast<int>(level);
  });
}

std::size_t AcceptedCount(const PreviewReport& report) {
  std::size_t count = 0;
  for (const AcceptedFinding& accepted : report.Accepted) count += accepted.Accepted.Count;
  return count;
}
