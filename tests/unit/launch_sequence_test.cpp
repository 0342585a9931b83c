// The whole launch on the simulated platform: the account, the dialogs and
// what was asked of the system.
#include "launcher/launch_sequence.h"

#include <gtest/gtest.h>

#include <string>

#include "simulated_launch.h"

namespace {

// Adds nothing to its base. GoogleTest takes the fixture's class name as the suite name, and the
// tests of one suite must share one class.
class LaunchSequence : public SimulatedLaunch {};

// An array rather than a pointer, so that sizeof(NoListLine) - 1 is the length of the text where a
// test cuts the line out.
const char NoListLine[] =
    "No supported languages list found in launcher_settings.cfg. Continuing with "
    "language=English\n";

// The one test that compares the whole account, line by line and in order. The settings end their
// lines in CR LF and no expected value holds a CR, so a line end read into a value would show
// here.
TEST_F(LaunchSequence, RoadOfOneLaunch) {
  Simulated.LocaleName = L"de-DE";
  // Registered by its full path, while the launcher asks for "Voices German" alone: the name is
  // the localepath value, a blank and the language, and it is resolved against the folder entered
  // first.
  Simulated.Directories.insert(L"C:\\Games\\Launcher\\Voices German");
  WriteSettings(
      "binarypath=Game.exe\r\nlanguages=English,German\r\nlocalepath=Voices\r\n"
      "environmentvars=MODE=fast\r\n");
  EXPECT_EQ(RunLaunchSequence(), 0);
  EXPECT_EQ(Output(),
            "GetUserDefaultLocaleName=(de-DE)\n"
            "Detected language (German)\n"
            "BinaryDirectory=C:\\Games\\Launcher\n"
            "BinaryPath=\"Game.exe\"\n"
            "SupportedLanguages.emplace(English)\n"
            "SupportedLanguages.emplace(German)\n"
            "Languages=English,German\n"
            "IsSupported=1\n"
            "LocalePath=Voices German\n"
            "SetEnvironmentVariable(MODE, fast)\n");
  ASSERT_EQ(Simulated.ProcessesCreated.size(), 1u);
  const SimulatedProcess& child = Simulated.ProcessesCreated[0];
  EXPECT_EQ(child.CommandLine, L"\"Game.exe\"");
  EXPECT_EQ(child.CreationFlags, 0x8u);
  EXPECT_EQ(child.CurrentDirectory, L"C:\\Games\\Launcher\\Voices German");
  // The start's place in a chain of launchers, and when it was.
  EXPECT_EQ(child.Environment, (std::map<std::wstring, std::wstring>{
                                   {L"MODE", L"fast"}, {L"LAUNCHER_START_CHAIN", L"1 5000000"}}));
  // Each change is recorded as it was asked for. The launcher's own folder has to come first,
  // because the second name is relative to it.
  EXPECT_EQ(Simulated.DirectoryChanges,
            (std::vector<std::wstring>{L"C:\\Games\\Launcher", L"Voices German"}));
  EXPECT_TRUE(Simulated.Dialogs.empty());
}

// Absent settings do not stop the run at once. It still reports falling back to English, and fails
// only when no program is named.
TEST_F(LaunchSequence, WithoutSettingsEndsWithNoBinarySpecified) {
  EXPECT_EQ(RunLaunchSequence(), 1);
  EXPECT_EQ(Output(), std::string("GetUserDefaultLocaleName=(en-US)\n"
                                  "Detected language (English)\n"
                                  "BinaryDirectory=C:\\Games\\Launcher\n") +
                          NoListLine);
  ASSERT_EQ(Simulated.Dialogs.size(), 1u);
  EXPECT_EQ(Simulated.Dialogs[0].Text, L"Launcher Error: NoBinarySpecified");
  EXPECT_EQ(Simulated.Dialogs[0].Caption, L"");
  EXPECT_EQ(Simulated.Dialogs[0].Type, 0x10u);
  EXPECT_TRUE(Simulated.ProcessesCreated.empty());
}

// The two files name different programs, so the child's command line tells which of them was read.
TEST_F(LaunchSequence, ReadsTheSettingsBesideItselfWhereverItWasStarted) {
  Simulated.Files[L"C:\\Users\\Player\\launcher_settings.cfg"] = "binarypath=Wrong.exe\n";
  WriteSettings("binarypath=Game.exe\n");
  EXPECT_EQ(RunLaunchSequence(), 0);
  ASSERT_EQ(Simulated.ProcessesCreated.size(), 1u);
  EXPECT_EQ(Simulated.ProcessesCreated[0].CommandLine, L"\"Game.exe\"");
  EXPECT_EQ(Simulated.ProcessesCreated[0].CurrentDirectory, L"C:\\Games\\Launcher");
}

// Cutting "C:\Launcher.exe" at its last backslash leaves "C:", without the backslash that would
// name the root. The simulated folder is therefore registered in exactly that form. The exit code
// is 1 because this test writes no settings.
TEST_F(LaunchSequence, LauncherInADriveRootChangesIntoTheDriveDesignator) {
  Simulated.ModulePath = L"C:\\Launcher.exe";
  Simulated.Directories.insert(L"C:");
  EXPECT_EQ(RunLaunchSequence(), 1);
  EXPECT_EQ(Simulated.DirectoryChanges[0], L"C:");
  EXPECT_NE(Output().find("BinaryDirectory=C:\n"), std::string::npos);
}

// One way for the first change of directory to fail. Name also becomes the end of the test's name,
// so it may hold only letters, digits and underscores and must differ from the other cases.
struct DirectoryFailure {
  const char* Name;
  std::wstring ModulePath;
  bool QueryFails;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const DirectoryFailure& c, std::ostream* os) { *os << c.Name; }

class ChangeDirectoryFailure : public SimulatedLaunch,
                               public ::testing::WithParamInterface<DirectoryFailure> {};

// A failed query, a path cut short by the buffer (whose last backslash would
// name an ancestor folder) and a folder that cannot be entered all end the
// run before any settings are read.
TEST_P(ChangeDirectoryFailure, EndsTheRunBeforeTheSettingsAreRead) {
  Simulated.ModulePath = GetParam().ModulePath;
  Simulated.ModuleQueryFails = GetParam().QueryFails;
  // The ancestor of the cut path has settings of its own that must not be read.
  Simulated.Directories.insert(L"C:\\Games");
  Simulated.Files[L"C:\\Games\\launcher_settings.cfg"] = "binarypath=Other.exe\n";
  EXPECT_EQ(RunLaunchSequence(), 1);
  EXPECT_EQ(Output(),
            "GetUserDefaultLocaleName=(en-US)\nDetected language (English)\n"
            "Error changing directory\n");
  ASSERT_EQ(Simulated.Dialogs.size(), 1u);
  EXPECT_EQ(Simulated.Dialogs[0].Text, L"Launcher Error: ChangeDirectory");
  // The list of opened files is checked as well as the processes, since a settings file could be
  // opened and read without any program being started from it.
  EXPECT_TRUE(Simulated.FilesOpened.empty());
  EXPECT_TRUE(Simulated.ProcessesCreated.empty());
}

// The folder has 9 + 250 = 259 characters, and "\Launcher.exe" makes 272, too many for a buffer of
// 260. The 259 that fit end just before the last backslash, so cutting at the one then left would
// give C:\Games.
const std::wstring LongFolder = L"C:\\Games\\" + std::wstring(250, L'x');

// The first case uses the usual launcher path, so only the failing query can end it. The last
// names a folder that no test registers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeDirectoryFailure,
    ::testing::Values(DirectoryFailure{"QueryFails", L"C:\\Games\\Launcher\\Launcher.exe", true},
                      DirectoryFailure{"PathCutShort", LongFolder + L"\\Launcher.exe", false},
                      DirectoryFailure{"FolderCannotBeEntered", L"C:\\Gone\\Launcher.exe", false}),
    [](const ::testing::TestParamInfo<DirectoryFailure>& info) {
      return std::string(info.param.Name);
    });

