// The self-test's table of cases as end-to-end tests under Wine: one test a
// case, each launcher-selftest.exe --case NAME in the 32-bit prefix, so that
// the cases a studio runs on Windows are the cases run here, from one table.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "selftest/selftest_cases.h"
#include "wine_run.h"

namespace {

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const SelfTestCase& c : SelfTestCases()) names.push_back(c.Name);
  return names;
}

class SelfTestTable : public ::testing::TestWithParam<std::string> {};

TEST_P(SelfTestTable, PassesUnderWine) {
  CaseFolder folder;
  const std::string output = folder.Path("selftest.out");
  const pid_t process = StartUnderWine(SELFTEST_EXE, {"--case", GetParam()}, output);
  EXPECT_EQ(WaitForProgram(process, 170), 0) << FileBytes(output);
  EXPECT_NE(FileBytes(output).find("\npass " + GetParam() + "\r\n"), std::string::npos)
      << FileBytes(output);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelfTestTable, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name;
                           for (char c : info.param) name += c == '-' ? '_' : c;
                           return name;
                         });

// The self-test as a studio ships it: in a folder of its own, beside the
// launcher under the game's name, beside other programs.
class SelfTestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(SELFTEST_EXE, folder.Path("launcher-selftest.exe"));
    folder.AddProbe("Tool.exe");  // a program that is no launcher
  }

  // Runs the self-test (or `program`, which starts it) from a folder of
  // this run's own, where its standard error is left too.
  RunResult Run(const std::vector<std::string>& arguments, std::string* errors = nullptr,
                const std::string& program = "") {
    const std::string from = "from" + std::to_string(++runs);
    folder.MakeDirectory(from);
    RunOptions options;
    options.Arguments = arguments;
    options.TimeoutSeconds = 170;
    options.WorkingDirectory = folder.Path(from);
    const RunResult result =
        RunUnderWine(program.empty() ? folder.Path("launcher-selftest.exe") : program, options);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path(from))) {
      if (errors != nullptr && entry.path().extension() == ".stderr") {
        *errors = FileBytes(entry.path().string());
      }
    }
    return result;
  }

  // Runs it through cmd, which gives it these TEMP and TMP (Wine takes
  // neither from the host), from a folder of this run's own.
  RunResult RunWithTemp(const std::string& temp, const std::string& arguments,
                        std::string* errors = nullptr) {
    return Run({"/c", "set TEMP=" + temp + "&& set TMP=" + temp + "&& ..\\launcher-selftest.exe " +
                          arguments},
               errors, "cmd");
  }

  CaseFolder folder;
  int runs = 0;
};

TEST_F(SelfTestFolder, HelpPrintsTheUsageAndSucceeds) {
  const RunResult result = Run({"--help"});
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_NE(result.Output.find("usage: launcher-selftest"), std::string::npos) << result.Output;
  EXPECT_NE(result.Output.find("--launcher NAME"), std::string::npos) << result.Output;
}

TEST_F(SelfTestFolder, VersionPrintsTheVersionAndSucceeds) {
  const RunResult result = Run({"--version"});
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_TRUE(
      std::regex_match(result.Output, std::regex("launcher-selftest [0-9]+(\\.[0-9]+)+\r\n")))
      << result.Output;
}

// A case name that is none: every name listed, exit code 2, no case run,
// and no launcher needed to say so.
TEST_F(SelfTestFolder, AnUnknownCaseListsTheCasesAndEndsWithTwo) {
  std::string errors;
  const RunResult result = Run({"--case", "road-of-two-launches"}, &errors);
  EXPECT_EQ(result.ExitCode, 2) << result.Output << errors;
  EXPECT_EQ(result.Output, "");
  EXPECT_EQ(errors.rfind("launcher-selftest: no case is named road-of-two-launches; the cases "
                         "are:\r\n",
                         0),
            0u)
      << errors;
  for (const SelfTestCase& c : SelfTestCases()) {
    EXPECT_NE(errors.find(std::string("\r\n  ") + c.Name + "\r\n"), std::string::npos)
        << c.Name << errors;
  }
}

