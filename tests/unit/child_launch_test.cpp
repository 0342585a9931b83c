// The steps that prepare the child: locale directory, environment variables
// and the system's error text.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/windows_names.h"
#include "launch/child_process.h"
#include "launch/environment_vars.h"
#include "launch/locale_directory.h"
#include "launch/start_chain.h"
#include "launcher/launch_sequence.h"
#include "simulated_launch.h"

namespace {

// Lines is the whole output expected, line ends included. An empty LocalePath means that no
// directory is entered.
struct LocaleCase {
  const char* Name;
  std::string Settings;
  const wchar_t* Language;
  std::string Lines;
  std::wstring LocalePath;
};

// GoogleTest finds this by the type of its argument and prints the name of the case instead of the
// bytes of the struct. It must stay in the namespace of LocaleCase to be found.
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.Name; }

class LocaleDirectory : public SimulatedLaunch, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(LocaleDirectory, IsComposedPrintedAndEntered) {
  const LocaleCase& c = GetParam();
  Simulated.CurrentDirectory = L"C:\\Games\\Launcher";
  Simulated.Directories.insert(SimulatedFullPath(c.LocalePath));
  UseSettings(c.Settings);
  EXPECT_TRUE(ChangeToLocaleDirectory(c.Language, L"C:\\Games\\Launcher"));
  EXPECT_EQ(Output(), c.Lines);
  EXPECT_EQ(LocalePath, c.LocalePath);
  // The path is handed over as composed, relative and with its blanks, in exactly one change.
  // Without localepath the function still returns true and makes none.
  const std::vector<std::wstring> expected =
      c.LocalePath.empty() ? std::vector<std::wstring>{} : std::vector<std::wstring>{c.LocalePath};
  EXPECT_EQ(Simulated.DirectoryChanges, expected);
  EXPECT_TRUE(Simulated.Dialogs.empty());
}

// With localepath set, the path is the prefix, one blank and the language, so an empty prefix
// gives " English"; with language_path_only on it is the language alone. 1 and True turn the flag
// on, false and yes leave it off, and it is printed as 1 or 0. Without localepath the flag is
// printed but nothing is entered. The lambda names each test after its case, so the names must be
// unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleDirectory,
    ::testing::Values(
        LocaleCase{"NothingSet", "", L"German", "", L""},
        LocaleCase{"FlagAloneHasNoEffect", "language_path_only=1", L"German",
                   "language_path_only=1\n", L""},
        LocaleCase{"PrefixBlankLanguage", "localepath=Voices", L"German",
                   "LocalePath=Voices German\n", L"Voices German"},
        LocaleCase{"FlagOff", "language_path_only=false\nlocalepath=Voices", L"German",
                   "language_path_only=0\nLocalePath=Voices German\n", L"Voices German"},
        LocaleCase{"FlagOnUsesTheLanguageAlone", "language_path_only=True\nlocalepath=Voices",
                   L"German", "language_path_only=1\nLocalePath=German\n", L"German"},
        LocaleCase{"FlagOnWithEmptyPrefix", "language_path_only=true\nlocalepath=", L"German",
                   "language_path_only=1\nLocalePath=German\n", L"German"},
        LocaleCase{"EmptyPrefixKeepsTheBlank", "localepath=", L"English", "LocalePath= English\n",
                   L" English"},
        LocaleCase{"LanguageWithABlank", "localepath=Voices", L"Chinese Simplified",
                   "LocalePath=Voices Chinese Simplified\n", L"Voices Chinese Simplified"},
        LocaleCase{"TwoLetterCode", "localepath=Voices", L"DE", "LocalePath=Voices DE\n",
                   L"Voices DE"},
        LocaleCase{"AbsolutePrefix", "localepath=D:\\Data\\Voices", L"French",
                   "LocalePath=D:\\Data\\Voices French\n", L"D:\\Data\\Voices French"},
        LocaleCase{"UnrecognisedFlagIsOff", "language_path_only=yes\nlocalepath=Voices", L"German",
                   "language_path_only=0\nLocalePath=Voices German\n", L"Voices German"},
        LocaleCase{"TrailingBackslashKeepsTheBlank", "localepath=Voices\\", L"German",
                   "LocalePath=Voices\\ German\n", L"Voices\\ German"},
        LocaleCase{"PercentSignPrintedAsItself", "localepath=100%s", L"German",
                   "LocalePath=100%s German\n", L"100%s German"}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.Name); });

