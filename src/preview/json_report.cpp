// launcher-preview's report as JSON, and its findings as a SARIF 2.1.0 log,
// written with nlohmann/json so that no text is escaped by hand. Text that
// is not UTF-8 (bytes of a Latin-1 file) comes out with U+FFFD in place of
// each ill-formed byte.
#include <nlohmann/json.hpp>

#include "preview/accepted_findings.h"
#include "preview/finding_explanations.h"
#include "preview/preview_report.h"
#include "windows_model/model_paths.h"

// Objects keep the order their fields are written in.
using json = nlohmann::ordered_json;

namespace {

// The version of the JSON document's fields; a change that takes a field
// away or changes its meaning raises it.
const int JsonVersion = 1;

std::string Text(const std::wstring& text) { return Utf8FromUtf16(text); }

json TextOrNull(const std::wstring& text) { return text.empty() ? json() : json(Text(text)); }

json Texts(const std::vector<std::wstring>& texts) {
  json list = json::array();
  for (const std::wstring& text : texts) list.push_back(Text(text));
  return list;
}

// The account's lines, the last one without its line end when the launcher
// wrote none.
json AccountLines(const std::string& account) {
  json lines = json::array();
  std::string::size_type at = 0;
  for (std::string::size_type end; (end = account.find('\n', at)) != std::string::npos;
       at = end + 1) {
    lines.push_back(account.substr(at, end - at));
  }
  if (at < account.size()) lines.push_back(account.substr(at));
  return lines;
}

json Outcome(const LocaleRun& run) {
  json outcome = {{"exitCode", run.ExitCode},
                  {"dialog", TextOrNull(run.Dialog)},
                  {"waits", run.Started && run.Waits},
                  {"startRefused", TextOrNull(run.StartRefused)}};
  if (run.ExitCode == 0 && run.Started) {
    json variables = json::array();
    for (const auto& variable : run.Variables) {
      variables.push_back({{"name", Text(variable.first)}, {"value", Text(variable.second)}});
    }
    outcome["program"] = {{"commandLine", Text(run.CommandLine)},
                          {"workingFolder", Text(run.WorkingFolder)},
                          {"variables", variables},
                          {"removedVariables", Texts(run.RemovedVariables)}};
  } else {
    outcome["program"] = nullptr;
  }
  outcome["uncheckedPaths"] = Texts(run.UncheckedPaths);
  outcome["unsetVariables"] = Texts(run.UnsetVariables);
  return outcome;
}

json Run(const LocaleRun& run) {
  return {
      {"locale", run.FailedQuery ? json() : json(Text(run.Locale))},
      {"displayLanguages", Texts(run.DisplayLanguages)},
      {"detectedLanguage", Text(run.Detected)},
      {"forcedLanguage", TextOrNull(run.Forced)},
      {"listedLanguage", TextOrNull(run.Sourced)},
      {"language", TextOrNull(run.Language)},
      {"localeFolder", TextOrNull(run.LocalePath)},
      {"localeFolderExists", run.LocaleFolderExists == "-" ? json() : json(run.LocaleFolderExists)},
      {"account", AccountLines(run.Account)},
      {"outcome", Outcome(run)}};
}

json FindingRecord(const Finding& finding, const std::string& file) {
  json record = {{"file", file}};
  if (finding.Line != 0) record["line"] = finding.Line;
  record["level"] = FindingLevelWord(finding.Level);
  record["name"] = finding.Name;
  record["message"] = FindingMessage(finding);
  if (!finding.Fix.empty()) record["fix"] = finding.Fix;
  if (finding.Count > 1) record["count"] = finding.Count;
  return record;
}

std::string Written(const json& document) {
  return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// A relative path as a URI reference: '/' between names, and every byte
// but the unreserved ones escaped.
std::string UriPath(const std::string& path) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string uri;
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += Hex[c >> 4];
      uri += Hex[c & 15];
    }
  }
  return uri;
}

// Each rule that fired, once, in the order the rules are listed, and each
// finding's rule's index among them.
json FiredRules(const PreviewReport& report, std::vector<std::string>& order) {
  json rules = json::array();
  for (std::size_t i = 0; i < FindingRuleCount; ++i) {
    const std::string name = FindingRules[i].Name;
    bool fired = false;
    for (const Finding& finding : report.Findings) fired = fired || name == finding.Name;
    for (const AcceptedFinding& accepted : report.Accepted)
      fired = fired || name == accepted.Accepted.Name;
    if (!fired) continue;
    order.push_back(name);
    // The manual's section, as code scanning shows it beside each result.
    const std::string explanation = FindingExplanation(name);
    json rule = {{"id", name},
                 {"shortDescription", {{"text", FindingRules[i].Summary}}},
                 {"fullDescription", {{"text", explanation}}},
                 {"help", {{"text", explanation}, {"markdown", explanation}}}};
    if (!report.HelpUri.empty()) rule["helpUri"] = report.HelpUri + "#" + name;
    rules.push_back(rule);
  }
  return rules;
}

