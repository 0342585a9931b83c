// What helps on a player's machine, under Wine: the program's own working
// folder, a console for a console program, the account in a log file, and a
// dialog with a title and the reason.
#include <filesystem>
#include <string>

#include "launch_fixture.h"
#include "wine_run.h"

namespace {

namespace fs = std::filesystem;

// The probe writes down the folder it starts in, so each case can vary the settings and compare
// that one record. The settings differ from case to case only after the binarypath line, which
// stays the same.
TEST_F(Launch, TheProgramStartsInTheWorkingFolderOfEachForm) {
  folder.AddProbe("bin/Game.exe");
  folder.MakeDirectory("Data");
  folder.MakeDirectory("Voices English");
  // The Windows form of the test folder, as the settings and the probe's report use it; the fs
  // calls and folder.Write work on the host's form of the same folder.
  const std::wstring root = folder.WindowsPath();
  // Settings is appended to the binarypath line, and Directory is the full path the probe must
  // report. A relative value is resolved against the launcher's folder, so Data gives root\Data; a
  // full path gives the same folder; a variable in the value is tried together with
  // expand_variables=1.
  const struct {
    std::string Settings;
    std::wstring Directory;
  } cases[] = {
      {"working_folder=program\n", root + L"\\bin"},
      {"working_folder=Data\n", root + L"\\Data"},
      {"working_folder=" + Narrow(root) + "\\Data\n", root + L"\\Data"},
      {"expand_variables=1\nworking_folder=%LAUNCHER_DIR%\\Data\n", root + L"\\Data"},
      // Without the key the program starts where the launcher is: the
      // locale folder.
      {"localepath=Voices\n", root + L"\\Voices English"},
  };
  for (const auto& c : cases) {
    // All cases write the same report name. Were the last case's report left here, WaitForReport
    // could hand back its directory and the new case would be judged by an old start. In the first
    // round there is nothing to remove, which fs::remove takes without an error.
    fs::remove(folder.Path("bin/Game.report"));
    folder.Write("launcher_settings.cfg", "binarypath=bin\\Game.exe\n" + c.Settings);
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 0) << c.Settings << result.Output;
    // The settings have no wait_for_exit, so the launcher may end before the program has written
    // its report; the test therefore waits for the file instead of reading it at once.
    EXPECT_EQ(Record(WaitForReport(folder.Path("bin/Game.report")), "directory"), c.Directory)
        << c.Settings;
  }
}

