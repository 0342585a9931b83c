#include "launch/child_process.h"

#include <vector>

#include "launch/program_choice.h"
#include "launch/variable_expansion.h"
#include "launcher/account_log.h"
#include "launcher/diagnostics.h"
#include "launcher/launch_state.h"
#include "launcher/launcher_error.h"
#include "platform/platform.h"
#include "settings/settings_reader.h"

static const unsigned long DetachedProcess = 0x8;    // DETACHED_PROCESS alone
static const unsigned long CreateNewConsole = 0x10;  // CREATE_NEW_CONSOLE, with new_console
static const unsigned long CreateSuspended = 0x4;    // CREATE_SUSPENDED, until it is in its job
static const unsigned long ErrorElevationRequired = 740;
// What the launcher gives for a program that is its own file: Windows would
// start it, and it would start itself again, without end.
static const unsigned long ErrorNotSupported = 50;
static const unsigned long ModulePathCapacity = 260;

void ReadBinaryPath() {
  // The x64 program takes the place of the 32-bit one through every rule.
  const std::wstring* value =
      UsesX64Program() ? FindSetting(L"binarypath64") : FindSetting(L"binarypath");
  if (value == nullptr) return;
  // A value that carries its own quotes gets a second pair around them.
  BinaryPath = L'"' + ExpandedSetting(*value) + L'"';
  Report("BinaryPath=%s\n", {BinaryPath});
}

std::wstring ArgumentsAfterProgramName(const wchar_t* commandLine) {
  const wchar_t* at = commandLine;
  if (*at == L'"') {
    ++at;
    while (*at != L'\0' && *at != L'"') ++at;
    if (*at == L'"') ++at;
  } else {
    while (*at != L'\0' && *at != L' ' && *at != L'\t') ++at;
  }
  while (*at == L' ' || *at == L'\t') ++at;
  return at;
}

void ReadArguments() {
  const std::wstring* value = FindSetting(L"arguments");
  if (value != nullptr) {
    Arguments = L' ' + ExpandedSetting(*value);
    Report("Arguments=%s\n", {Arguments});
  }
  // The caller's arguments are theirs: never expanded, never re-quoted.
  if (ForwardArguments) {
    ForwardedArguments = ArgumentsAfterProgramName(LauncherCommandLine());
    Report("ForwardedArguments=%s\n", {ForwardedArguments});
  }
}

std::wstring ComposeCommandLine() {
  if (ForwardedArguments.empty()) return BinaryPath + Arguments;
  return BinaryPath + Arguments + L' ' + ForwardedArguments;
}

const wchar_t* SystemErrorText(unsigned long code) {
  wchar_t* buffer = ThreadMessageBuffer();
  // When the system has no text the buffer holds nothing valid: the text is
  // then empty, never a stale or unterminated one.
  if (FormatSystemMessage(code, buffer, SystemMessageCapacity) == 0) buffer[0] = L'\0';
  buffer[SystemMessageCapacity - 1] = L'\0';
  std::size_t end = 0;
  while (buffer[end] != L'\0') ++end;
  while (end > 0 && (buffer[end - 1] == L'\r' || buffer[end - 1] == L'\n')) buffer[--end] = L'\0';
  return buffer;
}

std::wstring CodeText(unsigned long code) {
  std::wstring text;
  unsigned long rest = code;
  do {
    text.insert(text.begin(), static_cast<wchar_t>(L'0' + rest % 10));
    rest /= 10;
  } while (rest != 0);
  if (code <= 0xFFFF) return text;
  // Crash codes are known by their hex form.
  text += L" (0x";
  for (int shift = 28; shift >= 0; shift -= 4) text += L"0123456789ABCDEF"[(code >> shift) & 0xF];
  return text + L')';
}

