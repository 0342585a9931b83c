/*
 * Settings bytes go through the parser in table-driven cases, each pairing an input with the exact
 * table it must give. Every case runs three ways: whole, in equal small pieces, and in two pieces
 * cut at each offset, so a decoder that loses state between feeds fails even if whole input works.
 * The fixture tests at the end cover the loader instead: they set up a simulated directory and
 * file, load, then compare the global LauncherSettings, the output and the count of open files.
 */
#include "settings/settings_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/simulated_platform.h"
#include "simulated_launch.h"

namespace {

// Name becomes part of the test's name, so it must be unique within its suite and hold only
// letters and digits. Bytes converts from a plain literal only up to the first NUL; input with
// NULs needs a std::string built with an explicit length.
struct FileCase {
  const char* Name;
  std::string Bytes;
  SettingsTable Expected;
};

// Googletest finds this overload by argument-dependent lookup and prints the case name in place of
// a dump of the object's bytes.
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
    // Both are fresh for each piece size: since the first value of a key wins, a table left from
    // the previous pass could hide a wrong result in this one.
    SettingsTable table;
    SettingsReadState state;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      // The minimum keeps the last piece inside the buffer: 8 bytes in pieces of 3 are fed as 3, 3
      // and 2.
      FeedSettingsBytes(state, bytes.data() + at, std::min(piece, bytes.size() - at), table);
    }
    // Only this call tells the reader that no more bytes follow, so a last line without a line
    // feed, a trailing CR or an unfinished UTF-8 sequence must be in the table after it.
    FinishSettingsBytes(state, table);
    EXPECT_EQ(table, GetParam().Expected) << "pieces of " << piece;
  }
}

// Two pieces, cut at every point: a mark, a UTF-8 sequence or a UTF-16
// unit cut in two reads as if it were whole.
TEST_P(SettingsFileRules, DoNotDependOnWhereTheBytesAreCut) {
  const std::string& bytes = GetParam().Bytes;
  // The bounds are inclusive, so the first or the second feed also gets a length of zero, which
  // must change nothing.
  for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
    SettingsTable table;
    SettingsReadState state;
    FeedSettingsBytes(state, bytes.data(), cut, table);
    FeedSettingsBytes(state, bytes.data() + cut, bytes.size() - cut, table);
    FinishSettingsBytes(state, table);
    EXPECT_EQ(table, GetParam().Expected) << "cut after " << cut;
  }
}

// Built by count, because a wide literal holding just a NUL would convert to an empty string.
const std::wstring Nul(1, L'\0');
const std::wstring Bad(1, L'\xFFFD');  // U+FFFD

// Literals are split after \x1a where a hex digit follows, since the escape would otherwise
// swallow it. Only the CR directly before a LF belongs to the line end: "a=b\rc\r\r\n" gives the
// value "b\rc\r". In the UTF-16 case without a mark, a NUL stands between CR and LF, so the CR
// stays in the value and the NUL after the LF forms a second line, being its own key and value.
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
        FileCase{"Utf8BytesAreCharactersEach", "a=\xC3\xA9", {{L"a", L"\xC3\xA9"}}},
        FileCase{"OnlyAToZAreLowered", "\xC4Z=\xC4", {{L"\xC4z", L"\xC4"}}},
        FileCase{"NulBytesStayInTheirLine",
                 std::string("a\0b=c\0d\n", 8),
                 {{L"a" + Nul + L"b", L"c" + Nul + L"d"}}},
        FileCase{"Utf16FileWithoutAMarkSetsNoLauncherKey",
                 std::string("b\0=\0x\0\r\0\n\0", 10),
                 {{L"b" + Nul, Nul + L"x" + Nul + L"\r" + Nul}, {Nul, Nul}}},
        FileCase{"PartOfAMarkIsBytes", "\xEF\xBB", {{L"\xEF\xBB", L"\xEF\xBB"}}},
        FileCase{"PartOfAMarkBeforeText", "\xEF\xBBx=1", {{L"\xEF\xBBx", L"1"}}},
        FileCase{"HalfAUtf16Mark", "\xFEx=1", {{L"\xFEx", L"1"}}}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.Name); });

