// The text form of launcher-preview's report: one locale's account and
// summary, or the table of every locale, then the findings.
#include <algorithm>

#include "launcher_version.h"
#include "preview/accepted_findings.h"
#include "preview/preview_report.h"
#include "windows_model/model_paths.h"

// Stands between the launcher's own account and the summary, so a reader can tell what the
// launcher writes from what the preview adds.
const char PreviewSeparator[] = "---- launcher-preview ----";
const char PreviewVersion[] = LAUNCHER_VERSION_NAME;

namespace {

std::string Text(const std::wstring& text) { return Utf8FromUtf16(text); }

// A dialog's first line: the text support desks search for.
std::wstring FirstLine(const std::wstring& text) { return text.substr(0, text.find(L'\n')); }

void Summarize(const PreviewReport& report, const LocaleRun& run, std::string& out) {
  out += std::string(PreviewSeparator) + "\n";
  if (run.HasBinarypath64) {
    out += std::string("On: ") + report.Windows.Name + " Windows, which runs " +
           (report.Windows.RunsAmd64 ? "x64 programs: binarypath64 is started\n"
                                     : "no x64 programs: binarypath is started\n");
  }
  if (run.ExitCode == 0 && !run.Started) {
    // The player quit the language dialog: the account says so.
    out += "Starts nothing\n";
  } else if (run.ExitCode == 0) {
    out += "Starts: " + Text(run.CommandLine) + "\n";
    out += "Working folder: " + Text(run.WorkingFolder) + "\n";
    if (!run.Console.empty()) out += "Console: " + run.Console + "\n";
    if (run.SingleInstance) {
      out +=
          "One at a time: while the program this folder's launcher started runs, another "
          "start brings its window to the front and starts nothing (single_instance)\n";
    }
    out += "Variables set:";
    if (run.Variables.empty()) out += " none";
    out += "\n";
    for (const auto& variable : run.Variables) {
      out += "  " + Text(variable.first) + "=" + Text(variable.second);
      if (variable.first.empty()) out += "  (Windows rejects the empty name)";
      out += "\n";
    }
    for (const std::wstring& name : run.RemovedVariables) {
      out += "  " + Text(name) + " removed: the language has no code\n";
    }
  } else {
    if (!run.StartRefused.empty()) {
      out += "Start fails: Windows refuses to start it: " + Text(run.StartRefused) + "\n";
    }
    out += "Shows the dialog: " + Text(run.Dialog) + "\n";
  }
  for (const std::wstring& path : run.UncheckedPaths) {
    out += "Note: " + Text(path) + " lies outside the folder; taken to exist.\n";
  }
  for (const std::wstring& name : run.UnsetVariables) {
    out += "Note: %" + Text(name) +
           "% is not set here and stays as written; a user's machine may set it.\n";
  }
  if (!run.LogFile.empty()) out += "Log: written to " + Text(run.LogFile) + " as well\n";
  if (run.LogUnchecked) {
    out += "Note: " + Text(run.LogFile) +
           " lies outside the folder: whether the player's machine has it and lets the "
           "launcher write it is unknown here; where it cannot, the account says so after its "
           "LogFile= line.\n";
  }
  if (run.Started && run.Waits) {
    out +=
        "Waits for the program to end, and for what it starts; the launcher's exit code is "
        "then the program's.\n";
  }
  if (run.EndUnknown) {
    out +=
        "Last line: unknown: the account ends with \"The program ended with exit code\" and the "
        "program's own code, which only a run tells.\n";
  }
  out += "Exit code: " + std::to_string(run.ExitCode) + "\n";
}

// The characters of a UTF-8 text, which the table's columns are measured in.
std::size_t Characters(const std::string& text) {
  // A byte that continues a UTF-8 character has 10 as its top bits and is not counted. An e with
  // an acute accent is stored as C3 A9: C3 & C0 is C0 and adds 1, A9 & C0 is 80 and adds 0.
  std::size_t characters = 0;
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  return characters;
}

// Pads and never cuts: "yes" in a width of 6 gets three spaces. The test comes first because the
// unsigned subtraction would wrap around for a text that is too wide.
std::string Cell(std::string text, std::size_t width) {
  const std::size_t characters = Characters(text);
  if (characters < width) text.append(width - characters, ' ');
  return text;
}

// The display languages a run used, as the table shows them.
std::string DisplayColumn(const LocaleRun& run) {
  std::string column;
  for (const std::wstring& name : run.DisplayLanguages) {
    column += (column.empty() ? "" : ",") + Text(name);
  }
  return column.empty() ? "-" : column;
}

void Table(const PreviewReport& report, std::string& out) {
  std::vector<std::vector<std::string>> rows = {
      {"locale", "detected", "language", "locale folder", "exists", "outcome"}};
  // The display languages matter only where the settings ask for them.
  const bool display = !report.Runs.empty() && report.Runs[0].HasLanguageSource;
  if (display) rows[0].insert(rows[0].begin() + 1, "display");
  for (const LocaleRun& run : report.Runs) {
    std::string detected = Text(run.Detected);
    if (!run.Forced.empty()) detected += " (forced: " + Text(run.Forced) + ")";
    if (!run.Sourced.empty()) detected += " (listed: " + Text(run.Sourced) + ")";
    rows.push_back({run.FailedQuery ? "(failed query)" : Text(run.Locale), detected,
                    run.Language.empty() ? "-" : Text(run.Language),
                    run.LocalePath.empty() ? "-" : Text(run.LocalePath), run.LocaleFolderExists,
                    run.ExitCode != 0 ? Text(FirstLine(run.Dialog))
                    : run.Started     ? "starts"
                                      : "starts nothing"});
    if (display) rows.back().insert(rows.back().begin() + 1, DisplayColumn(run));
  }
  std::vector<std::size_t> widths(rows[0].size(), 0);
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c)
      widths[c] = std::max(widths[c], Characters(row[c]));
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) line += (c ? " | " : "") + Cell(row[c], widths[c]);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
}

}  // namespace

