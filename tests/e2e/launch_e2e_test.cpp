// The real launcher.exe under Wine: its exact output bytes, exit code and
// dialog, and what the probe child really received.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "launch_fixture.h"
#include "wine_run.h"

namespace {

// Checks a plain launch by running the real launcher in a fresh case folder and comparing what it
// leaves behind: output bytes, exit code, dialog and the report the probe writes next to itself. A
// test first fills the folder with a probe and a settings file, then launches through Run, or
// through RunExpectingDialog when the launch should fail with a dialog. It reads the child's
// report after the launcher has ended, so it waits for that file instead of assuming it exists.
// HeldSettings adds a second process that keeps the settings file open during the launch.
TEST_F(Launch, WithoutSettingsShowsNoBinarySpecified) {
  RunResult result;
  const Report dialog = RunExpectingDialog(result, RunOptions(), true);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "en-US", "English") + NoListLine("English")));
  EXPECT_EQ(Record(dialog, "found"), L"1");
  EXPECT_EQ(Record(dialog, "text"), L"Launcher Error: NoBinarySpecified");
  EXPECT_EQ(Record(dialog, "caption"), L"");
  EXPECT_EQ(Record(dialog, "icon"), L"error");
  EXPECT_EQ(Record(dialog, "buttons"), L"OK");
  EXPECT_EQ(Record(dialog, "okbutton"), L"1");
}

// One settings file and what it should lead to: CommandLine is what the child receives, Lines is
// the part of the account that follows the opening lines. Lines uses bare \n, which WithCrLf
// converts before the comparison.
struct CommandLineCase {
  const char* Name;
  std::string Settings;
  std::wstring CommandLine;
  std::string Lines;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of a dump of the object's bytes. It must stay in the namespace of
// CommandLineCase to be found.
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.Name; }

// Joins the Launch fixture, which puts the launcher into the folder, with the parameter that
// GetParam() gives.
class StartedChild : public Launch, public ::testing::WithParamInterface<CommandLineCase> {};

// The probe is named Game.exe, so its report is Game.report. The directory it reports must equal
// the launcher's folder, because these settings name no locale path.
TEST_P(StartedChild, ReceivesTheComposedCommandLineInTheLauncherFolder) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", GetParam().Settings);
  const RunResult result = Run();
  // Stops here on a timeout, since the exit code and output of a launcher that did not end would
  // only produce misleading failures below.
  ASSERT_FALSE(result.TimedOut) << "the launcher did not end: was a dialog shown?";
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "en-US", "English") + GetParam().Lines));
  const Report child = WaitForReport(folder.Path("Game.report"));
  EXPECT_EQ(Record(child, "commandline"), GetParam().CommandLine);
  EXPECT_EQ(Record(child, "directory"), folder.WindowsPath());
  EXPECT_EQ(Record(child, "console"), L"0");
}

// ProgramAlone and EmptyArguments differ by one byte: without the arguments key the command line
// is "Game.exe" in quotes, while an empty arguments= still adds the separating space after it. The
// percent signs must pass through unchanged, both in the output and in the command line. The cases
// also mix \r\n and \n line ends in the settings.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartedChild,
    ::testing::Values(
        CommandLineCase{"ProgramAlone", "binarypath=Game.exe\r\n", L"\"Game.exe\"",
                        "BinaryPath=\"Game.exe\"\n" + NoListLine("English")},
        CommandLineCase{"WithArguments", "binarypath=Game.exe\narguments=-windowed -level 3\n",
                        L"\"Game.exe\" -windowed -level 3",
                        "BinaryPath=\"Game.exe\"\n" + NoListLine("English") +
                            "Arguments= -windowed -level 3\n"},
        CommandLineCase{"EmptyArguments", "binarypath=Game.exe\narguments=\n", L"\"Game.exe\" ",
                        "BinaryPath=\"Game.exe\"\n" + NoListLine("English") + "Arguments= \n"},
        CommandLineCase{
            "KeyInCapitalsAndPercentSigns", "BINARYPATH=Game.exe\nArguments=%s %d %n 100%\n",
            L"\"Game.exe\" %s %d %n 100%",
            "BinaryPath=\"Game.exe\"\n" + NoListLine("English") + "Arguments= %s %d %n 100%\n"}),
    [](const ::testing::TestParamInfo<CommandLineCase>& info) {
      // The name becomes part of the test's name, so it must be unique among the cases and free of
      // spaces and punctuation.
      return std::string(info.param.Name);
    });

