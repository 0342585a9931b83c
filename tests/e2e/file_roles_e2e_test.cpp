// The files of a launch under Wine: a writer never replaces a file of
// another role, nothing the launcher reads holds it, a chain of launchers
// that start each other ends, a program in a folder whose name holds ';'
// starts, a working folder past Windows' limit is a failure, the log is
// whole after a Cancel, and a folder the log's opening makes is there for
// the start; each compared with the preview where it can tell.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "launch_fixture.h"
#include "wine_run.h"

namespace fs = std::filesystem;

namespace {

// log_file naming a file of another role: the game's settings file, the
// saved choice, a store's file. Each stays byte for byte, one line says
// why, and the launch is otherwise as without the key.
TEST_F(Launch, TheLogNeverReplacesTheGamesSettingsTheSavedChoiceOrAStoresFile) {
  folder.AddProbe("Game.exe");
  folder.MakeDirectory("Voices English");
  folder.MakeDirectory("Voices French");
  const std::string options = "[Options]\r\nLanguage=fr\r\n";
  const std::string common =
      "binarypath=Game.exe\r\nlanguages=English,French\r\nlocalepath=Voices\r\n"
      "language_source=game,player\r\ngame_language_file=Options.txt\r\n"
      "game_language_key=Options/Language\r\nplayer_language_file=language.txt\r\n";
  const struct {
    const char* Log;
    const char* Reason;
  } cases[] = {
      {"Options.txt", "it is the game's settings file"},
      {"OPTIONS.TXT. ", "it is the game's settings file"},
      {"language.txt", "it is the saved choice"},
      {"steam_appid.txt", "it is a store's file"},
  };
  for (const auto& c : cases) {
    folder.Write("Options.txt", options);
    folder.Write("language.txt", "English\r\n");
    folder.Write("steam_appid.txt", "480");
    fs::remove(folder.Path("Game.report"));
    folder.Write("launcher_settings.cfg", common + "log_file=" + c.Log + "\r\n");
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    std::string shown = c.Log;
    while (shown.back() == ' ') shown.pop_back();
    EXPECT_NE(result.Output.find("The log file " + Narrow(folder.WindowsPath()) + "\\" + shown +
                                 " is not opened, as " + c.Reason +
                                 ": the account goes to standard output alone\r\n"),
              std::string::npos)
        << result.Output;
    // The game's own setting still decides, at every start.
    EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "directory"),
              folder.WindowsPath("Voices French"))
        << c.Log;
    EXPECT_EQ(FileBytes(folder.Path("Options.txt")), options) << c.Log;
    EXPECT_EQ(FileBytes(folder.Path("language.txt")), "English\r\n") << c.Log;
    EXPECT_EQ(FileBytes(folder.Path("steam_appid.txt")), "480") << c.Log;
  }
}

// The launcher run while the helper picks `pick` in its language dialog.
RunResult RunPicking(const CaseFolder& folder, const std::string& pick) {
  ListDialogPicker picker(folder, "launcher.exe", pick);
  const RunResult result = RunUnderWine(folder.Path("launcher.exe"), RunOptions());
  EXPECT_EQ(Record(picker.Wait(), "found"), L"1");
  return result;
}

// The short 8.3 name Windows gives a file of the folder.
std::string ShortName(const CaseFolder& folder, const std::string& name) {
  const pid_t helper = StartUnderWine(WINTEST_EXE, {"short", Narrow(folder.WindowsPath(name)),
                                                    Narrow(folder.WindowsPath("short.report"))});
  EXPECT_EQ(WaitForProgram(helper, 30), 0);
  return Narrow(Record(WaitForReport(folder.Path("short.report")), "short"));
}

