// The opt-in keys under Wine, as the probe child sees them: forwarded
// arguments, waiting for the program, expanded variables, a forced language.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "launch_fixture.h"
#include "wine_run.h"

namespace {

namespace fs = std::filesystem;

// Runs the launcher through wintest with exactly this command line; gives
// its whole exit code (-1 when it could not be run).
long RunWithCommandLine(const CaseFolder& folder, const std::string& commandLine) {
  // The helper starts the launcher from the Windows side and writes the exit code to a report.
  // This keeps all 32 bits of it, and it also lets the caller choose the command line down to its
  // first word.
  const pid_t helper =
      StartUnderWine(WINTEST_EXE, {"run", Narrow(folder.WindowsPath("exit.report")),
                                   Narrow(folder.WindowsPath("launcher.exe")), commandLine});
  // The helper's own exit code tells whether the run worked; the launcher's code is in the report.
  if (WaitForProgram(helper, 120) != 0) return -1;
  // A code such as 0xC0000005 is 3221225477 in decimal, so long must be wider than 32 bits here.
  return std::stol(Narrow(Record(WaitForReport(folder.Path("exit.report"), 5), "exitcode")));
}

// With WNOHANG, waitpid returns 0 while the child is alive. If the child has ended, this call
// collects its status, and a later wait for the same process can no longer get it.
bool Running(pid_t process) {
  int status = 0;
  return waitpid(process, &status, WNOHANG) == 0;
}

// The command line is built in the order program, settings arguments, forwarded arguments. The
// argument with a blank must arrive in quotes, or the child would see it as two.
TEST_F(Launch, ForwardedArgumentsFollowTheSettingsArguments) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\narguments=-windowed\nforward_arguments=1\n");
  RunOptions options;
  options.Arguments = {"-novid", "My Saves\\slot 1"};
  const RunResult result = Run(options);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.Output.find("forward_arguments=1\r\n"), std::string::npos) << result.Output;
  EXPECT_NE(result.Output.find("ForwardedArguments=-novid \"My Saves\\slot 1\"\r\n"),
            std::string::npos)
      << result.Output;
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"),
            L"\"Game.exe\" -windowed -novid \"My Saves\\slot 1\"");
}

// The launcher has to cut its own name off the raw command line, whether that is a quoted path, a
// bare path or just "launcher". Blanks and tabs right after the name go, but those between later
// arguments stay: the first case keeps the tab before d. A command line with nothing after the
// name leaves no trailing blank.
TEST_F(Launch, ForwardedArgumentsWithTheLaunchersPathQuotedOrNot) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\nforward_arguments=1\n");
  const std::string path = Narrow(folder.WindowsPath("launcher.exe"));
  const struct {
    std::string CommandLine;
    std::wstring Child;
  } cases[] = {
      {"\"" + path + "\" -a \"b c\"\t d", L"\"Game.exe\" -a \"b c\"\t d"},
      {path + "  \t-x", L"\"Game.exe\" -x"},
      {"\"" + path + "\"", L"\"Game.exe\""},
      {"launcher -y", L"\"Game.exe\" -y"},
  };
  for (const auto& c : cases) {
    // All cases share one report file, so the old one must go first, or the wait below could read
    // the previous case's command line.
    fs::remove(folder.Path("Game.report"));
    EXPECT_EQ(RunWithCommandLine(folder, c.CommandLine), 0) << c.CommandLine;
    EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), c.Child)
        << c.CommandLine;
  }
}

// A value of 0 counts as off. Neither the account nor the child's command line may show the
// argument.
TEST_F(Launch, ArgumentsAreNotForwardedWhenTheKeyIsOff) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\nforward_arguments=0\n");
  RunOptions options;
  options.Arguments = {"-novid"};
  const RunResult result = Run(options);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output.find("ForwardedArguments"), std::string::npos);
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.exe\"");
}

