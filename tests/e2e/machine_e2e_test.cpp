// 64-bit programs under Wine: the 32-bit launcher in a 64-bit prefix runs
// under WoW64 and starts binarypath64; in the 32-bit prefix the same folder
// starts binarypath. And a waiting launcher that sleeps on its job until
// what the program started has ended.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "launch_fixture.h"
#include "wine_run.h"

namespace {

// Checks which of two programs the launcher starts, and how long it waits for one. The Machine
// fixture puts a 32-bit and a 64-bit probe side by side, and Prefix64 in the run options selects
// the Windows that the launcher meets. The report that appears, and the bits it records, show
// which program ran. The waiting tests then look at the exit code the launcher passes on and at
// whether the program ran in a job.
const char BothPrograms[] = "binarypath=Game.exe\r\nbinarypath64=Game64.exe\r\n";

class Machine : public Launch {
 protected:
  // Launch::SetUp puts the launcher into the folder, and overriding it without this call would
  // leave nothing to run.
  void SetUp() override {
    Launch::SetUp();
    folder.AddProbe("Game.exe");
    folder.AddProbe64("Game64.exe");
  }
};

TEST_F(Machine, A64BitWindowsStartsBinarypath64) {
  folder.Write("launcher_settings.cfg", BothPrograms);
  RunOptions options;
  options.Prefix64 = true;
  const RunResult result = Run(options);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "en-US", "English") +
                                    "Windows on AMD64 runs x64 programs: starting binarypath64\n"
                                    "BinaryPath=\"Game64.exe\"\n" +
                                    NoListLine("English")));
  const Report child = WaitForReport(folder.Path("Game64.report"));
  EXPECT_EQ(Record(child, "bits"), L"64");
  EXPECT_EQ(Record(child, "commandline"), L"\"Game64.exe\"");
  // The other program must not have been started as well, or as a fallback.
  EXPECT_FALSE(std::filesystem::exists(folder.Path("Game.report")));
}

// The default prefix is used. The preview does not run under Wine, so it is told with --windows
// x86 which system to describe; otherwise its account could differ from the launcher's.
TEST_F(Machine, A32BitWindowsStartsBinarypath) {
  folder.Write("launcher_settings.cfg", BothPrograms);
  RunOptions options;
  options.PreviewOptions = {"--windows", "x86"};
  const RunResult result = Run(options);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "en-US", "English") +
                                    "Windows on x86 runs no x64 programs: starting binarypath\n"
                                    "BinaryPath=\"Game.exe\"\n" +
                                    NoListLine("English")));
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "bits"), L"32");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("Game64.report")));
}

// Without binarypath64 the account has no line about the machine, and the 32-bit program runs even
// on 64-bit Windows.
TEST_F(Machine, WithoutTheKeyA64BitWindowsRunsTodaysLaunch) {
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\r\n");
  RunOptions options;
  options.Prefix64 = true;
  const RunResult result = Run(options);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "en-US", "English") +
                                    "BinaryPath=\"Game.exe\"\n" + NoListLine("English")));
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "bits"), L"32");
}

// The launcher is 32-bit and the program 64-bit, yet the exit code 9 must still come back through
// the wait and the program must be in the job.
TEST_F(Machine, AWaitingLauncherHoldsTheX64ProgramInItsJob) {
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\r\nbinarypath64=Game64.exe\r\narguments=--exit 9\r\n"
               "wait_for_exit=1\r\n");
  RunOptions options;
  options.Prefix64 = true;
  const RunResult result = Run(options);
  EXPECT_EQ(result.ExitCode, 9);
  const Report child = WaitForReport(folder.Path("Game64.report"));
  EXPECT_EQ(Record(child, "bits"), L"64");
  EXPECT_EQ(Record(child, "injob"), L"1");
}

// The program ends at once with 7, but the process it started lives on. A launcher that waited for
// the program alone would return the right code too early, so the elapsed time is measured as
// well.
TEST_F(Launch, TheWaitLastsUntilWhatTheProgramStartedHasEnded) {
  folder.AddProbe("Game.exe");
  folder.Write(
      "launcher_settings.cfg",
      "binarypath=Game.exe\r\narguments=--grandchild 3000 --exit 7\r\nwait_for_exit=1\r\n");
  const auto start = std::chrono::steady_clock::now();
  const RunResult result = Run();
  const auto waited = std::chrono::steady_clock::now() - start;
  // The program's own code, after the grandchild (which ends 3 s after the
  // program) has ended.
  EXPECT_EQ(result.ExitCode, 7);
  // Shows that the grandchild really ran; without it the time check would prove little.
  EXPECT_TRUE(std::filesystem::exists(folder.Path("Game.grandchild")));
  // The limit lies half a second below the grandchild's 3 s, which leaves room for timing
  // differences while still telling the two kinds of wait apart.
  EXPECT_GE(waited, std::chrono::milliseconds(2500));
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "injob"), L"1");
}

}  // namespace
