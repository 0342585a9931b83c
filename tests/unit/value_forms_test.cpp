/*
 * Checks how text from the settings becomes values: white space trimmed in place, a text read as a
 * flag, a list cut at its commas. These run on plain tables. The last tests go through
 * ReadFlagSetting instead, on settings given to UseSettings, and compare both the flag and the
 * line printed for it.
 */
#include "settings/value_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulated_launch.h"

namespace {

TEST(Trim, RemovesExactlyTheWhiteSpaceCodesAtBothEnds) {
  struct Case {
    std::wstring Text;
    std::wstring Trimmed;
  };
  const Case cases[] = {
      {L"  a b\t", L"a b"},
      {L"\r\nx\n\r", L"x"},
      {L"\v\fx\x20", L"x"},
      {L"\xA0x\xA0", L"\xA0x\xA0"},  // no-break space is not white space
      {L"\x85x\x85", L"\x85x\x85"},  // nor is next line
      {L"\x3000x", L"\x3000x"},      // nor anything above 255
      {L"\x08x\x0E", L"\x08x\x0E"},  // 8 and 14 sit just outside 9-13
      {L" \t ", L""},
      {L"", L""},
  };
  for (const Case& c : cases) {
    std::wstring text = c.Text;
    Trim(text);
    EXPECT_EQ(text, c.Trimmed);
  }
}

// The text is compared as it stands, without trimming, so "true " and " 1" are off.
TEST(ParseFlag, IsOnForExactlyThreeTexts) {
  for (const wchar_t* on : {L"true", L"True", L"1"}) EXPECT_TRUE(ParseFlag(on)) << on;
  for (const wchar_t* off :
       {L"false", L"False", L"0", L"TRUE", L"yes", L"on", L"01", L"true ", L" 1", L""}) {
    EXPECT_FALSE(ParseFlag(off)) << off;
  }
}

// A comma ends a piece, even an empty one, while what follows the last comma counts only if it has
// characters before trimming. So "," gives one empty piece, and "a,\t" gives "a" and an empty one.
TEST(SplitList, CutsAtEveryCommaAndTrimsEachPiece) {
  struct Case {
    std::wstring Value;
    std::vector<std::wstring> Items;
  };
  const Case cases[] = {
      {L"", {}},
      {L"English", {L"English"}},
      {L"English,German,", {L"English", L"German"}},
      {L",English", {L"", L"English"}},
      {L"English,,German", {L"English", L"", L"German"}},
      {L",", {L""}},
      {L",,", {L"", L""}},
      {L"   ", {L""}},
      {L"English , German", {L"English", L"German"}},
      {L" Chinese Simplified ,x", {L"Chinese Simplified", L"x"}},
      {L"a,\t", {L"a", L""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitList(c.Value), c.Items) << c.Value.size();
}

class FlagSetting : public SimulatedLaunch {};

TEST_F(FlagSetting, PresentKeySetsTheFlagAndPrintsIt) {
  UseSettings("iso_language=\nlanguage_path_only=True\n");
  // Starts as true so that the empty value can be seen to turn it off.
  bool iso = true;
  ReadFlagSetting(L"iso_language", "iso_language=%d\n", iso);
  EXPECT_FALSE(iso);
  bool pathOnly = false;
  ReadFlagSetting(L"language_path_only", "language_path_only=%d\n", pathOnly);
  EXPECT_TRUE(pathOnly);
  EXPECT_EQ(Output(), "iso_language=0\nlanguage_path_only=1\n");
}

TEST_F(FlagSetting, AbsentKeyChangesAndPrintsNothing) {
  bool flag = false;
  ReadFlagSetting(L"iso_language", "iso_language=%d\n", flag);
  EXPECT_FALSE(flag);
  EXPECT_EQ(Output(), "");
}

}  // namespace
