/*
 * Turns the launcher's settings file into a list of findings in line order. CheckLauncherFolder
 * fills one CheckContext and feeds the file in pieces to the settings reader, which hands lines
 * back through CheckEachLine. Reading leaves facts, key lines and a table of settings in that
 * context, and the later checks work from them, so it has to come first. Sorting follows, and last
 * of all one closing finding for each name that occurred too often to be listed in full.
 */
#include "check/settings_check.h"

#include <algorithm>
#include <system_error>

#include "check/check_context.h"
#include "settings/settings_reader.h"
#include "windows_model/model_paths.h"

namespace fs = std::filesystem;

namespace {

const std::size_t ReadPieceSize = 64 * 1024;

}  // namespace

const char* FindingLevelWord(FindingLevel level) {
  switch (level) {
    case FindingLevel::Note:
      return "note";
    case FindingLevel::Warning:
      return "warning";
    case FindingLevel::Error:
      return "error";
  }
  // Reached only by a value that is none of the enumerators.
  return "";
}

// Relies on Text ending in "; " and the fix: for "remove it", 9 characters, the last 11 are cut. A
// Fix that was never appended to Text would cost the message its own last words.
std::string FindingMessage(const Finding& finding) {
  return finding.Fix.empty() ? finding.Text
                             : finding.Text.substr(0, finding.Text.size() - finding.Fix.size() - 2);
}

namespace {

// The reader calls this with the pointer ReadSettings put in ObserverContext, so the context must
// be a CheckContext. The count goes up before the line is made, which lets ReadSettings take
// LinesRead + 1 as the number of the line still being read.
void CheckEachLine(void* context, const std::wstring& key, const std::wstring& value,
                   bool hasEquals, bool illFormed) {
  CheckContext& check = *static_cast<CheckContext*>(context);
  const CheckedLine line{++check.LinesRead, key, value, hasEquals};
  std::wstring lowered = key;
  LowerSettingsKey(lowered);
  if (IsLauncherKey(lowered)) check.KeyLine.emplace(lowered, line.Number);
  if (illFormed) check.Facts.IllFormedLines.push_back(line.Number);
  if (check.Lines != nullptr) {
    check.Lines->push_back(
        SettingsLine{line.Number, check.EditorText(hasEquals ? key + L"=" + value : key)});
  }
  CheckLine(check, line);
}

void NoteFirstPiece(const std::string& piece, FileFacts& facts) {
  std::size_t markLength = 0;
  facts.Encoding = EncodingOfMark(piece.data(), piece.size(), true, markLength);
  // Without a mark, UTF-16 text of ASCII characters has a NUL in every
  // other byte.
  bool evenNul = piece.size() >= 2;
  // A single byte shows no pattern, so both flags then start false.
  bool oddNul = piece.size() >= 2;
  for (std::size_t i = 0; i < piece.size(); ++i) {
    // A byte other than NUL clears the flag of its own half. "a=" in UTF-16 LE is 61 00 3D 00:
    // bytes 0 and 2 clear evenNul, and oddNul stays true. One character with neither byte zero
    // clears both, so the guess holds only for a first piece in which every other byte is NUL.
    if (piece[i] != '\0') (i % 2 == 0 ? evenNul : oddNul) = false;
  }
  facts.Utf16WithoutMark = facts.Encoding == SettingsEncoding::Bytes && (evenNul || oddNul);
}

// Reads the file in pieces through the launcher's own reader, which gives
// each line to the check as it ends; gives the line that a byte 26 stopped
// the reading in, or 0.
std::size_t ReadSettings(void* file, CheckContext& check) {
  SettingsReadState state;
  state.ObserverContext = &check;
  std::string piece(ReadPieceSize, '\0');
  std::size_t stoppedIn = 0;
  for (bool first = true;; first = false) {
    // Only the bytes just read are copied out; the buffer keeps its full size for the next read.
    const std::string bytes = piece.substr(0, ReadPreviewFile(file, &piece[0], piece.size()));
    if (bytes.empty()) break;
    if (first) {
      // Must come before the first bytes are fed, since it settles whether any line reaches
      // CheckEachLine.
      NoteFirstPiece(bytes, check.Facts);
      // A UTF-16 file's lines say nothing a packager wrote.
      if (!check.Facts.Utf16WithoutMark) state.LineObserver = CheckEachLine;
    }
    // After a byte 26 nothing more is fed. Later pieces are only searched for a byte other than
    // CR, LF and 26, and the first one found ends the loop.
    if (stoppedIn != 0) {
      check.Facts.TextAfterCtrlZ = bytes.find_first_not_of("\r\n\x1a") != std::string::npos;
      if (check.Facts.TextAfterCtrlZ) break;
      continue;
    }
    check.Facts.LineFeed = check.Facts.LineFeed || bytes.find('\n') != std::string::npos;
    FeedSettingsBytes(state, bytes.data(), bytes.size(), check.Table);
    if (state.Ended) {
      stoppedIn = check.LinesRead + 1;
      const std::string::size_type at = bytes.find('\x1a');
      // Searching from the byte 26 leaves out the text before it: in "a=1\r\n", byte 26, "b=2" the
      // search starts at 5 and finds the "b" at 6.
      check.Facts.TextAfterCtrlZ = bytes.find_first_not_of("\r\n\x1a", at) != std::string::npos;
      if (check.Facts.TextAfterCtrlZ) break;
    }
  }
  FinishSettingsBytes(state, check.Table);
  check.Facts.DroppedOddByte = state.DroppedOddByte;
  return stoppedIn;
}

// The settings file when it is a regular file: a FIFO of that name would
// hold the check, as a folder of that name gives no settings.
void* OpenSettingsFile(const fs::path& real) {
  fs::path found;
  return PreviewFind(real, found) ? OpenPreviewFile(found) : nullptr;
}

// A byte 26 with lines after it; one at the very end (as old editors write
// it) drops nothing.
void CheckCtrlZ(CheckContext& check, std::size_t stoppedIn) {
  if (stoppedIn == 0 || !check.Facts.TextAfterCtrlZ) return;
  check.Add(Rule::CtrlZ, stoppedIn,
            "byte 26 (Ctrl+Z) ends the file for the launcher: everything after it is ignored",
            "remove it");
}

void CountUnlisted(CheckContext& check) {
  for (const auto& name : check.Shown) {
    if (name.second <= ShownPerName) continue;
    const std::size_t more = name.second - ShownPerName;
    FindingLevel level = FindingLevel::Note;
    const char* stableName = "";
    for (const Finding& finding : check.Findings) {
      if (finding.Name == name.first) {
        level = finding.Level;
        stableName = finding.Name;
      }
    }
    check.Findings.push_back(Finding{0, level,
                                     std::to_string(more) + " more like the " +
                                         std::to_string(ShownPerName) + " above are not listed",
                                     stableName, more});
  }
}

}  // namespace

