// The locale folder and the environment under Wine, as the child sees them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "launch_fixture.h"
#include "wine_run.h"

namespace {

// Follows a launch through the choice of a locale folder and the setting of environment variables,
// and checks both in the child's own report. German() gives the options for a German system; tests
// that do not use it run as en-US, so the same settings can lead to different folders. A missing
// locale folder ends the launch with a dialog before any variable is set or program started. Tests
// that expect a child therefore create the folder before the launch.
RunOptions German() {
  RunOptions options;
  options.Locale = "de_DE.UTF-8";
  return options;
}

// The account lines that RoadSettings produces on a German system. German is in the list, so the
// locale path is the prefix, a space and the language: "Voices German".
const char RoadListLines[] =
    "BinaryPath=\"Game.exe\"\n"
    "SupportedLanguages.emplace(English)\n"
    "SupportedLanguages.emplace(German)\n"
    "Languages=English,German\n"
    "IsSupported=1\n"
    "LocalePath=Voices German\n";

// The locale folder, not the launcher's, becomes the child's working directory. Game.exe is still
// found, although it lies in the launcher's folder.
TEST_F(Launch, RoadOfOneLaunch) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", RoadSettings);
  folder.MakeDirectory("Voices German");
  const RunResult result = Run(German());
  ASSERT_FALSE(result.TimedOut) << "the launcher did not end: was a dialog shown?";
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "de-DE", "German") + RoadListLines +
                                    "SetEnvironmentVariable(MODE, fast)\n"));
  const Report child = WaitForReport(folder.Path("Game.report"));
  EXPECT_EQ(Record(child, "commandline"), L"\"Game.exe\"");
  EXPECT_EQ(Record(child, "directory"), folder.WindowsPath("Voices German"));
  EXPECT_TRUE(HasVariable(child, L"MODE=fast"));
}

// Uses the settings of RoadOfOneLaunch but leaves out the folder "Voices German". The account must
// stop without a SetEnvironmentVariable line.
TEST_F(Launch, MissingLocaleFolderStopsBeforeTheEnvironment) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", RoadSettings);
  RunResult result;
  const Report dialog = RunExpectingDialog(result, German());
  EXPECT_EQ(result.ExitCode, 1);
  // The folder sought ends the output, with no line end after it.
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "de-DE", "German") + RoadListLines +
                                    "Error changing to locale directory\n") +
                               Narrow(folder.WindowsPath()) + "\\Voices German\\");
  EXPECT_EQ(Record(dialog, "text"), L"Launcher Error: ChangeLocaleDirectory");
  // The probe is present, so a missing report shows that the program was not started.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("Game.report")));
}

// Text such as %s or %n would be altered, or worse, if the path were used as a printf format. With
// no language list the detected English is appended, giving "50%s%n English".
TEST_F(Launch, MissingLocaleFolderWithPercentSignsIsWrittenAsItStands) {
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\nlocalepath=50%s%n\n");
  RunResult result;
  const Report dialog = RunExpectingDialog(result);
  EXPECT_EQ(result.ExitCode, 1);
  // Compares the end of the output, where the path appears twice: in the LocalePath line and in
  // the folder sought. WithCrLf covers just the first part, because nothing follows the closing
  // backslash.
  const std::string tail = WithCrLf(
                               "LocalePath=50%s%n English\nError changing to locale "
                               "directory\n") +
                           Narrow(folder.WindowsPath()) + "\\50%s%n English\\";
  // Keeps the subtraction below from wrapping around when the output is too short.
  ASSERT_GE(result.Output.size(), tail.size());
  EXPECT_EQ(result.Output.substr(result.Output.size() - tail.size()), tail);
  EXPECT_EQ(Record(dialog, "text"), L"Launcher Error: ChangeLocaleDirectory");
}