class LocaleDirectoryFailure : public SimulatedLaunch {};

TEST_F(LocaleDirectoryFailure, WritesTheDirectorySoughtWithoutALineEnd) {
  Simulated.CurrentDirectory = L"C:\\Games\\Launcher";
  // The directory is not registered, so the change fails. The %d shows that the path is written as
  // text and not taken as a format.
  UseSettings("localepath=100%d Voices");
  EXPECT_FALSE(ChangeToLocaleDirectory(L"German", L"C:\\Games\\Launcher"));
  EXPECT_EQ(Output(),
            "LocalePath=100%d Voices German\n"
            "Error changing to locale directory\n"
            "C:\\Games\\Launcher\\100%d Voices German\\");
  ASSERT_EQ(Simulated.Dialogs.size(), 1u);
  EXPECT_EQ(Simulated.Dialogs[0].Text, L"Launcher Error: ChangeLocaleDirectory");
  // The dialog records how much output had been flushed when it opened. That must be all of it, so
  // the output is complete while the message is still on screen.
  EXPECT_EQ(Simulated.Dialogs[0].FlushedOutputBytes, Output().size());
}

// Windows enters no folder past 258 characters; under Wine the change
// succeeds and the start then finds no program (error 2): either way the
// game cannot start there, and the launcher says so at the folder.
TEST_F(LocaleDirectoryFailure, AFolderPastWindowsLimitIsNotEntered) {
  for (std::size_t length : {258u, 259u}) {
    // Starts the simulation afresh for each length; otherwise the changes and dialogs of the first
    // round would be counted in the second.
    SetUp();
    // C:\Games\Launcher\ and the prefix, one blank, English.
    const std::string prefix(length - 18 - 8, 'v');
    Simulated.EveryDirectoryExists = true;
    WriteSettings("binarypath=Game.exe\nlocalepath=" + prefix + "\n");
    EXPECT_EQ(RunLaunchSequence(), length <= 258 ? 0 : 1) << length;
    // A launch that gets through records two changes, one of them to the locale directory. At 259
    // characters that one is missing, which leaves one.
    EXPECT_EQ(Simulated.DirectoryChanges.size(), length <= 258 ? 2u : 1u) << length;
    EXPECT_EQ(Simulated.Dialogs.size(), length <= 258 ? 0u : 1u) << length;
  }
}

TEST_F(LocaleDirectoryFailure, StopsTheLaunchBeforeTheEnvironment) {
  // Voices English is not registered, so the locale step fails. environmentvars is set to show
  // that the later steps, the variables and the program start, are not reached.
  WriteSettings("binarypath=Game.exe\nlocalepath=Voices\nenvironmentvars=MODE=fast\n");
  EXPECT_EQ(RunLaunchSequence(), 1);
  EXPECT_TRUE(Simulated.VariablesSet.empty());
  EXPECT_TRUE(Simulated.ProcessesCreated.empty());
  EXPECT_EQ(Output().find("SetEnvironmentVariable"), std::string::npos);
  const std::string tail =
      "Error changing to locale directory\nC:\\Games\\Launcher\\Voices English\\";
  // The sequence prints other lines first, so only the end is compared. The size is asserted
  // because the unsigned subtraction below would wrap for a shorter output, and substr would then
  // throw.
  ASSERT_GE(Output().size(), tail.size());
  EXPECT_EQ(Output().substr(Output().size() - tail.size()), tail);
}

// Calls lists the name and value of each call in order, including calls that the system refuses,
// such as those with an empty name.
struct EnvironmentCase {
  const char* Name;
  std::string Settings;
  std::vector<std::pair<std::wstring, std::wstring>> Calls;
  std::string Lines;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << c.Name; }

class EnvironmentVars : public SimulatedLaunch,
                        public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(EnvironmentVars, SetsEachItemAndPrintsItAfterTheCall) {
  UseSettings(GetParam().Settings);
  ApplyEnvironmentVars();
  EXPECT_EQ(Simulated.VariablesSet, GetParam().Calls);
  EXPECT_EQ(Output(), GetParam().Lines);
}

