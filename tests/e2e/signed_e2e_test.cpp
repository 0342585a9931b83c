// A launcher.exe signed by scripts/sign.sh, under Wine: the road of one
// launch is the unsigned one's, to the byte.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "launch_fixture.h"
#include "wine_run.h"

namespace fs = std::filesystem;

namespace {

// Runs the launcher twice in one case folder, first unsigned and then with the signed copy put in
// its place, and compares exit code, output and the started program's report between the two runs.
TEST_F(Launch, SignedTakesTheRoadOfOneLaunchAsUnsigned) {
  // A throwaway code-signing certificate, made here.
  const std::string keys = folder.Path("keys");
  // The && chain stops at the first failing step, so the single status checked below covers
  // certificate and signing alike. The cd affects only the shell that std::system starts.
  const std::string sign = "mkdir -p '" + keys + "' && cd '" + keys +
                           "' && openssl req -x509 -newkey rsa:2048 -keyout key.pem -out cert.pem "
                           "-days 2 -nodes -subj /CN=Test -addext extendedKeyUsage=codeSigning "
                           "2>/dev/null && '" SIGN_SCRIPT "' --cert cert.pem --key key.pem '" +
                           folder.Path("launcher.exe") + "' '" + folder.Path("signed.exe") +
                           "' >/dev/null";
  ASSERT_EQ(std::system(sign.c_str()), 0);
  // Without a real difference in bytes, the comparison below would test the unsigned launcher
  // against itself.
  ASSERT_NE(FileBytes(folder.Path("signed.exe")), FileBytes(folder.Path("launcher.exe")));

  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", RoadSettings);
  folder.MakeDirectory("Voices German");
  RunOptions german;
  german.Locale = "de_DE.UTF-8";
  const RunResult unsignedRun = Run(german);
  const Report unsignedChild = WithoutStartChain(WaitForReport(folder.Path("Game.report")));
  // A report left from the unsigned run could otherwise be read as the signed run's.
  fs::remove(folder.Path("Game.report"));

  // Keeps the same path and name, so neither can cause a difference between the runs.
  fs::copy_file(folder.Path("signed.exe"), folder.Path("launcher.exe"),
                fs::copy_options::overwrite_existing);
  const RunResult signedRun = Run(german);
  const Report signedChild = WithoutStartChain(WaitForReport(folder.Path("Game.report")));
  EXPECT_EQ(signedRun.ExitCode, 0);
  EXPECT_EQ(unsignedRun.ExitCode, 0);
  EXPECT_EQ(signedRun.Output, unsignedRun.Output);
  // Equal outputs could both be wrong, so this and the last two checks pin expected values.
  EXPECT_NE(signedRun.Output.find("SetEnvironmentVariable(MODE, fast)"), std::string::npos);
  // Command line, folder and every variable, as the child saw them.
  EXPECT_EQ(signedChild, unsignedChild);
  EXPECT_EQ(Record(signedChild, "directory"), folder.WindowsPath("Voices German"));
  EXPECT_TRUE(HasVariable(signedChild, L"MODE=fast"));
}

}  // namespace
