/*
 * Reads a folder's launcher_settings.cfg and returns its faults and notes as findings in line
 * order. CheckLauncherFolder resets the preview platform, loads the bytes and feeds them to the
 * launcher's own reader, which fills the settings table and, through KeepLine, the raw lines of
 * one CheckContext. The checks work on that shared context and add their findings to it, so the
 * reading has to come first.
 */
#include "preview/settings_check.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/preview_platform.h"
#include "preview/check_context.h"
#include "settings/settings_reader.h"

namespace fs = std::filesystem;

namespace {

const char* LevelWord(FindingLevel level) {
  switch (level) {
    case FindingLevel::Note:
      return "note";
    case FindingLevel::Warning:
      return "warning";
    case FindingLevel::Error:
      return "error";
  }
  return "";
}

void KeepLine(void* context, const std::wstring& key, const std::wstring& value, bool hasEquals) {
  std::vector<CheckedLine>& lines = static_cast<CheckContext*>(context)->Lines;
  // Numbers start at 1: with two lines kept, the next one gets 3.
  lines.push_back(CheckedLine{lines.size() + 1, key, value, hasEquals});
}

// Reads the bytes through the launcher's own reader; gives the line that a
// byte 26 stopped the reading in, or 0.
std::size_t ReadSettings(CheckContext& check) {
  SettingsReadState state;
  state.LineObserver = KeepLine;
  state.ObserverContext = &check;
  FeedSettingsBytes(state, check.Bytes.data(), check.Bytes.size(), check.Table);
  const std::size_t stoppedIn = state.Ended ? check.Lines.size() + 1 : 0;
  FinishSettingsBytes(state, check.Table);
  for (const CheckedLine& line : check.Lines) {
    std::wstring key = line.Key;
    LowerSettingsKey(key);
    // emplace leaves a key alone that is already there, so a repeated key keeps the number of its
    // first line.
    check.KeyLine.emplace(key, line.Number);
  }
  return stoppedIn;
}

bool ReadSettingsFile(const fs::path& real, CheckContext& check) {
  fs::path found;
  std::error_code error;
  if (!PreviewFind(real, found) || fs::is_directory(found, error)) return false;
  std::ifstream file(found, std::ios::binary);
  if (!file) return false;
  check.Bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return true;
}

// A byte 26 with lines after it; one at the very end (as old editors write
// it) drops nothing.
void CheckCtrlZ(CheckContext& check, std::size_t stoppedIn) {
  if (stoppedIn == 0) return;
  const std::string::size_type at = check.Bytes.find('\x1a');
  // After "a=1" a byte 26 and a line end make no finding; with "b=2" behind them they do, as that
  // line is lost.
  if (check.Bytes.find_first_not_of("\r\n\x1a", at) == std::string::npos) return;
  check.Add(stoppedIn, FindingLevel::Warning,
            "byte 26 (Ctrl+Z) ends the file for the launcher: everything after it is ignored; "
            "remove it",
            "ctrl-z");
}

}  // namespace

std::vector<Finding> CheckLauncherFolder(const fs::path& realFolder,
                                         const std::wstring& shownFolder) {
  ResetPreviewPlatform(realFolder, shownFolder);
  CheckContext check;
  if (!ReadSettingsFile(PreviewRealPath(shownFolder, L"launcher_settings.cfg"), check)) {
    check.Add(0, FindingLevel::Error,
              "there is no such file in the folder (or it is a folder): every user gets the "
              "NoBinarySpecified dialog",
              "no-settings");
    return check.Findings;
  }
  const std::size_t stoppedIn = ReadSettings(check);
  CheckFileEncoding(check);
  // Only the encoding check has run by now, so a finding here is its own, and the checks that
  // build on the decoded lines are left out.
  if (check.Findings.empty()) {
    CheckLines(check);
    CheckCtrlZ(check, stoppedIn);
    CheckValueBytes(check);
    CheckFlags(check);
    CheckLanguages(check);
    CheckEnvironmentVars(check);
    CheckLocaleFolders(check);
    CheckProgram(check);
  }
  if (check.Setting(L"binarypath") == nullptr) {
    check.Add(0, FindingLevel::Error,
              "no line sets binarypath: every user gets the NoBinarySpecified dialog; add the "
              "line binarypath=YourGame.exe",
              "no-binarypath");
  }
  // In line order, as a compiler lists them; the file's own first.
  std::stable_sort(check.Findings.begin(), check.Findings.end(),
                   [](const Finding& a, const Finding& b) { return a.Line < b.Line; });
  return check.Findings;
}

std::string FormatFinding(const Finding& finding) {
  std::string text = "launcher_settings.cfg:";
  if (finding.Line != 0) text += std::to_string(finding.Line) + ":";
  return text + " " + LevelWord(finding.Level) + ": " + finding.Text + "  [" + finding.Name + "]";
}

bool HasFindings(const std::vector<Finding>& findings) {
  for (const Finding& finding : findings) {
    if (finding.Level != FindingLevel::Note) return true;
  }
  return false;
}
