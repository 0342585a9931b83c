// A launcher shipped under its program's name starts itself, which starts
// itself: a chain of launchers, which ends within a few starts with the
// CreateProcess dialog. Windows finds the program by its own search, so the
// name may differ from the launcher's in case or lack its extension; other
// programs still start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "launch_fixture.h"
#include "wine_run.h"

namespace {

struct SelfStartCase {
  const char* Name;
  const char* Launcher;  // the launcher's file name in the folder
  const char* Settings;
  const char* Program;  // BinaryPath's value, as the account gives it
  bool Itself;
};

void PrintTo(const SelfStartCase& c, std::ostream* os) { *os << c.Name; }

class SelfStart : public ::testing::TestWithParam<SelfStartCase> {
 protected:
  CaseFolder folder;
};

TEST_P(SelfStart, EndsAfterAFewStartsWhenTheProgramIsTheLauncher) {
  const SelfStartCase& c = GetParam();
  folder.AddLauncher(c.Launcher);
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", c.Settings);
  const std::string opening = Opening(folder, "en-US", "English") + "BinaryPath=\"" + c.Program +
                              "\"\n" + NoListLine("English");
  if (!c.Itself) {
    const RunResult result = RunUnderWine(folder.Path(c.Launcher), RunOptions());
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Output, WithCrLf(opening));
    EXPECT_FALSE(WaitForReport(folder.Path("Game.report")).empty());
    return;
  }
  // It starts itself as its program; the launcher a few starts on in that
  // chain starts nothing and shows the CreateProcess dialog.
  DialogWatcher watcher(folder, c.Launcher);
  const RunResult result = RunUnderWine(folder.Path(c.Launcher), RunOptions());
  EXPECT_FALSE(result.TimedOut);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, WithCrLf(opening));
  EXPECT_EQ(Record(watcher.Wait(), "text"), L"Launcher Error: CreateProcess");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("Game.report")));
  // The preview tells the first start's account, and that the program is a
  // launcher (program-is-launcher), which is why its own exit code is 1.
  int previewExit = 0;
  const std::string preview = RunPreview(
      {folder.Path(), "--windows-path", Narrow(folder.WindowsPath()), "--locale", "en-US"},
      previewExit);
  EXPECT_EQ(preview.rfind(opening, 0), 0u) << preview;
  EXPECT_NE(preview.find("[program-is-launcher]"), std::string::npos) << preview;
}

INSTANTIATE_TEST_SUITE_P(
    Renamed, SelfStart,
    ::testing::Values(
        SelfStartCase{"ItsOwnName", "MyGame.exe", "binarypath=MyGame.exe\n", "MyGame.exe", true},
        SelfStartCase{"AnotherCase", "MyGame.exe", "binarypath=MYGAME.EXE\n", "MYGAME.EXE", true},
        SelfStartCase{"WithoutExtension", "MyGame.exe", "binarypath=MyGame\n", "MyGame", true},
        SelfStartCase{"FromASubfolder", "MyGame.exe", "binarypath=.\\sub\\..\\MyGame.exe\n",
                      ".\\sub\\..\\MyGame.exe", true},
        SelfStartCase{"TrailingDotsAndBlanks", "MyGame.exe", "binarypath=MyGame.exe. .\n",
                      "MyGame.exe. .", true},
        SelfStartCase{"AnotherProgram", "MyGame.exe", "binarypath=Game.exe\n", "Game.exe", false}),
    [](const ::testing::TestParamInfo<SelfStartCase>& info) {
      return std::string(info.param.Name);
    });

}  // namespace

namespace {

// Windows' search cuts its list of folders at each ';': a launcher in a
// folder whose name holds one still starts itself there, whether it was
// started from that folder or from another, and its chain ends the same way.
TEST(SelfStartInAFolderWithASemicolon, EndsAfterAFewStartsWhereverItWasStartedFrom) {
  for (const char* start : {"Foo;Bar", ""}) {
    SCOPED_TRACE(start);
    CaseFolder folder;
    folder.AddLauncher("Foo;Bar/MyGame.exe");
    folder.Write("Foo;Bar/launcher_settings.cfg", "binarypath=MyGame.exe\n");
    DialogWatcher watcher(folder, "Foo;Bar/MyGame.exe");
    RunOptions options;
    options.WorkingDirectory = folder.Path(start);
    const RunResult result = RunUnderWine(folder.Path("Foo;Bar/MyGame.exe"), options);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_EQ(Record(watcher.Wait(), "text"), L"Launcher Error: CreateProcess");
  }
}

}  // namespace