// A program named from "..\" is found from the locale folder, and starts in
// the folder it was found in; the preview, compared with the run, agrees,
// and --strict passes.
TEST_F(Launch, AProgramFromTheCurrentFolderStartsInTheFolderItWasFoundIn) {
  folder.AddProbe("bin/Game.exe");
  // The path "..\bin" needs this folder as its starting point: from Voices English, one step up is
  // the test folder, and bin\Game.exe lies below that.
  folder.MakeDirectory("Voices English");
  folder.Write("launcher_settings.cfg",
               "binarypath=..\\bin\\Game.exe\nlanguages=English\nlocalepath=Voices\n"
               "working_folder=program\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  // The expected path has no "..": working_folder=program gives the plain folder of the program,
  // not Voices English\..\bin.
  EXPECT_EQ(Record(WaitForReport(folder.Path("bin/Game.report")), "directory"),
            folder.WindowsPath() + L"\\bin");
  // Starts at a value no passing run gives, so that the check for 0 depends on RunPreview having
  // set it.
  int exitCode = -1;
  const std::string preview = RunPreview({folder.Path(), "--all-locales", "--strict"}, exitCode);
  EXPECT_EQ(exitCode, 0) << preview;
}

// With working_folder=program the program no longer starts in the locale folder, so its current
// directory cannot lead it to its voices. The test checks both halves in one report: the directory
// is bin, and LAUNCHER_LOCALE_DIR holds the full path of the locale folder.
TEST_F(Launch, AProgramInItsOwnFolderFindsTheLocaleFolderThroughAVariable) {
  folder.AddProbe("bin/Game.exe");
  folder.MakeDirectory("Voices German");
  folder.Write("launcher_settings.cfg",
               "binarypath=bin\\Game.exe\nlocalepath=Voices\nexpand_variables=1\n"
               "working_folder=program\n");
  RunOptions options;
  // Voices German is the one locale folder laid out here, so the run has to take its language from
  // this locale to find it.
  options.Locale = "de_DE.UTF-8";
  const RunResult result = Run(options);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const Report child = WaitForReport(folder.Path("bin/Game.report"));
  EXPECT_EQ(Record(child, "directory"), folder.WindowsPath() + L"\\bin");
  EXPECT_TRUE(
      HasVariable(child, L"LAUNCHER_LOCALE_DIR=" + folder.WindowsPath() + L"\\Voices German"));
}

// The launcher passes the missing folder on and lets process creation fail, so the account names
// the folder first and the CreateProcess error after it. Error 267 is Windows' code for an invalid
// directory name.
TEST_F(Launch, AMissingWorkingFolderFailsWithError267) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\nworking_folder=Missing\n");
  RunResult result;
  // Fills result with the launcher's own run and returns what was read from its dialog, so one
  // launch serves both sets of checks.
  const Report dialog = RunExpectingDialog(result);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(Record(dialog, "text"), L"Launcher Error: CreateProcess");
  // The match stops after "Error=267: " because the words that follow are the system's own
  // message, which this test does not fix.
  EXPECT_NE(result.Output.find("WorkingFolder=" + Narrow(folder.WindowsPath()) +
                               "\\Missing\r\nCreateProcess error\r\nError=267: "),
            std::string::npos)
      << result.Output;
  // The probe leaves a report when it runs, so a missing report shows that the program was not
  // started in some other folder instead.
  EXPECT_FALSE(fs::exists(folder.Path("Game.report")));
}

// The same console program is started twice, with the flag off and then on, and reports whether it
// has a console. The pair is needed: a launcher that ignored new_console would pass one of the
// rounds but not both.
TEST_F(Launch, AConsoleProgramHasAConsoleOnlyWithNewConsole) {
  folder.AddConsoleProbe("Server.exe");
  for (const char* flag : {"0", "1"}) {
    fs::remove(folder.Path("Server.report"));
    folder.Write("launcher_settings.cfg",
                 std::string("binarypath=Server.exe\nnew_console=") + flag + "\n");
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 0);
    // The account repeats the setting, which shows that the value was read and separates a misread
    // flag from a console that was not made.
    EXPECT_NE(result.Output.find(std::string("new_console=") + flag + "\r\n"), std::string::npos);
    EXPECT_EQ(Record(WaitForReport(folder.Path("Server.report")), "console"),
              flag[0] == '1' ? L"1" : L"0");
  }
}

// The log must equal standard output byte for byte, its own LogFile line included. A line added to
// one of the two outputs and not to the other breaks this test.
TEST_F(Launch, TheLogRepeatsTheAccountOfAStart) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", "log_file=launcher.log\nbinarypath=Game.exe\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0);
  // The line breaks on both sides make this match a whole line, so a longer path that merely
  // contains this one does not pass.
  EXPECT_NE(
      result.Output.find("\r\nLogFile=" + Narrow(folder.WindowsPath()) + "\\launcher.log\r\n"),
      std::string::npos)
      << result.Output;
  EXPECT_EQ(FileBytes(folder.Path("launcher.log")), result.Output);
  // Replaced at the next launch, not added to.
  const RunResult again = Run();
  // Had the second launch appended, the file would hold two accounts and could not equal the
  // second output alone.
  EXPECT_EQ(FileBytes(folder.Path("launcher.log")), again.Output);
}