// The wait, with the account whole while the program runs (in a redirected
// file and in the log), and the log's last line when it has ended. Crash
// codes such as 0xC0000005 too reach the caller as they are.
static int WaitAndReportEnd() {
  FlushStandardOutput();
  FlushLogFile();
  const unsigned long code = WaitForChildProcess();
  if (!LogFilePath().empty()) {
    Report("The program ended with exit code %s\n", {CodeText(code)});
    FlushLogFile();
  }
  return static_cast<int>(code);
}

// The folder the program starts in: its own with working_folder, otherwise
// the launcher's (null: inherited).
static const wchar_t* ChildDirectory() {
  return ChildFolder.empty() ? nullptr : ChildFolder.c_str();
}

static unsigned long ConsoleFlags() { return NewConsole ? CreateNewConsole : DetachedProcess; }

// Starts the child in a job that ends with the launcher, and waits for it
// and for what it starts; gives false when the child was not created.
static bool StartAndWait(wchar_t* commandLine, int& exitCode) {
  unsigned long jobError = 0;
  if (!CreateJobChildProcess(commandLine, ConsoleFlags() | CreateSuspended, ChildDirectory(),
                             jobError)) {
    return false;
  }
  if (jobError != 0) {
    Report("Windows refused a job object (error %d): waiting for the program alone\n",
           {static_cast<int>(jobError)});
  }
  exitCode = WaitAndReportEnd();
  return true;
}

void SplitCommandLine(const std::wstring& commandLine, std::wstring& program,
                      std::wstring& parameters) {
  // The program is what the launcher put between its quotes.
  const std::wstring::size_type close = commandLine.find(L'"', 1);
  if (commandLine.empty() || commandLine[0] != L'"' || close == std::wstring::npos) {
    program = commandLine;
    parameters.clear();
    return;
  }
  program = commandLine.substr(1, close - 1);
  std::wstring::size_type from = close + 1;
  if (from < commandLine.size() && commandLine[from] == L' ') ++from;
  parameters = commandLine.substr(from);
}

// Starts a program that asks for administrator as a double-click would:
// Windows shows its consent prompt and starts it in its own way.
static bool StartElevated(const std::wstring& commandLine, int& exitCode) {
  Report(
      "The program asks for administrator: Windows starts it after its consent prompt, with "
      "the environment Windows makes for it and not as the launcher's child\n");
  std::wstring program;
  std::wstring parameters;
  SplitCommandLine(commandLine, program, parameters);
  const std::wstring directory = ChildFolder.empty() ? CurrentDirectoryPath() : ChildFolder;
  FlushLogFile();
  if (!StartElevatedProcess(program.c_str(), parameters.c_str(), directory.c_str(), WaitForExit)) {
    return false;
  }
  if (!WaitForExit) return true;
  Report("An elevated program cannot join the launcher's job: waiting for the program alone\n");
  exitCode = WaitAndReportEnd();
  return true;
}

// What a player or support desk needs of a start that Windows refused.
static std::wstring StartFailureDetails(const std::wstring& commandLine, unsigned long code) {
  std::wstring program;
  std::wstring parameters;
  SplitCommandLine(commandLine, program, parameters);
  // A name in its own quotes leaves none between the launcher's: the
  // command line is then what says what was asked.
  std::wstring details = L"Windows could not start " + (program.empty() ? commandLine : program);
  // A drive alone ("C:", of "C:Game.exe") names that drive's current folder.
  if (ChildFolder.size() == 2 && ChildFolder[1] == L':') {
    details += L" in the current folder of drive " + ChildFolder.substr(0, 1);
  } else if (!ChildFolder.empty()) {
    details += L" in the folder " + ChildFolder;
  }
  return details + L":\n" + SystemErrorText(code) + L" (error " + CodeText(code) + L")";
}

// Whether Windows' search looks for a name in its folders: one with a drive
// or a root, or one that begins with ".\" or "..\", it takes as it stands.
static bool SearchedInFolders(const std::wstring& name) {
  const bool hasDrive = name.size() >= 2 && name[1] == L':';
  const bool fromRoot = !name.empty() && (name[0] == L'\\' || name[0] == L'/');
  const bool dotted = name.compare(0, 2, L".\\") == 0 || name.compare(0, 2, L"./") == 0 ||
                      name.compare(0, 3, L"..\\") == 0 || name.compare(0, 3, L"../") == 0;
  return !hasDrive && !fromRoot && !dotted;
}