TEST_F(LaunchSequence, PathOfExactlyTheBufferLessOneStillFits) {
  // 3 is the length of "C:\" and 13 that of "\Launcher.exe", which leaves 243 letters for the
  // folder. With its terminating null the path fills a buffer of 260 exactly.
  const std::wstring folder = L"C:\\" + std::wstring(259 - 3 - 13, L'f');
  Simulated.ModulePath = folder + L"\\Launcher.exe";
  // Holds the sum above to the boundary: with another file name the test could pass without
  // touching the limit.
  ASSERT_EQ(Simulated.ModulePath.size(), 259u);
  Simulated.Directories.insert(folder);
  EXPECT_EQ(RunLaunchSequence(), 1);  // no settings there: NoBinarySpecified
  EXPECT_EQ(Simulated.DirectoryChanges[0], folder);
  EXPECT_EQ(Simulated.Dialogs[0].Text, L"Launcher Error: NoBinarySpecified");
}

TEST_F(LaunchSequence, FlushesTheAccountBeforeTheDialog) {
  WriteSettings("binarypath=Game.exe\n");
  Simulated.CreateProcessSucceeds = false;
  EXPECT_EQ(RunLaunchSequence(), 1);
  ASSERT_EQ(Simulated.Dialogs.size(), 1u);
  // The dialog records how many bytes had been flushed when it was shown. Equality with the final
  // size means that nothing was still buffered then and that nothing was printed afterwards.
  EXPECT_EQ(Simulated.Dialogs[0].FlushedOutputBytes, Output().size());
}

// CommandLine is the wide text handed to the system, Lines the narrow text printed in the account.
// Both are given because each could go wrong alone.
struct CommandLineCase {
  const char* Name;
  std::string Settings;
  std::wstring CommandLine;
  std::string Lines;  // the step's own lines
};

void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.Name; }