void FindingsText(const std::vector<Finding>& findings, std::string& out, std::size_t accepted,
                  const std::string& settingsPath, const std::string& label) {
  static const std::string Plain = "launcher_settings.cfg";
  std::size_t counts[3] = {0, 0, 0};  // by FindingLevel
  for (const Finding& finding : findings) {
    out += settingsPath + FormatFinding(finding).substr(Plain.size()) + "\n";
    counts[static_cast<int>(finding.Level)] += finding.Count;
  }
  const std::string acceptedText =
      accepted == 0 ? "" : ", " + std::to_string(accepted) + " accepted";
  const std::string check = "Check: " + (label.empty() ? "" : label + ": ");
  if (findings.empty()) {
    out += check + "no findings" + acceptedText + "\n";
    return;
  }
  // Every level the lines above may hold, counted.
  const auto count = [&counts](FindingLevel level, const char* one, const char* more) {
    const std::size_t n = counts[static_cast<int>(level)];
    return std::to_string(n) + (n == 1 ? one : more);
  };
  out += check + count(FindingLevel::Error, " error, ", " errors, ") +
         count(FindingLevel::Warning, " warning, ", " warnings, ") +
         count(FindingLevel::Note, " note", " notes") + acceptedText +
         "; launcher-preview --explain NAME explains each\n";
}

std::string TextReport(const PreviewReport& report) {
  std::string out = report.Label.empty() ? "" : "Folder: " + report.Label + "\n";
  if (report.AllLocales) {
    Table(report, out);
  } else if (!report.Runs.empty()) {
    const LocaleRun& run = report.Runs[0];
    out += run.Account;
    // The account can end without a line end (the folder sought, after a
    // failed change into the locale folder); the summary starts on a line
    // of its own.
    if (!run.Account.empty() && run.Account.back() != '\n') out += "\n";
    Summarize(report, run, out);
  }
  FindingsText(report.Findings, out, AcceptedCount(report), report.SettingsPath, report.Label);
  return out;
}