json SarifResult(const PreviewReport& report, const Finding& finding,
                 const std::vector<std::string>& rules) {
  std::size_t index = 0;
  while (index < rules.size() && rules[index] != finding.Name) ++index;
  json physical = {{"artifactLocation",
                    {{"uri", UriPath(report.SettingsPath)},
                     {"uriBaseId", report.PathBased ? "%SRCROOT%" : "FOLDER"}}}};
  if (finding.Line != 0) physical["region"] = {{"startLine", finding.Line}};
  return {{"ruleId", finding.Name},
          {"ruleIndex", index},
          {"level", FindingLevelWord(finding.Level)},
          {"message", {{"text", finding.Text}}},
          {"locations", json::array({{{"physicalLocation", physical}}})}};
}

json JsonDocument(const PreviewReport& report) {
  json runs = json::array();
  for (const LocaleRun& run : report.Runs) runs.push_back(Run(run));
  json findings = json::array();
  std::size_t counts[3] = {0, 0, 0};
  for (const Finding& finding : report.Findings) {
    findings.push_back(FindingRecord(finding, report.SettingsPath));
    counts[static_cast<int>(finding.Level)] += finding.Count;
  }
  json accepted = json::array();
  for (const AcceptedFinding& finding : report.Accepted) {
    json record = FindingRecord(finding.Accepted, report.SettingsPath);
    record["acceptedBy"] = finding.InSource ? json{{"kind", "inSource"}, {"line", finding.ByLine}}
                                            : json{{"kind", "external"}};
    accepted.push_back(record);
  }
  const json document = {
      {"version", JsonVersion},
      {"tool", {{"name", "launcher-preview"}, {"version", std::string(PreviewVersion)}}},
      {"folder", Text(report.Folder)},
      {"windows", report.Windows.Name},
      {"allLocales", report.AllLocales},
      {"runs", runs},
      {"findings", findings},
      {"acceptedFindings", accepted},
      {"counts",
       {{"errors", counts[2]},
        {"warnings", counts[1]},
        {"notes", counts[0]},
        {"accepted", AcceptedCount(report)}}},
      {"exitCode", report.ExitCode}};
  return document;
}

json SarifRun(const PreviewReport& report) {
  std::vector<std::string> order;
  const json rules = FiredRules(report, order);
  json results = json::array();
  for (const Finding& finding : report.Findings)
    results.push_back(SarifResult(report, finding, order));
  // Accepted findings stay, as suppressed: code scanning shows them as
  // dismissed rather than gone.
  for (const AcceptedFinding& accepted : report.Accepted) {
    json result = SarifResult(report, accepted.Accepted, order);
    json suppression = {{"kind", accepted.InSource ? "inSource" : "external"}};
    suppression["justification"] =
        accepted.InSource
            ? "accepted by line " + std::to_string(accepted.ByLine) + " of " + report.SettingsPath
            : std::string("accepted by --ignore ") + accepted.Accepted.Name;
    result["suppressions"] = json::array({suppression});
    results.push_back(result);
  }
  // No path of the machine that checked unless --base-uri gives one: the
  // locations are relative to the folder, or with --path-base to the
  // repository's root, which the code-scanning service knows as %SRCROOT%.
  json run = {{"tool",
               {{"driver",
                 {{"name", "launcher-preview"},
                  {"version", std::string(PreviewVersion)},
                  {"rules", rules}}}}}};
  if (!report.BaseUri.empty()) {
    run["originalUriBaseIds"] = {
        {report.PathBased ? "%SRCROOT%" : "FOLDER", {{"uri", report.BaseUri}}}};
  }
  // Each folder of several is a run of its own, with its own base, told
  // apart by the folder as the summary names it.
  if (!report.Label.empty()) run["automationDetails"] = {{"id", report.Label + "/"}};
  run["results"] = results;
  return run;
}

json SarifLog(const json& runs) {
  return {{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
          {"version", "2.1.0"},
          {"runs", runs}};
}

}  // namespace

std::string JsonReport(const PreviewReport& report) { return Written(JsonDocument(report)); }

std::string JsonReports(const std::vector<PreviewReport>& reports) {
  json documents = json::array();
  for (const PreviewReport& report : reports) documents.push_back(JsonDocument(report));
  return Written(documents);
}

std::string SarifReport(const PreviewReport& report) {
  return Written(SarifLog(json::array({SarifRun(report)})));
}

std::string SarifReports(const std::vector<PreviewReport>& reports) {
  json runs = json::array();
  for (const PreviewReport& report : reports) runs.push_back(SarifRun(report));
  return Written(SarifLog(runs));
}

std::string JsonRuleList() {
  json rules = json::array();
  for (std::size_t i = 0; i < FindingRuleCount; ++i) {
    rules.push_back({{"name", FindingRules[i].Name},
                     {"levels", FindingLevels(FindingRules[i].Name)},
                     {"summary", FindingRules[i].Summary}});
  }
  return Written(
      {{"version", JsonVersion},
       {"tool", {{"name", "launcher-preview"}, {"version", std::string(PreviewVersion)}}},
       {"rules", rules}});
}