// With wait_for_exit=1 the launcher's exit code is the program's. The small value 7 can be read
// through Run, while the larger ones need RunWithCommandLine.
TEST_F(Launch, WaitingEndsWithTheProgramsExitCode) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\narguments=--exit 7\nwait_for_exit=1\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 7);
  const Report child = WaitForReport(folder.Path("Game.report"));
  EXPECT_EQ(Record(child, "injob"), L"1");
  EXPECT_EQ(Record(child, "console"), L"0");
  // Values above 255 and crash codes, which a Unix exit status cannot carry.
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\narguments=--exit 0xC0000005\nwait_for_exit=1\n");
  EXPECT_EQ(RunWithCommandLine(folder, "launcher.exe"), 0xC0000005L);
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\narguments=--exit 258\nwait_for_exit=1\n");
  // An exit status cut to eight bits would turn 258 into 2.
  EXPECT_EQ(RunWithCommandLine(folder, "launcher.exe"), 258);
}

// The launcher is started in the background because Run would block until the program ends, and
// the program ends only after this test writes Game.release.
TEST_F(Launch, WaitingReturnsOnlyAfterTheProgramEndsWithItsAccountWritten) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\narguments=--linger --exit 4\nwait_for_exit=1\n");
  const pid_t launcher =
      StartUnderWine(folder.Path("launcher.exe"), {}, folder.Path("waiting.stdout"));
  // The report shows that the program has started; checking the launcher before that would say
  // nothing about the wait.
  ASSERT_FALSE(WaitForReport(folder.Path("Game.report")).empty());
  // Gives a launcher that does not wait the time to end, so that the next check can catch it.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(Running(launcher));
  // The account is complete while the program runs.
  EXPECT_EQ(FileBytes(folder.Path("waiting.stdout")),
            WithCrLf(Opening(folder, "en-US", "English") + "wait_for_exit=1\n" +
                     "BinaryPath=\"Game.exe\"\n" + NoListLine("English") +
                     "Arguments= --linger --exit 4\n"));
  folder.Write("Game.release", "");
  // The launcher must still be uncollected here, which holds as long as Running found it alive.
  EXPECT_EQ(WaitForProgram(launcher, 60), 4);
  EXPECT_TRUE(fs::exists(folder.Path("Game.finished")));
}

// The program itself is in the launcher's job, but the process it starts with --breakaway must be
// allowed to leave it. On failure the probe's recorded error is printed.
TEST_F(Launch, AProgramInTheJobMayStartAProcessOutsideIt) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\narguments=--breakaway\nwait_for_exit=1\n");
  EXPECT_EQ(Run().ExitCode, 0);
  const Report child = WaitForReport(folder.Path("Game.report"));
  EXPECT_EQ(Record(child, "injob"), L"1");
  EXPECT_EQ(Record(child, "breakaway"), L"1") << Narrow(Record(child, "breakaway_error"));
  EXPECT_EQ(Record(child, "breakaway_in_job"), L"0");
}

// The program lingers, so it would outlive the launcher if nothing tied the two together. The
// report is awaited first, so that there is a running program to end.
TEST_F(Launch, EndingTheWaitingLauncherEndsTheProgram) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\narguments=--linger\nwait_for_exit=1\n");
  const pid_t launcher = StartUnderWine(folder.Path("launcher.exe"), {});
  ASSERT_FALSE(WaitForReport(folder.Path("Game.report")).empty());
  // As Task Manager or a store ends it: from the Windows side.
  const pid_t terminate =
      StartUnderWine(WINTEST_EXE, {"terminate", Narrow(folder.WindowsPath("launcher.exe"))});
  EXPECT_EQ(WaitForProgram(terminate, 60), 0);
  // Waits until the launcher is really gone. Its exit code does not matter here, as long as the
  // wait itself succeeds.
  EXPECT_NE(WaitForProgram(launcher, 60), -1);
  // A probe still running would now see the release and write .finished.
  folder.Write("Game.release", "");
  // A file that should not appear can only be checked after a delay long enough for a surviving
  // probe to write it.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_FALSE(fs::exists(folder.Path("Game.finished")));
}