std::vector<Finding> CheckLauncherFolder(const WindowsModel& launch, const CheckedWindows& windows,
                                         const CheckedStore& store,
                                         std::vector<SettingsLine>* lines,
                                         const FindingFilter* filter) {
  CheckContext check;
  check.Machine = launch;
  check.Windows = windows;
  check.Store = store;
  check.Lines = lines;
  check.Filter = filter;
  void* file = OpenSettingsFile(
      PreviewRealPath(check.Machine, launch.ShownFolder, L"launcher_settings.cfg"));
  if (file == nullptr) {
    // Without a file there are no lines to judge, so this is the only rule asked.
    check.Add(Rule::NoSettings, 0,
              "there is no such file in the folder (or it is a folder): every user gets the "
              "NoBinarySpecified dialog");
    return check.Findings;
  }
  const std::size_t stoppedIn = ReadSettings(file, check);
  ClosePreviewFile(file);
  CheckFileEncoding(check);
  // In UTF-16 without a mark no line went through CheckEachLine, so the checks of single lines and
  // values have nothing to go by; the encoding check and the one for binarypath still run.
  if (!check.Facts.Utf16WithoutMark) {
    CheckCtrlZ(check, stoppedIn);
    CheckValueBytes(check);
    CheckIllFormedText(check);
    CheckFlags(check);
    CheckLanguages(check);
    CheckEnvironmentVars(check);
    CheckForcedLanguage(check);
    CheckLanguageSource(check);
    CheckExpansion(check);
    CheckLocaleFolders(check);
    CheckProgram(check);
    CheckWorkingFolder(check);
    CheckLogFile(check);
    CheckStoreLanguages(check);
    CheckPlayerChoice(check);
    CheckPathNames(check);
    CheckShortNames(check);
    CheckPathLengths(check);
  }
  // With binarypath64 alone, only users whose Windows runs no x64 programs are left without a
  // program, hence a warning of its own; the branch below is for a file that sets neither key.
  if (check.Setting(KeyBinaryPath) == nullptr && check.Setting(KeyBinaryPath64) != nullptr) {
    check.Add(Rule::NoBinarypath, FindingLevel::Warning, 0,
              "no line sets binarypath: every user of a Windows that runs no x64 programs gets "
              "the NoBinarySpecified dialog",
              "add the line binarypath=YourGame32.exe");
  } else if (check.Setting(KeyBinaryPath) == nullptr) {
    check.Add(Rule::NoBinarypath, 0,
              "no line sets binarypath: every user gets the NoBinarySpecified dialog",
              "add the line binarypath=YourGame.exe");
  }
  // In line order, as a compiler lists them; the file's own first.
  std::stable_sort(check.Findings.begin(), check.Findings.end(),
                   [](const Finding& a, const Finding& b) { return a.Line < b.Line; });
  CountUnlisted(check);
  return check.Findings;
}

std::string FormatFinding(const Finding& finding) {
  std::string text = "launcher_settings.cfg:";
  if (finding.Line != 0) text += std::to_string(finding.Line) + ":";
  return text + " " + FindingLevelWord(finding.Level) + ": " + finding.Text + "  [" + finding.Name +
         "]";
}