// Items are cut at commas, and the blank after a comma is dropped, so ", LEVEL=3" sets LEVEL. Each
// item is cut at its first '=': OPTS=a=b gives OPTS and a=b. Without one the whole item is both
// name and value, as with FLAG. An empty item in the middle still makes a call, with two empty
// strings, while a trailing comma adds none.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnvironmentVars,
    ::testing::Values(
        EnvironmentCase{"Absent", "", {}, ""},
        EnvironmentCase{"EmptyValue", "environmentvars=", {}, ""},
        EnvironmentCase{"TwoItems",
                        "environmentvars=MODE=fast, LEVEL=3",
                        {{L"MODE", L"fast"}, {L"LEVEL", L"3"}},
                        "SetEnvironmentVariable(MODE, fast)\nSetEnvironmentVariable(LEVEL, 3)\n"},
        EnvironmentCase{"FurtherEqualsSignsInTheValue",
                        "environmentvars=OPTS=a=b",
                        {{L"OPTS", L"a=b"}},
                        "SetEnvironmentVariable(OPTS, a=b)\n"},
        EnvironmentCase{"NoEqualsSign",
                        "environmentvars=FLAG",
                        {{L"FLAG", L"FLAG"}},
                        "SetEnvironmentVariable(FLAG, FLAG)\n"},
        EnvironmentCase{"EmptyValueIsAString",
                        "environmentvars=FLAG=",
                        {{L"FLAG", L""}},
                        "SetEnvironmentVariable(FLAG, )\n"},
        EnvironmentCase{
            "EmptyName", "environmentvars==x", {{L"", L"x"}}, "SetEnvironmentVariable(, x)\n"},
        EnvironmentCase{"BlanksAroundTheEqualsSignKept",
                        "environmentvars=A = 1",
                        {{L"A ", L" 1"}},
                        "SetEnvironmentVariable(A ,  1)\n"},
        EnvironmentCase{"EmptyItem",
                        "environmentvars=A=1,,B=2",
                        {{L"A", L"1"}, {L"", L""}, {L"B", L"2"}},
                        "SetEnvironmentVariable(A, 1)\nSetEnvironmentVariable(, )\n"
                        "SetEnvironmentVariable(B, 2)\n"},
        EnvironmentCase{"TrailingComma",
                        "environmentvars=A=1,",
                        {{L"A", L"1"}},
                        "SetEnvironmentVariable(A, 1)\n"},
        EnvironmentCase{"PercentSignsPrintedAsThemselves",
                        "environmentvars=P%s=%d%n%%",
                        {{L"P%s", L"%d%n%%"}},
                        "SetEnvironmentVariable(P%s, %d%n%%)\n"}),
    [](const ::testing::TestParamInfo<EnvironmentCase>& info) {
      return std::string(info.param.Name);
    });

TEST_F(EnvironmentVars, LaterItemWinsAndRejectedNamesDoNotStopTheList) {
  UseSettings("environmentvars=A=1,=bad,A=2,B=x=y");
  ApplyEnvironmentVars();
  // Four items make four calls, but two variables remain: the empty name of =bad is refused, A=2
  // replaces A=1, and B keeps x=y. VariablesSet counts the calls, while Environment holds what
  // took effect.
  EXPECT_EQ(Simulated.Environment,
            (std::map<std::wstring, std::wstring>{{L"A", L"2"}, {L"B", L"x=y"}}));
  EXPECT_EQ(Simulated.VariablesSet.size(), 4u);
}

TEST(SystemErrorText, RemovesOnlyTrailingLineBreaks) {
  struct Case {
    std::wstring Message;
    std::wstring Text;
  };
  // Breaks are taken off the end in any mix of \r and \n: "lines\n\r\n" loses three characters,
  // while the break after Two stays. A message of nothing but breaks becomes empty.
  const Case cases[] = {
      {L"File not found.\r\n", L"File not found."},
      {L"Two\r\nlines\n\r\n", L"Two\r\nlines"},
      {L"\r\n\r\n", L""},
      {L"No break", L"No break"},
  };
  for (const Case& c : cases) {
    ResetSimulatedPlatform();
    Simulated.SystemMessages[5] = c.Message;
    EXPECT_EQ(std::wstring(SystemErrorText(5)), c.Text);
  }
}