// A store's file by its short 8.3 name, as the log and as the saved choice
// the dialog's OK writes: each stays byte for byte.
TEST_F(Launch, NoWriterReplacesAStoresFileByItsShortName) {
  folder.AddProbe("Game.exe");
  const std::string info = "{\"languages\":[\"en-US\"]}";
  folder.Write("steam_appid.txt", "480");
  folder.Write("goggame-1207.info", info);
  const std::string steam = ShortName(folder, "steam_appid.txt");
  const std::string gog = ShortName(folder, "goggame-1207.info");
  ASSERT_NE(steam, "steam_appid.txt");
  ASSERT_NE(gog, "goggame-1207.info");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\r\nlanguages=English,German\r\nchoose_language=always\r\n"
               "player_language_file=" +
                   gog + "\r\nlog_file=" + steam + "\r\n");
  const RunResult result = RunPicking(folder, "Deutsch");
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const std::string where = Narrow(folder.WindowsPath()) + "\\";
  EXPECT_NE(result.Output.find("The log file " + where + steam +
                               " is not opened, as it is a store's file: the account goes to "
                               "standard output alone\r\n"),
            std::string::npos)
      << result.Output;
  EXPECT_NE(result.Output.find("Saved choice " + where + gog +
                               " is not written, as it is a store's file: the choice is not "
                               "saved\r\n"),
            std::string::npos)
      << result.Output;
  EXPECT_EQ(FileBytes(folder.Path("steam_appid.txt")), "480");
  EXPECT_EQ(FileBytes(folder.Path("goggame-1207.info")), info);
}

// A program named without its extension is the .exe Windows starts: the
// dialog's OK never saves the choice over it, and the game starts in the
// language chosen, as the preview says.
TEST_F(Launch, TheChoiceIsNeverSavedOverAProgramNamedWithoutItsExtension) {
  folder.AddProbe("Game.exe");
  const std::string program = FileBytes(folder.Path("Game.exe"));
  folder.Write("launcher_settings.cfg",
               "binarypath=Game\r\nlanguages=English,German\r\nchoose_language=always\r\n"
               "player_language_file=Game.exe\r\n");
  const RunResult result = RunPicking(folder, "Deutsch");
  ExpectPreviewMatches(folder.Path(), folder.WindowsPath(), result.Output, result.ExitCode, {},
                       {"--language-dialog", "German"});
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("Saved choice " + Narrow(folder.WindowsPath("Game.exe")) +
                               " is not written, as it is the program binarypath names: the "
                               "choice is not saved\r\n"),
            std::string::npos)
      << result.Output;
  EXPECT_EQ(FileBytes(folder.Path("Game.exe")), program);
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game\"");
}

// A FIFO named as the game's settings file or the saved choice, with a
// writer that never writes: Windows calls it a pipe, whose read would wait
// for ever. The launch reads neither and ends at once.
TEST_F(Launch, APipeThatNeverAnswersHoldsNoLaunch) {
  folder.AddProbe("Game.exe");
  for (const char* name : {"Options.ini", "language.txt"}) {
    ASSERT_EQ(mkfifo(folder.Path(name).c_str(), 0644), 0);
  }
  // Opened both ways, each FIFO has a writer: a read waits for its bytes.
  const int options = open(folder.Path("Options.ini").c_str(), O_RDWR | O_NONBLOCK);
  const int language = open(folder.Path("language.txt").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(options, 0);
  ASSERT_GE(language, 0);
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\r\nlanguage_source=game,player\r\n"
               "game_language_file=Options.ini\r\ngame_language_key=Language\r\n"
               "player_language_file=language.txt\r\n");
  RunOptions quick;
  quick.TimeoutSeconds = 30;
  const RunResult result = Run(quick);
  close(options);
  close(language);
  EXPECT_FALSE(result.TimedOut);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const std::string where = Narrow(folder.WindowsPath()) + "\\";
  EXPECT_NE(result.Output.find("Game settings " + where +
                               "Options.ini is not read, as it is a pipe, not a file: ignored\r\n"),
            std::string::npos)
      << result.Output;
  EXPECT_NE(result.Output.find("Saved choice " + where +
                               "language.txt is not read, as it is a pipe, not a file: no choice "
                               "saved\r\n"),
            std::string::npos)
      << result.Output;
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.exe\"");
}