// No probe is added, so starting the program fails with error 2. The account then repeats the
// whole command line tried, and LocalePath is empty because the settings set none.
TEST_F(Launch, MissingProgramShowsCreateProcessWithTheSystemText) {
  folder.Write("launcher_settings.cfg", "binarypath=Missing.exe\narguments=-x\n");
  RunResult result;
  const Report dialog = RunExpectingDialog(result);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "en-US", "English") +
                                    "BinaryPath=\"Missing.exe\"\n" + NoListLine("English") +
                                    "Arguments= -x\n"
                                    "CreateProcess error\n"
                                    "Error=2: File not found.\n"
                                    "Executable=\"Missing.exe\" -x\n"
                                    "LocalePath=\n"));
  EXPECT_EQ(Record(dialog, "text"), L"Launcher Error: CreateProcess");
}

// An empty binarypath= differs from a missing key: the launcher still tries to start "" and ends
// with CreateProcess rather than NoBinarySpecified.
TEST_F(Launch, EmptyProgramIsTriedAndRefused) {
  folder.Write("launcher_settings.cfg", "binarypath=\n");
  RunResult result;
  const Report dialog = RunExpectingDialog(result);
  EXPECT_EQ(result.ExitCode, 1);
  // The output is checked in two pieces, up to "Error=" and from "Executable=" on, which leaves
  // the error number and system text between them unpinned.
  const std::string start = WithCrLf(Opening(folder, "en-US", "English") + "BinaryPath=\"\"\n" +
                                     NoListLine("English") + "CreateProcess error\nError=");
  EXPECT_EQ(result.Output.substr(0, start.size()), start);
  const std::string end = WithCrLf("\nExecutable=\"\"\nLocalePath=\n");
  // Without this check a shorter output would make the unsigned subtraction below wrap around, and
  // substr would throw.
  ASSERT_GE(result.Output.size(), end.size());
  EXPECT_EQ(result.Output.substr(result.Output.size() - end.size()), end);
  EXPECT_EQ(Record(dialog, "text"), L"Launcher Error: CreateProcess");
}

// Two folders with settings compete here: the launcher's own, and the one it is started from. Its
// own must win, and the argument binarypath=Evil.exe must neither change the program nor reach the
// child.
TEST_F(Launch, IgnoresItsOwnArgumentsAndTheFolderItWasStartedFrom) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\n");
  folder.AddProbe("elsewhere/Evil.exe");
  folder.Write("elsewhere/launcher_settings.cfg", "binarypath=Evil.exe\n");
  RunOptions options;
  options.WorkingDirectory = folder.Path("elsewhere");
  options.Arguments = {"binarypath=Evil.exe", "-windowed"};
  const RunResult result = Run(options);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "en-US", "English") +
                                    "BinaryPath=\"Game.exe\"\n" + NoListLine("English")));
  const Report child = WaitForReport(folder.Path("Game.report"));
  EXPECT_EQ(Record(child, "commandline"), L"\"Game.exe\"");
  EXPECT_EQ(Record(child, "directory"), folder.WindowsPath());
  // Evil.exe would leave this report beside itself if it had been started.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("elsewhere/Evil.report")));
}

