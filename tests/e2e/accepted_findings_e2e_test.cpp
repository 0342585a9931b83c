// The lines in which a studio accepts the checker's findings, read by the
// real launcher.exe under Wine: the same account, exit code and child
// (command line, folder, environment) as the file without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "launch_fixture.h"
#include "wine_run.h"

namespace {

struct Launched {
  RunResult Result;
  std::wstring CommandLine;
  std::wstring Directory;
  std::vector<std::wstring> Environment;
};

class AcceptingLines : public Launch {
 protected:
  Launched LaunchWith(const std::string& settings) {
    std::filesystem::remove(folder.Path("Game.report"));
    folder.Write("launcher_settings.cfg", settings);
    Launched launched;
    launched.Result = Run();
    const Report child = WithoutStartChain(WaitForReport(folder.Path("Game.report")));
    launched.CommandLine = Record(child, "commandline");
    launched.Directory = Record(child, "directory");
    auto range = child.equal_range("env");
    for (auto it = range.first; it != range.second; ++it)
      launched.Environment.push_back(it->second);
    return launched;
  }
};

TEST_F(AcceptingLines, SetNothingForTheLauncher) {
  folder.AddProbe("Game.exe");
  folder.MakeDirectory("Voices English");
  const std::string plain =
      "binarypath=Game.exe\r\nlanguages=English,German\r\nlocalepath=Voices\r\n"
      "environmentvars=MODE=fast\r\narguments=-x\r\nvolume=3\r\n";
  const std::string mark = "\xEF\xBB\xBF";
  const struct {
    std::string Without;
    std::string With;
  } cases[] = {
      // At the top, for the whole file.
      {plain, "# launcher-preview: ignore unknown-key,locale-folder\r\n" + plain},
      // Before a line, and two in a row.
      {plain,
       "binarypath=Game.exe\r\nlanguages=English,German\r\nlocalepath=Voices\r\n"
       "environmentvars=MODE=fast\r\narguments=-x\r\n# launcher-preview: ignore unknown-key\r\n"
       "#launcher-preview:ignore misspelt-key , key-blank\r\nvolume=3\r\n"},
      // After a byte-order mark, and at the very end without a line end.
      {mark + plain, mark + "# launcher-preview: ignore ctrl-z\n" + plain +
                         "# launcher-preview: ignore unknown-key"},
  };
  for (const auto& c : cases) {
    const Launched before = LaunchWith(c.Without);
    ASSERT_EQ(before.Result.ExitCode, 0) << before.Result.Output;
    ASSERT_NE(before.CommandLine, L"");
    const Launched after = LaunchWith(c.With);
    EXPECT_EQ(after.Result.Output, before.Result.Output) << c.With;
    EXPECT_EQ(after.Result.ExitCode, before.Result.ExitCode) << c.With;
    EXPECT_EQ(after.CommandLine, before.CommandLine) << c.With;
    EXPECT_EQ(after.Directory, before.Directory) << c.With;
    EXPECT_EQ(after.Environment, before.Environment) << c.With;
  }
}

}  // namespace
