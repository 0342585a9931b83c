// 64-bit programs and programs that ask for administrator, on the simulated
// platform: which program a Windows starts, and the start through Windows'
// consent prompt.
#include <gtest/gtest.h>

#include <string>

#include "launch/child_process.h"
#include "launch/program_choice.h"
#include "launcher/launch_sequence.h"
#include "simulated_launch.h"

namespace {

// Each test writes settings text, runs the whole launch sequence on the simulated platform, and
// then reads back what that run recorded: processes, dialogs and output. Both the settings of the
// pretended Windows and the records of the run live in the shared `Simulated` object, so a test
// has to set up the platform before it calls `Launch`. A test that goes through several platforms
// resets that object in between.
class ProgramChoice : public SimulatedLaunch {
 protected:
  int Launch(const std::string& settings) {
    WriteSettings(settings);
    return RunLaunchSequence();
  }
  // Gives the first command line only, and an empty string when nothing was created, so that a
  // failed launch shows as a mismatch instead of a read past the end.
  static std::wstring Started() {
    return Simulated.ProcessesCreated.empty() ? L"" : Simulated.ProcessesCreated[0].CommandLine;
  }
};

TEST_F(ProgramChoice, EachKindOfWindowsSaysWhetherItRunsX64Programs) {
  // The rows pair what a Windows can be asked with the answer expected. On ARM64 the guest query
  // decides: with it, `RunsAmd64OnArm` true gives true and false gives false, while without it the
  // answer is false even where `RunsAmd64OnArm` is true. The rows without `IsWow64Process2` leave
  // `NativeMachine` at 0, so the machine must come from `Architecture` and `Wow64`.
  const struct {
    const char* Name;
    bool HasWow64Process2;
    unsigned short NativeMachine;
    bool HasGuestQuery;
    bool RunsAmd64OnArm;
    bool Wow64;
    unsigned short Architecture;
    bool Runs;
    // A `std::wstring`, so that the check against the returned pointer compares the text and not
    // two addresses.
    std::wstring Machine;
  } cases[] = {
      {"x64 Windows 10", true, MachineAmd64, true, false, true, 9, true, L"AMD64"},
      {"Windows 11 on ARM", true, MachineArm64, true, true, true, 12, true, L"ARM64"},
      {"Windows 10 on ARM", true, MachineArm64, true, false, true, 12, false, L"ARM64"},
      {"ARM without the guest query", true, MachineArm64, false, true, true, 12, false, L"ARM64"},
      {"32-bit Windows 10", true, MachineI386, true, false, false, 0, false, L"x86"},
      {"x64 Windows 7", false, 0, false, false, true, 9, true, L"AMD64"},
      {"32-bit Windows 7", false, 0, false, false, false, 0, false, L"x86"},
      {"ARM before IsWow64Process2", false, 0, false, false, true, 12, false, L"ARM64"},
  };
  for (const auto& c : cases) {
    // Without this, values that one row set or caused would carry over into the next.
    ResetSimulatedPlatform();
    Simulated.HasWow64Process2 = c.HasWow64Process2;
    Simulated.NativeMachine = c.NativeMachine;
    Simulated.HasGuestMachineQuery = c.HasGuestQuery;
    Simulated.RunsAmd64OnArm = c.RunsAmd64OnArm;
    Simulated.Wow64 = c.Wow64;
    Simulated.ProcessorArchitecture = c.Architecture;
    const wchar_t* machine = L"";
    EXPECT_EQ(WindowsRunsX64Programs(machine), c.Runs) << c.Name;
    EXPECT_EQ(machine, c.Machine) << c.Name;
  }
}

TEST_F(ProgramChoice, X64WindowsStartsBinarypath64ThroughEveryRuleOfBinarypath) {
  Simulated.Environment[L"ROOT"] = L"C:\\R";
  // `expand_variables` comes last here and still applies to the path above it, so the order of
  // keys in the file doesn't matter.
  EXPECT_EQ(Launch("binarypath=Game32.exe\nbinarypath64=%ROOT%\\Game64.exe\nexpand_variables=1\n"),
            0);
  EXPECT_EQ(Started(), L"\"C:\\R\\Game64.exe\"");
  // Compares everything before the first `LAUNCHER_DIR` line, so an extra line there fails the
  // test. If that line is missing, `find` gives `npos`, the whole output is compared and the test
  // fails too.
  EXPECT_EQ(Output().substr(0, Output().find("SetEnvironmentVariable(LAUNCHER_DIR")),
            std::string(Opening) + "expand_variables=1\n");
  EXPECT_NE(Output().find("Windows on AMD64 runs x64 programs: starting binarypath64\n"
                          "ExpandEnvironmentStrings(%ROOT%\\Game64.exe)=C:\\R\\Game64.exe\n"
                          "BinaryPath=\"C:\\R\\Game64.exe\"\n"),
            std::string::npos)
      << Output();
}

TEST_F(ProgramChoice, X86WindowsStartsBinarypath) {
  Simulated.NativeMachine = MachineI386;
  Simulated.Wow64 = false;
  EXPECT_EQ(Launch("binarypath=Game32.exe\nbinarypath64=Game64.exe\n"), 0);
  EXPECT_EQ(Started(), L"\"Game32.exe\"");
  // The whole output is compared, which also shows that the unused `binarypath64` leaves no other
  // trace.
  EXPECT_EQ(Output(), std::string(Opening) +
                          "Windows on x86 runs no x64 programs: starting binarypath\n"
                          "BinaryPath=\"Game32.exe\"\n" +
                          NoList);
}

TEST_F(ProgramChoice, WithoutTheKeyWindowsIsNotAsked) {
  EXPECT_EQ(Launch("binarypath=Game.exe\n"), 0);
  EXPECT_FALSE(Simulated.MachineAsked);
  EXPECT_EQ(Output(), std::string(Opening) + "BinaryPath=\"Game.exe\"\n" + NoList);
}

TEST_F(ProgramChoice, TheChosenKeysEmptyAndMissingValuesFailAsBinarypathsWould) {
  // An empty x64 value is two quotes, which Windows refuses.
  Simulated.CreateProcessSucceeds = false;
  Simulated.CreateProcessError = 2;
  // The filled `binarypath` is no fallback: a `binarypath64` that is present but empty is still
  // the one chosen.
  EXPECT_EQ(Launch("binarypath=Game.exe\nbinarypath64=\n"), 1);
  EXPECT_NE(Output().find("BinaryPath=\"\"\n"), std::string::npos);
  // The x64 key alone leaves a 32-bit Windows without a program.
  ResetSimulatedPlatform();
  // A second launch within one test needs the launcher's own state reset as well as the
  // platform's.
  ResetLaunchState();
  Simulated.NativeMachine = MachineI386;
  EXPECT_EQ(Launch("binarypath64=Game64.exe\n"), 1);
  ASSERT_EQ(Simulated.Dialogs.size(), 1u);
  EXPECT_EQ(Simulated.Dialogs[0].Text, L"Launcher Error: NoBinarySpecified");
}

// The closing quote ends the program and one space after it is dropped; the rest is kept as it
// stands. Three spaces before `-kept` therefore leave two in the parameters. Without a closing
// quote the whole text, opening quote included, is the program.
TEST(SplitCommandLine, GivesTheQuotedProgramAndTheArgumentsVerbatim) {
  const struct {
    const wchar_t* CommandLine;
    const wchar_t* Program;
    const wchar_t* Parameters;
  } cases[] = {
      {L"\"Game.exe\"", L"Game.exe", L""},
      {L"\"C:\\My Games\\Game.exe\" -a \"b c\"", L"C:\\My Games\\Game.exe", L"-a \"b c\""},
      {L"\"Game.exe\"   -kept", L"Game.exe", L"  -kept"},
      {L"\"Game.exe\" ", L"Game.exe", L""},
      {L"\"\"", L"", L""},
      {L"\"unterminated", L"\"unterminated", L""},
  };
  for (const auto& c : cases) {
    std::wstring program;
    std::wstring parameters;
    SplitCommandLine(c.CommandLine, program, parameters);
    EXPECT_EQ(program, c.Program) << c.CommandLine;
    EXPECT_EQ(parameters, c.Parameters) << c.CommandLine;
  }
}

// Every process creation fails with 740 unless a test changes the error, so a program can start
// only through the consent prompt. The base set-up runs first, so that it cannot overwrite these
// values.
class Elevation : public ProgramChoice {
 protected:
  void SetUp() override {
    ProgramChoice::SetUp();
    Simulated.CreateProcessSucceeds = false;
    Simulated.CreateProcessError = 740;
    // The message ends in a line break of its own, and the tests expect it in the output with a
    // single newline.
    Simulated.SystemMessages[740] = L"The requested operation requires elevation.\r\n";
    Simulated.SystemMessages[1223] = L"The operation was canceled by the user.\r\n";
    Simulated.Directories.insert(L"C:\\Games\\Launcher\\Voices English");
  }
};

// Leaves out `allow_elevation`, which tests append; the final newline keeps the appended key on
// its own line.
const char Settings[] =
    "binarypath=Setup.exe\nlocalepath=Voices\narguments=-a \"b c\"\nenvironmentvars=MODE=fast\n";

const char ElevationLine[] =
    "The program asks for administrator: Windows starts it after its consent prompt, with the "
    "environment Windows makes for it and not as the launcher's child\n";

TEST_F(Elevation, IsAskedOfWindowsWhenTheFlagIsOn) {
  EXPECT_EQ(Launch(std::string(Settings) + "allow_elevation=1\n"), 0);
  EXPECT_TRUE(Simulated.Dialogs.empty());
  ASSERT_EQ(Simulated.ElevatedStarts.size(), 1u);
  const auto& start = Simulated.ElevatedStarts[0];
  EXPECT_EQ(start.File, L"Setup.exe");
  // The output shows `Arguments= -a` with a leading space, but the parameters begin at `-a`,
  // because the split drops one space after the quoted program.
  EXPECT_EQ(start.Parameters, L"-a \"b c\"");
  EXPECT_EQ(start.Directory, L"C:\\Games\\Launcher\\Voices English");
  EXPECT_FALSE(start.Kept);
  // An exact match, so the first attempt's error 740 must not be reported once the elevated start
  // succeeds.
  EXPECT_EQ(Output(), std::string(Opening) +
                          "allow_elevation=1\n"
                          "BinaryPath=\"Setup.exe\"\n" +
                          NoList +
                          "LocalePath=Voices English\n"
                          "SetEnvironmentVariable(MODE, fast)\n"
                          "Arguments= -a \"b c\"\n" +
                          ElevationLine);
}

TEST_F(Elevation, WithoutTheFlagErrorSevenFortyEndsTheRunAsBefore) {
  EXPECT_EQ(Launch(Settings), 1);
  EXPECT_TRUE(Simulated.ElevatedStarts.empty());
  EXPECT_NE(Output().find("CreateProcess error\nError=740: The requested operation requires "
                          "elevation.\nExecutable=\"Setup.exe\" -a \"b c\"\n"
                          "LocalePath=Voices English\n"),
            std::string::npos)
      << Output();
  ASSERT_EQ(Simulated.Dialogs.size(), 1u);
  EXPECT_EQ(Simulated.Dialogs[0].Text, L"Launcher Error: CreateProcess");
}

TEST_F(Elevation, OtherErrorsAreNotRetried) {
  // The flag is on, but only error 740 may lead to the consent prompt.
  Simulated.CreateProcessError = 2;
  EXPECT_EQ(Launch(std::string(Settings) + "allow_elevation=1\n"), 1);
  EXPECT_TRUE(Simulated.ElevatedStarts.empty());
}

TEST_F(Elevation, ADeclinedPromptShowsTheStartFailureWithWindowsText) {
  Simulated.ElevationError = 1223;
  EXPECT_EQ(Launch(std::string(Settings) + "allow_elevation=1\n"), 1);
  // The elevation line comes before the error, so it is written before the outcome is known. The
  // error reported is the prompt's 1223, not the 740 that led there.
  EXPECT_NE(Output().find(std::string(ElevationLine) +
                          "CreateProcess error\n"
                          "Error=1223: The operation was canceled by the user.\n"
                          "Executable=\"Setup.exe\" -a \"b c\"\nLocalePath=Voices English\n"),
            std::string::npos)
      << Output();
  ASSERT_EQ(Simulated.Dialogs.size(), 1u);
  EXPECT_EQ(Simulated.Dialogs[0].Text, L"Launcher Error: CreateProcess");
}

TEST_F(Elevation, AWaitingLauncherWaitsForTheElevatedProgramAndTakesItsCode) {
  Simulated.ChildExitCode = 0xC0000005;
  // The code is above the range of a signed `int`, so the same 32 bits come back as -1073741819.
  EXPECT_EQ(Launch(std::string(Settings) + "allow_elevation=1\nwait_for_exit=1\n"),
            static_cast<int>(0xC0000005));
  ASSERT_EQ(Simulated.ElevatedStarts.size(), 1u);
  EXPECT_TRUE(Simulated.ElevatedStarts[0].Kept);
  EXPECT_TRUE(Simulated.Waited);
  const std::string tail =
      std::string(ElevationLine) +
      "An elevated program cannot join the launcher's job: waiting for the program alone\n";
  // Stops the test when the output is shorter than the tail, since the unsigned subtraction below
  // would wrap and `substr` would throw.
  ASSERT_GE(Output().size(), tail.size());
  EXPECT_EQ(Output().substr(Output().size() - tail.size()), tail);
  // All output had been flushed when the wait began, and nothing was added after it.
  EXPECT_EQ(Simulated.FlushedBeforeWait, Output().size());
}

}  // namespace
