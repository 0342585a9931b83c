// The opt-in keys on the simulated platform: forwarded arguments, waiting
// for the program, expanded variables and a forced language.
#include <gtest/gtest.h>

#include <string>

#include "launch/child_process.h"
#include "launcher/launch_sequence.h"
#include "platform/windows_answers.h"
#include "simulated_launch.h"

namespace {

// Runs whole launches from a settings text and looks at the child's command line. A test that
// launches twice has to reset the simulated platform and the launch state in between, as this
// helper clears neither.
class LaunchOptions : public SimulatedLaunch {
 protected:
  // Runs the launch; gives the child's command line ("" when none started).
  std::wstring Launch(const std::string& settings, int expectedExit = 0) {
    WriteSettings(settings);
    EXPECT_EQ(RunLaunchSequence(), expectedExit);
    // Gives the first process created, so an earlier launch whose record was not reset would be
    // returned instead of the new one.
    return Simulated.ProcessesCreated.empty() ? L"" : Simulated.ProcessesCreated[0].CommandLine;
  }
};

// A first argument that opens with a quote ends at the next quote, even with no blank after it, so
// "l.exe"x y leaves x y. Without a quote it ends at the first blank. Spaces and tabs before the
// rest are skipped, while those inside and after it stay. An unterminated quote takes the whole
// line and leaves nothing.
TEST(ArgumentsAfterProgramName, FollowWindowsRuleForTheFirstArgument) {
  const struct {
    const wchar_t* CommandLine;
    const wchar_t* Rest;
  } cases[] = {
      {L"\"C:\\Games\\Launcher.exe\" -novid \"My Saves\\slot 1\"", L"-novid \"My Saves\\slot 1\""},
      {L"C:\\Games\\Launcher.exe -novid", L"-novid"},
      {L"\"C:\\My Games\\Launcher.exe\"", L""},
      {L"Launcher.exe", L""},
      {L"Launcher.exe\t \t-x  y ", L"-x  y "},
      {L"\"C:\\My Games\\l.exe\"x y", L"x y"},
      {L"\"unterminated -x", L""},
      {L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArgumentsAfterProgramName(c.CommandLine), c.Rest) << c.CommandLine;
  }
}

// The child's line is built from the quoted program, then the arguments setting, then what the
// player passed. Quotes and backslashes in the last part are copied as typed; splitting and
// joining them again could change how the program reads "My Saves\slot 1".
TEST_F(LaunchOptions, ForwardedArgumentsFollowTheArgumentsAsTheyStand) {
  Simulated.CommandLine = L"\"C:\\Games\\Launcher\\Launcher.exe\" -novid \"My Saves\\slot 1\"";
  EXPECT_EQ(Launch("binarypath=Game.exe\narguments=-windowed\nforward_arguments=1\n"),
            L"\"Game.exe\" -windowed -novid \"My Saves\\slot 1\"");
  EXPECT_EQ(Output(), std::string(Opening) +
                          "forward_arguments=1\n"
                          "BinaryPath=\"Game.exe\"\n" +
                          NoList +
                          "Arguments= -windowed\n"
                          "ForwardedArguments=-novid \"My Saves\\slot 1\"\n");
}

// With forwarding on and nothing to forward, the line to the program gets no trailing space, but
// the log still says so with an empty entry. The value yes does not count as on: it is logged as 0
// and no ForwardedArguments line follows.
TEST_F(LaunchOptions, ForwardingWithoutArgumentsOrTurnedOffAddsNothing) {
  Simulated.CommandLine = L"\"C:\\Games\\Launcher\\Launcher.exe\"  ";
  EXPECT_EQ(Launch("binarypath=Game.exe\nforward_arguments=true\n"), L"\"Game.exe\"");
  EXPECT_NE(Output().find("ForwardedArguments=\n"), std::string::npos);
  ResetSimulatedPlatform();
  ResetLaunchState();
  Simulated.CommandLine = L"Launcher.exe -novid";
  EXPECT_EQ(Launch("binarypath=Game.exe\nforward_arguments=yes\n"), L"\"Game.exe\"");
  EXPECT_EQ(Output(),
            std::string(Opening) + "forward_arguments=0\nBinaryPath=\"Game.exe\"\n" + NoList);
}

TEST_F(LaunchOptions, WaitingGivesTheProgramsExitCodeExactly) {
  // The value 256 would become 0 if the code were cut to a byte. 0xC0000005 does not fit a
  // positive int: it comes back as -1073741819, and the cast to unsigned restores it.
  for (unsigned long code : {0ul, 7ul, 256ul, 0xC0000005ul}) {
    ResetSimulatedPlatform();
    ResetLaunchState();
    Simulated.ChildExitCode = code;
    WriteSettings("binarypath=Game.exe\nwait_for_exit=1\n");
    // The process exit code is the int that main returns, bit for bit.
    EXPECT_EQ(static_cast<unsigned int>(RunLaunchSequence()), code);
    ASSERT_EQ(Simulated.ProcessesCreated.size(), 1u);
    // Detached and suspended until it is in its job.
    EXPECT_EQ(Simulated.ProcessesCreated[0].CreationFlags, 0xCu);
    EXPECT_TRUE(Simulated.ProcessesCreated[0].InJob);
    EXPECT_TRUE(Simulated.Waited);
    // The whole account was flushed before the wait.
    EXPECT_EQ(Simulated.FlushedBeforeWait, Output().size());
    EXPECT_EQ(Output(),
              std::string(Opening) + "wait_for_exit=1\nBinaryPath=\"Game.exe\"\n" + NoList);
  }
}

// Losing the job does not fail the launch. The program still runs and is waited for, its exit code
// 3 is returned, and the refusal is the last line logged.
TEST_F(LaunchOptions, ARefusedJobIsReportedAndTheProgramAloneIsWaitedFor) {
  Simulated.JobError = 5;
  Simulated.ChildExitCode = 3;
  Launch("binarypath=Game.exe\nwait_for_exit=1\n", 3);
  EXPECT_FALSE(Simulated.ProcessesCreated[0].InJob);
  EXPECT_TRUE(Simulated.Waited);
  const std::string line =
      "Windows refused a job object (error 5): waiting for the program alone\n";
  // Guards the subtraction below, which is unsigned: with a shorter log it would wrap to a huge
  // position and substr would throw.
  ASSERT_GE(Output().size(), line.size());
  EXPECT_EQ(Output().substr(Output().size() - line.size()), line);
}

// With no process there is nothing to wait for, so the exit code is 1 and the player sees the same
// dialog as without wait_for_exit.
TEST_F(LaunchOptions, WaitingForAProgramThatCannotStartIsTheCreateProcessFailure) {
  Simulated.CreateProcessSucceeds = false;
  Launch("binarypath=Game.exe\nwait_for_exit=1\n", 1);
  EXPECT_FALSE(Simulated.Waited);
  EXPECT_NE(Output().find("CreateProcess error\nError=2: \nExecutable=\"Game.exe\"\n"),
            std::string::npos);
  ASSERT_EQ(Simulated.Dialogs.size(), 1u);
  EXPECT_EQ(Simulated.Dialogs[0].Text, L"Launcher Error: CreateProcess");
}

// Each name is looked up once, from left to right. In %A%A% the first pair becomes 1 and the rest,
// A%, has no partner and stays. In %UNSET%A% the unset name is kept with both its percent signs,
// and the second one does not open a new name, so A is not expanded.
TEST(WindowsExpansionRules, KeepWhatIsNotSet) {
  const std::map<std::wstring, std::wstring> environment = {{L"A", L"1"}, {L"Path", L"C:\\W"}};
  // Returns null for a name that is not set, which is how the expansion tells it from a variable
  // with an empty value. Names are compared without regard to case, so %PATH% finds Path.
  const auto lookup = [&](const std::wstring& name) -> const std::wstring* {
    for (const auto& variable : environment) {
      if (SameVariableName(variable.first, name)) return &variable.second;
    }
    return nullptr;
  };
  const struct {
    const wchar_t* Text;
    const wchar_t* Expanded;
  } cases[] = {
      {L"%A%", L"1"},
      {L"x%a%y", L"x1y"},
      {L".\\bin;%PATH%", L".\\bin;C:\\W"},
      {L"%UNSET%", L"%UNSET%"},
      {L"%UNSET%A%", L"%UNSET%A%"},
      {L"%A%A%", L"1A%"},
      {L"100%", L"100%"},
      {L"%%", L"%%"},
      {L"%A%%A%", L"11"},
      {L"", L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpandWithWindowsRules(c.Text, lookup), c.Expanded) << c.Text;
}

// Variables are set one after another, so each value sees those before it. SAVES keeps %MISSING%\s
// because MISSING is unset, B then becomes %MISSING%\s!, and the arguments see B. LAUNCHER_DIR is
// set before binarypath is expanded, and the two language variables before localepath, so those
// values can use them. The player's own %ROOT% is forwarded unexpanded.
TEST_F(LaunchOptions, ExpandedValuesSeeTheVariablesBeforeThem) {
  Simulated.Environment = {{L"ROOT", L"C:\\R"}, {L"PATH", L"C:\\Windows"}};
  // The locale folder is localepath with a space and the language added. It has to exist for the
  // child to start in it, as checked at the end.
  Simulated.Directories.insert(L"C:\\R\\Voices English");
  Simulated.CommandLine = L"Launcher.exe %ROOT%";
  EXPECT_EQ(Launch("expand_variables=1\nbinarypath=%ROOT%\\Game.exe\nlocalepath=%ROOT%\\Voices\n"
                   "environmentvars=PATH=.\\bin;%PATH%,SAVES=%MISSING%\\s,B=%SAVES%!\n"
                   "arguments=-b %B%\nforward_arguments=1\n"),
            L"\"C:\\R\\Game.exe\" -b %MISSING%\\s! %ROOT%");
  EXPECT_EQ(Output(), std::string(Opening) +
                          "forward_arguments=1\n"
                          "expand_variables=1\n"
                          "SetEnvironmentVariable(LAUNCHER_DIR, C:\\Games\\Launcher)\n"
                          "ExpandEnvironmentStrings(%ROOT%\\Game.exe)=C:\\R\\Game.exe\n"
                          "BinaryPath=\"C:\\R\\Game.exe\"\n" +
                          NoList +
                          "SetEnvironmentVariable(LAUNCHER_LANGUAGE, English)\n"
                          "SetEnvironmentVariable(LAUNCHER_LANGUAGE_CODE, EN)\n"
                          "ExpandEnvironmentStrings(%ROOT%\\Voices)=C:\\R\\Voices\n"
                          "LocalePath=C:\\R\\Voices English\n"
                          "ExpandEnvironmentStrings(.\\bin;%PATH%)=.\\bin;C:\\Windows\n"
                          "SetEnvironmentVariable(PATH, .\\bin;C:\\Windows)\n"
                          "ExpandEnvironmentStrings(%MISSING%\\s)=%MISSING%\\s\n"
                          "SetEnvironmentVariable(SAVES, %MISSING%\\s)\n"
                          "ExpandEnvironmentStrings(%SAVES%!)=%MISSING%\\s!\n"
                          "SetEnvironmentVariable(B, %MISSING%\\s!)\n"
                          "ExpandEnvironmentStrings(-b %B%)=-b %MISSING%\\s!\n"
                          "Arguments= -b %MISSING%\\s!\n"
                          "ForwardedArguments=%ROOT%\n");
  EXPECT_EQ(Simulated.ProcessesCreated[0].CurrentDirectory, L"C:\\R\\Voices English");
}

// Percent signs are ordinary characters unless expansion is on, even when a variable of that name
// exists, and the log does not mention expansion.
TEST_F(LaunchOptions, WithoutExpansionPercentSignsStayAsWritten) {
  Simulated.Environment = {{L"ROOT", L"C:\\R"}};
  EXPECT_EQ(Launch("expand_variables=0\nbinarypath=%ROOT%\\Game.exe\narguments=%ROOT%\n"),
            L"\"%ROOT%\\Game.exe\" %ROOT%");
  EXPECT_EQ(Output().find("ExpandEnvironmentStrings"), std::string::npos);
}

// Directory is the child's working folder. It carries the final language or its code, so it shows
// that the forced language reached the locale path and not just the log.
struct ForcedCase {
  const char* Name;
  const wchar_t* Locale;
  std::string Settings;
  std::string Lines;  // from the forced language's line to the language's last line
  std::wstring Directory;
};

void PrintTo(const ForcedCase& c, std::ostream* os) { *os << c.Name; }

// Combines the launch helper with GoogleTest's parameters, so each case runs in a fixture of its
// own.
class ForcedLanguage : public LaunchOptions, public ::testing::WithParamInterface<ForcedCase> {};

TEST_P(ForcedLanguage, ReplacesTheDetectedOneBeforeTheList) {
  const ForcedCase& c = GetParam();
  Simulated.LocaleName = c.Locale;
  // Lets the locale folder of whichever language wins be found, so a case does not have to create
  // it.
  Simulated.EveryDirectoryExists = true;
  Launch("binarypath=Game.exe\nlocalepath=Voices\n" + c.Settings);
  const std::string::size_type from = Output().find("BinaryPath=\"Game.exe\"\n");
  const std::string::size_type to = Output().find("LocalePath=");
  ASSERT_NE(to, std::string::npos) << Output();
  // Compares just the stretch from the program's line up to the locale path, where the language is
  // decided. The lines around it are covered elsewhere and may change without touching these
  // cases.
  EXPECT_EQ(Output().substr(from, to - from), "BinaryPath=\"Game.exe\"\n" + c.Lines);
  EXPECT_EQ(Simulated.ProcessesCreated[0].CurrentDirectory, c.Directory);
}

// A forced language replaces the detected one but must still pass the list: French with
// languages=English,German ends as English. Blanks around the name are trimmed, yet its case must
// match, so french is reported, ignored, and the detected German stays. With the code on, Japanese
// gives the folder Voices JP.
INSTANTIATE_TEST_SUITE_P(
    Cases, ForcedLanguage,
    ::testing::Values(
        ForcedCase{"GermanUserChoosesFrench", L"de-DE",
                   "languages=English,German,French\nforce_language= French \n",
                   "Forced language (French)\n"
                   "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(German)\n"
                   "SupportedLanguages.emplace(French)\nLanguages=English,German,French\n"
                   "IsSupported=1\n",
                   L"C:\\Games\\Launcher\\Voices French"},
        ForcedCase{"NotListedFallsBackToEnglish", L"de-DE",
                   "languages=English,German\nforce_language=French\n",
                   "Forced language (French)\n"
                   "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(German)\n"
                   "Languages=English,German\nIsSupported=0\n",
                   L"C:\\Games\\Launcher\\Voices English"},
        ForcedCase{"WithItsCode", L"en-US",
                   "languages=Japanese\niso_language=1\nforce_language=Japanese\n",
                   "Forced language (Japanese)\niso_language=1\n"
                   "SupportedLanguages.emplace(Japanese)\nLanguages=Japanese\nIsSupported=1\n",
                   L"C:\\Games\\Launcher\\Voices JP"},
        ForcedCase{"UnknownNameIsIgnored", L"de-DE", "force_language=french\n",
                   "force_language=french is not a language name: ignored\n"
                   "No supported languages list found in launcher_settings.cfg. Continuing "
                   "with language=German\n",
                   L"C:\\Games\\Launcher\\Voices German"}),
    [](const ::testing::TestParamInfo<ForcedCase>& info) { return std::string(info.param.Name); });

}  // namespace