TEST(SystemErrorText, IsEmptyWhenTheSystemHasNoText) {
  ResetSimulatedPlatform();
  // A call that succeeds comes first, so its text may still be in memory when the next ones fail;
  // an unknown code must give an empty string and not that text.
  Simulated.SystemMessages[5] = L"Access is denied.";
  EXPECT_EQ(std::wstring(SystemErrorText(5)), L"Access is denied.");
  // The simulated system leaves garbage behind when it fails, as Windows may.
  EXPECT_EQ(std::wstring(SystemErrorText(12345)), L"");
  Simulated.SystemMessages[6] = std::wstring(300, L'x');  // too long for the buffer
  EXPECT_EQ(std::wstring(SystemErrorText(6)), L"");
}

}  // namespace

namespace {

// A launcher shipped under its program's name starts itself, and that one
// itself: a chain like any other, which its environment carries from one
// start to the next and which ends within a few starts (StartChain below).
// Every name of its file, as Windows' search finds it, ends the same way.
TEST(SelfStart, ALauncherThatIsItsOwnProgramEndsAsAChainDoes) {
  for (const char* settings : {"binarypath=MyGame.exe\n", "binarypath=MYGAME\n",
                               "binarypath=..\\MyGame.exe\nlocalepath=Voices\n"}) {
    ResetSimulatedPlatform();
    Simulated.ModulePath = L"C:\\Games\\Launcher\\MyGame.exe";
    Simulated.Directories.insert(L"C:\\Games\\Launcher\\Voices English");
    Simulated.SystemMessages[50] = L"The request is not supported.";
    Simulated.TickStep = 200;
    Simulated.Files[L"C:\\Games\\Launcher\\launcher_settings.cfg"] = settings;
    int exitCode = 0;
    for (int start = 1; start <= 5; ++start) {
      // Each turn stands for a new launcher process: the launch state is reset, but the simulated
      // environment is kept, since it carries the count. Output is cleared so that the searches
      // below see the fifth start only.
      ResetLaunchState();
      Simulated.Output.clear();
      exitCode = RunLaunchSequence();
      if (start < 5) {
        EXPECT_EQ(exitCode, 0) << settings << start;
      }
    }
    // exitCode holds the result of the fifth start. Four processes in all show that it was stopped
    // before a process was made.
    EXPECT_EQ(exitCode, 1) << settings;
    EXPECT_EQ(Simulated.ProcessesCreated.size(), 4u) << settings;
    ASSERT_EQ(Simulated.Dialogs.size(), 1u) << settings;
    EXPECT_NE(Simulated.Output.find("Error=50: The request is not supported.\n"), std::string::npos)
        << Simulated.Output;
    EXPECT_NE(Simulated.Output.find("This is launcher start 5 in a row"), std::string::npos)
        << Simulated.Output;
  }
}

}  // namespace

namespace {

TEST(StartChain, CountsOnlyStartsWithinSecondsOfTheOneBefore) {
  // The value is the place in the chain, a blank and the tick count of that start.
  const std::wstring one = L"1 1000";
  const std::wstring three = L"3 4294967000";  // just before the tick count wraps
  const std::wstring last = L"4 1000";
  const struct {
    const std::wstring* Inherited;
    unsigned long Now;
    unsigned long Place;
  } cases[] = {
      {nullptr, 5000, 1}, {&one, 1000, 2},
      {&one, 11000, 2},  // ten seconds after: still the same chain
      {&one, 11001, 1},  // later: a restart that begins a chain of its own
      {&one, 500, 1},    // "before" it: the tick count wrapped since, long ago
      {&three, 200, 4},  // the tick count wrapped between the two
      {&last, 2000, 5},
  };
  // The time between is taken modulo 2^32, where the tick count wraps. From 4294967000 to 200 it
  // is 296 + 200 = 496 milliseconds, so place 3 becomes 4. From 1000 to 500 it is 4294966796, far
  // past ten seconds, so a new chain begins at 1. PlaceInChain only counts: it returns 5 as well,
  // and the launch does the refusing.
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceInChain(c.Inherited, c.Now), c.Place)
        << (c.Inherited == nullptr ? "none" : std::string(c.Inherited->begin(), c.Inherited->end()))
        << " at " << c.Now;
  }
  // A value of another form begins a chain: nobody's count is trusted half.
  for (const wchar_t* odd : {L"", L"2", L"2 ", L" 2 1000", L"x 1000", L"2 1000 7", L"0 1000",
                             L"2 10OO", L"99999999999 1000", L"2 99999999999"}) {
    // Now is 1000, the very tick in several of these, so if "2 1000 7" were read by its first two
    // numbers the place would be 3. A place of 0, letters O for zeros and numbers too large for 32
    // bits are refused too.
    const std::wstring value = odd;
    EXPECT_EQ(PlaceInChain(&value, 1000), 1u) << std::string(value.begin(), value.end());
  }
  EXPECT_EQ(StartChainValue(3, 4294967295ul), L"3 4294967295");
}

