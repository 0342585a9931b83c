// The whole launch on the simulated platform with fuzzed settings bytes
// (marked or not, with the opt-in keys), locale name, display languages,
// module path, the launcher's own command line and system answers. Every run must end in
// exactly one of the five outcomes, with at most one dialog, and an account
// whose lines come in the order of the steps; a launcher that waited ends
// with the program's exit code, and forwarded arguments end the child's
// command line.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/account_log.h"
#include "launch/child_process.h"
#include "launcher/launch_sequence.h"
#include "launcher/launch_state.h"
#include "platform/simulated_platform.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool StartsWith(const std::string& text, const char* prefix) {
  return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// Each line the launcher can write, by the step that writes it.
struct LineKind {
  int Stage;
  const char* Prefix;
};
const LineKind LineKinds[] = {
    {0, "GetUserDefaultLocaleName=("},
    {1, "Detected language ("},
    {2, "BinaryDirectory="},
    {2, "Error changing directory"},
    {3, "SettingsEncoding="},
    {4, "forward_arguments="},
    {5, "wait_for_exit="},
    {6, "expand_variables="},
    {6, "allow_elevation="},
    {6, "new_console="},
    {6, "error_details="},
    {7, "SetEnvironmentVariable(LAUNCHER_DIR, "},
    {7, "Windows on "},
    {8, "ExpandEnvironmentStrings("},  // of binarypath
    {9, "BinaryPath="},
    {9, "LogFile="},
    {9, "The log file "},  // cannot be written, or is not opened
    {10, "Forced language ("},
    {10, "force_language="},
    {11, "language_source="},
    {11, "language_source item "},
    {12, "GetUserPreferredUILanguages=("},
    {12, "Store language ("},
    {12, "Steam app "},
    {12, "GOG: "},
    {12, "language_source item "},  // a player's source without its key
    {12, "Player language ("},
    {12, "Saved choice "},
    {12, "Game settings "},
    {12, "the command line: "},
    {12, "the saved choice: "},
    {12, "the game's settings: "},
    {13, "Chosen language ("},
    {13, "No display language is listed in languages: continuing with language="},
    {13, "No language of language_source is listed in languages: continuing with language="},
    {13, "Further language ("},
    // The language dialog, which may read the saved choice first.
    {13, "choose_language"},
    {13, "Saved choice "},
    {13, "Player language ("},
    {13, "the saved choice: "},
    {13, "Chosen language ("},
    {13, "Shows the language dialog: "},
    {13, "Language dialog cancelled: "},
    {13, "The language dialog cannot be shown"},
    {14, "iso_language="},
    {15, "No supported languages list found in launcher_settings.cfg. Continuing with language="},
    {15, "SupportedLanguages.emplace("},
    {16, "Languages="},
    {17, "IsSupported="},
    {18, "LanguageToISOCode failed to find a match, returning back input="},
    {19, "SetEnvironmentVariable(LAUNCHER_LANGUAGE, "},
    {20, "SetEnvironmentVariable(LAUNCHER_LANGUAGE_CODE, "},
    {21, "language_path_only="},
    {22, "ExpandEnvironmentStrings("},  // of localepath
    {23, "LocalePath="},
    {24, "Error changing to locale directory"},
    {25, "ExpandEnvironmentStrings("},  // of each item, before its line
    {25, "SetEnvironmentVariable("},
    {26, "ExpandEnvironmentStrings("},  // of arguments
    {27, "Arguments="},
    {28, "ForwardedArguments="},
    {28, "ExpandEnvironmentStrings("},  // of working_folder
    {28, "WorkingFolder="},
    {29, "Windows refused a job object"},
    {29, "The program asks for administrator"},
    {29, "An elevated program cannot join the launcher's job"},
    {29, "The program ended with exit code "},
    {30, "CreateProcess error"},
    {31, "Error="},
    {32, "Executable="},
    {33, "LocalePath="},
};

// Checks the order of the account's lines and gives its last, unended text.
std::string CheckAccount(const std::string& output) {
  int stage = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = output.find('\n', start);
    if (end == std::string::npos) return output.substr(start);
    const std::string line = output.substr(start, end - start);
    int found = -1;
    for (const LineKind& kind : LineKinds) {
      if (kind.Stage >= stage && StartsWith(line, kind.Prefix)) {
        found = kind.Stage;
        break;
      }
    }
    Check(found >= 0);
    stage = found;
    start = end + 1;
  }
}

std::wstring Widen(const std::string& bytes) {
  std::wstring text;
  for (unsigned char c : bytes) text += static_cast<wchar_t>(c);
  return text;
}