// A named pipe whose server never writes, in the NT form of \\.\ that
// Windows passes on as it stands, as each file the launcher reads or
// writes: none is opened, and the launch ends at once.
TEST_F(Launch, ANamedPipeInItsNtFormIsNeverOpened) {
  comparePreview = false;  // the pipe is this machine's, not the folder's
  folder.AddProbe("Game.exe");
  const std::string name = "launcher-e2e-" + std::to_string(getpid());
  const pid_t server = StartUnderWine(
      WINTEST_EXE,
      {"pipe", name, Narrow(folder.WindowsPath("served")), Narrow(folder.WindowsPath("release"))});
  ASSERT_EQ(Record(WaitForReport(folder.Path("served")), "ready"), L"1");
  const std::string pipe = "\\??\\pipe\\" + name;
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\r\nlanguage_source=game,player\r\ngame_language_file=" + pipe +
                   "\r\ngame_language_key=Language\r\nplayer_language_file=" + pipe +
                   "\r\nlog_file=" + pipe + "\r\n");
  RunOptions quick;
  quick.TimeoutSeconds = 30;
  const RunResult result = Run(quick);
  folder.Write("release", "");
  EXPECT_EQ(WaitForProgram(server, 30), 0);
  EXPECT_FALSE(result.TimedOut);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const std::string reason = " as a path in the \\\\.\\, \\\\?\\ or \\??\\ form can reach a device";
  for (const std::string& line : {"The log file " + pipe + " is not opened," + reason,
                                  "Game settings " + pipe + " is not read," + reason,
                                  "Saved choice " + pipe + " is not read," + reason}) {
    EXPECT_NE(result.Output.find(line), std::string::npos) << line << "\n" << result.Output;
  }
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.exe\"");
}

// A program that is a batch file starting the launcher again: cmd starts
// the launcher, which starts cmd, a few times in a row; then the launcher
// fails as a refused start does, and nothing more starts.
TEST_F(Launch, AChainThroughABatchFileEndsAfterAFewStarts) {
  comparePreview = false;  // only a chain of real launchers carries its count
  folder.Write("launcher_settings.cfg", "binarypath=start.cmd\r\n");
  folder.Write("start.cmd", "@echo off\r\necho start>>starts.txt\r\nlauncher.exe\r\n");
  RunResult result;
  DialogWatcher watcher(folder, "launcher.exe");
  result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const Report dialog = watcher.Wait();
  EXPECT_EQ(Record(dialog, "text"), L"Launcher Error: CreateProcess");
  // The count settles: no launcher is left to start another.
  std::string starts;
  for (int i = 0; i < 40; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const std::string now = FileBytes(folder.Path("starts.txt"));
    if (now == starts && !now.empty() && i > 8) break;
    starts = now;
  }
  EXPECT_EQ(starts, "start\r\nstart\r\nstart\r\nstart\r\n");
}

// A launcher in a folder whose name holds ';': Windows' own search would
// never find the program from a locale folder, and from the launcher's own
// folder would first try the folder before the ';', where a program of
// that name would start in the game's place. Named in full, the game
// starts, and the preview says so.
TEST_F(Launch, AProgramInAFolderWithASemicolonStarts) {
  CaseFolder& base = folder;
  base.AddLauncher("Games;Old/My Game/launcher.exe");
  base.AddProbe("Games;Old/My Game/Game.exe");
  base.AddProbe("Games/Game.exe");
  base.MakeDirectory("Games;Old/My Game/Voices English");
  for (const bool locale : {true, false}) {
    fs::remove(base.Path("Games;Old/My Game/Game.report"));
    base.Write("Games;Old/My Game/launcher_settings.cfg",
               std::string("binarypath=Game.exe\r\narguments=-x\r\n") +
                   (locale ? "localepath=Voices\r\n" : ""));
    const RunResult result =
        RunUnderWine(base.Path("Games;Old/My Game/launcher.exe"), RunOptions());
    ExpectPreviewMatches(base.Path("Games;Old/My Game"), base.WindowsPath("Games;Old/My Game"),
                         result.Output, result.ExitCode);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    const Report child = WaitForReport(base.Path("Games;Old/My Game/Game.report"));
    EXPECT_EQ(Record(child, "commandline"),
              L"\"" + base.WindowsPath("Games;Old/My Game/Game.exe") + L"\" -x");
    EXPECT_EQ(Record(child, "directory"),
              base.WindowsPath(locale ? "Games;Old/My Game/Voices English" : "Games;Old/My Game"));
    EXPECT_FALSE(fs::exists(base.Path("Games/Game.report"))) << locale;
  }
}

