#include "settings/settings_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/simulated_platform.h"
#include "simulated_launch.h"

namespace {

struct FileCase {
  const char* Name;
  std::string Bytes;
  SettingsTable Expected;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.Name; }

class SettingsFileRules : public ::testing::TestWithParam<FileCase> {};

TEST_P(SettingsFileRules, GiveTheTable) {
  SettingsTable table;
  ParseSettings(GetParam().Bytes, table);
  EXPECT_EQ(table, GetParam().Expected);
}

// The same bytes fed in pieces of every size give the same table: a CR at
// the end of one piece and its LF at the start of the next are one line end.
TEST_P(SettingsFileRules, DoNotDependOnHowTheBytesArrive) {
  const std::string& bytes = GetParam().Bytes;
  for (std::size_t piece = 1; piece <= 3; ++piece) {
    SettingsTable table;
    SettingsReadState state;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      FeedSettingsBytes(state, bytes.data() + at, std::min(piece, bytes.size() - at), table);
    }
    FinishSettingsBytes(state, table);
    EXPECT_EQ(table, GetParam().Expected) << "pieces of " << piece;
  }
}

const std::wstring Nul(1, L'\0');

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsFileRules,
    ::testing::Values(
        FileCase{"Empty", "", {}},
        FileCase{"OneLineWithoutLineFeed", "binarypath=Game.exe", {{L"binarypath", L"Game.exe"}}},
        FileCase{"LineFeeds",
                 "binarypath=Game.exe\narguments=-w\n",
                 {{L"binarypath", L"Game.exe"}, {L"arguments", L"-w"}}},
        FileCase{"CarriageReturnLineFeeds",
                 "binarypath=Game.exe\r\narguments=-w\r\n",
                 {{L"binarypath", L"Game.exe"}, {L"arguments", L"-w"}}},
        FileCase{"LoneCarriageReturnAtTheEndStays", "a=b\r", {{L"a", L"b\r"}}},
        FileCase{"LoneCarriageReturnInsideStays", "a=b\rc\r\r\n", {{L"a", L"b\rc\r"}}},
        FileCase{"CtrlZEndsTheInput",
                 "a=1\nb=2\x1a"
                 "c=3\n",
                 {{L"a", L"1"}, {L"b", L"2"}}},
        FileCase{"CtrlZAtTheStartOfALine",
                 "a=1\n\x1a"
                 "b=2\n",
                 {{L"a", L"1"}}},
        FileCase{"CarriageReturnBeforeCtrlZStays", "a=1\r\x1a", {{L"a", L"1\r"}}},
        FileCase{
            "CapitalsInTheKeyAreLowered", "BinaryPath=Game.exe", {{L"binarypath", L"Game.exe"}}},
        FileCase{"BlanksAreKept", "binarypath = Game.exe", {{L"binarypath ", L" Game.exe"}}},
        FileCase{"FirstEqualsSignSplits", "a=b=c", {{L"a", L"b=c"}}},
        FileCase{"EmptyKey", "=x", {{L"", L"x"}}},
        FileCase{"EmptyValue", "binarypath=", {{L"binarypath", L""}}},
        FileCase{"NoEqualsSignIsKeyAndValue", "English", {{L"english", L"English"}}},
        FileCase{"EmptyLinesGiveOneEmptyEntry", "\n\na=1\n\n", {{L"", L""}, {L"a", L"1"}}},
        FileCase{"FirstKeyWins", "binarypath=A\nBINARYPATH=B\n", {{L"binarypath", L"A"}}},
        FileCase{"NoComments", "#binarypath=A\n;x=1", {{L"#binarypath", L"A"}, {L";x", L"1"}}},
        FileCase{"ByteOrderMarkBelongsToTheFirstKey",
                 "\xEF\xBB\xBF"
                 "binarypath=A\nlanguages=B\n",
                 {{L"\xEF\xBB\xBF"
                   L"binarypath",
                   L"A"},
                  {L"languages", L"B"}}},
        FileCase{"Utf8BytesAreCharactersEach", "a=\xC3\xA9", {{L"a", L"\xC3\xA9"}}},
        FileCase{"OnlyAToZAreLowered", "\xC4Z=\xC4", {{L"\xC4z", L"\xC4"}}},
        FileCase{"NulBytesStayInTheirLine",
                 std::string("a\0b=c\0d\n", 8),
                 {{L"a" + Nul + L"b", L"c" + Nul + L"d"}}},
        FileCase{"Utf16FileSetsNoLauncherKey",
                 std::string("\xFF\xFE"
                             "b\0=\0x\0\r\0\n\0",
                             12),
                 {{L"\xFF\xFE"
                   L"b" +
                       Nul,
                   Nul + L"x" + Nul + L"\r" + Nul},
                  {Nul, Nul}}}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.Name); });

class LoadingTheFile : public SimulatedLaunch {};

TEST_F(LoadingTheFile, ReadsTheFileInTheCurrentDirectoryAndClosesIt) {
  Simulated.CurrentDirectory = L"C:\\Games\\Launcher";
  WriteSettings("binarypath=Game.exe\r\n");
  LoadLauncherSettings();
  EXPECT_EQ(LauncherSettings, (SettingsTable{{L"binarypath", L"Game.exe"}}));
  EXPECT_EQ(Simulated.FilesOpened,
            std::vector<std::wstring>{L"C:\\Games\\Launcher\\launcher_settings.cfg"});
  EXPECT_EQ(Simulated.OpenFiles, 0u);
  EXPECT_EQ(Output(), "");
}

TEST_F(LoadingTheFile, MissingOrLockedFileLeavesTheTableEmpty) {
  Simulated.CurrentDirectory = L"C:\\Games\\Launcher";
  LoadLauncherSettings();
  EXPECT_TRUE(LauncherSettings.empty());
  WriteSettings("binarypath=Game.exe\n");
  Simulated.LockedFiles.insert(L"C:\\Games\\Launcher\\launcher_settings.cfg");
  LoadLauncherSettings();
  EXPECT_TRUE(LauncherSettings.empty());
  EXPECT_EQ(Output(), "");
}

TEST_F(LoadingTheFile, ReadErrorKeepsWhatWasReadBefore) {
  Simulated.CurrentDirectory = L"C:\\Games\\Launcher";
  WriteSettings("a=1\nb=22\nc=3\n");
  Simulated.ReadErrorAfter = 7;  // inside the second line
  Simulated.ReadChunkLimit = 3;
  LoadLauncherSettings();
  EXPECT_EQ(LauncherSettings, (SettingsTable{{L"a", L"1"}, {L"b", L"2"}}));
  EXPECT_EQ(Simulated.OpenFiles, 0u);
}

TEST_F(LoadingTheFile, LookupIsExactAndAddsNothing) {
  UseSettings("binarypath=Game.exe\nlanguages =A\n");
  ASSERT_NE(FindSetting(L"binarypath"), nullptr);
  EXPECT_EQ(*FindSetting(L"binarypath"), L"Game.exe");
  EXPECT_EQ(FindSetting(L"BinaryPath"), nullptr);
  EXPECT_EQ(FindSetting(L"languages"), nullptr);
  EXPECT_EQ(LauncherSettings.size(), 2u);
}

}  // namespace
