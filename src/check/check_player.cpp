// The folder check's look at what a player's machine meets: the folder the
// program starts in, its console, and where the log goes.
#include "check/check_context.h"
#include "launch/folder_paths.h"
#include "platform/preview_platform.h"
#include "settings/value_forms.h"

namespace fs = std::filesystem;

namespace {

const std::uint16_t SubsystemGraphical = 2;  // IMAGE_SUBSYSTEM_WINDOWS_GUI
const std::uint16_t SubsystemConsole = 3;    // IMAGE_SUBSYSTEM_WINDOWS_CUI

// The program key whose program starts on the Windows checked for.
const wchar_t* StartedProgramKey(const CheckContext& check) {
  return check.Setting(L"binarypath64") != nullptr && check.Windows.RunsAmd64 ? L"binarypath64"
                                                                              : L"binarypath";
}

void MissingWorkingFolder(CheckContext& check, std::size_t line, const std::string& what) {
  check.Add(line, FindingLevel::Error,
            what +
                ": Windows refuses to start the program in it (error 267, \"The directory name "
                "is invalid\"), and every user gets the CreateProcess dialog",
            "working-folder");
}

// working_folder=program: the folder of the program that starts.
void CheckProgramFolder(CheckContext& check, std::size_t line) {
  const wchar_t* key = StartedProgramKey(check);
  const std::wstring* program = check.Setting(key);
  if (program == nullptr || program->empty() || (*program)[0] == L'"') return;
  const std::wstring name = WithLauncherDirectory(check, *program);
  if (DependsOnVariables(check, name)) return;
  const std::wstring folder = ProgramFolder(Preview.ShownFolder, name);
  const fs::path real = PreviewRealPath(L"", folder);
  if (real.empty()) {
    NoteOutside(check, line, folder);
  } else if (!IsFolder(real)) {
    MissingWorkingFolder(check, line,
                         "working_folder=program names the folder of " + BytesOf(key) + " " +
                             Quoted(*program) + ", " + Quoted(folder) + ", which does not exist");
  } else if (!IsFile(
                 PreviewRealPath(L"", WindowsProgramName(FullPathIn(Preview.ShownFolder, name))))) {
    // Windows may find the program elsewhere; the folder is still the
    // launcher's own.
    check.Add(line, FindingLevel::Warning,
              "working_folder=program takes the folder of " + Quoted(*program) +
                  " in the launcher's folder, where it is not: if Windows finds it elsewhere, "
                  "the program still starts in " +
                  Quoted(folder),
              "working-folder");
  }
}

}  // namespace

void CheckWorkingFolder(CheckContext& check) {
  const std::wstring* value = check.Setting(L"working_folder");
  if (value == nullptr) return;
  const std::size_t line = check.LineOf(L"working_folder");
  std::wstring written = *value;
  Trim(written);
  if (written.empty()) return;
  if (written == L"program") {
    CheckProgramFolder(check, line);
    return;
  }
  const std::wstring folder = WithLauncherDirectory(check, written);
  if (DependsOnVariables(check, folder)) {
    NoteVariables(check, line, written);
    return;
  }
  const fs::path real = PreviewRealPath(Preview.ShownFolder, folder);
  if (real.empty()) {
    NoteOutside(check, line, FullPathIn(Preview.ShownFolder, folder));
  } else if (!IsFolder(real)) {
    MissingWorkingFolder(check, line, "the working folder " + Quoted(written) + " does not exist");
  }
}

void CheckLogFile(CheckContext& check) {
  const std::wstring* value = check.Setting(L"log_file");
  if (value == nullptr) return;
  std::wstring written = *value;
  Trim(written);
  if (IsAbsolutePath(written) || (!written.empty() && written[0] == L'%')) return;
  const std::size_t line = check.LineOf(L"log_file");
  // A name whose ".." climbs above the launcher's folder leaves it.
  if (PreviewRealPath(Preview.ShownFolder, written).empty()) {
    NoteOutside(check, line, FullPathIn(Preview.ShownFolder, written));
    return;
  }
  check.Add(line, FindingLevel::Note,
            "log_file " + Quoted(written) +
                " lies in the launcher's folder: players cannot write there when the game is "
                "installed under Program Files, and then get no log; name a folder of theirs, "
                "such as %LOCALAPPDATA%\\YourGame\\launcher.log",
            "log-file");
}

void CheckSubsystem(CheckContext& check, std::size_t line, const std::wstring& name,
                    std::uint16_t subsystem) {
  const bool newConsole = check.FlagOn(L"new_console");
  if (subsystem == SubsystemConsole && !newConsole) {
    check.Add(line, FindingLevel::Warning,
              Quoted(name) +
                  " is a console program: the launcher starts it without a console, so its "
                  "output is lost and it cannot read input; add new_console=1 to give it a "
                  "console window",
              "console-program");
  } else if (subsystem == SubsystemGraphical && newConsole) {
    check.Add(line, FindingLevel::Note,
              "new_console is on, but " + Quoted(name) +
                  " is a graphical program: a console window does nothing for it",
              "new-console");
  }
}