// A suite of its own, because GoogleTest does not let plain TESTs and tests with a fixture share a
// suite name, and StartChain is taken above.
class StartChainLaunch : public SimulatedLaunch {};

// Launchers that start each other, each a moment after the last: each
// inherits the environment the one before left its program.
TEST_F(StartChainLaunch, EndsAfterAFewStartsInARowAndAgainLaterStarts) {
  // The clock stands still unless the test moves it, so the tick in the variable can be compared
  // exactly with TickCount after the run.
  Simulated.TickStep = 0;
  Simulated.SystemMessages[50] = L"The request is not supported.";
  WriteSettings("binarypath=start.cmd\n");
  for (unsigned long start = 1; start <= StartChainLongest; ++start) {
    Simulated.Output.clear();
    ResetLaunchState();
    // 300 milliseconds is well within the window. The environment left by the start before is not
    // reset, so the place grows by one each turn.
    Simulated.TickCount += 300;
    EXPECT_EQ(RunLaunchSequence(), 0) << Output();
    EXPECT_EQ(Simulated.ProcessesCreated.size(), start);
    EXPECT_EQ(Simulated.ProcessesCreated.back().Environment.at(L"LAUNCHER_START_CHAIN"),
              StartChainValue(start, Simulated.TickCount));
  }
  Simulated.Output.clear();
  ResetLaunchState();
  Simulated.TickCount += 300;
  EXPECT_EQ(RunLaunchSequence(), 1);
  EXPECT_EQ(Simulated.ProcessesCreated.size(), StartChainLongest);
  ASSERT_EQ(Simulated.Dialogs.size(), 1u);
  EXPECT_EQ(Simulated.Dialogs[0].Text, L"Launcher Error: CreateProcess");
  EXPECT_NE(Output().find("CreateProcess error\nError=50: The request is not supported.\n"
                          "Executable=\"start.cmd\"\nLocalePath=\nThis is launcher start 5 in a "
                          "row, each within seconds of the one that started it: the program is "
                          "not started, or the launchers would go on starting each other without "
                          "end\n"),
            std::string::npos)
      << Output();
  // A program that starts its launcher again later starts.
  Simulated.Output.clear();
  ResetLaunchState();
  // One more than the window since the refused start, and so longer still since the fourth,
  // whichever of them the count goes by. The place begins again at 1.
  Simulated.TickCount += StartChainWindow + 1;
  EXPECT_EQ(RunLaunchSequence(), 0) << Output();
  EXPECT_EQ(Simulated.ProcessesCreated.back().Environment.at(L"LAUNCHER_START_CHAIN"),
            StartChainValue(1, Simulated.TickCount));
}

