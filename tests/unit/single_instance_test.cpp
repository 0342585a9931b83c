// One at a time, on the simulated platform: one language dialog for a
// folder, and with single_instance one program of the folder's launcher;
// the names of the marks; and a folder without either as before.
#include <gtest/gtest.h>

#include <string>

#include "base/instance_marks.h"
#include "launch/single_instance.h"
#include "launcher/launch_sequence.h"
#include "launcher/launch_state.h"
#include "simulated_launch.h"

namespace {

const wchar_t Folder[] = L"C:\\Games\\Launcher";

class OneAtATime : public SimulatedLaunch {
 protected:
  int Launch(const std::string& settings) {
    Simulated.Output.clear();
    Simulated.ProcessesCreated.clear();
    Simulated.LanguageDialogs.clear();
    Simulated.MarksHeld.clear();
    Simulated.MarksLetGo.clear();
    Simulated.ChildMark.clear();
    Simulated.BroughtToFront.clear();
    ResetLaunchState();
    WriteSettings(settings + "binarypath=Game.exe\n");
    return RunLaunchSequence();
  }

  bool Said(const std::string& line) const { return Output().find(line) != std::string::npos; }
};

TEST(InstanceMarkNames, OneForAFolderWhateverItsCaseAndNoBackslash) {
  const std::wstring name = InstanceMarkName(L"program", Folder);
  EXPECT_EQ(name, InstanceMarkName(L"program", L"c:\\games\\LAUNCHER"));
  EXPECT_NE(name, InstanceMarkName(L"program", L"C:\\Games\\Launcher2"));
  EXPECT_NE(name, InstanceMarkName(L"language dialog", Folder));
  // The session's namespace, then no backslash, and short enough for any
  // kernel object's name.
  EXPECT_EQ(name.compare(0, 6, L"Local\\"), 0);
  EXPECT_EQ(name.find(L'\\', 6), std::wstring::npos);
  EXPECT_LT(name.size(), 64u);
}

TEST_F(OneAtATime, ASecondStartBringsTheOpenDialogToTheFrontAndStartsNothing) {
  const std::string dialog =
      "choose_language=always\nlanguages=English,German\nplayer_language_file=language.txt\n";
  const std::wstring mark = InstanceMarkName(L"language dialog", Folder);
  // Alone: this launcher holds the mark while its dialog shows.
  Simulated.LanguageDialogAnswer = 1;
  EXPECT_EQ(Launch(dialog), 0);
  ASSERT_EQ(Simulated.MarksHeld.size(), 1u);
  EXPECT_EQ(Simulated.MarksHeld[0], mark);
  EXPECT_EQ(Simulated.LanguageDialogs.size(), 1u);
  EXPECT_EQ(Simulated.ProcessesCreated.size(), 1u);
  // Once the dialog is closed it lets the mark go: a launcher that waits
  // for the program would keep the next start's dialog waiting for its own.
  EXPECT_EQ(Simulated.MarksLetGo, std::vector<std::wstring>{mark});
  // Another launcher of the folder shows it: its window comes to the front.
  Simulated.RunningMarks[mark] = 77;
  Simulated.WindowedProcesses = {77};
  EXPECT_EQ(Launch(dialog), 0);
  EXPECT_TRUE(Said("Language dialog open in another launcher: brought to the front\n")) << Output();
  EXPECT_EQ(Simulated.BroughtToFront, std::vector<unsigned long>{77});
  EXPECT_TRUE(Simulated.LanguageDialogs.empty());
  EXPECT_TRUE(Simulated.ProcessesCreated.empty());
  // A start that would show no dialog of its own (a choice saved, and the
  // open one asked with -choose-language or Shift) starts nothing either:
  // the player is still choosing.
  Simulated.Files[L"C:\\Games\\Launcher\\language.txt"] = "German\r\n";
  const std::string saved =
      "choose_language=first\nlanguages=English,German\nplayer_language_file=language.txt\n";
  EXPECT_EQ(Launch(saved), 0);
  EXPECT_TRUE(Said("Language dialog open in another launcher: brought to the front\n")) << Output();
  EXPECT_TRUE(Simulated.ProcessesCreated.empty());
  EXPECT_TRUE(Simulated.MarksHeld.empty());
  // Its window cannot be found: this start goes on as before.
  Simulated.WindowedProcesses.clear();
  EXPECT_EQ(Launch(saved), 0);
  EXPECT_TRUE(Simulated.LanguageDialogs.empty());
  EXPECT_EQ(Simulated.ProcessesCreated.size(), 1u);
  Simulated.Files.erase(L"C:\\Games\\Launcher\\language.txt");
  EXPECT_EQ(Launch(dialog), 0);
  EXPECT_EQ(Simulated.LanguageDialogs.size(), 1u);
  EXPECT_EQ(Simulated.ProcessesCreated.size(), 1u);
  EXPECT_FALSE(Said("another launcher")) << Output();
}

TEST_F(OneAtATime, WithSingleInstanceARunningProgramIsBroughtToTheFront) {
  const std::wstring mark = InstanceMarkName(L"program", Folder);
  // Nothing runs: the program starts and carries the folder's mark.
  EXPECT_EQ(Launch("single_instance=1\n"), 0);
  EXPECT_TRUE(Said("single_instance=1\n")) << Output();
  EXPECT_EQ(Simulated.ChildMark, mark);
  EXPECT_EQ(Simulated.ProcessesCreated.size(), 1u);
  // The mark is taken as it is asked, in one step: of two starts at once
  // (a double-click too many) only one finds it free.
  EXPECT_EQ(Simulated.MarksHeld, std::vector<std::wstring>{mark});
  // It runs, with a window: that comes to the front, and nothing starts.
  Simulated.RunningMarks[mark] = 1234;
  Simulated.WindowedProcesses = {1234};
  EXPECT_EQ(Launch("single_instance=1\n"), 0);
  EXPECT_TRUE(Said("single_instance: the program runs: brought to the front\n")) << Output();
  EXPECT_EQ(Simulated.BroughtToFront, std::vector<unsigned long>{1234});
  EXPECT_TRUE(Simulated.ProcessesCreated.empty());
  EXPECT_TRUE(Simulated.ChildMark.empty());
  // It runs without a window: still nothing starts.
  Simulated.WindowedProcesses.clear();
  EXPECT_EQ(Launch("single_instance=1\n"), 0);
  EXPECT_TRUE(Said("single_instance: the program runs, windowless\n")) << Output();
  EXPECT_TRUE(Simulated.ProcessesCreated.empty());
  // Without the key, or with it off, a second program starts and nothing
  // is marked or asked.
  for (const char* settings : {"", "single_instance=0\n"}) {
    EXPECT_EQ(Launch(settings), 0);
    EXPECT_EQ(Simulated.ProcessesCreated.size(), 1u) << settings;
    EXPECT_TRUE(Simulated.ChildMark.empty()) << settings;
    EXPECT_TRUE(Simulated.MarksHeld.empty()) << settings;
    EXPECT_FALSE(Said("single_instance:")) << settings;
  }
}

}  // namespace