// Missing.exe is not laid out, so the start fails with error 2, file not found. Neither Logs nor
// Today exists beforehand, which makes the launcher create two levels of folders before it can
// write the log.
TEST_F(Launch, TheLogOfAFailedStartIsWholeAndTheDialogSaysWhy) {
  folder.Write("launcher_settings.cfg",
               "log_file=Logs\\Today\\launcher.log\nbinarypath=Missing.exe\nerror_details=1\n");
  RunResult result;
  const Report dialog = RunExpectingDialog(result);
  EXPECT_EQ(result.ExitCode, 1);
  // The folders on the way were made.
  EXPECT_EQ(FileBytes(folder.Path("Logs/Today/launcher.log")), result.Output);
  EXPECT_NE(result.Output.find("error_details=1\r\n"), std::string::npos);
  // The text has three parts: a fixed head, the system's reason, and a fixed tail with the error
  // number and the log's path. Head and tail are compared exactly, while the reason is only
  // required to be there, as its words belong to the system.
  const std::wstring text = Record(dialog, "text");
  const std::wstring head =
      L"Launcher Error: CreateProcess\n\nWindows could not start Missing.exe:\n";
  EXPECT_EQ(text.substr(0, head.size()), head) << Narrow(text);
  const std::wstring tail = L" (error 2)\n\nThe launcher's account is in " + folder.WindowsPath() +
                            L"\\Logs\\Today\\launcher.log";
  // An ASSERT, because a text shorter than the tail would make the unsigned subtraction below wrap
  // round and substr throw. Counting both lengths also keeps head and tail from overlapping.
  ASSERT_GE(text.size(), head.size() + tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << Narrow(text);
  // Windows' own reason stands between them.
  EXPECT_GT(text.size(), head.size() + tail.size() + 5);
  EXPECT_EQ(Record(dialog, "caption"), L"Launcher");
}

// Three failing launches share one folder, and only the settings change between them. No program
// is laid out, since the first two stop at the missing locale folder and the third has no
// binarypath. The first fixes the short form: the bare error line and an empty caption.
TEST_F(Launch, DialogsWithoutDetailsKeepTheirTextAndNoTitle) {
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\nlocalepath=Voices\n");
  RunResult result;
  Report dialog = RunExpectingDialog(result);
  EXPECT_EQ(Record(dialog, "text"), L"Launcher Error: ChangeLocaleDirectory");
  EXPECT_EQ(Record(dialog, "caption"), L"");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\nlocalepath=Voices\nerror_details=1\n");
  dialog = RunExpectingDialog(result);
  // The first line stays as it was without details, and the explanation follows after an empty
  // line. The folder is given in full with its closing backslash, as the launcher composed it.
  EXPECT_EQ(Record(dialog, "text"),
            L"Launcher Error: ChangeLocaleDirectory\n\nThe language folder " +
                folder.WindowsPath() + L"\\Voices English\\ does not exist or cannot be opened.");
  EXPECT_EQ(Record(dialog, "caption"), L"Launcher");
  // The flag is given as a word here, so this launch also shows that "true" switches the details
  // on as "1" does. With no binarypath there is no program to name, and the reason points to the
  // settings file instead.
  folder.Write("launcher_settings.cfg", "error_details=true\n");
  dialog = RunExpectingDialog(result);
  EXPECT_EQ(Record(dialog, "text"), L"Launcher Error: NoBinarySpecified\n\n" +
                                        folder.WindowsPath() +
                                        L"\\launcher_settings.cfg has no binarypath line.");
}

// A log that cannot be opened is told in the account and goes no further: the exit code stays 0,
// and the program starts with the command line it would have had.
TEST_F(Launch, ALogThatCannotBeWrittenChangesNothingElse) {
  folder.AddProbe("Game.exe");
  // A folder of that name is in the way, as a file players may not write is.
  folder.MakeDirectory("launcher.log");
  folder.Write("launcher_settings.cfg", "log_file=launcher.log\nbinarypath=Game.exe\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0);
  // The error number is left out of the match, since this test fixes only that the failure is told
  // right after the LogFile line.
  EXPECT_NE(result.Output.find("LogFile=" + Narrow(folder.WindowsPath()) +
                               "\\launcher.log\r\nThe log file cannot be written (error "),
            std::string::npos)
      << result.Output;
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.exe\"");
}

// Logs Windows cannot create: a file where a folder of the path should be
// (error 3, no folder made through it, the file unchanged), a character no
// name may hold (error 123); the preview telling the same.
TEST_F(Launch, ALogWindowsCannotCreateIsUnwrittenAndTheFileStays) {
  folder.AddProbe("Game.exe");
  // Kept from before the first launch, because one of the paths below runs through Game.exe itself
  // and must leave it as it was.
  const std::string game = FileBytes(folder.Path("Game.exe"));
  // The first two paths use an existing file as a folder, the second of them the very settings
  // file being read. The last two hold a question mark and a bar, one in the file's name and one
  // in a folder's name, so both places are covered.
  const struct {
    std::string Log;
    std::string Error;
  } cases[] = {
      {"Game.exe\\launcher.log", "3"},
      {"launcher_settings.cfg\\Logs\\l.log", "3"},
      {"launcher?.log", "123"},
      {"Logs|Today\\launcher.log", "123"},
  };
  for (const auto& c : cases) {
    fs::remove(folder.Path("Game.report"));
    // Kept in a variable so that the file can be compared afterwards with exactly what was
    // written, CRLF line ends included.
    const std::string settings = "binarypath=Game.exe\r\nlog_file=" + c.Log + "\r\n";
    folder.Write("launcher_settings.cfg", settings);
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    // The LogFile line and the failure must stand next to each other, and the path is repeated as
    // the settings gave it, forbidden characters included.
    EXPECT_NE(result.Output.find("LogFile=" + Narrow(folder.WindowsPath()) + "\\" + c.Log +
                                 "\r\nThe log file cannot be written (error " + c.Error +
                                 "): the account goes to standard output alone\r\n"),
              std::string::npos)
        << result.Output;
    EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.exe\"");
    EXPECT_EQ(FileBytes(folder.Path("Game.exe")), game);
    EXPECT_EQ(FileBytes(folder.Path("launcher_settings.cfg")), settings);
  }
}

