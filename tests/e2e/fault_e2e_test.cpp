// Fault cases under Wine: whatever lies beside the launcher, it must never
// read a wrong settings file or start a wrong program, and must not crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "launch_fixture.h"
#include "wine_run.h"

namespace {

class Fault : public Launch {};

// The whole literal, NUL bytes included.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the NUL that ends the literal, so N - 1 keeps the NULs inside and drops that one:
  // Bytes("x\0y") has N = 4 and gives three bytes. A string made from the bare pointer would stop
  // after "x".
  return std::string(text, N - 1);
}

TEST_F(Fault, PathLongerThanTheModuleBufferEndsTheRunUnread) {
  // The cut path's last backslash would name `ancestor`, whose settings
  // start another program.
  const std::string ancestor = std::string(120, 'a');
  // The two names and the slash make 120 + 1 + 150 = 271 characters, over 260 before the folder's
  // own path is added.
  const std::string home = ancestor + "/" + std::string(150, 'b');
  ASSERT_GT(folder.WindowsPath(home + "/launcher.exe").size(), 260u);
  folder.AddLauncher(home + "/launcher.exe");
  folder.AddProbe(home + "/Game.exe");
  folder.Write(home + "/launcher_settings.cfg", "binarypath=Game.exe\n");
  folder.AddProbe(ancestor + "/Wrong.exe");
  folder.Write(ancestor + "/launcher_settings.cfg", "binarypath=Wrong.exe\n");
  // The watcher has to be in place first: RunUnderWine returns when the launcher has ended, and an
  // open error dialog would hold it up.
  DialogWatcher watcher(folder, home + "/launcher.exe");
  const RunResult result = RunUnderWine(folder.Path(home + "/launcher.exe"), RunOptions());
  EXPECT_EQ(Record(watcher.Wait(), "text"), L"Launcher Error: ChangeDirectory");
  ExpectPreviewMatches(folder.Path(home), folder.WindowsPath(home), result.Output, result.ExitCode);
  EXPECT_EQ(result.ExitCode, 1);
  // The account stops short of the BinaryDirectory= line that a successful run prints next.
  EXPECT_EQ(result.Output, WithCrLf("GetUserDefaultLocaleName=(en-US)\nDetected language "
                                    "(English)\nError changing directory\n"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path(ancestor + "/Wrong.report")));
  EXPECT_FALSE(std::filesystem::exists(folder.Path(home + "/Game.report")));
}

// Writes a settings file of about `size` bytes of `line`s, then the program.
std::size_t WriteLargeSettings(const CaseFolder& folder, std::size_t size, std::size_t lineSize) {
  std::ofstream file(folder.Path("launcher_settings.cfg"), std::ios::binary);
  std::size_t lines = 0;
  std::string block;
  // Lines are gathered into blocks of about 1 MB before they are written. A block takes at least
  // one line, however long: with 64 MB lines it is a single line, and four blocks make up 256 MB.
  // The last line may run past `size`.
  for (std::size_t written = 0; written < size; written += block.size()) {
    block.clear();
    while (block.size() < (1u << 20) && written + block.size() < size) {
      std::string key = "key" + std::to_string(lines++) + "=";
      // The filler makes up the line's size with its key and CR LF: for 100 bytes, "key0=" takes
      // 5, the x's 93 and the line end 2. A `lineSize` below the key's length plus 2 would wrap
      // around.
      block += key + std::string(lineSize - key.size() - 2, 'x') + "\r\n";
    }
    file << block;
  }
  // The program is named last, so it can start only when the file was read to its end.
  file << "binarypath=Game.exe\r\n";
  return lines + 1;
}

// The largest resident size of a launch that reads no more than a few lines,
// so that Wine's own share can be taken off.
long BaselinePeakKb(const CaseFolder& folder) {
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\r\n");
  // This launch really starts Game.exe, so the probe must be there already, and it leaves a
  // Game.report behind.
  return RunUnderWine(folder.Path("launcher.exe"), RunOptions()).PeakMemoryKb;
}

