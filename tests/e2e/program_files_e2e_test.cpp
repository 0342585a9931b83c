// The folder check on program files that mingw built: both machines, with
// and without a manifest that asks for administrator, and a cut header, as
// launcher-preview reports them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "wine_run.h"

namespace {

namespace fs = std::filesystem;

// Copies built program files into a fresh CaseFolder under the names the settings use, writes
// launcher_settings.cfg beside them, and runs launcher-preview on the folder. Findings() shortens
// the printed findings to "LINE LEVEL name", the form in which the tables hold the expected ones.
// The first suite compares the findings alone; the second also compares the launch the preview
// predicts and the exit codes under two stricter options. Two single tests go further and start
// the real launcher under Wine with a broken program, then hold the preview against what that run
// printed and returned.
struct ProgramCase {
  const char* Name;
  std::string Settings;
  std::vector<std::pair<std::string, std::string>> Programs;  // name in the folder, built file
  // Extra arguments, appended after the folder and the locale; a case without them leaves the
  // preview at its own defaults, for example for the Windows it assumes.
  std::vector<std::string> Options;
  std::vector<std::string> Findings;  // "LINE: LEVEL: ... [name]" as "LINE LEVEL name"
};

// googletest finds this overload through the parameter's namespace, so it has to stay beside the
// struct. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.Name; }

// The findings of the preview's output, each as "LINE LEVEL name".
std::vector<std::string> Findings(const std::string& output) {
  std::vector<std::string> findings;
  const std::string prefix = "launcher_settings.cfg:";
  // Takes one line per '\n'; text after the last '\n' is not looked at, so a finding has to end
  // its line to be counted.
  for (std::string::size_type at = 0, end; (end = output.find('\n', at)) != std::string::npos;
       at = end + 1) {
    const std::string line = output.substr(at, end - at);
    // rfind with position 0 can match only at the start, so this skips lines that merely mention
    // the settings file further on.
    if (line.rfind(prefix, 0) != 0) continue;
    // For "launcher_settings.cfg:1: note: ... [program-x64]" the prefix is 22 characters long, so
    // the number starts at 22 and this colon is at 23.
    const std::string::size_type colon = line.find(':', prefix.size());
    const std::string number = line.substr(prefix.size(), colon - prefix.size());
    const std::string::size_type levelEnd = line.find(':', colon + 2);
    // The 2 steps over the colon and the blank after it. In the same example the level starts at
    // 25 and its colon is at 29, which leaves 29 - 23 - 2 = 4 characters, "note".
    const std::string level = line.substr(colon + 2, levelEnd - colon - 2);
    // The last '[' is taken, so brackets inside the message do not disturb the name.
    const std::string::size_type open = line.rfind('[');
    // The length leaves out both brackets: "[program-x64]" has 13 characters and gives 11. This
    // relies on ']' being the last character of the line.
    findings.push_back(number + " " + level + " " + line.substr(open + 1, line.size() - open - 2));
  }
  return findings;
}

// Instances of this suite are registered as Built/ProgramFiles, so the plain TESTs below can use
// the name ProgramFiles without two fixture classes meeting in one suite.
class ProgramFiles : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(ProgramFiles, AreReadAsWindowsReadsThem) {
  const ProgramCase& c = GetParam();
  CaseFolder folder;
  folder.Write("launcher_settings.cfg", c.Settings);
  for (const auto& program : c.Programs) {
    // The built file takes the name the settings refer to, so its content and not its file name
    // decides what the preview finds.
    fs::copy_file(std::string(PROGRAM_FILES_DIR) + "/" + program.second, folder.Path(program.first),
                  fs::copy_options::overwrite_existing);
  }
  // The expected levels and message texts are English, so the locale is given here and not left to
  // the machine.
  std::vector<std::string> arguments = {folder.Path(), "--locale", "en-US"};
  arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
  int exitCode = -1;
  const std::string output = RunPreview(arguments, exitCode);
  // The whole list is compared, so order and repeats count, and an empty expectation means that no
  // finding at all may appear. The full output is printed on a mismatch.
  EXPECT_EQ(Findings(output), c.Findings) << output;
}

INSTANTIATE_TEST_SUITE_P(
    Built, ProgramFiles,
    ::testing::Values(
        ProgramCase{
            "X86WithoutManifest", "binarypath=Game.exe\n", {{"Game.exe", "x86.exe"}}, {}, {}},
        ProgramCase{
            "X86AsInvoker", "binarypath=Game.exe\n", {{"Game.exe", "x86-asInvoker.exe"}}, {}, {}},
        ProgramCase{"X64InBinarypathAlone",
                    "binarypath=Game.exe\n",
                    {{"Game.exe", "x64.exe"}},
                    {},
                    {"1 note program-x64"}},
        ProgramCase{"X64OnX86Windows",
                    "binarypath=Game.exe\n",
                    {{"Game.exe", "x64.exe"}},
                    {"--windows", "x86"},
                    {"1 warning program-machine"}},
        ProgramCase{"BothBuilds",
                    "binarypath=Game.exe\nbinarypath64=Game64.exe\n",
                    {{"Game.exe", "x86.exe"}, {"Game64.exe", "x64-asInvoker.exe"}},
                    {},
                    {}},
        ProgramCase{"X86InBinarypath64",
                    "binarypath=Game.exe\nbinarypath64=Game64.exe\n",
                    {{"Game.exe", "x86.exe"}, {"Game64.exe", "x86.exe"}},
                    {},
                    {"2 note program64-x86"}},
        ProgramCase{"X64OnArmWithoutX64Programs",
                    "binarypath=Game.exe\nbinarypath64=Game64.exe\n",
                    {{"Game.exe", "x64.exe"}, {"Game64.exe", "x64.exe"}},
                    {"--windows", "arm64"},
                    {"1 warning program-machine"}},
        ProgramCase{"RequireAdministrator",
                    "binarypath=Setup.exe\n",
                    {{"Setup.exe", "x86-requireAdministrator.exe"}},
                    {},
                    {"1 error elevation"}},
        ProgramCase{"HighestAvailable",
                    "binarypath=Setup.exe\n",
                    {{"Setup.exe", "x64-highestAvailable.exe"}},
                    {},
                    {"1 note program-x64", "1 warning elevation"}},
        ProgramCase{"AdministratorAllowed",
                    "binarypath=Setup.exe\nallow_elevation=1\n",
                    {{"Setup.exe", "x86-requireAdministrator.exe"}},
                    {},
                    {"1 note elevation"}},
        ProgramCase{"ConsoleProgram",
                    "binarypath=Server.exe\n",
                    {{"Server.exe", "x86-console.exe"}},
                    {},
                    {"1 warning console-program"}},
        ProgramCase{"ConsoleProgramWithNewConsole",
                    "binarypath=Server.exe\nbinarypath64=Server64.exe\nnew_console=1\n",
                    {{"Server.exe", "x86-console.exe"}, {"Server64.exe", "x64-console.exe"}},
                    {},
                    {}},
        ProgramCase{"NewConsoleForAGraphicalProgram",
                    "binarypath=Game.exe\nnew_console=1\n",
                    {{"Game.exe", "x86.exe"}},
                    {},
                    {"1 note new-console"}},
        ProgramCase{"AllowElevationMisspelt",
                    "binarypath=Setup.exe\nallow_elevate=1\nelevate=true\nbinarypath_64=x\n"
                    "binary_path64=y\nallow_elevation=yes\n",
                    {{"Setup.exe", "x86.exe"}},
                    {},
                    {"2 warning misspelt-key", "3 warning misspelt-key", "4 warning misspelt-key",
                     "5 warning misspelt-key", "6 warning flag-value"}}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.Name); });

