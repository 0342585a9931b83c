// The folder check's look at the programs Windows is asked to start: where
// Windows finds them, whether they are programs at all, for which machine,
// and whether they ask for administrator.
#include <system_error>

#include "base/folder_paths.h"
#include "check/check_context.h"
#include "check/program_file.h"
#include "launch/program_choice.h"
#include "platform/windows_answers.h"
#include "windows_model/model_paths.h"
#include "windows_model/model_refusals.h"

namespace fs = std::filesystem;

namespace {

// Who meets what a program key does: everyone, or with both keys only the
// users of the Windows that starts that program.
std::string Users(const CheckContext& check, const wchar_t* key) {
  if (check.Setting(KeyBinaryPath64) == nullptr) return "every user";
  return std::wstring(key) == KeyBinaryPath64 ? "every user of a Windows that runs x64 programs"
                                              : "every user of a Windows that runs no x64 programs";
}

// Whether the Windows the folder is checked for runs programs of `machine`,
// as it answers the launcher.
bool RunsOn(const CheckedWindows& windows, std::uint16_t machine) {
  return RunsGuestMachine(machine, windows.NativeMachine, windows.RunsAmd64);
}

// Whether the Windows the folder is checked for starts the program of `key`.
bool StartedHere(const CheckContext& check, const wchar_t* key) {
  return std::wstring(key) == StartedProgramKey(check);
}

void CheckMachine(CheckContext& check, std::size_t line, const wchar_t* key,
                  const std::wstring& name, std::uint16_t machine) {
  const std::string word = MachineWord(machine);
  const std::string program =
      Quoted(name) + " is " + (word.rfind("machine", 0) == 0 ? "a " : "an ") + word + " program";
  const std::wstring which = key;
  if (StartedHere(check, key) && !RunsOn(check.Windows, machine)) {
    check.Add(Rule::ProgramMachine, line,
              program + ": " + check.Windows.Name +
                  " Windows cannot run it and refuses to start it (error 216: this version of " +
                  Quoted(name) +
                  " is not compatible with the version of Windows you're running), and its "
                  "users get the CreateProcess dialog and exit code 1");
  } else if (which == KeyBinaryPath && machine == MachineAmd64 &&
             check.Setting(KeyBinaryPath64) == nullptr) {
    check.Add(
        Rule::ProgramX64, line, program + ": 32-bit Windows cannot start it (error 216)",
        "for players on such a Windows, name it in binarypath64 and a 32-bit build in binarypath");
  } else if (which == KeyBinaryPath64 && machine == MachineI386) {
    check.Add(Rule::Program64X86, line,
              program + " in binarypath64: 64-bit Windows runs it, but it is no x64 build");
  }
}

// A program whose manifest asks for administrator: CreateProcess refuses it
// with error 740 unless the launcher itself already runs elevated.
void CheckExecutionLevel(CheckContext& check, std::size_t line, const wchar_t* key,
                         const std::wstring& name, const std::string& level) {
  if (level != "requireAdministrator" && level != "highestAvailable") return;
  const std::string program = Quoted(name) + " asks for administrator (" + level + ")";
  if (check.FlagOn(KeyAllowElevation)) {
    check.Add(Rule::Elevation, FindingLevel::Note, line,
              program +
                  ": with allow_elevation the launcher has Windows start it after its consent "
                  "prompt; the program then gets the environment Windows makes for it, so "
                  "environmentvars do not reach it, and wait_for_exit cannot hold it in the job");
  } else if (level == "requireAdministrator") {
    check.Add(Rule::Elevation, line,
              program + ": Windows refuses to start it from the launcher (error 740), and " +
                  Users(check, key) + " gets the CreateProcess dialog",
              "add allow_elevation=1, or ship it asInvoker");
  } else {
    check.Add(Rule::Elevation, FindingLevel::Warning, line,
              program +
                  ": Windows refuses to start it from the launcher (error 740) for players who "
                  "are administrators under UAC, who get the CreateProcess dialog",
              "add allow_elevation=1, or ship it asInvoker");
  }
}

// What Windows reads of the file before it starts it, whatever its name
// ends in: a batch file aside, which Windows hands to its command
// interpreter, and a .com file, which may be an MS-DOS program, it starts
// only a Windows program. A build of this launcher
// is told by its content, under any name. A copy in one locale folder fails
// only its `languages`.
void CheckProgramFile(CheckContext& check, std::size_t line, const wchar_t* key,
                      const std::wstring& name, const fs::path& real,
                      const std::vector<std::wstring>* languages = nullptr) {
  if (!StartsAsWindowsProgram(name)) return;
  fs::path found;
  if (!PreviewFind(real, found)) return;
  const ProgramFile program = ReadProgramPath(found);
  const FindingLevel level = languages == nullptr ? FindingLevel::Error : FindingLevel::Warning;
  const std::string users =
      languages == nullptr ? Users(check, key) + " gets" : "users of " + Names(*languages) + " get";
  if (!program.BeginsWithMz) {
    check.Add(Rule::NotAProgram, level, line,
              Quoted(name) +
                  " is not a Windows program (it does not begin with 'MZ'): Windows "
                  "refuses to start it (error 193), and " +
                  users + " the CreateProcess dialog and exit code 1");
    return;
  }
  if (!program.IsProgram) {
    check.Add(Rule::NotAProgram, level, line,
              Quoted(name) +
                  (program.IsLibrary
                       ? " is not a Windows program (it is a DLL, which a program loads): Windows "
                         "refuses to start it (error 193), and "
                       : " is not a Windows program (it begins with 'MZ', but its PE header is "
                         "missing or cut short, or the file ends before its sections do): "
                         "Windows refuses to start it (error 193), and ") +
                  users + " the CreateProcess dialog and exit code 1");
    return;
  }
  if (program.IsLauncherBuild) {
    check.Add(Rule::ProgramIsLauncher, level, line,
              Quoted(name) +
                  " is a build of this launcher, not the game: the launchers would start each "
                  "other, a few in a row, until the last refuses (error 50), and " +
                  users + " the CreateProcess dialog and exit code 1",
              "name the game's own program");
    return;
  }
  CheckMachine(check, line, key, name, program.Machine);
  if (StartedHere(check, key)) CheckSubsystem(check, line, name, program.Subsystem);
  CheckExecutionLevel(check, line, key, name, program.ExecutionLevel);
}

void CheckAbsoluteProgram(CheckContext& check, std::size_t line, const wchar_t* key,
                          const std::wstring& name) {
  const fs::path real = PreviewRealPath(check.Machine, L"", name);
  if (real.empty()) {
    NoteOutside(check, line, name);
  } else if (IsFolder(real)) {
    check.Add(Rule::ProgramIsFolder, line,
              Quoted(name) + " is a folder: Windows refuses to start it, and " + Users(check, key) +
                  " gets the CreateProcess dialog");
  } else if (!IsFile(real)) {
    check.Add(Rule::ProgramMissing, line,
              Quoted(name) + " does not exist: Windows refuses to start it, and " +
                  Users(check, key) + " gets the CreateProcess dialog");
  } else {
    CheckProgramFile(check, line, key, name, real);
  }
}

// Windows looks for a relative name in the launcher's folder first, then in
// the working folder, then in its own folders and on PATH.
void CheckRelativeProgram(CheckContext& check, std::size_t line, const wchar_t* key,
                          const std::wstring& name) {
  const fs::path inLauncherFolder = PreviewRealPath(check.Machine, check.Machine.ShownFolder, name);
  if (inLauncherFolder.empty()) {
    NoteOutside(check, line, PreviewFullPath(check.Machine.ShownFolder, name));
    return;
  }
  if (IsFile(inLauncherFolder)) {
    CheckProgramFile(check, line, key, name, inLauncherFolder);
    return;
  }
  if (IsFolder(inLauncherFolder)) {
    check.Add(Rule::ProgramIsFolder, FindingLevel::Warning, line,
              Quoted(name) +
                  " is a folder in the launcher's folder: Windows will most likely "
                  "refuse to start it");
    return;
  }
  std::vector<std::wstring> missing;
  for (const WorkingFolder& folder : WorkingFolders(check)) {
    // The launcher's own folder was looked at above; a locale folder that
    // is missing (a finding of its own) stops the launch before the start.
    if (folder.Path.empty() || !FolderThere(check.Machine, check.Machine.ShownFolder, folder.Path))
      continue;
    const fs::path inWorkingFolder = PreviewRealPath(
        check.Machine, PreviewFullPath(check.Machine.ShownFolder, folder.Path), name);
    if (!inWorkingFolder.empty() && !IsFile(inWorkingFolder)) {
      missing.push_back(Utf16FromUtf8(Quoted(folder.Path)));
    } else if (!inWorkingFolder.empty()) {
      // Windows starts the copy it finds there, which must be a program too.
      CheckProgramFile(check, line, key, folder.Path + L"\\" + name, inWorkingFolder,
                       &folder.Languages);
    }
  }
  const bool localeFolders = check.Setting(KeyLocalePath) != nullptr;
  if (localeFolders && missing.empty()) return;
  check.Add(Rule::ProgramNotFound, line,
            Quoted(name) + " is neither in the launcher's folder nor in the working folder" +
                (localeFolders ? (missing.size() > 1 ? "s " : " ") + Names(missing) : "") +
                ": Windows would look only in its own folders and on PATH after them");
}

// A name from ".\" or "..\" Windows takes in the launcher's current folder
// alone: the locale folder of each user's language, or the launcher's own
// folder without one. It never looks in the launcher's folder for it first.
void CheckCurrentFolderProgram(CheckContext& check, std::size_t line, const wchar_t* key,
                               const std::wstring& name) {
  std::vector<std::wstring> missing;
  std::vector<std::wstring> users;
  std::size_t reached = 0;  // current folders that exist here
  bool read = false;
  bool outside = false;
  for (const WorkingFolder& folder : WorkingFolders(check)) {
    const std::wstring current = folder.Path.empty()
                                     ? check.Machine.ShownFolder
                                     : PreviewFullPath(check.Machine.ShownFolder, folder.Path);
    // A locale folder outside, or missing (a finding of its own, and the
    // launch stops before the start), is not looked in.
    if (!FolderThere(check.Machine, L"", current)) continue;
    ++reached;
    const fs::path real = PreviewRealPath(check.Machine, current, name);
    if (real.empty()) {
      if (!outside) NoteOutside(check, line, PreviewFullPath(current, name));
      outside = true;
    } else if (!IsFile(real)) {
      missing.push_back(folder.Path.empty() ? L"the launcher's folder"
                                            : Utf16FromUtf8(Quoted(folder.Path)));
      users.insert(users.end(), folder.Languages.begin(), folder.Languages.end());
    } else if (!read) {
      CheckProgramFile(check, line, key, name, real);
      read = true;
    }
  }
  if (missing.empty()) return;
  const bool everyone = missing.size() == reached;
  check.Add(Rule::ProgramMissing, everyone ? FindingLevel::Error : FindingLevel::Warning, line,
            Quoted(name) + " is looked for in the launcher's current folder alone, and " +
                Names(missing) + (missing.size() > 1 ? " hold" : " holds") +
                " no such file: Windows refuses to start it (error 2), and " +
                (everyone ? Users(check, key) + " gets" : "users of " + Names(users) + " get") +
                " the CreateProcess dialog",
            "name it without the leading '.\\' or '..\\', and Windows looks in the launcher's "
            "folder first");
}

void CheckProgramKey(CheckContext& check, const wchar_t* key) {
  const std::wstring* value = check.Setting(key);
  if (value == nullptr) return;
  const std::size_t line = check.LineOf(key);
  const std::string keyName = BytesOf(key);
  if (value->empty()) {
    check.Add(Rule::EmptyBinarypath, line,
              keyName + " is empty: Windows refuses to start a program without a name, and " +
                  Users(check, key) + " gets the CreateProcess dialog");
  } else if ((*value)[0] == L'"') {
    check.Add(Rule::BinarypathQuotes, line,
              "the value of " + keyName +
                  " starts with a double quote: the launcher adds its own, so Windows gets an "
                  "empty program name and " +
                  Users(check, key) + " gets the CreateProcess dialog",
              "remove the quotes");
  } else if (DependsOnVariables(check, WithLauncherDirectory(check, *value))) {
    NoteVariables(check, line, *value);
  } else if (value->find_first_of(std::wstring(L"\r\0", 2)) == std::wstring::npos) {
    const std::wstring name = WindowsProgramName(WithLauncherDirectory(check, *value));
    if (IsAbsolutePath(name)) {
      CheckAbsoluteProgram(check, line, key, name);
    } else if (IsFromCurrentFolder(name)) {
      CheckCurrentFolderProgram(check, line, key, name);
    } else {
      CheckRelativeProgram(check, line, key, name);
    }
  }
}

}  // namespace

const wchar_t* StartedProgramKey(const CheckContext& check) {
  // The launcher asks Windows only when binarypath64 is there; the platform
  // answers for the Windows checked for.
  const wchar_t* machine = L"";
  return check.Setting(KeyBinaryPath64) != nullptr && WindowsRunsX64Programs(machine)
             ? KeyBinaryPath64
             : KeyBinaryPath;
}

void CheckProgram(CheckContext& check) {
  CheckProgramKey(check, KeyBinaryPath);
  CheckProgramKey(check, KeyBinaryPath64);
}