// iso_language=1 turns German into DE, and language_path_only=1 drops the prefix, so
// localepath=Unused has no effect on the folder and the result is DE rather than "Unused DE".
TEST_F(Launch, LanguageFolderAloneWithItsCodeAndPercentSigns) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\niso_language=1\nlanguages=German\n"
               "language_path_only=1\nlocalepath=Unused\narguments=%s %d %n 100%\n");
  folder.MakeDirectory("DE");
  const RunResult result = Run(German());
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "de-DE", "German") +
                                    "BinaryPath=\"Game.exe\"\niso_language=1\n"
                                    "SupportedLanguages.emplace(German)\nLanguages=German\n"
                                    "IsSupported=1\nlanguage_path_only=1\nLocalePath=DE\n"
                                    "Arguments= %s %d %n 100%\n"));
  const Report child = WaitForReport(folder.Path("Game.report"));
  EXPECT_EQ(Record(child, "commandline"), L"\"Game.exe\" %s %d %n 100%");
  EXPECT_EQ(Record(child, "directory"), folder.WindowsPath("DE"));
}

// A single trailing percent sign must survive in the printed path and in the folder actually
// entered, "100% English".
TEST_F(Launch, PercentSignInTheLocalePrefix) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\nlocalepath=100%\n");
  folder.MakeDirectory("100% English");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.Output.find("LocalePath=100% English\r\n"), std::string::npos);
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "directory"),
            folder.WindowsPath("100% English"));
}

// Items are split at commas, and each at its first equals sign, so OPTS=a=b gives the value a=b.
// Blanks are trimmed at the ends of an item but kept around the sign: "SP A = v a " becomes the
// name "SP A " and the value " v a". FLAG, which has no sign, gets its own name as its value.
TEST_F(Launch, EnvironmentItemsReachTheChildAsWritten) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\r\n"
               "environmentvars=A=1,A=2, OPTS=a=b ,FLAG,EMPTY=,SP A = v a ,RAW=%PATH%\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "en-US", "English") +
                                    "BinaryPath=\"Game.exe\"\n" + NoListLine("English") +
                                    "SetEnvironmentVariable(A, 1)\n"
                                    "SetEnvironmentVariable(A, 2)\n"
                                    "SetEnvironmentVariable(OPTS, a=b)\n"
                                    "SetEnvironmentVariable(FLAG, FLAG)\n"
                                    "SetEnvironmentVariable(EMPTY, )\n"
                                    "SetEnvironmentVariable(SP A ,  v a)\n"
                                    "SetEnvironmentVariable(RAW, %PATH%)\n"));
  const Report child = WaitForReport(folder.Path("Game.report"));
  // A is set twice in the order written, so the later value replaces the earlier one.
  EXPECT_TRUE(HasVariable(child, L"A=2"));
  EXPECT_FALSE(HasVariable(child, L"A=1"));
  EXPECT_TRUE(HasVariable(child, L"OPTS=a=b"));
  EXPECT_TRUE(HasVariable(child, L"FLAG=FLAG"));
  // An empty value still leaves an entry in the child's environment; the variable is not removed.
  EXPECT_TRUE(HasVariable(child, L"EMPTY="));
  EXPECT_TRUE(HasVariable(child, L"SP A = v a"));
  // These settings do not turn on expand_variables, so %PATH% arrives as plain text.
  EXPECT_TRUE(HasVariable(child, L"RAW=%PATH%"));
}

// A variable from the settings replaces the inherited one of the same name, and the others still
// reach the child. Checking that MODE=slow is gone rules out a block that holds both entries.
TEST_F(Launch, InheritedVariableIsReplaced) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\nenvironmentvars=MODE=fast\n");
  RunOptions options;
  options.Environment["MODE"] = "slow";
  options.Environment["KEPT"] = "yes";
  EXPECT_EQ(Run(options).ExitCode, 0);
  const Report child = WaitForReport(folder.Path("Game.report"));
  EXPECT_TRUE(HasVariable(child, L"MODE=fast"));
  EXPECT_FALSE(HasVariable(child, L"MODE=slow"));
  EXPECT_TRUE(HasVariable(child, L"KEPT=yes"));
}

}  // namespace