TEST(ProgramFiles, ACutHeaderIsNoProgram) {
  CaseFolder folder;
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\n");
  const std::string bytes = FileBytes(std::string(PROGRAM_FILES_DIR) + "/x86.exe");
  // An ASSERT, because the lines below index the string at 0x3C and 0x3D; a short or empty read
  // has to end the test here. Those two bytes are the low half of the little-endian offset of the
  // PE header, and the casts keep a byte of 0x80 or more from turning negative.
  ASSERT_GT(bytes.size(), 512u);
  // The PE header begins after the DOS stub: cut in its optional header.
  const std::size_t headers =
      static_cast<unsigned char>(bytes[0x3C]) | static_cast<unsigned char>(bytes[0x3D]) << 8;
  // 24 bytes cover the PE signature (4) and the file header (20), and 40 more end inside the
  // optional header. With a header offset of 0x80 the file keeps 128 + 24 + 40 = 192 bytes.
  folder.Write("Game.exe", bytes.substr(0, headers + 24 + 40));
  int exitCode = -1;
  const std::string output = RunPreview({folder.Path(), "--locale", "en-US"}, exitCode);
  EXPECT_EQ(Findings(output), std::vector<std::string>{"1 error not-a-program"}) << output;
  // Other kinds of broken program get not-a-program as well, so the text is checked to be sure
  // that the cut header is the reason.
  EXPECT_NE(output.find("its PE header is missing or cut short"), std::string::npos);
}