// UTF-16 in the file's byte order, from the code units given.
std::string Utf16(bool bigEndian, const std::wstring& text) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (wchar_t c : text) {
    // Just the low 16 bits of each character are written, so anything above U+FFFF must be passed
    // as two surrogates. For 0x97F3 high is 0x97 and low is 0xF3; big-endian order puts high
    // first.
    const char high = static_cast<char>((c >> 8) & 0xFF);
    const char low = static_cast<char>(c & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

// Kept apart from the text after it, because in one literal the b of "binarypath" would be read as
// part of the last hex escape.
const char Mark[] = "\xEF\xBB\xBF";

// In "mix", F1 80 80, E1 80 and C2 are three unfinished sequences, so they give three U+FFFD,
// while E0 80 80 also gives three because 80 cannot follow E0. Line rules apply to decoded units:
// U+0A00 and U+0D00 contain the bytes of LF and CR but end no line. A lone surrogate in UTF-16 is
// kept as it is.
INSTANTIATE_TEST_SUITE_P(
    Marks, SettingsFileRules,
    ::testing::Values(
        FileCase{"Utf8MarkIsSkipped",
                 std::string(Mark) + "binarypath=A\nlanguages=B\n",
                 {{L"binarypath", L"A"}, {L"languages", L"B"}}},
        FileCase{"Utf8MarkAlone", Mark, {}},
        FileCase{"Utf8Characters",
                 std::string(Mark) + "localepath=\xD0\x9E\xD0\xB7\n\xE9\x9F\xB3=\xC5\x81",
                 {{L"localepath", L"\x041E\x0437"}, {L"\x97F3", L"\x0141"}}},
        FileCase{"Utf8AboveFFFFIsASurrogatePair",
                 std::string(Mark) + "a=\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
                 {{L"a", L"\xD83D\xDE00\xDBFF\xDFFF"}}},
        // Each maximal subpart of an ill-formed sequence is one U+FFFD.
        FileCase{"Utf8IllFormed",
                 std::string(Mark) +
                     "stray=\x80\xBF\nc0=\xC0\xAF\nover=\xE0\x80\x80\nsur=\xED\xA0\x80\n"
                     "big=\xF4\x90\x80\x80\nf5=\xF5\x80\nmix=a\xF1\x80\x80\xE1\x80\xC2"
                     "b\x80"
                     "c\x80\xBF"
                     "d\nend=\xF0\x9F\x98",
                 {{L"stray", Bad + Bad},
                  {L"c0", Bad + Bad},
                  {L"over", Bad + Bad + Bad},
                  {L"sur", Bad + Bad + Bad},
                  {L"big", Bad + Bad + Bad + Bad},
                  {L"f5", Bad + Bad},
                  {L"mix", L"a" + Bad + Bad + Bad + L"b" + Bad + L"c" + Bad + Bad + L"d"},
                  {L"end", Bad}}},
        FileCase{"Utf8CutShortBeforeEqualsAndLineEnd",
                 std::string(Mark) + "\xE2\x82=x\na=\xE2\r\nb=\xC3\x1a",
                 {{Bad, L"x"}, {L"a", Bad}, {L"b", Bad}}},
        FileCase{"Utf8LineRules",
                 std::string(Mark) + "A=1\r\nb=2\rc\r\n=\n\x1a"
                                     "d=4",
                 {{L"a", L"1"}, {L"b", L"2\rc"}, {L"", L""}}},
        FileCase{"Utf8MarkInTheMiddleIsACharacter",
                 std::string(Mark) + "a=\xEF\xBB\xBF",
                 {{L"a", L"\xFEFF"}}},
        FileCase{"Utf16Le",
                 Utf16(false,
                       L"BinaryPath=\x0413.exe\r\nb=\xD800\r\nc=\x0A00\x0D00\rd\x1A"
                       L"e=5"),
                 {{L"binarypath", L"\x0413.exe"}, {L"b", L"\xD800"}, {L"c", L"\x0A00\x0D00\rd"}}},
        FileCase{"Utf16Be", Utf16(true, L"a=\x97F3\nb=2\r"), {{L"a", L"\x97F3"}, {L"b", L"2\r"}}},
        FileCase{"Utf16OddLastByteIsDropped", Utf16(false, L"a=1") + "x", {{L"a", L"1"}}},
        FileCase{"Utf16MarkAlone", "\xFF\xFE", {}}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.Name); });

class LoadingTheFile : public SimulatedLaunch {};

TEST_F(LoadingTheFile, AMarkedFileSaysHowItWasRead) {
  const struct {
    std::string Bytes;
    // The entire expected output; it is empty when no complete mark was found.
    const char* Line;
  } cases[] = {{std::string(Mark) + "a=1", "SettingsEncoding=UTF-8\n"},
               {Utf16(false, L"a=1"), "SettingsEncoding=UTF-16LE\n"},
               {Utf16(true, L"a=1"), "SettingsEncoding=UTF-16BE\n"},
               {"a=1", ""},
               {"\xEF\xBB", ""}};
  for (const auto& c : cases) {
    // One test runs all the cases, so output and settings from the previous one must be gone
    // before the exact comparisons below.
    ResetSimulatedPlatform();
    ResetLaunchState();
    Simulated.CurrentDirectory = L"C:\\Games\\Launcher";
    WriteSettings(c.Bytes);
    // With a limit of one byte, the mark itself is spread over several reads.
    Simulated.ReadChunkLimit = 1;
    LoadLauncherSettings();
    EXPECT_EQ(Output(), c.Line);
    // Holds for the partial mark too: its two bytes form a line without an equals sign, which is
    // one entry.
    EXPECT_EQ(LauncherSettings.size(), 1u);
  }
}

TEST_F(LoadingTheFile, ReadsTheFileInTheCurrentDirectoryAndClosesIt) {
  Simulated.CurrentDirectory = L"C:\\Games\\Launcher";
  WriteSettings("binarypath=Game.exe\r\n");
  LoadLauncherSettings();
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(LauncherSettings, (SettingsTable{{L"binarypath", L"Game.exe"}}));
  // Comparing the whole list also proves that nothing else was opened.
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
  // The path must match the one the loader builds from the current directory, or the file would
  // load normally.
  Simulated.LockedFiles.insert(L"C:\\Games\\Launcher\\launcher_settings.cfg");
  LoadLauncherSettings();
  EXPECT_TRUE(LauncherSettings.empty());
  EXPECT_EQ(Output(), "");
}

TEST_F(LoadingTheFile, ReadErrorKeepsWhatWasReadBefore) {
  Simulated.CurrentDirectory = L"C:\\Games\\Launcher";
  WriteSettings("a=1\nb=22\nc=3\n");
  // "a=1\n" takes 4 bytes and "b=2" the next 3, so the second value is cut to "2" and the line for
  // c is never reached. As 7 is no multiple of the chunk limit 3, the error does not fall on a
  // chunk boundary.
  Simulated.ReadErrorAfter = 7;  // inside the second line
  Simulated.ReadChunkLimit = 3;
  LoadLauncherSettings();
  EXPECT_EQ(LauncherSettings, (SettingsTable{{L"a", L"1"}, {L"b", L"2"}}));
  // The file has to be closed on the error path as well.
  EXPECT_EQ(Simulated.OpenFiles, 0u);
}

TEST_F(LoadingTheFile, LookupIsExactAndAddsNothing) {
  // The blank before the second equals sign belongs to the key, which is why the lookup of
  // "languages" below finds nothing.
  UseSettings("binarypath=Game.exe\nlanguages =A\n");
  // An assertion that ends the test, since the next line dereferences the result.
  ASSERT_NE(FindSetting(L"binarypath"), nullptr);
  EXPECT_EQ(*FindSetting(L"binarypath"), L"Game.exe");
  // Keys are lowered while parsing, but the name looked up is not, so callers must pass lower
  // case.
  EXPECT_EQ(FindSetting(L"BinaryPath"), nullptr);
  EXPECT_EQ(FindSetting(L"languages"), nullptr);
  // Still two entries after the failed lookups, which an indexing operator that inserts missing
  // keys would break.
  EXPECT_EQ(LauncherSettings.size(), 2u);
}

}  // namespace