// A working folder Windows cannot enter: the launcher fails with its lines
// and the dialog, never a start in another folder.
TEST_F(Launch, AWorkingFolderPastWindowsLimitFailsWithItsDialog) {
  folder.AddProbe("Game.exe");
  const std::wstring parent = folder.WindowsPath();
  // The folder's full path: 259 characters, one past what Windows enters.
  const std::size_t rest = 259 - parent.size() - 1;
  const std::string name(rest, 'w');
  folder.MakeDirectory(name);
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\r\nerror_details=1\r\nworking_folder=" + name + "\r\n");
  RunResult result;
  const Report dialog = RunExpectingDialog(result);
  EXPECT_EQ(result.ExitCode, 1) << result.Output;
  EXPECT_NE(result.Output.find("The working folder " + Narrow(parent) + "\\" + name +
                               " is 259 characters long, past the 258 of a folder Windows "
                               "starts a program in: it is not started\r\n"),
            std::string::npos)
      << result.Output;
  EXPECT_EQ(Record(dialog, "text").rfind(L"Launcher Error: CreateProcess", 0), 0u);
  EXPECT_TRUE(FileBytes(folder.Path("Game.report")).empty());
}

// A log in the working folder or in the locale folder, neither there yet:
// the launcher makes the folder as it opens the log, then starts the game
// in it. The preview, asked while the folder is still missing, tells the
// same account and exit code, makes nothing, and its check passes
// --strict.
TEST_F(Launch, AFolderTheLogMakesIsThereForTheStart) {
  folder.AddProbe("Game.exe");
  const struct {
    const char* Settings;
    const char* Made;
  } cases[] = {
      {"working_folder=logs\r\nlog_file=logs\\a.txt\r\n", "logs"},
      {"languages=English\r\nlocalepath=log\r\nlog_file=log English\\x.txt\r\n", "log English"},
  };
  // Compared below with the preview asked before the launch: after it, the
  // folder is there.
  comparePreview = false;
  for (const auto& c : cases) {
    fs::remove_all(folder.Path(c.Made));
    fs::remove(folder.Path("Game.report"));
    folder.Write("launcher_settings.cfg", std::string("binarypath=Game.exe\r\n") + c.Settings);
    int previewCode = -1;
    const std::string preview =
        RunPreview({folder.Path(), "--windows-path", Narrow(folder.WindowsPath()), "--locale",
                    "en-US", "--strict"},
                   previewCode);
    ASSERT_FALSE(fs::exists(folder.Path(c.Made))) << c.Made;
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "directory"),
              folder.WindowsPath(c.Made));
    EXPECT_EQ(previewCode, 0) << preview;
    std::string account = result.Output;
    for (std::size_t at = account.find("\r\n"); at != std::string::npos;
         at = account.find("\r\n", at)) {
      account.erase(at, 1);
    }
    const std::string expected = account + "---- launcher-preview ----\n";
    EXPECT_EQ(preview.compare(0, expected.size(), expected), 0) << preview << "\nlauncher:\n"
                                                                << account;
    EXPECT_NE(preview.find("\nExit code: 0\n"), std::string::npos) << preview;
    EXPECT_EQ(preview.find(": error:"), std::string::npos) << preview;
  }
}

// Cancel in the language dialog: nothing starts, and the log holds all
// that standard output holds.
TEST_F(Launch, CancelInTheLanguageDialogLeavesAWholeLog) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\r\nlanguages=English,German\r\nchoose_language=always\r\n"
               "player_language_file=language.txt\r\nlog_file=launcher.log\r\n");
  const RunResult result = RunPicking(folder, "cancel");
  ExpectPreviewMatches(folder.Path(), folder.WindowsPath(), result.Output, result.ExitCode, {},
                       {"--language-dialog", "cancel"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.Output.find("Language dialog cancelled: nothing is started\r\n"),
            std::string::npos);
  EXPECT_EQ(FileBytes(folder.Path("launcher.log")), result.Output);
}

}  // namespace