// A log_file the launcher refuses: one line, and the launch as without it.
// The settings, the game and what the game gets stay byte for byte.
TEST_F(Launch, ALogNamingTheSettingsTheGameOrADeviceIsRefusedAndChangesNothing) {
  folder.AddProbe("Game.exe");
  const std::string game = FileBytes(folder.Path("Game.exe"));
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\r\n");
  // The yardstick for all cases: a launch with no log_file at all. Its output and the command line
  // its program received are what each refused log must reproduce.
  const RunResult plain = Run();
  ASSERT_EQ(plain.ExitCode, 0) << plain.Output;
  const std::wstring plainCommandLine =
      Record(WaitForReport(folder.Path("Game.report")), "commandline");
  // The order of the launcher's checks shows in the reasons. COM1 has no extension, yet is refused
  // as a device; nul.txt and the stream name end in .txt, yet are refused too. "GAME.EXE." is the
  // program in another case with a trailing dot, and "Logs\" leaves no file name at all.
  const struct {
    std::string Log;
    std::string Reason;
  } cases[] = {
      {"launcher_settings.cfg", "its name ends in neither .log nor .txt"},
      {"Game.exe", "its name ends in neither .log nor .txt"},
      {"GAME.EXE.", "its name ends in neither .log nor .txt"},
      {"Logs\\", "its name ends in neither .log nor .txt"},
      {"COM1", "COM1 is a device, not a file"},
      {"nul.txt", "nul is a device, not a file"},
      {"launcher_settings.cfg:log.txt", "a colon in its name names a stream of another file"},
  };
  for (const auto& c : cases) {
    fs::remove(folder.Path("Game.report"));
    const std::string settings = "binarypath=Game.exe\r\nlog_file=" + c.Log + "\r\n";
    folder.Write("launcher_settings.cfg", settings);
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    // The path is built from the setting as written, so "GAME.EXE." keeps its case and its dot in
    // the message. The reason for nul.txt names the device without the extension.
    const std::string line = "The log file " + Narrow(folder.WindowsPath()) + "\\" + c.Log +
                             " is not opened, as " + c.Reason +
                             ": the account goes to standard output alone\r\n";
    std::string output = result.Output;
    // The refusal line is cut out and the rest compared with the plain run, which proves that it
    // is the only difference. The ASSERT comes first because erasing at npos would throw.
    const std::size_t at = output.find(line);
    ASSERT_NE(at, std::string::npos) << output;
    output.erase(at, line.size());
    EXPECT_EQ(output, plain.Output) << c.Log;
    EXPECT_EQ(FileBytes(folder.Path("launcher_settings.cfg")), settings);
    EXPECT_EQ(FileBytes(folder.Path("Game.exe")), game) << c.Log;
    EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), plainCommandLine);
    // Matters for the "Logs\" case: the refusal has to come before any folder on the way is made.
    EXPECT_FALSE(fs::exists(folder.Path("Logs"))) << c.Log;
  }
}