struct LargeCase {
  const char* Name;
  std::size_t LineSize;
};

void PrintTo(const LargeCase& c, std::ostream* os) { *os << c.Name; }

class LargeSettings : public Fault, public ::testing::WithParamInterface<LargeCase> {};

// 256 MB of settings are read to their last line within 2.5 times the file's
// size and 16 MB, plus the bookkeeping of the table's entries (their map
// nodes and heap blocks, 64 bytes an entry).
TEST_P(LargeSettings, AreReadWholeWithinMemory) {
  folder.AddProbe("Game.exe");
  const long baseline = BaselinePeakKb(folder);
  // The baseline's report must go, or WaitForReport below could take it for that of the large run.
  std::filesystem::remove(folder.Path("Game.report"));
  const std::size_t size = 256u << 20;
  const std::size_t entries = WriteLargeSettings(folder, size, GetParam().LineSize);
  RunOptions options;
  options.TimeoutSeconds = 150;
  const RunResult result = Run(options);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.Output.find("BinaryPath=\"Game.exe\"\r\n"), std::string::npos);
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.exe\"");
  const double peak = (result.PeakMemoryKb - baseline) * 1024.0;
  std::cout << "peak memory for " << size << " bytes in " << entries
            << " lines: " << static_cast<long>(peak / 1048576) << " MB above Wine's "
            << baseline / 1024 << " MB (" << peak / size << " times the file)\n";
  RecordProperty("PeakMemoryMB", static_cast<int>(peak / 1048576));
  // With 100-byte lines there are 2,684,356 entries, so the last term allows about 164 MB on top
  // of 640 + 16; with four long lines it is a mere 320 bytes.
  EXPECT_LE(peak, 2.5 * size + 16.0 * 1048576 + 64.0 * entries);
  std::filesystem::remove(folder.Path("launcher_settings.cfg"));
}

// The two cases strain different things: a few huge values test how often the text is copied, many
// short lines the cost of an entry.
INSTANTIATE_TEST_SUITE_P(Files, LargeSettings,
                         ::testing::Values(LargeCase{"FourLongLines", 64u << 20},
                                           LargeCase{"ManyShortLines", 100}),
                         [](const ::testing::TestParamInfo<LargeCase>& info) {
                           return std::string(info.param.Name);
                         });

TEST_F(Fault, SettingsFileGrowingWhileItIsRead) {
  comparePreview = false;  // the file has grown by the time the preview reads it
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\r\narguments=-a\r\n");
  const pid_t appender =
      StartUnderWine(WINTEST_EXE, {"append", Narrow(folder.WindowsPath("launcher_settings.cfg")),
                                   Narrow(folder.WindowsPath("appending")), "64"});
  // Waiting for the helper's "ready" makes sure it is running before the launcher opens the file.
  ASSERT_EQ(Record(WaitForReport(folder.Path("appending")), "ready"), L"1");
  const RunResult result = Run();
  // A helper that failed may not have made the file grow, and the checks below would then prove
  // nothing.
  EXPECT_EQ(WaitForProgram(appender, 60), 0);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.exe\" -a");
}

TEST_F(Fault, NulAndHighBytesReachTheChildUnchanged) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               Bytes("binarypath=Game.exe\r\narguments=\x80\xA0\xE9\xFF a\0b\r\n"
                     "environmentvars=V\xE9=\xC4\xD6\xDC\xFF,NUL=x\0y\r\nk\0\xC4=v\r\n"));
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0);
  // The account prints the bytes after a NUL as well, while the line whose key holds a NUL adds
  // nothing to it.
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "en-US", "English") +
                                    "BinaryPath=\"Game.exe\"\n" + NoListLine("English") +
                                    Bytes("SetEnvironmentVariable(V\xE9, \xC4\xD6\xDC\xFF)\n"
                                          "SetEnvironmentVariable(NUL, x\0y)\n"
                                          "Arguments= \x80\xA0\xE9\xFF a\0b\n")));
  const Report child = WaitForReport(folder.Path("Game.report"));
  // A command line and a variable end at their first NUL, as Windows takes them.
  EXPECT_EQ(Record(child, "commandline"), L"\"Game.exe\" \x80\xA0\xE9\xFF a");
  EXPECT_TRUE(HasVariable(child, L"V\xE9=\xC4\xD6\xDC\xFF"));
  EXPECT_TRUE(HasVariable(child, L"NUL=x"));
}