// A DLL under the program's name, run under Wine beside the preview, which
// predicts the refusal that the launcher meets.
TEST(ProgramFiles, ADllIsRefusedAsThePreviewSays) {
  CaseFolder folder;
  folder.AddLauncher();
  fs::copy_file(std::string(PROGRAM_FILES_DIR) + "/x86-dll.exe", folder.Path("Game.exe"));
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\nnew_console=1\n");
  // Created before the launcher starts: RunUnderWine returns with the launcher's exit code, and by
  // then the dialog has already been shown.
  DialogWatcher watcher(folder, "launcher.exe");
  const RunResult result = RunUnderWine(folder.Path("launcher.exe"), RunOptions());
  watcher.Wait();
  EXPECT_EQ(result.ExitCode, 1);
  // 193 is Windows' ERROR_BAD_EXE_FORMAT. The launcher's output has CRLF line ends, hence the
  // "\r\n" in the text searched for.
  EXPECT_NE(result.Output.find("CreateProcess error\r\nError=193: "), std::string::npos)
      << result.Output;
  // Passes on what the real run printed and returned, so the preview is measured against that run
  // and not against a text kept here.
  ExpectPreviewMatches(folder.Path(), folder.WindowsPath(), result.Output, result.ExitCode);
  int exitCode = -1;
  const std::string output = RunPreview({folder.Path(), "--locale", "en-US"}, exitCode);
  EXPECT_NE(output.find("it is a DLL, which a program loads"), std::string::npos) << output;
}

}  // namespace