std::wstring WithoutLineFeeds(std::wstring text) {
  for (wchar_t& c : text) {
    if (c == L'\n') c = L'_';
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  ResetSimulatedPlatform();
  ResetLaunchState();

  const uint8_t flags = input.ConsumeIntegral<uint8_t>();
  Simulated.ModuleQueryFails = (flags & 1) != 0;
  Simulated.LocaleQueryFails = (flags & 2) != 0;
  Simulated.CreateProcessSucceeds = (flags & 4) == 0;
  Simulated.EveryDirectoryExists = (flags & 8) != 0;
  Simulated.CreateProcessError = input.ConsumeIntegral<uint32_t>();
  Simulated.LocaleName = WithoutLineFeeds(Widen(input.ConsumeRandomLengthString(20)));
  if ((flags & 16) != 0) {
    // A path of the fuzzer's own; Windows paths hold no line feed.
    Simulated.ModulePath = WithoutLineFeeds(Widen(input.ConsumeRandomLengthString(300)));
    if ((flags & 32) != 0) Simulated.ModulePath += L"\\\x6E38\x620F.exe";
  }
  // System texts end in line breaks, never hold one inside.
  std::wstring message = WithoutLineFeeds(Widen(input.ConsumeRandomLengthString(300)));
  message.append(input.ConsumeIntegralInRange<int>(0, 3), L'\n');
  Simulated.SystemMessages[Simulated.CreateProcessError] = message;
  Simulated.ReadChunkLimit = 1 + input.ConsumeIntegralInRange<std::size_t>(0, 64);
  Simulated.JobError = (flags & 64) != 0 ? 5 : 0;
  Simulated.ChildExitCode = input.ConsumeIntegral<uint32_t>();
  Simulated.CommandLine = WithoutLineFeeds(Widen(input.ConsumeRandomLengthString(40)));
  // The machine, and a program that asks for administrator.
  const uint8_t more = input.ConsumeIntegral<uint8_t>();
  Simulated.HasWow64Process2 = (more & 1) != 0;
  Simulated.NativeMachine = (more & 2) != 0 ? 0xAA64 : (more & 4) != 0 ? 0x014C : 0x8664;
  Simulated.RunsAmd64OnArm = (more & 8) != 0;
  Simulated.Wow64 = (more & 16) != 0;
  Simulated.ProcessorArchitecture = (more & 32) != 0 ? 12 : 9;
  if ((more & 64) != 0) Simulated.CreateProcessError = 740;
  Simulated.ElevationError = (more & 128) != 0 ? 1223 : 0;
  if ((flags & 128) != 0) {
    // Display languages of the fuzzer's own, for language_source=display.
    for (int i = input.ConsumeIntegralInRange<int>(0, 3); i > 0; --i) {
      Simulated.DisplayLanguages.push_back(
          WithoutLineFeeds(Widen(input.ConsumeRandomLengthString(12))));
    }
  }
  // Where a log can go, and a file there that cannot be written.
  Simulated.Directories.insert(L"C:\\Logs");
  Simulated.UnwritableFiles.insert(L"C:\\Logs\\locked.log");
  Simulated.Environment = {{L"PATH", L"C:\\Windows"}, {L"ROOT", L"%ROOT%"}, {L"LOGS", L"C:\\Logs"}};
  // The stores: a launcher in a Steam library with its manifest, a GOG
  // file beside it, Epic's argument.
  const uint8_t stores = input.ConsumeIntegral<uint8_t>();
  std::wstring folder = L"C:\\Games\\Launcher";
  if ((stores & 1) != 0 && (flags & 16) == 0) {
    folder = L"C:\\Steam\\steamapps\\common\\Game";
    Simulated.ModulePath = folder + L"\\launcher.exe";
    Simulated.Directories.insert(folder);
    Simulated.Environment[L"SteamAppId"] = (stores & 2) != 0 ? L"4242" : L"42x";
    Simulated.Files[folder + L"\\..\\..\\appmanifest_4242.acf"] =
        input.ConsumeRandomLengthString(300);
  }
  if ((stores & 4) != 0) {
    Simulated.Files[folder + L"\\goggame-1.info"] = input.ConsumeRandomLengthString(300);
  }
  if ((stores & 8) != 0) {
    Simulated.CommandLine +=
        L" -epiclocale=" + WithoutLineFeeds(Widen(input.ConsumeRandomLengthString(12)));
  }
  const std::string settings = input.ConsumeRemainingBytesAsString();
  Simulated.Files[folder + L"\\launcher_settings.cfg"] = settings;

  const int exitCode = RunLaunchSequence();
  // Whatever log_file names, the settings stay as they were.
  Check(Simulated.Files.at(folder + L"\\launcher_settings.cfg") == settings);
  const std::string& output = Simulated.Output;
  const std::string unended = CheckAccount(output);
  Check(StartsWith(output, "GetUserDefaultLocaleName=("));
  // A log repeats the account: line for line, and where both are ASCII
  // (standard output shows what is beyond Latin-1 as '?'), byte for byte
  // but the CRs.
  if (!LogFilePath().empty()) {
    const std::string& log = Simulated.Files.at(Simulated.FilesEmptied.front());
    bool ascii = true;
    for (unsigned char c : output + log) ascii = ascii && c < 0x80;
    std::string expected;
    for (char c : output) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    if (ascii) Check(log == expected);
    Check(std::count(log.begin(), log.end(), '\n') ==
          std::count(output.begin(), output.end(), '\n'));
  }
  // What a wait adds to the log comes after it.
  const std::size_t ended = output.rfind("\nThe program ended with exit code ");
  const std::size_t beforeEnd =
      ended == std::string::npos || LogFilePath().empty() ? output.size() : ended + 1;

  // Only Windows' refusal for administrator, with the flag on, goes to the shell.
  Check(Simulated.ElevatedStarts.size() ==
        (AllowElevation && !Simulated.CreateProcessSucceeds &&
                 Simulated.CreateProcessError == 740 && !BinaryPath.empty()
             ? 1u
             : 0u));
  if (Simulated.Dialogs.empty() && !Simulated.ElevatedStarts.empty()) {
    Check(Simulated.ProcessesCreated.empty() && unended.empty());
    Check(exitCode == (WaitForExit ? static_cast<int>(Simulated.ChildExitCode) : 0));
    return 0;
  }
  if (Simulated.Dialogs.empty()) {
    Check(Simulated.ProcessesCreated.size() == 1);
    Check(unended.empty());
    const SimulatedProcess& child = Simulated.ProcessesCreated[0];
    Check(child.CreationFlags == (NewConsole ? 0x10u : 0x8u) + (WaitForExit ? 0x4u : 0u));
    Check(child.DirectoryGiven == !ChildFolder.empty());
    Check(Simulated.Waited == WaitForExit);
    Check(exitCode == (WaitForExit ? static_cast<int>(Simulated.ChildExitCode) : 0));
    if (WaitForExit) Check(Simulated.FlushedBeforeWait == beforeEnd);
    // (The system reads the command line only up to a NUL that a value held.)
    const std::wstring forwarded = ForwardedArguments.empty() ? L"" : L" " + ForwardedArguments;
    const std::wstring composed = ComposeCommandLine();
    Check(composed.compare(0, child.CommandLine.size(), child.CommandLine) == 0);
    Check(composed.size() >= forwarded.size() &&
          composed.compare(composed.size() - forwarded.size(), forwarded.size(), forwarded) == 0);
    return 0;
  }
  Check(exitCode == 1);
  Check(Simulated.ProcessesCreated.empty());
  Check(Simulated.Dialogs.size() == 1);
  const SimulatedDialog& dialog = Simulated.Dialogs[0];
  Check(dialog.Caption.empty() != ErrorDetails && dialog.Type == 0x10);
  Check(dialog.FlushedOutputBytes == output.size());
  // The first line is one of the four texts; details follow a blank line.
  const std::wstring text = dialog.Text.substr(0, dialog.Text.find(L"\n\n"));
  Check(ErrorDetails || text == dialog.Text);
  if (text == L"Launcher Error: ChangeDirectory") {
    Check(unended.empty() && output.size() >= 25 &&
          output.compare(output.size() - 25, 25, "Error changing directory\n") == 0);
    Check(Simulated.FilesOpened.empty());
  } else if (text == L"Launcher Error: ChangeLocaleDirectory") {
    Check(!unended.empty() && unended.back() == '\\');
    // Only the launcher's own variables come before the locale folder.
    for (const auto& variable : Simulated.VariablesSet) {
      Check(variable.first.compare(0, 9, L"LAUNCHER_") == 0);
    }
  } else if (text == L"Launcher Error: NoBinarySpecified") {
    Check(unended.empty() && output.find("\nBinaryPath=") == std::string::npos);
  } else {
    Check(text == L"Launcher Error: CreateProcess");
    Check(unended.empty() && output.find("\nCreateProcess error\n") != std::string::npos);
  }
  return 0;
}