// Maps the case folder to drive Y: so that the launcher sits in a drive root. The account then
// shows BinaryDirectory=Y: without a backslash, while the child reports its directory as Y:\.
TEST_F(Launch, InADriveRootChangesIntoTheDriveDesignator) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\n");
  const std::string drive = std::string(WINE_SESSION_DIR) + "/prefix/dosdevices/y:";
  // A link left by an interrupted run would make create_directory_symlink throw. Removing a path
  // that does not exist is harmless.
  std::filesystem::remove(drive);
  std::filesystem::create_directory_symlink(folder.Path(), drive);
  RunOptions options;
  options.WorkingDirectory = folder.Path();
  const RunResult result = RunUnderWine("y:\\launcher.exe", options);
  // RunUnderWine is called directly because the launcher's path is y:\launcher.exe, so the preview
  // comparison that Run would make has to be made here.
  ExpectPreviewMatches(folder.Path(), L"Y:", result.Output, result.ExitCode);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output,
            WithCrLf("GetUserDefaultLocaleName=(en-US)\nDetected language (English)\n"
                     "BinaryDirectory=Y:\nBinaryPath=\"Game.exe\"\n" +
                     NoListLine("English")));
  const Report child = WaitForReport(folder.Path("Game.report"));
  EXPECT_EQ(Record(child, "commandline"), L"\"Game.exe\"");
  EXPECT_EQ(Record(child, "directory"), L"Y:\\");
  // The prefix outlives this test, so the drive must not stay mapped to its folder.
  std::filesystem::remove(drive);
}

// Another process holds the settings file open while the launcher reads it.
class HeldSettings : public Launch {
 protected:
  // Starts the helper that opens the settings file in the given mode, and returns once its "held"
  // report says ready. A launch before that point could read the file before it is held. The
  // settings file must already be written, and the caller must pass the returned process to
  // Release.
  pid_t Hold(const std::string& mode) {
    const pid_t holder = StartUnderWine(
        WINTEST_EXE, {"hold", Narrow(folder.WindowsPath("launcher_settings.cfg")), mode,
                      Narrow(folder.WindowsPath("held")), Narrow(folder.WindowsPath("release"))});
    EXPECT_EQ(Record(WaitForReport(folder.Path("held")), "ready"), L"1");
    return holder;
  }
  // The helper ends when the file named "release" appears. Its exit code of 0 is checked too, so a
  // failed hold does not pass unnoticed.
  void Release(pid_t holder) {
    folder.Write("release", "");
    EXPECT_EQ(WaitForProgram(holder, 30), 0);
  }
};

TEST_F(HeldSettings, ExclusivelyReadsAsMissing) {
  comparePreview = false;  // no other process holds the file for the preview
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\n");
  const pid_t holder = Hold("exclusive");
  RunResult result;
  const Report dialog = RunExpectingDialog(result);
  // Releasing before the checks lets the helper end whatever they find.
  Release(holder);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "en-US", "English") + NoListLine("English")));
  EXPECT_EQ(Record(dialog, "text"), L"Launcher Error: NoBinarySpecified");
}

// The preview comparison stays on here, since a file opened with sharing can be read by both
// programs.
TEST_F(HeldSettings, OpenForWritingWithSharingIsStillRead) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\n");
  const pid_t holder = Hold("shared");
  const RunResult result = Run();
  Release(holder);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.exe\"");
}

// A directory of that name exists but cannot be read as a file, so the launch ends just as it does
// with no settings at all.
TEST_F(Launch, FolderNamedLikeTheSettingsFileReadsAsMissing) {
  folder.MakeDirectory("launcher_settings.cfg");
  RunResult result;
  const Report dialog = RunExpectingDialog(result);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "en-US", "English") + NoListLine("English")));
  EXPECT_EQ(Record(dialog, "text"), L"Launcher Error: NoBinarySpecified");
}

// With --linger the probe writes its report at the start but holds back Game.finished until
// Game.release appears. A launcher that waited for it would not have returned from Run.
TEST_F(Launch, EndsAtOnceWhileTheChildKeepsRunning) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\narguments=--linger\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"),
            L"\"Game.exe\" --linger");
  // Must be checked before the release is written, as the probe may finish at any moment after
  // that.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("Game.finished")));
  folder.Write("Game.release", "");
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.finished")), "finished"), L"1");
}

}  // namespace
