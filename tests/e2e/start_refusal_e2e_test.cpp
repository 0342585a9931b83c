// A start that Windows refuses, under Wine beside the preview: which of two
// missing things Windows names first, and the dialog's first lines for the
// program names it cannot start.
#include <string>

#include "launch_fixture.h"
#include "wine_run.h"

namespace {

// The preview's dialog: the lines after "Shows the dialog: " up to the
// summary's next line, which starts with "Exit code".
std::string PreviewDialog(const std::string& preview) {
  const std::string head = "Shows the dialog: ";
  const std::size_t at = preview.find(head);
  if (at == std::string::npos) return "";
  const std::size_t end = preview.find("\nExit code: ", at);
  return preview.substr(at + head.size(), end - at - head.size());
}

struct RefusalCase {
  const char* Name;
  std::string Settings;
  std::string ProbeAt;      // empty: no program
  const char* Error;        // the "Error=N: " the launcher reports
  std::string Start;        // what the dialog says could not start, "@" for the case folder
  std::string Unsure = "";  // what the preview says it cannot know; empty: it knows
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.Name; }

class Refusal : public Launch, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, ThePreviewShowsTheLaunchersDialog) {
  const RefusalCase& c = GetParam();
  if (!c.ProbeAt.empty()) folder.AddProbe(c.ProbeAt);
  // What the preview cannot know it is not compared on, but must say.
  comparePreview = c.Unsure.empty();
  folder.Write("launcher_settings.cfg", c.Settings + "error_details=1\n");
  RunResult result;
  const Report dialog = RunExpectingDialog(result);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find(std::string("CreateProcess error\r\nError=") + c.Error + ": "),
            std::string::npos)
      << result.Output;
  std::string start = c.Start;
  const std::size_t at = start.find('@');
  if (at != std::string::npos) start.replace(at, 1, Narrow(folder.WindowsPath()));
  const std::string shown = Narrow(Record(dialog, "text"));
  EXPECT_EQ(shown.substr(0, shown.find(":\n", 31) + 2),
            "Launcher Error: CreateProcess\n\nWindows could not start " + start + ":\n")
      << shown;
  int previewCode = -1;
  const std::string preview = RunPreview(
      {folder.Path(), "--windows-path", Narrow(folder.WindowsPath()), "--locale", "en-US"},
      previewCode);
  if (!c.Unsure.empty()) {
    EXPECT_NE(preview.find(c.Unsure), std::string::npos) << preview;
    return;
  }
  EXPECT_EQ(previewCode, 1) << preview;
  EXPECT_EQ(WithoutSystemText(PreviewDialog(preview)), WithoutSystemText(shown)) << preview;
}

// A name from ".\" is taken in the current folder alone: the locale folder,
// which lacks the program that lies beside the launcher; from "..\" the
// locale folder's parent is the launcher's folder. The preview is compared
// with each run, and --strict passes only the folder that starts.
TEST_F(Launch, ANameFromTheCurrentFolderIsLookedForInTheLocaleFolderAlone) {
  folder.AddProbe("Game.exe");
  folder.MakeDirectory("Voices English");
  const std::string rest = "\nlanguages=English\nlocalepath=Voices\nerror_details=1\n";
  folder.Write("launcher_settings.cfg", "binarypath=.\\Game.exe" + rest);
  RunResult result;
  const Report dialog = RunExpectingDialog(result);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("CreateProcess error\r\nError=2: "), std::string::npos)
      << result.Output;
  EXPECT_NE(Narrow(Record(dialog, "text")).find("(error 2)"), std::string::npos);
  int exitCode = -1;
  const std::string preview = RunPreview({folder.Path(), "--all-locales", "--strict"}, exitCode);
  EXPECT_EQ(exitCode, 1) << preview;
  EXPECT_NE(preview.find("error: '.\\Game.exe' is looked for in the launcher's current folder "
                         "alone"),
            std::string::npos)
      << preview;

  folder.Write("launcher_settings.cfg", "binarypath=..\\Game.exe" + rest);
  result = Run();
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"..\\Game.exe\"");
  RunPreview({folder.Path(), "--all-locales", "--strict"}, exitCode);
  EXPECT_EQ(exitCode, 0);
}

// Not beside the launcher, Windows starts the copy in the locale folder; one
// that is no program is refused, as the preview, compared with the run, says.
TEST_F(Launch, TheProgramInTheLocaleFolderIsReadAsWindowsReadsIt) {
  folder.MakeDirectory("Voices German");
  folder.AddProbe("Voices German/Game.exe");
  folder.Write("Voices English/Game.exe", "");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\nlanguages=English,German\nlocalepath=Voices\n");
  RunResult result;
  RunExpectingDialog(result);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Output.find("CreateProcess error\r\nError=193: "), std::string::npos)
      << result.Output;
  int exitCode = -1;
  const std::string preview = RunPreview({folder.Path(), "--all-locales", "--strict"}, exitCode);
  EXPECT_EQ(exitCode, 1) << preview;
  EXPECT_NE(preview.find("[not-a-program]"), std::string::npos) << preview;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusal,
    ::testing::Values(
        // Windows looks for the program before it looks at the folder.
        RefusalCase{"ProgramAndFolderMissing", "binarypath=bin\\Server.exe\nworking_folder=Data\n",
                    "", "2", "bin\\Server.exe in the folder @\\Data"},
        RefusalCase{"AbsoluteProgramAndFolderMissing",
                    "binarypath=Z:\\nowhere\\Server.exe\nworking_folder=Data\n", "", "2",
                    "Z:\\nowhere\\Server.exe in the folder @\\Data",
                    "if Z:\\nowhere\\Server.exe does not exist either, Windows names it "
                    "instead (error 2)"},
        RefusalCase{"FolderMissing", "binarypath=Game.exe\nworking_folder=Data\n", "Game.exe",
                    "267", "Game.exe in the folder @\\Data"},
        // An empty name between the launcher's quotes is no parameter.
        RefusalCase{"ProgramInItsOwnQuotes", "binarypath=\"Game.exe\"\nworking_folder=program\n",
                    "Game.exe", "87", "\"\"Game.exe\"\" in the folder @"},
        RefusalCase{"ProgramInItsOwnQuotesNoFolder", "binarypath=\"Game.exe\" -w\n", "Game.exe",
                    "87", "\"\"Game.exe\" -w\""},
        RefusalCase{"DriveRelativeProgram", "binarypath=C:Missing.exe\nworking_folder=program\n",
                    "", "2", "C:Missing.exe in the current folder of drive C",
                    "Note: C: lies outside the folder; taken to exist."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.Name); });

}  // namespace