std::wstring ProgramFileOf(const std::wstring& commandLine) {
  std::wstring program;
  std::wstring parameters;
  SplitCommandLine(commandLine, program, parameters);
  if (program.empty()) return program;
  // The order CreateProcess searches in for a program named without an
  // application name: the launcher's folder, the current one (the locale
  // folder when one was entered; a working_folder counts only once the
  // program runs), the system's folders, then PATH as the launcher now has
  // it. A full path, or one from ".\", is taken as it stands.
  std::wstring folders;
  const std::wstring firstFolders[] = {LauncherFolder, CurrentDirectoryPath()};
  for (const std::wstring& folder : firstFolders) {
    if (folder.find(L';') == std::wstring::npos) {
      folders += folder + L';';
      continue;
    }
    // The search cuts its list at each ';', which a folder's name may hold
    // ("C:\Games\Foo;Bar"): such a folder is searched on its own, by the
    // program's full path in it, after the folders before it.
    if (!SearchedInFolders(program)) continue;
    std::wstring found;
    if (!folders.empty()) found = SearchProgramPath(folders.c_str(), program.c_str());
    if (found.empty()) found = SearchProgramPath(L"", (folder + L'\\' + program).c_str());
    if (!found.empty()) return found;
    folders.clear();
  }
  folders += SystemProgramFolders();
  std::wstring path;
  if (QueryEnvironmentText(L"PATH", path)) folders += L';' + path;
  return SearchProgramPath(folders.c_str(), program.c_str());
}

bool IsLauncherFile(const std::wstring& path) {
  if (path.empty()) return false;
  wchar_t modulePath[ModulePathCapacity];
  const unsigned long count = QueryModuleFileName(modulePath, ModulePathCapacity);
  FileIdentity program = {};
  FileIdentity launcher = {};
  return count != 0 && count < ModulePathCapacity && QueryFileIdentity(path.c_str(), program) &&
         QueryFileIdentity(modulePath, launcher) && program.Volume == launcher.Volume &&
         program.Index == launcher.Index;
}

bool StartChildProcess(int& exitCode) {
  exitCode = 0;
  if (BinaryPath.empty()) {
    ShowLauncherError(ErrorNoBinarySpecified,
                      LauncherFolder + L"\\launcher_settings.cfg has no binarypath line.");
    return false;
  }
  const std::wstring composed = ComposeCommandLine();
  // The system may write into the command line it is given.
  std::vector<wchar_t> commandLine(composed.begin(), composed.end());
  commandLine.push_back(L'\0');
  // A launcher shipped under its program's name would start itself, and
  // that one itself, until the machine is full of launchers.
  const std::wstring programFile = ProgramFileOf(composed);
  const bool itself = IsLauncherFile(programFile);
  // The log is whole before the program can do anything.
  FlushLogFile();
  unsigned long code = ErrorNotSupported;
  if (!itself) {
    if (WaitForExit ? StartAndWait(commandLine.data(), exitCode)
                    : CreateChildProcess(commandLine.data(), ConsoleFlags(), ChildDirectory())) {
      return true;
    }
    code = LastErrorCode();
  }
  if (code == ErrorElevationRequired && AllowElevation) {
    if (StartElevated(composed, exitCode)) return true;
    code = LastErrorCode();
  }
  Report("CreateProcess error\n");
  Report("Error=%d: %s\n", {static_cast<int>(code), SystemErrorText(code)});
  Report("Executable=%s\n", {composed});
  Report("LocalePath=%s\n", {LocalePath});
  if (itself) {
    Report(
        "The program is this launcher (%s): it is not started, or it would start itself "
        "again and again\n",
        {programFile});
  }
  ShowLauncherError(ErrorCreateProcess, StartFailureDetails(composed, code));
  return false;
}