namespace {

// What the check and --strict say of a folder whose program is no program
// of the game: a launcher build under any name (told by its content), or a
// file that is no program whatever its name; and of their clean
// counterparts.
struct StrictCase {
  const char* Name;
  std::string Settings;
  std::vector<std::pair<std::string, std::string>> Files;  // name in the folder, built file
  std::vector<std::string> Options;
  std::vector<std::string> Findings;
  // A single note shows how the three codes part: X64ProgramOnX64Windows expects 0 here, 1 for
  // NoteExitCode and 0 for PredictedExitCode.
  int StrictExitCode;     // --strict: a warning or an error fails, a note passes
  int NoteExitCode;       // --fail-on note: a note too fails
  int PredictedExitCode;  // of the launch the preview shows
};

void PrintTo(const StrictCase& c, std::ostream* os) { *os << c.Name; }

class StrictCheck : public ::testing::TestWithParam<StrictCase> {};

// "launcher" is a reserved word in the tables and stands for the launcher build itself; any other
// name is a file in PROGRAM_FILES_DIR.
std::string BuiltFile(const std::string& name) {
  return name == "launcher" ? std::string(LAUNCHER_EXE)
                            : std::string(PROGRAM_FILES_DIR) + "/" + name;
}

// Runs the preview three times on one unchanged folder: plain for the findings and the predicted
// launch, then once with each stricter option for the exit code alone.
TEST_P(StrictCheck, ErrsOnlyWhereEveryPlayerFails) {
  const StrictCase& c = GetParam();
  CaseFolder folder;
  folder.Write("launcher_settings.cfg", c.Settings);
  for (const auto& file : c.Files) {
    // copy_file does not create folders, and "bin/Play.exe" needs one. For a file directly in the
    // case folder the parent exists already and this does nothing.
    fs::create_directories(fs::path(folder.Path(file.first)).parent_path());
    fs::copy_file(BuiltFile(file.second), folder.Path(file.first),
                  fs::copy_options::overwrite_existing);
  }
  std::vector<std::string> arguments = {folder.Path(), "--locale", "en-US"};
  arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
  int exitCode = -1;
  const std::string output = RunPreview(arguments, exitCode);
  EXPECT_EQ(Findings(output), c.Findings) << output;
  // A "%1" in the output would be a message placeholder that never received its value.
  EXPECT_EQ(output.find("%1"), std::string::npos) << output;
  // The line breaks on both sides pin the whole line, so an expected 1 cannot match a code such as
  // 10.
  const std::string predicted = "\nExit code: " + std::to_string(c.PredictedExitCode) + "\n";
  EXPECT_NE(output.find(predicted), std::string::npos) << output;
  // Compares two truths, so it fails both when the dialog is missing from a predicted failure and
  // when it appears in a launch predicted to succeed.
  EXPECT_EQ(output.find("Shows the dialog: Launcher Error: CreateProcess") != std::string::npos,
            c.PredictedExitCode == 1)
      << output;
  // A copy, so that --strict does not also reach the --fail-on run below and each option is tested
  // by itself.
  std::vector<std::string> strict = arguments;
  strict.push_back("--strict");
  RunPreview(strict, exitCode);
  EXPECT_EQ(exitCode, c.StrictExitCode);
  arguments.insert(arguments.end(), {"--fail-on", "note"});
  RunPreview(arguments, exitCode);
  EXPECT_EQ(exitCode, c.NoteExitCode);
}

// The launcher is to be recognised by whatever name Windows would find it: in another case,
// without its extension, through an expanded variable, or with trailing dots and blanks, which
// Windows drops. The counterparts with a real game beside the launcher must stay without findings.
// x64.exe on x86 Windows is only a warning although its launch is predicted to fail, since the
// same file starts on x64 Windows, as the last case shows.
INSTANTIATE_TEST_SUITE_P(
    Programs, StrictCheck,
    ::testing::Values(StrictCase{"LauncherUnderTheGamesName",
                                 "binarypath=MyGame.exe\n",
                                 {{"MyGame.exe", "launcher"}},
                                 {},
                                 {"1 error program-is-launcher"},
                                 1,
                                 1,
                                 1},
                      StrictCase{"LauncherWithoutExtensionInAnotherCase",
                                 "binarypath=MYGAME\n",
                                 {{"MyGame.exe", "launcher"}},
                                 {},
                                 {"1 error program-is-launcher"},
                                 1,
                                 1,
                                 1},
                      StrictCase{"LauncherInASubfolderByFullPath",
                                 "binarypath=%LAUNCHER_DIR%\\bin\\Play.exe\nexpand_variables=1\n",
                                 {{"launcher.exe", "launcher"}, {"bin/Play.exe", "launcher"}},
                                 {},
                                 {"1 error program-is-launcher"},
                                 1,
                                 1,
                                 1},
                      StrictCase{"LauncherNamedWithTrailingDotsAndBlanks",
                                 "binarypath=MyGame.exe. \n",
                                 {{"MyGame.exe", "launcher"}},
                                 {},
                                 {"1 error program-is-launcher"},
                                 1,
                                 1,
                                 1},
                      StrictCase{"TheGameNamedWithATrailingDot",
                                 "binarypath=MyGame.exe.\n",
                                 {{"launcher.exe", "launcher"}, {"MyGame.exe", "x86.exe"}},
                                 {},
                                 {},
                                 0,
                                 0,
                                 0},
                      StrictCase{"TheGameBesideTheLauncher",
                                 "binarypath=MyGame.exe\n",
                                 {{"launcher.exe", "launcher"}, {"MyGame.exe", "x86.exe"}},
                                 {},
                                 {},
                                 0,
                                 0,
                                 0},
                      StrictCase{"TheSettingsFileAsTheProgram",
                                 "binarypath=launcher_settings.cfg\n",
                                 {{"launcher.exe", "launcher"}},
                                 {},
                                 {"1 error not-a-program"},
                                 1,
                                 1,
                                 1},
                      StrictCase{"AProgramUnderAnotherExtension",
                                 "binarypath=Game.bin\n",
                                 {{"Game.bin", "x86.exe"}},
                                 {},
                                 {},
                                 0,
                                 0,
                                 0},
                      StrictCase{"X64ProgramOnX86Windows",
                                 "binarypath=Game.exe\n",
                                 {{"Game.exe", "x64.exe"}},
                                 {"--windows", "x86"},
                                 {"1 warning program-machine"},
                                 1,
                                 1,
                                 1},
                      // A DLL under the program's name, even with the console
                      // a console DLL seems to want.
                      StrictCase{"DllUnderTheProgramsName",
                                 "binarypath=Game.exe\nnew_console=1\n",
                                 {{"Game.exe", "x86-dll.exe"}},
                                 {},
                                 {"1 error not-a-program"},
                                 1,
                                 1,
                                 1},
                      StrictCase{"X64ProgramOnX64Windows",
                                 "binarypath=Game.exe\n",
                                 {{"Game.exe", "x64.exe"}},
                                 {},
                                 {"1 note program-x64"},
                                 0,
                                 1,
                                 0}),
    [](const ::testing::TestParamInfo<StrictCase>& info) { return std::string(info.param.Name); });

}  // namespace

