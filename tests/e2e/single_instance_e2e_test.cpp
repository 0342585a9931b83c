// One at a time under Wine: a second launcher from the folder while the
// language dialog is open brings that dialog to the front and starts
// nothing; with single_instance, a second start while the program runs
// brings the program's window to the front and starts nothing. The starts
// alone are compared with the preview, which sees one launch.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "wine_run.h"

namespace {

bool Ends(const std::string& output, const std::string& lines) {
  const std::string end = WithCrLf(lines);
  return output.size() >= end.size() &&
         output.compare(output.size() - end.size(), end.size(), end) == 0;
}

// Starts a launcher with `arguments` until its dialog shows, then a second
// one, which must bring that dialog to the front and start nothing; gives
// the first, still waiting for its dialog's answer.
pid_t DialogThenASecondStart(CaseFolder& folder, const std::vector<std::string>& arguments) {
  const pid_t first =
      StartUnderWine(folder.Path("launcher.exe"), arguments, folder.Path("first.txt"));
  {
    ListDialogPicker picker(folder, "launcher.exe", "none");
    EXPECT_EQ(Record(picker.Wait(), "found"), L"1");
  }
  const RunResult second = RunUnderWine(folder.Path("launcher.exe"), RunOptions());
  EXPECT_EQ(second.ExitCode, 0) << second.Output;
  EXPECT_TRUE(
      Ends(second.Output, "Language dialog open in another launcher: brought to the front\n"))
      << second.Output;
  EXPECT_FALSE(std::filesystem::exists(folder.Path("Game.report")));
  return first;
}

TEST(OneAtATime, TwoStartsGiveOneDialogAndOneProgram) {
  CaseFolder folder;
  folder.AddLauncher();
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\nchoose_language=always\nlanguages=English,German\n"
               "player_language_file=language.txt\n");
  const pid_t first = DialogThenASecondStart(folder, {});
  if (::testing::Test::HasFailure()) return;
  // The first dialog is still there, and its answer starts the one program.
  {
    ListDialogPicker picker(folder, "launcher.exe", "Deutsch");
    EXPECT_EQ(Record(picker.Wait(), "found"), L"1");
  }
  EXPECT_EQ(WaitForProgram(first, 60), 0);
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.exe\"");
  const std::string account = FileBytes(folder.Path("first.txt"));
  // The preview sees the folder before the choice was saved.
  EXPECT_EQ(FileBytes(folder.Path("language.txt")), "German\r\n");
  std::remove(folder.Path("language.txt").c_str());
  EXPECT_NE(account.find(WithCrLf("Chosen language (German) in the language dialog\n")),
            std::string::npos)
      << account;
  ExpectPreviewMatches(folder.Path(), folder.WindowsPath(), account, 0, {},
                       {"--language-dialog", "German"});
}

TEST(OneAtATime, AStartThatWouldShowNoDialogStartsNothingWhileOneIsOpen) {
  CaseFolder folder;
  folder.AddLauncher();
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\nchoose_language=first\nlanguages=English,German,French\n"
               "player_language_file=language.txt\n");
  folder.Write("language.txt", "German\r\n");
  // The player asks for the dialog; a start while it is open, which would
  // show none of its own, starts nothing.
  const pid_t first = DialogThenASecondStart(folder, {"-choose-language"});
  if (::testing::Test::HasFailure()) return;
  {
    ListDialogPicker picker(folder, "launcher.exe", "English");
    EXPECT_EQ(Record(picker.Wait(), "found"), L"1");
  }
  EXPECT_EQ(WaitForProgram(first, 60), 0);
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.exe\"");
  EXPECT_EQ(FileBytes(folder.Path("language.txt")), "English\r\n");
}

TEST(OneAtATime, SingleInstanceStartsNothingWhileTheProgramRuns) {
  CaseFolder folder;
  folder.AddLauncher();
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\narguments=--linger --window\nsingle_instance=1\n");
  const RunResult first = RunUnderWine(folder.Path("launcher.exe"), RunOptions());
  EXPECT_EQ(first.ExitCode, 0) << first.Output;
  ExpectPreviewMatches(folder.Path(), folder.WindowsPath(), first.Output, first.ExitCode);
  ASSERT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"),
            L"\"Game.exe\" --linger --window");
  std::remove(folder.Path("Game.report").c_str());
  // The program runs: its window comes to the front, and nothing starts.
  const RunResult second = RunUnderWine(folder.Path("launcher.exe"), RunOptions());
  EXPECT_EQ(second.ExitCode, 0) << second.Output;
  EXPECT_TRUE(Ends(second.Output, "single_instance: the program runs: brought to the front\n"))
      << second.Output;
  EXPECT_FALSE(std::filesystem::exists(folder.Path("Game.report")));
  // Once it has ended, the next start starts it again.
  folder.Write("Game.release", "");
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.finished")), "finished"), L"1");
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\nsingle_instance=1\n");
  const RunResult third = RunUnderWine(folder.Path("launcher.exe"), RunOptions());
  EXPECT_EQ(third.ExitCode, 0) << third.Output;
  ExpectPreviewMatches(folder.Path(), folder.WindowsPath(), third.Output, third.ExitCode);
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.exe\"");
}

}  // namespace