class CommandLine : public SimulatedLaunch,
                    public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, IsTheQuotedProgramAndTheArgumentText) {
  WriteSettings(GetParam().Settings);
  EXPECT_EQ(RunLaunchSequence(), 0);
  ASSERT_EQ(Simulated.ProcessesCreated.size(), 1u);
  EXPECT_EQ(Simulated.ProcessesCreated[0].CommandLine, GetParam().CommandLine);
  std::string lines = Output();
  // None of the cases sets languages, so this line stands in every account, between BinaryPath and
  // Arguments. It is removed to keep the expected lines to those of the command line. Were it
  // absent, erase would throw and the test would fail.
  lines.erase(lines.find(NoListLine), sizeof(NoListLine) - 1);
  // 34 is the length of the BinaryDirectory line with its newline: 16 for the key and '=', 17 for
  // the path and 1 for the line end.
  EXPECT_EQ(lines.substr(lines.find("BinaryDirectory=C:\\Games\\Launcher\n") + 34),
            GetParam().Lines);
}

// The value of arguments is joined with one blank whenever the key is present: an empty value
// leaves a trailing blank, and two leading blanks become three. Quotes in binarypath are kept
// inside the added pair. The percent signs show that values are never used as a format string.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        CommandLineCase{"ProgramAlone", "binarypath=Game.exe", L"\"Game.exe\"",
                        "BinaryPath=\"Game.exe\"\n"},
        CommandLineCase{"WithArguments", "binarypath=Game.exe\narguments=-windowed",
                        L"\"Game.exe\" -windowed",
                        "BinaryPath=\"Game.exe\"\nArguments= -windowed\n"},
        CommandLineCase{"EmptyArgumentsGiveOneBlank", "binarypath=Game.exe\narguments=",
                        L"\"Game.exe\" ", "BinaryPath=\"Game.exe\"\nArguments= \n"},
        CommandLineCase{"LeadingBlanksOfArgumentsKept", "binarypath=Game.exe\narguments=  -a",
                        L"\"Game.exe\"   -a", "BinaryPath=\"Game.exe\"\nArguments=   -a\n"},
        CommandLineCase{"QuotedValueGetsASecondPair", "binarypath=\"Game.exe\"",
                        L"\"\"Game.exe\"\"", "BinaryPath=\"\"Game.exe\"\"\n"},
        CommandLineCase{"EmptyProgramIsStillTried", "binarypath=", L"\"\"", "BinaryPath=\"\"\n"},
        CommandLineCase{"PercentSignsPrintedAsThemselves", "binarypath=%s%d%n.exe\narguments=%1 %%",
                        L"\"%s%d%n.exe\" %1 %%", "BinaryPath=\"%s%d%n.exe\"\nArguments= %1 %%\n"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) {
      return std::string(info.param.Name);
    });

// The system's text ends in CR LF but the account shows a single line end, so the text is trimmed
// before printing. LocalePath is printed even when empty.
TEST_F(LaunchSequence, CreateProcessFailureReportsCodeTextCommandLineAndLocalePath) {
  WriteSettings("binarypath=Missing.exe\narguments=-x\n");
  Simulated.CreateProcessSucceeds = false;
  Simulated.CreateProcessError = 2;
  Simulated.SystemMessages[2] = L"The system cannot find the file specified.\r\n";
  EXPECT_EQ(RunLaunchSequence(), 1);
  const std::string tail =
      "Arguments= -x\n"
      "CreateProcess error\n"
      "Error=2: The system cannot find the file specified.\n"
      "Executable=\"Missing.exe\" -x\n"
      "LocalePath=\n";
  // Stops the test if the account is shorter than the tail, because the unsigned subtraction below
  // would wrap around.
  ASSERT_GE(Output().size(), tail.size());
  EXPECT_EQ(Output().substr(Output().size() - tail.size()), tail);
  ASSERT_EQ(Simulated.Dialogs.size(), 1u);
  EXPECT_EQ(Simulated.Dialogs[0].Text, L"Launcher Error: CreateProcess");
}

TEST_F(LaunchSequence, CreateProcessFailureWithoutSystemTextPrintsAnEmptyText) {
  WriteSettings("binarypath=Game.exe\nlocalepath=V\nlanguage_path_only=1\n");
  // With language_path_only=1 the folder is the language alone, so the V of localepath appears
  // neither here nor in the expected LocalePath.
  Simulated.Directories.insert(L"C:\\Games\\Launcher\\English");
  Simulated.CreateProcessSucceeds = false;
  // As unsigned this is 3221225781; less 2^32 = 4294967296 it is -1073741515, the number expected
  // below. No system message is registered for it, so only the blank follows the colon.
  Simulated.CreateProcessError = 0xC0000135;  // prints as a negative int
  EXPECT_EQ(RunLaunchSequence(), 1);
  const std::string tail = "Error=-1073741515: \nExecutable=\"Game.exe\"\nLocalePath=English\n";
  EXPECT_EQ(Output().substr(Output().size() - tail.size()), tail);
}

}  // namespace
