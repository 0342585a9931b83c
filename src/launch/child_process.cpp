#include "launch/child_process.h"

#include <vector>

#include "base/account_log.h"
#include "base/diagnostics.h"
#include "base/folder_paths.h"
#include "base/windows_names.h"
#include "files/program_search.h"
#include "launch/program_choice.h"
#include "launch/start_chain.h"
#include "launch/variable_expansion.h"
#include "launcher/launch_state.h"
#include "launcher/launcher_error.h"
#include "platform/platform.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"

static const unsigned long DetachedProcess = 0x8;    // DETACHED_PROCESS alone
static const unsigned long CreateNewConsole = 0x10;  // CREATE_NEW_CONSOLE, with new_console
static const unsigned long CreateSuspended = 0x4;    // CREATE_SUSPENDED, until it is in its job
static const unsigned long ErrorElevationRequired = 740;
// What the launcher gives for a program that is its own file, or the next
// link of a chain of launchers: Windows would start it, without end.
static const unsigned long ErrorNotSupported = 50;
// What it gives for a working folder longer than Windows enters, where
// Windows would start the program in its own folder instead.
static const unsigned long ErrorFilenameTooLong = 206;

void ReadBinaryPath() {
  // The x64 program takes the place of the 32-bit one through every rule.
  const std::wstring* value =
      UsesX64Program() ? FindSetting(KeyBinaryPath64) : FindSetting(KeyBinaryPath);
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
  const std::wstring* value = FindSetting(KeyArguments);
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
  std::wstring text = DecimalText(code);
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

// A program in a launcher's folder whose name holds ';' is named in full,
// as Windows' search would never find it from a locale folder, and from the
// launcher's own would first try the folders the ';' cuts the name into;
// with a line that says so.
static std::wstring NamedInFull(const std::wstring& composed) {
  if (LauncherFolder.find(L';') == std::wstring::npos) return composed;
  std::wstring program;
  std::wstring parameters;
  SplitCommandLine(composed, program, parameters);
  const std::wstring full = ProgramInCutFolder(program, LauncherFolder);
  if (full.empty()) return composed;
  Report(
      "The folder of %s holds ';', where Windows' search for a program stops: it is named in "
      "full\n",
      {full});
  return L'"' + full + L'"' + composed.substr(program.size() + 2);
}

// What keeps the program from starting before Windows is asked.
enum class StartRefusal { None, LongFolder, Chain };

// Whether a working folder Windows cannot enter, or a chain of launchers
// that start each other, keeps the program from starting; `place` is the folder's length, or this
// start's place in its chain.
static StartRefusal RefusedStart(unsigned long& place) {
  place = static_cast<unsigned long>(ResolvedPath(ChildFolder).size());
  if (place > LongestFolderPath) return StartRefusal::LongFolder;
  if (!MarkStartInChain(place)) return StartRefusal::Chain;
  return StartRefusal::None;
}

// The line that says why a start was refused.
static void ReportRefusal(StartRefusal refusal, unsigned long place) {
  switch (refusal) {
    case StartRefusal::LongFolder:
      Report(
          "The working folder %s is %d characters long, past the %d of a folder Windows starts a "
          "program in: it is not started\n",
          {ChildFolder, static_cast<int>(place), static_cast<int>(LongestFolderPath)});
      break;
    case StartRefusal::Chain:
      Report(
          "This is launcher start %d in a row, each within seconds of the one that started it: "
          "the program is not started, or the launchers would go on starting each other without "
          "end\n",
          {static_cast<int>(place)});
      break;
    case StartRefusal::None:
      break;
  }
}

bool StartChildProcess(int& exitCode) {
  exitCode = 0;
  if (BinaryPath.empty()) {
    ShowLauncherError(ErrorNoBinarySpecified, LauncherFolder + L'\\' + LauncherSettingsFileName +
                                                  L" has no binarypath line.");
    return false;
  }
  const std::wstring composed = NamedInFull(ComposeCommandLine());
  // The system may write into the command line it is given.
  std::vector<wchar_t> commandLine(composed.begin(), composed.end());
  commandLine.push_back(L'\0');
  unsigned long place = 0;
  const StartRefusal refusal = RefusedStart(place);
  unsigned long code = refusal == StartRefusal::None         ? 0
                       : refusal == StartRefusal::LongFolder ? ErrorFilenameTooLong
                                                             : ErrorNotSupported;
  // The log is whole before the program can do anything.
  FlushLogFile();
  if (code == 0) {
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
  ReportRefusal(refusal, place);
  ShowLauncherError(ErrorCreateProcess, StartFailureDetails(composed, code));
  return false;
}
