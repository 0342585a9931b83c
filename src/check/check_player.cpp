// The folder check's look at what a player's machine meets: the folder the
// program starts in, its console, and where the log goes.
#include <algorithm>

#include "base/folder_paths.h"
#include "base/windows_names.h"
#include "check/check_context.h"
#include "check/check_files.h"
#include "settings/value_forms.h"
#include "windows_model/model_paths.h"

namespace fs = std::filesystem;

namespace {

const std::uint16_t SubsystemGraphical = 2;  // IMAGE_SUBSYSTEM_WINDOWS_GUI
const std::uint16_t SubsystemConsole = 3;    // IMAGE_SUBSYSTEM_WINDOWS_CUI

void MissingWorkingFolder(CheckContext& check, std::size_t line, const std::string& what) {
  check.Add(Rule::WorkingFolder, line,
            what +
                ": Windows refuses to start the program in it (error 267, \"The directory name "
                "is invalid\"), and every user gets the CreateProcess dialog");
}

// working_folder=program: the folder of the program that starts.
void CheckProgramFolder(CheckContext& check, std::size_t line) {
  const wchar_t* key = StartedProgramKey(check);
  const std::wstring* program = check.Setting(key);
  if (program == nullptr || program->empty() || (*program)[0] == L'"') return;
  const std::wstring name = WithLauncherDirectory(check, *program);
  if (DependsOnVariables(check, name)) return;
  // A program from ".\" or "..\" lies in each locale folder's own place,
  // where the check of the program looks for it: its folder is there too.
  if (IsFromCurrentFolder(name) && check.Setting(KeyLocalePath) != nullptr) return;
  const std::wstring folder = ProgramFolder(check.Machine.ShownFolder, name);
  const fs::path real = PreviewRealPath(check.Machine, L"", folder);
  if (real.empty()) {
    NoteOutside(check, line, folder);
  } else if (!FolderThere(check.Machine, L"", folder)) {
    MissingWorkingFolder(check, line,
                         "working_folder=program names the folder of " + BytesOf(key) + " " +
                             Quoted(*program) + ", " + Quoted(folder) + ", which does not exist");
  } else if (!IsFile(PreviewRealPath(
                 check.Machine, L"",
                 WindowsProgramName(FullPathIn(check.Machine.ShownFolder, name))))) {
    // Windows may find the program elsewhere; the folder is still the
    // launcher's own.
    check.Add(Rule::WorkingFolder, FindingLevel::Warning, line,
              "working_folder=program takes the folder of " + Quoted(*program) +
                  " in the launcher's folder, where it is not: if Windows finds it elsewhere, "
                  "the program still starts in " +
                  Quoted(folder));
  }
}

}  // namespace

void CheckWorkingFolder(CheckContext& check) {
  const std::wstring* value = check.Setting(KeyWorkingFolder);
  if (value == nullptr) return;
  const std::size_t line = check.LineOf(KeyWorkingFolder);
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
  const fs::path real = PreviewRealPath(check.Machine, check.Machine.ShownFolder, folder);
  if (real.empty()) {
    NoteOutside(check, line, FullPathIn(check.Machine.ShownFolder, folder));
  } else if (!FolderThere(check.Machine, check.Machine.ShownFolder, folder)) {
    MissingWorkingFolder(check, line, "the working folder " + Quoted(written) + " does not exist");
  }
}

namespace {

// Whether a relative path climbs out of the folder it starts in.
bool ClimbsOut(const std::wstring& path) {
  int depth = 0;
  std::wstring name;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != L'\\' && path[i] != L'/') {
      name += path[i];
      continue;
    }
    if (name == L"..") {
      if (--depth < 0) return true;
    } else if (!name.empty() && name != L".") {
      ++depth;
    }
    name.clear();
  }
  return false;
}

// What a log at `path` would have destroyed, for a name the launcher
// refuses: the file of another role it is, or the file that is there.
std::string DestroyedFile(const CheckContext& check, const std::wstring& path,
                          const std::vector<LaunchFile>& files) {
  for (const LaunchFile& file : files) {
    if (file.Role != FileRole::Log && SamePathName(path, file.Path)) {
      return RowOf(file.Role).What;
    }
  }
  const fs::path real = PreviewRealPath(check.Machine, L"", path);
  fs::path found;
  if (!real.empty() && PreviewFind(real, found) && IsFile(found)) {
    return "the file " + Quoted(path) + " that is there";
  }
  return "";
}

std::string RefusedLogText(const CheckContext& check, const std::wstring& written,
                           const std::wstring& path, const FileRefusal& refusal,
                           const std::vector<LaunchFile>& files) {
  const std::string log = "log_file " + Quoted(written);
  const std::string destroyed = DestroyedFile(check, path, files);
  switch (refusal.Kind) {
    case FileRefusalKind::OtherRole:
      return log + " is " + BytesOf(refusal.Name) + ": a log written there would destroy it";
    case FileRefusalKind::Extension:
      return log +
             " ends in neither .log nor .txt: a log replaces its file, and a file of another "
             "name may be a program, the settings or a store's file" +
             (destroyed.empty() ? std::string() : " (here " + destroyed + ")");
    case FileRefusalKind::Device:
      return log + " names the device " + BytesOf(refusal.Name) +
             ", not a file: the log would go to it (a serial port, a printer, the console)";
    case FileRefusalKind::DevicePath:
      return log + " is written in the \\\\.\\, \\\\?\\ or \\??\\ form, which can reach a device";
    case FileRefusalKind::Stream:
      return log + " holds a colon, which names a stream of another file" +
             (destroyed.empty() ? std::string() : " (here " + destroyed + ")");
    case FileRefusalKind::NotDisk:
      return log + " is " + BytesOf(refusal.Name) + ", not a file";
    case FileRefusalKind::None:
      break;
  }
  return log;
}

