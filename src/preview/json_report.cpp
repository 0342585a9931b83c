// launcher-preview's report as JSON, and its findings as a SARIF 2.1.0 log,
// written with nlohmann/json so that no text is escaped by hand. Text that
// is not UTF-8 (bytes of a Latin-1 file) comes out with U+FFFD in place of
// each ill-formed byte.
#include <nlohmann/json.hpp>

#include "platform/preview_platform.h"
#include "preview/finding_explanations.h"
#include "preview/preview_report.h"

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
                  {"waits", run.ExitCode == 0 && run.Waits},
                  {"startRefused", TextOrNull(run.StartRefused)}};
  if (run.ExitCode == 0) {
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

json FindingRecord(const Finding& finding) {
  json record = {{"file", "launcher_settings.cfg"}};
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

// The folder as a file URI, for SARIF's base of relative locations.
std::string FolderUri(const std::wstring& folder) {
  std::string path = Text(folder);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  std::string uri = "file://";
  if (path.empty() || path[0] != '/') uri += '/';
  static const char Hex[] = "0123456789ABCDEF";
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~' || c == ':';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += Hex[c >> 4];
      uri += Hex[c & 15];
    }
  }
  if (uri.back() != '/') uri += '/';
  return uri;
}

}  // namespace

std::string JsonReport(const PreviewReport& report) {
  json runs = json::array();
  for (const LocaleRun& run : report.Runs) runs.push_back(Run(run));
  json findings = json::array();
  std::size_t counts[3] = {0, 0, 0};
  for (const Finding& finding : report.Findings) {
    findings.push_back(FindingRecord(finding));
    counts[static_cast<int>(finding.Level)] += finding.Count;
  }
  const json document = {
      {"version", JsonVersion},
      {"tool", {{"name", "launcher-preview"}, {"version", std::string(PreviewVersion)}}},
      {"folder", Text(report.Folder)},
      {"windows", report.Windows.Name},
      {"allLocales", report.AllLocales},
      {"runs", runs},
      {"findings", findings},
      {"counts", {{"errors", counts[2]}, {"warnings", counts[1]}, {"notes", counts[0]}}},
      {"exitCode", report.ExitCode}};
  return Written(document);
}

std::string SarifReport(const PreviewReport& report) {
  json rules = json::array();
  for (std::size_t i = 0; i < FindingRuleCount; ++i) {
    // The manual's section, as code scanning shows it beside each result.
    const std::string explanation = FindingExplanation(FindingRules[i].Name);
    rules.push_back({{"id", FindingRules[i].Name},
                     {"shortDescription", {{"text", FindingRules[i].Description}}},
                     {"fullDescription", {{"text", explanation}}},
                     {"help", {{"text", explanation}, {"markdown", explanation}}}});
  }
  json results = json::array();
  for (const Finding& finding : report.Findings) {
    std::size_t index = 0;
    while (index < FindingRuleCount && std::string(FindingRules[index].Name) != finding.Name)
      ++index;
    json physical = {
        {"artifactLocation", {{"uri", "launcher_settings.cfg"}, {"uriBaseId", "FOLDER"}}}};
    if (finding.Line != 0) physical["region"] = {{"startLine", finding.Line}};
    results.push_back({{"ruleId", finding.Name},
                       {"ruleIndex", index},
                       {"level", FindingLevelWord(finding.Level)},
                       {"message", {{"text", finding.Text}}},
                       {"locations", json::array({{{"physicalLocation", physical}}})}});
  }
  const json log = {
      {"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
      {"version", "2.1.0"},
      {"runs",
       json::array({{{"tool",
                      {{"driver",
                        {{"name", "launcher-preview"},
                         {"version", std::string(PreviewVersion)},
                         {"rules", rules}}}}},
                     {"originalUriBaseIds", {{"FOLDER", {{"uri", FolderUri(report.Folder)}}}}},
                     {"results", results}}})}};
  return Written(log);
}