// Windows cuts the folders it searches at each ';': a program in a
// launcher's folder whose name holds one is named in full, from a locale
// folder, where Windows would not find it, and from the launcher's own,
// where it would first try "C:\Games", the folder before the ';'.
TEST_F(StartChainLaunch, AProgramInAFolderWithASemicolonIsNamedInFull) {
  const wchar_t* const Cut = L"C:\\Games;Old\\My Game";
  const std::string voices = "localepath=Voices\n";
  const struct {
    const wchar_t* Folder;
    std::string Settings;
    std::vector<std::wstring> Files;
    std::wstring CommandLine;
  } cases[] = {
      {Cut,
       "binarypath=Game.exe\narguments=-x\n" + voices,
       {L"C:\\Games;Old\\My Game\\Game.exe"},
       L"\"C:\\Games;Old\\My Game\\Game.exe\" -x"},
      {Cut,
       "binarypath=bin\\Game\n" + voices,
       {L"C:\\Games;Old\\My Game\\bin\\Game.exe"},
       L"\"C:\\Games;Old\\My Game\\bin\\Game.exe\""},
      {Cut,
       "binarypath=Game.exe\n",
       {L"C:\\Games;Old\\My Game\\Game.exe", L"C:\\Games\\Game.exe"},
       L"\"C:\\Games;Old\\My Game\\Game.exe\""},
      // Only in the locale folder, which Windows searches as the current one.
      {Cut,
       "binarypath=Game.exe\n" + voices,
       {L"C:\\Games;Old\\My Game\\Voices English\\Game.exe"},
       L"\"Game.exe\""},
      // Nowhere there: Windows' own search goes on as before.
      {Cut, "binarypath=notepad\n" + voices, {}, L"\"notepad\""},
      {Cut,
       "binarypath=.\\Game.exe\n" + voices,
       {L"C:\\Games;Old\\My Game\\Game.exe"},
       L"\".\\Game.exe\""},
      {L"C:\\Games\\My Game",
       "binarypath=Game.exe\n" + voices,
       {L"C:\\Games\\My Game\\Game.exe"},
       L"\"Game.exe\""},
  };
  for (const auto& c : cases) {
    SetUp();
    const std::wstring folder = c.Folder;
    Simulated.ModulePath = folder + L"\\Launcher.exe";
    Simulated.Directories.insert(folder);
    Simulated.Directories.insert(folder + L"\\Voices English");
    Simulated.Files[folder + L"\\launcher_settings.cfg"] = c.Settings;
    for (const std::wstring& file : c.Files) Simulated.Files[file] = "MZ";
    EXPECT_EQ(RunLaunchSequence(), 0) << Output();
    ASSERT_EQ(Simulated.ProcessesCreated.size(), 1u) << c.Settings;
    EXPECT_EQ(Simulated.ProcessesCreated[0].CommandLine, c.CommandLine) << c.Settings;
    // The output must explain the full path when one is used and say nothing of ';' otherwise, so
    // both sides are true or both false.
    EXPECT_EQ(Output().find(" holds ';'") != std::string::npos,
              c.CommandLine.find(L";") != std::wstring::npos)
        << Output();
  }
}

// Windows would start a program whose working folder it cannot enter in
// its own folder: the launcher starts it nowhere else than it says.
TEST_F(StartChainLaunch, AWorkingFolderPastWindowsLimitIsAFailedStart) {
  Simulated.SystemMessages[206] = L"The filename or extension is too long.";
  for (std::size_t length : {258u, 259u, 300u}) {
    SetUp();
    Simulated.SystemMessages[206] = L"The filename or extension is too long.";
    const std::wstring folder = L"C:\\" + std::wstring(length - 3, L'w');
    Simulated.Directories.insert(folder);
    WriteSettings(
        "binarypath=Game.exe\nworking_folder=" + std::string(folder.begin(), folder.end()) + "\n");
    const int exitCode = RunLaunchSequence();
    if (length <= LongestFolderPath) {
      EXPECT_EQ(exitCode, 0) << Output();
      EXPECT_EQ(Simulated.ProcessesCreated.size(), 1u);
      continue;
    }
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(Simulated.ProcessesCreated.empty());
    ASSERT_EQ(Simulated.Dialogs.size(), 1u);
    EXPECT_NE(Output().find("Error=206: The filename or extension is too long.\n"),
              std::string::npos);
    EXPECT_NE(Output().find("The working folder " + std::string(folder.begin(), folder.end()) +
                            " is " + std::to_string(length) +
                            " characters long, past the 258 of a folder Windows starts a "
                            "program in: it is not started\n"),
              std::string::npos)
        << Output();
  }
}

}  // namespace