TEST_F(SelfTestFolder, TestsTheOneLauncherBesideItUnderAnyName) {
  folder.AddLauncher("My Game.exe");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--launcher", "My Game.exe", "--case", "road-of-one-launch"},
        std::vector<std::string>{"--case", "road-of-one-launch"}}) {
    const RunResult result = Run(arguments);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find("\\My Game.exe\r\n"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("\npass road-of-one-launch\r\n"), std::string::npos)
        << result.Output;
  }
}

// A user whose name is beyond ASCII has a temporary folder, and so case
// folders, beyond it: the launcher's account on standard output shows them
// a byte a character, its log as UTF-8, and the cases that look for a line
// with the folder in it pass all the same.
TEST_F(SelfTestFolder, PassesWhereTheTemporaryFolderIsBeyondAscii) {
  folder.AddLauncher("Game.exe");
  folder.MakeDirectory("J\xC3\xBCrgen \xE6\xB8\xB8\xE6\x88\x8F");
  const std::string temp = Narrow(folder.WindowsPath("J\xC3\xBCrgen \xE6\xB8\xB8\xE6\x88\x8F"));
  for (const char* name : {"log-file", "working-folder-program", "road-of-one-launch"}) {
    const RunResult result = RunWithTemp(temp, std::string("--keep --case ") + name);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_NE(result.Output.find("\npass " + std::string(name) + "\r\n"), std::string::npos)
        << result.Output;
    // The case folders were where the player's are.
    EXPECT_NE(result.Output.find("kept in " + temp + "\\launcher-selftest-"), std::string::npos)
        << result.Output;
  }
}

// A temporary folder too long for Windows to give: the self-test says so
// and runs nothing, rather than lay its cases at the top of the drive.
TEST_F(SelfTestFolder, RefusesToRunWithoutATemporaryFolder) {
  folder.AddLauncher("Game.exe");
  const std::string name(100, 't');
  folder.MakeDirectory(name + "/" + name + "/" + name);
  const std::string temp = Narrow(folder.WindowsPath(name + "/" + name + "/" + name));
  ASSERT_GT(temp.size(), 260u);
  std::string errors;
  const RunResult result = RunWithTemp(temp, "--case road-of-one-launch", &errors);
  EXPECT_EQ(result.ExitCode, 2) << result.Output << errors;
  EXPECT_NE(errors.find("gives no temporary folder"), std::string::npos) << errors;
  EXPECT_EQ(result.Output, "");
}

TEST_F(SelfTestFolder, NamesTheLauncherWhenThereAreNoneOrSeveral) {
  struct Case {
    std::vector<std::string> Launchers;  // copies of the launcher beside the self-test
    std::vector<std::string> Arguments;
    int ExitCode;
    std::string Message;  // what standard error says
  } cases[] = {
      {{}, {"--case", "road-of-one-launch"}, 2, "no launcher build beside the self-test"},
      {{}, {"--launcher", "Tool.exe"}, 2, "Tool.exe is not a build of the launcher"},
      {{}, {"--launcher", "Missing.exe"}, 2, "no launcher "},
      {{"Game.exe"}, {"--case", ""}, 2, "missing value: --case"},
      {{"Game.exe"}, {"--case", "no-such-case"}, 2, "no case is named no-such-case"},
      {{"Game.exe", "Other.exe"},
       {"--case", "road-of-one-launch"},
       2,
       "several launcher builds beside the self-test (Game.exe, Other.exe)"},
      {{"Game.exe", "Other.exe"},
       {"--launcher", "Other.exe", "--case", "road-of-one-launch"},
       0,
       ""},
  };
  for (const Case& c : cases) {
    for (const std::string& name : c.Launchers) folder.AddLauncher(name);
    std::string arguments;
    for (const std::string& argument : c.Arguments) arguments += argument + " ";
    std::string errors;
    const RunResult result = Run(c.Arguments, &errors);
    EXPECT_EQ(result.ExitCode, c.ExitCode) << arguments << "\n" << result.Output << errors;
    EXPECT_NE(errors.find(c.Message), std::string::npos) << arguments << "\n" << errors;
    if (c.ExitCode == 2) {
      EXPECT_EQ(result.Output, "") << arguments;  // nothing was run
    }
    for (const std::string& name : c.Launchers) std::filesystem::remove(folder.Path(name));
  }
}

}  // namespace