// Another name of the program's own file, a hard link: one file by its
// volume and index, which Windows starts whatever its name ends in.
TEST_F(Launch, ALogThatIsTheProgramsFileUnderAnotherNameIsRefused) {
  // The program itself ends in .log, so that Other.log passes the rule on extensions and the
  // refusal has to come from comparing the files.
  folder.AddProbe("Game.log");
  // Both names now lead to the same data: writing a log through Other.log would overwrite the
  // program.
  fs::create_hard_link(folder.Path("Game.log"), folder.Path("Other.log"));
  const std::string game = FileBytes(folder.Path("Game.log"));
  folder.Write("launcher_settings.cfg", "binarypath=Game.log\r\nlog_file=Other.log\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("The log file " + Narrow(folder.WindowsPath()) +
                               "\\Other.log is not opened, as it is the program binarypath "
                               "names: the account goes to standard output alone\r\n"),
            std::string::npos)
      << result.Output;
  // The start goes by the name in binarypath, and the probe's report takes that name with .report
  // in place of its extension.
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.log\"");
  EXPECT_EQ(FileBytes(folder.Path("Game.log")), game);
}

// Where the preview cannot know (a drive or a share of the player's
// machine), it says so; the rest of the account is the launcher's.
TEST_F(Launch, ALogOnADriveOrShareThatIsNotThereIsWrittenNowhere) {
  // One path names a drive letter and the other a server, neither of them set up by the test. The
  // message is matched without its number, as the two kinds of path need not fail with the same
  // one.
  folder.AddProbe("Game.exe");
  for (const std::string log :
       {"Q:\\Logs\\launcher.log", "\\\\nosuchserver\\share\\launcher.log"}) {
    fs::remove(folder.Path("Game.report"));
    folder.Write("launcher_settings.cfg", "binarypath=Game.exe\r\nlog_file=" + log + "\r\n");
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find("LogFile=" + log + "\r\nThe log file cannot be written (error "),
              std::string::npos)
        << result.Output;
    EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.exe\"");
  }
}

// With wait_for_exit=1 the launcher stays until the program ends and then adds one more line. The
// log must contain that line too, so it cannot be finished when the program starts.
TEST_F(Launch, TheLogOfAWaitEndsWithTheProgramsExitCode) {
  folder.AddProbe("Game.exe");
  // %NAME% is expanded in the log's path without expand_variables.
  folder.Write("launcher_settings.cfg",
               "log_file=%GAME_LOGS%\\launcher.log\nbinarypath=Game.exe\narguments=--exit "
               "0xC0000005\nwait_for_exit=1\n");
  // Made before the launch, so this test depends on the expansion of the path and not on the
  // launcher's making of folders.
  folder.MakeDirectory("logs");
  RunOptions options;
  options.Environment["GAME_LOGS"] = Narrow(folder.WindowsPath("logs"));
  // The preview says the last line is unknown: how the program ends only
  // the run tells.
  const RunResult result = Run(options);
  // The host may keep only the low eight bits of an exit status, so just those are compared:
  // 0xC0000005 & 0xFF is 0x05. The full value is checked in the account's last line, where it is
  // printed unsigned as 3221225477.
  EXPECT_EQ(static_cast<unsigned int>(result.ExitCode) & 0xFF, 0x05u);
  const std::string last = "The program ended with exit code 3221225477 (0xC0000005)\r\n";
  // Keeps the subtraction below from wrapping round when the output is shorter than the expected
  // line.
  ASSERT_GE(result.Output.size(), last.size());
  EXPECT_EQ(result.Output.substr(result.Output.size() - last.size()), last);
  EXPECT_EQ(FileBytes(folder.Path("logs/launcher.log")), result.Output);
}

}  // namespace