// A case that starts needs a ProbeAt ending in a four-character extension, since the report's name
// is made from it.
struct ProgramCase {
  const char* Name;
  std::string BinaryPath;
  std::string ProbeAt;  // where the probe lies, or empty
  bool Starts;
  bool Absolute = false;  // BinaryPath is then inside the launcher's folder
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.Name; }

class Program : public Fault, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(Program, IsStartedOrRefusedAsWindowsDecides) {
  const ProgramCase& c = GetParam();
  if (!c.ProbeAt.empty()) folder.AddProbe(c.ProbeAt);
  folder.MakeDirectory("Folder.exe");
  folder.Write("Text.exe", "not a program\r\n");
  // The folder's path is not known when the cases are listed, so an absolute case gives the part
  // inside it and the path is put in front here.
  const std::string binaryPath =
      c.Absolute ? Narrow(folder.WindowsPath()) + "\\" + c.BinaryPath : c.BinaryPath;
  folder.Write("launcher_settings.cfg", "binarypath=" + binaryPath + "\r\n");
  RunResult result;
  if (c.Starts) {
    result = Run();
    EXPECT_EQ(result.ExitCode, 0);
    // "bin/Game.exe" loses its last four characters and becomes "bin/Game.report".
    const std::string report = c.ProbeAt.substr(0, c.ProbeAt.size() - 4) + ".report";
    const Report child = WaitForReport(folder.Path(report));
    EXPECT_EQ(Narrow(Record(child, "commandline")), "\"" + binaryPath + "\"");
    // Even a program in bin starts in the launcher's folder, as no localepath is set.
    EXPECT_EQ(Record(child, "directory"), folder.WindowsPath());
    return;
  }
  const Report dialog = RunExpectingDialog(result);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(Record(dialog, "text"), L"Launcher Error: CreateProcess");
  const std::string head = "CreateProcess error\r\nError=";
  const std::size_t at = result.Output.find(head);
  ASSERT_NE(at, std::string::npos);
  const std::string rest = result.Output.substr(at + head.size());
  // The number must be a real error code, not 0; the message after it is the system's own, so its
  // wording is left open.
  EXPECT_NE(rest.substr(0, 2), "0:");
  EXPECT_NE(rest.find(": "), std::string::npos);
  const std::string tail = "\r\nExecutable=\"" + binaryPath + "\"\r\nLocalePath=\r\n";
  // Without this check a short `rest` would make the subtraction below wrap around and substr
  // throw.
  ASSERT_GE(rest.size(), tail.size());
  EXPECT_EQ(rest.substr(rest.size() - tail.size()), tail);
}

// The quoted case has its probe in place and is still refused: the quotes count as part of the
// name, and no Windows file name can hold one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Program,
    ::testing::Values(ProgramCase{"AFolder", "Folder.exe", "", false},
                      ProgramCase{"NotAProgram", "Text.exe", "", false},
                      ProgramCase{"NameWithBlanks", "My Game.exe", "My Game.exe", true},
                      ProgramCase{"RelativeIntoASubfolder", "bin\\Game.exe", "bin/Game.exe", true},
                      // Refusals the preview is sure of, and predicts.
                      ProgramCase{"InItsOwnQuotes", "\"Game.exe\"", "Game.exe", false},
                      ProgramCase{"AbsoluteAndMissing", "Missing.exe", "", false, true},
                      ProgramCase{"AbsoluteAFolder", "Folder", "", false, true},
                      ProgramCase{"AbsoluteAndFound", "bin\\Game.exe", "bin/Game.exe", true, true}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) { return std::string(info.param.Name); });