// Variables are expanded in the order written, each seeing those set before it: SAVES becomes the
// bin folder plus \saves, so SLOT becomes that plus \1, and -save %SLOT% in the arguments uses the
// result. An unknown name stays as written, and so does %%.
TEST_F(Launch, ExpandedVariablesSeeTheOnesBeforeThem) {
  folder.AddProbe("bin/Game.exe");
  folder.MakeDirectory("Voices English");
  folder.Write("launcher_settings.cfg",
               "binarypath=%GAME_ROOT%\\Game.exe\nexpand_variables=1\nlocalepath=Voices\n"
               "environmentvars=SAVES=%GAME_ROOT%\\saves,SLOT=%SAVES%\\1,KEPT=%NOT_SET_HERE%\n"
               "arguments=-save %SLOT% -raw %%\n");
  RunOptions options;
  // A Windows path is needed, as the launcher puts it straight into the program's path.
  options.Environment["GAME_ROOT"] = Narrow(folder.WindowsPath("bin"));
  const RunResult result = Run(options);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const std::string root = Narrow(folder.WindowsPath("bin"));
  EXPECT_NE(result.Output.find("ExpandEnvironmentStrings(%GAME_ROOT%\\Game.exe)=" + root +
                               "\\Game.exe\r\n"),
            std::string::npos)
      << result.Output;
  const Report child = WaitForReport(folder.Path("bin/Game.report"));
  EXPECT_EQ(Record(child, "commandline"), L"\"" + folder.WindowsPath("bin") +
                                              L"\\Game.exe\" -save " + folder.WindowsPath("bin") +
                                              L"\\saves\\1 -raw %%");
  EXPECT_TRUE(HasVariable(child, L"SAVES=" + folder.WindowsPath("bin") + L"\\saves"));
  EXPECT_TRUE(HasVariable(child, L"SLOT=" + folder.WindowsPath("bin") + L"\\saves\\1"));
  EXPECT_TRUE(HasVariable(child, L"KEPT=%NOT_SET_HERE%"));
}

TEST_F(Launch, PathExtendedKeepsBothParts) {
  // Wine's PATH is not this machine's, so the preview cannot print the same.
  comparePreview = false;
  // The folder .\bin need not exist, since the test looks at the text of PATH alone.
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\nexpand_variables=1\nenvironmentvars=PATH=.\\bin;%PATH%\n");
  EXPECT_EQ(Run().ExitCode, 0);
  const Report child = WaitForReport(folder.Path("Game.report"));
  std::wstring path;
  auto range = child.equal_range("env");
  for (auto it = range.first; it != range.second; ++it) {
    // Skips the five characters of "PATH=" and keeps the value.
    if (it->second.compare(0, 5, L"PATH=") == 0) path = it->second.substr(5);
  }
  // The seven characters are the new entry, its semicolon and the C that begins the old value.
  // This shows that the old PATH follows directly and was not left as the text %PATH%.
  EXPECT_EQ(path.compare(0, 7, L".\\bin;C"), 0) << Narrow(path);
  EXPECT_NE(path.find(L"\\windows\\system32"), std::wstring::npos) << Narrow(path);
}

// Settings is added after the common lines, Folder is the locale folder the child must end up in,
// and Line must appear in the account.
struct ForcedCase {
  const char* Settings;
  const char* Folder;
  const char* Line;
};

// French in the list is used as forced. French outside the list leads to English, even though the
// system's German is listed. Klingon is not a known language name, so the key is ignored and the
// detected German is used.
TEST_F(Launch, ForcedLanguageOnAGermanSystem) {
  folder.AddProbe("Game.exe");
  const ForcedCase cases[] = {
      {"languages=English,German,French\nforce_language=French\n", "Voices French",
       "Forced language (French)\r\n"},
      {"languages=English,German\nforce_language=French\n", "Voices English",
       "Forced language (French)\r\n"},
      {"languages=English,German\nforce_language=Klingon\n", "Voices German",
       "force_language=Klingon is not a language name: ignored\r\n"},
  };
  for (const ForcedCase& c : cases) {
    // Removes the previous case's report, so that the directory read below belongs to this launch.
    fs::remove(folder.Path("Game.report"));
    // Folders from earlier cases remain, so a wrong choice may still launch; the directory check
    // at the end then catches it.
    folder.MakeDirectory(c.Folder);
    folder.Write("launcher_settings.cfg",
                 std::string("binarypath=Game.exe\nlocalepath=Voices\n") + c.Settings);
    RunOptions options;
    options.Locale = "de_DE.UTF-8";
    const RunResult result = Run(options);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find(c.Line), std::string::npos) << result.Output;
    EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "directory"),
              folder.WindowsPath(c.Folder));
  }
}

}  // namespace