namespace {

// A program whose last section is cut short, as a download that stopped
// early leaves it: Windows refuses it, and the check and the preview say so.
TEST(ProgramFiles, ACutSectionIsNoProgramForWindowsAndTheCheck) {
  CaseFolder folder;
  folder.AddLauncher();
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\n");
  const std::string bytes = FileBytes(PROBE_EXE);
  // Keeps at least 4096 bytes after the halving below, which leaves room for whole headers, so
  // that the missing section data is what gets tested and not a cut header.
  ASSERT_GT(bytes.size(), 8192u);
  // Halves the size and rounds down to a multiple of 512, evaluated from left to right: 10000
  // bytes give 5000, then 9, then 4608.
  folder.Write("Game.exe", bytes.substr(0, bytes.size() / 2 / 512 * 512));
  DialogWatcher watcher(folder, "launcher.exe");
  const RunResult result = RunUnderWine(folder.Path("launcher.exe"), RunOptions());
  // Wait() comes before the other checks so that the dialog's record is complete when its text is
  // read.
  EXPECT_EQ(Record(watcher.Wait(), "text"), L"Launcher Error: CreateProcess");
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("CreateProcess error\r\nError=193: "), std::string::npos)
      << result.Output;
  ExpectPreviewMatches(folder.Path(), folder.WindowsPath(), result.Output, result.ExitCode);
  int exitCode = -1;
  const std::string output = RunPreview({folder.Path(), "--locale", "en-US"}, exitCode);
  // The comparison above concerns the launch; this separate run checks that the folder check names
  // the same cause, on the line of binarypath.
  EXPECT_EQ(Findings(output), std::vector<std::string>{"1 error not-a-program"}) << output;
  EXPECT_NE(output.find("\nExit code: 1\n"), std::string::npos) << output;
}

}  // namespace
