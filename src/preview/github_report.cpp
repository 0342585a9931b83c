// The findings as GitHub's workflow commands: one annotation a finding, on
// the file and line, which pull requests show without code scanning.
#include <string>

#include "preview/accepted_findings.h"
#include "preview/preview_report.h"

namespace {

// A command's message: '%', CR and LF would end or change it.
std::string EscapedData(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '%') {
      escaped += "%25";
    } else if (c == '\r') {
      escaped += "%0D";
    } else if (c == '\n') {
      escaped += "%0A";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// A property's value, where ':' and ',' also separate.
std::string EscapedProperty(const std::string& text) {
  std::string escaped;
  for (char c : EscapedData(text)) {
    if (c == ':') {
      escaped += "%3A";
    } else if (c == ',') {
      escaped += "%2C";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

const char* Command(FindingLevel level) {
  switch (level) {
    case FindingLevel::Error:
      return "error";
    case FindingLevel::Warning:
      return "warning";
    case FindingLevel::Note:
      return "notice";
  }
  return "notice";
}

}  // namespace

std::string GithubReport(const PreviewReport& report) {
  std::string out;
  for (const Finding& finding : report.Findings) {
    out += std::string("::") + Command(finding.Level) +
           " file=" + EscapedProperty(report.SettingsPath);
    if (finding.Line != 0) out += ",line=" + std::to_string(finding.Line);
    out += ",title=" + EscapedProperty(std::string("launcher-preview ") + finding.Name) +
           "::" + EscapedData(finding.Text) + "\n";
  }
  // The count, as the text form ends, for the log.
  std::string text;
  FindingsText(report.Findings, text, AcceptedCount(report), report.SettingsPath, report.Label);
  const std::string summary = text.substr(text.rfind("Check: "));
  return out + summary;
}
