// Settings files with a byte-order mark under Wine: names beyond Latin-1
// reach the folder, the program and the variables exactly; a file without a
// mark is read a character a byte, as it always was.
#include <filesystem>
#include <string>

#include "launch_fixture.h"
#include "wine_run.h"

namespace {

const char Utf8Mark[] = "\xEF\xBB\xBF";

// Wine names Unix files in the locale's character set; this one is UTF-8 on
// every Debian machine.
RunOptions Utf8FileNames() {
  RunOptions options;
  options.Locale = "C.UTF-8";
  return options;
}

// ASCII settings saved as UTF-16 with a byte-order mark.
std::string Utf16(bool bigEndian, const std::string& text) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : text) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return bytes;
}

TEST_F(Launch, Utf8MarkedFileStartsTheProgramOfItsFirstLine) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", std::string(Utf8Mark) + "binarypath=Game.exe\r\n");
  const RunResult result = Run();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output,
            WithCrLf(Opening(folder, "en-US", "English") +
                     "SettingsEncoding=UTF-8\nBinaryPath=\"Game.exe\"\n" + NoListLine("English")));
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.exe\"");
}

TEST_F(Launch, Utf16MarkedFilesWork) {
  folder.AddProbe("Game.exe");
  for (bool bigEndian : {false, true}) {
    std::filesystem::remove(folder.Path("Game.report"));
    folder.Write("launcher_settings.cfg",
                 Utf16(bigEndian, "binarypath=Game.exe\r\narguments=-x\r\n"));
    const RunResult result = Run();
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_NE(result.Output.find(bigEndian ? "SettingsEncoding=UTF-16BE\r\n"
                                           : "SettingsEncoding=UTF-16LE\r\n"),
              std::string::npos)
        << result.Output;
    EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "commandline"), L"\"Game.exe\" -x");
  }
}

TEST_F(Launch, CyrillicLocaleFolderIsEntered) {
  folder.AddProbe("Game.exe");
  // "Озвучка", UTF-8 on the disk as Wine keeps Windows names.
  const std::string voices = "\xD0\x9E\xD0\xB7\xD0\xB2\xD1\x83\xD1\x87\xD0\xBA\xD0\xB0";
  folder.MakeDirectory(voices + " English");
  folder.Write("launcher_settings.cfg",
               std::string(Utf8Mark) + "binarypath=..\\Game.exe\nlocalepath=" + voices + "\n");
  const RunResult result = Run(Utf8FileNames());
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  // The account shows characters above 255 as '?'.
  EXPECT_NE(result.Output.find("LocalePath=??????? English\r\n"), std::string::npos)
      << result.Output;
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "directory"),
            folder.WindowsPath(voices + " English"));
}

TEST_F(Launch, ProgramsNamedBeyondLatin1GetTheirCommandLineExactly) {
  const std::string names[] = {
      "Gra_\xC5\x81\xC3\xB3\x64\xC5\xBA",      // Polish: Gra_Łódź
      "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0",      // Russian: Игра
      "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0",  // Japanese: ゲーム
  };
  for (const std::string& name : names) {
    folder.AddProbe(name + ".exe");
    folder.Write("launcher_settings.cfg",
                 std::string(Utf8Mark) + "binarypath=" + name + ".exe\narguments=-" + name + "\n");
    EXPECT_EQ(Run(Utf8FileNames()).ExitCode, 0);
    const std::wstring wide = folder.WindowsPath(name).substr(folder.WindowsPath().size() + 1);
    EXPECT_EQ(Record(WaitForReport(folder.Path(name + ".report")), "commandline"),
              L"\"" + wide + L".exe\" -" + wide);
  }
}

// Windows folds neither the dotless i nor the dotted capital I: a program
// named with one is not the file named with the other, and the preview,
// compared with the run, does not take it for it.
TEST_F(Launch, ADotlessINamesNoFileOfADottedCapitalI) {
  folder.AddProbe("G\xC4\xB0.exe");
  folder.Write("launcher_settings.cfg", std::string(Utf8Mark) + "binarypath=G\xC4\xB1.exe\n");
  RunResult result;
  RunExpectingDialog(result, Utf8FileNames());
  EXPECT_EQ(result.ExitCode, 1) << result.Output;
  EXPECT_NE(result.Output.find("CreateProcess error\r\nError=2: "), std::string::npos)
      << result.Output;
}

TEST_F(Launch, ChineseValueReachesTheChildExactly) {
  folder.AddProbe("Game.exe");
  // 游戏 ("game") and 𠀀 (above U+FFFF).
  folder.Write("launcher_settings.cfg",
               std::string(Utf8Mark) +
                   "binarypath=Game.exe\nenvironmentvars=GAME_TITLE=\xE6\xB8\xB8\xE6\x88\x8F,"
                   "RARE=\xF0\xA0\x80\x80\n");
  EXPECT_EQ(Run().ExitCode, 0);
  const Report child = WaitForReport(folder.Path("Game.report"));
  EXPECT_TRUE(HasVariable(child, L"GAME_TITLE=\x6E38\x620F"));
  EXPECT_TRUE(HasVariable(child, L"RARE=\xD840\xDC00"));
}

TEST_F(Launch, UnmarkedFileReadsEachByteAsItsCharacter) {
  // "Café.exe" on the disk (UTF-8 there), named by the Latin-1 byte E9.
  folder.AddProbe("Caf\xC3\xA9.exe");
  folder.Write("launcher_settings.cfg", "binarypath=Caf\xE9.exe\n");
  const RunResult result = Run(Utf8FileNames());
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output.find("SettingsEncoding"), std::string::npos);
  EXPECT_NE(result.Output.find("BinaryPath=\"Caf\xE9.exe\"\r\n"), std::string::npos);
  EXPECT_EQ(Record(WaitForReport(folder.Path("Caf\xC3\xA9.report")), "commandline"),
            L"\"Caf\xE9.exe\"");
}

}  // namespace