// Whether `ending`, the text after a name's last variable, may still end a
// log's name: with four characters or more it has the whole ending itself;
// with fewer, what the variable gives could begin it ("%EXT%og").
bool MayEndALogName(std::wstring ending) {
  while (!ending.empty() && (ending.back() == L'.' || ending.back() == L' ')) ending.pop_back();
  if (ending.empty()) return true;
  for (const wchar_t* log : LogNameEndings) {
    const std::wstring wanted = log;
    const std::size_t size = std::min(wanted.size(), ending.size());
    bool same = true;
    for (std::size_t i = 1; i <= size; ++i) {
      wchar_t c = ending[ending.size() - i];
      if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
      same = same && c == wanted[wanted.size() - i];
    }
    if (same) return true;
  }
  return false;
}

// The launcher's own refusal, by its own rule: what a log there would
// destroy, and that there is then no log at all.
bool CheckRefusedLog(CheckContext& check, std::size_t line, const std::wstring& written) {
  const std::wstring value = WithLauncherDirectory(check, written);
  std::wstring::size_type start = value.find_last_of(L"\\/");
  start = start == std::wstring::npos ? 0 : start + 1;
  // A name that a variable gives is the player's machine's to tell, unless
  // what follows the last variable ends it as no log's name ends.
  if (value.find(L'%', start) != std::wstring::npos) {
    const std::wstring ending = value.substr(value.rfind(L'%') + 1);
    if (MayEndALogName(ending)) return false;
    check.Add(Rule::LogFileRefused, line,
              "log_file " + Quoted(written) +
                  " ends in neither .log nor .txt, whatever its variables give, so the launcher "
                  "refuses it and writes no log",
              "name a file of its own, such as %LOCALAPPDATA%\\YourGame\\launcher.log");
    return true;
  }
  const std::vector<LaunchFile> files = CheckedLaunchFiles(check);
  const std::wstring path = PathOfRole(files, FileRole::Log);
  const FileRefusal refusal = CheckedFileRefusal(FileRole::Log, FileUse::Write, path, files);
  if (refusal.Kind == FileRefusalKind::None) return false;
  check.Add(Rule::LogFileRefused, line,
            RefusedLogText(check, written, path, refusal, files) +
                ", so the launcher refuses it and writes no log",
            "name a file of its own, such as %LOCALAPPDATA%\\YourGame\\launcher.log");
  return true;
}

}  // namespace

void CheckLogFile(CheckContext& check) {
  const std::wstring* value = check.Setting(KeyLogFile);
  if (value == nullptr) return;
  const std::size_t line = check.LineOf(KeyLogFile);
  std::wstring written = *value;
  Trim(written);
  if (CheckRefusedLog(check, line, written)) return;
  const std::wstring path = FromLauncherDirectory(check, written);
  if (IsAbsolutePath(path) || (!path.empty() && path[0] == L'%')) return;
  if (ClimbsOut(path)) {
    NoteOutside(check, line, FullPathIn(check.Machine.ShownFolder, path));
    return;
  }
  // Windows opens no folder as a file: no machine gets this log.
  if (!path.empty() && FolderThere(check.Machine, check.Machine.ShownFolder, path)) {
    check.Add(Rule::LogFile, FindingLevel::Warning, line,
              "log_file " + Quoted(written) +
                  " names a folder, which Windows opens as no file: the launcher writes no log "
                  "(error 5), on every machine",
              "name a file of its own, such as %LOCALAPPDATA%\\YourGame\\launcher.log");
    return;
  }
  check.Add(Rule::LogFile, line,
            "log_file " + Quoted(written) +
                " lies in the launcher's folder: players cannot write there when the game is "
                "installed under Program Files, and then get no log",
            "name a folder of theirs, such as %LOCALAPPDATA%\\YourGame\\launcher.log");
}

void CheckSubsystem(CheckContext& check, std::size_t line, const std::wstring& name,
                    std::uint16_t subsystem) {
  const bool newConsole = check.FlagOn(KeyNewConsole);
  if (subsystem == SubsystemConsole && !newConsole) {
    check.Add(Rule::ConsoleProgram, line,
              Quoted(name) +
                  " is a console program: the launcher starts it without a console, so its "
                  "output is lost and it cannot read input",
              "add new_console=1 to give it a console window");
  } else if (subsystem == SubsystemGraphical && newConsole) {
    check.Add(Rule::NewConsole, line,
              "new_console is on, but " + Quoted(name) +
                  " is a graphical program: a console window does nothing for it");
  }
}