TEST_F(Fault, VariablesWindowsRejectsDoNotStopTheLaunch) {
  folder.AddProbe("Game.exe");
  // The first = ends the key, and the value "=x,==y,,A=1" splits at its commas: "=x" is an empty
  // name with value "x", "==y" an empty name with "=y", and the blank piece has both empty. A=1
  // comes last to show that the refused ones do not end the loop.
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\nenvironmentvars==x,==y,,A=1\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "en-US", "English") +
                                    "BinaryPath=\"Game.exe\"\n" + NoListLine("English") +
                                    "SetEnvironmentVariable(, x)\n"
                                    "SetEnvironmentVariable(, =y)\n"
                                    "SetEnvironmentVariable(, )\n"
                                    "SetEnvironmentVariable(A, 1)\n"));
  EXPECT_TRUE(HasVariable(WaitForReport(folder.Path("Game.report")), L"A=1"));
}

TEST_F(Fault, PercentSignsInEveryPrintedValue) {
  const std::string home = "p%n%s%d";
  folder.AddLauncher(home + "/launcher.exe");
  folder.AddProbe(home + "/%n%s.exe");
  folder.MakeDirectory(home + "/%n%d English");
  // Used as a printf format, %n would write to memory and %s read through a stray pointer, while
  // %% would shrink to one sign. The text must come out exactly as it went in.
  folder.Write(home + "/launcher_settings.cfg",
               "binarypath=%n%s.exe\narguments=%n %s %d %%\nlanguages=English,%n\n"
               "localepath=%n%d\nenvironmentvars=%n=%s%d\n");
  const RunResult result = RunUnderWine(folder.Path(home + "/launcher.exe"), RunOptions());
  ExpectPreviewMatches(folder.Path(home), folder.WindowsPath(home), result.Output, result.ExitCode);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output,
            WithCrLf("GetUserDefaultLocaleName=(en-US)\nDetected language (English)\n"
                     "BinaryDirectory=" +
                     Narrow(folder.WindowsPath(home)) +
                     "\n"
                     "BinaryPath=\"%n%s.exe\"\n"
                     "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(%n)\n"
                     "Languages=English,%n\nIsSupported=1\n"
                     "LocalePath=%n%d English\n"
                     "SetEnvironmentVariable(%n, %s%d)\n"
                     "Arguments= %n %s %d %%\n"));
  const Report child = WaitForReport(folder.Path(home + "/%n%s.report"));
  EXPECT_EQ(Record(child, "commandline"), L"\"%n%s.exe\" %n %s %d %%");
  EXPECT_EQ(Record(child, "directory"), folder.WindowsPath(home + "/%n%d English"));
  EXPECT_TRUE(HasVariable(child, L"%n=%s%d"));
}

TEST_F(Fault, CharactersAboveLatin1InItsPathPrintAsQuestionMarks) {
  const std::string home = "\xE6\xB8\xB8\xE6\x88\x8F-\xC3\xA9";  // two CJK characters, -, e acute
  folder.AddLauncher(home + "/launcher.exe");
  folder.AddProbe(home + "/Game.exe");
  folder.Write(home + "/launcher_settings.cfg", "binarypath=Game.exe\n");
  // Wine names Unix files in the locale's character set: UTF-8 here.
  RunOptions options;
  options.Locale = "C.UTF-8";
  const RunResult result = RunUnderWine(folder.Path(home + "/launcher.exe"), options);
  ExpectPreviewMatches(folder.Path(home), folder.WindowsPath(home), result.Output, result.ExitCode);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.Output.find("BinaryDirectory=" + Narrow(folder.WindowsPath()) +
                               "\\?"
                               "?-\xE9\r\nBinaryPath=\"Game.exe\"\r\n"),
            std::string::npos);
  // The child's folder still has the real characters: they are lost in printing alone.
  EXPECT_EQ(Record(WaitForReport(folder.Path(home + "/Game.report")), "directory"),
            folder.WindowsPath() + L"\\\x6E38\x620F-\xE9");
}

}  // namespace
