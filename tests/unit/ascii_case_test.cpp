/*
 * Checks SameAscii, StartsWithAscii and EndsWithAscii against tables of pairs, and LowerAscii and
 * UpperAscii on single letters. The tables pin down that length counts and that letters beyond
 * ASCII are not folded.
 */
#include "base/ascii_case.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only A-Z meet a-z: the units beside them ('@' and '`', '[' and '{'),
// letters beyond ASCII and the fullwidth forms stay apart.
TEST(AsciiCase, FoldsOnlyTheAsciiLetters) {
  struct Case {
    std::wstring A;
    const wchar_t* B;
    bool Same;
  };
  const Case cases[] = {
      {L"Options", L"oPTIONS", true},
      {L"-Choose-Language", L"-choose-language", true},
      {L"@[", L"`{", false},
      {L"\u00c4", L"\u00e4", false},
      {L"\uff21", L"\uff41", false},
      {L"Lang", L"Language", false},
      {L"Language", L"Lang", false},
      {L"", L"", true},
      {std::wstring(L"ab\0c", 4), L"ab", false},  // a NUL inside is a unit like any
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameAscii(c.A, c.B), c.Same) << c.B;
    // The same pair once more with B as a std::wstring, so both kinds of second argument must
    // agree.
    EXPECT_EQ(SameAscii(c.A, std::wstring(c.B)), c.Same) << c.B;
  }
  // Both strings are built with their length, 3; a bare literal would end at the NUL and leave b
  // and B uncompared.
  EXPECT_TRUE(SameAscii(std::wstring(L"A\0b", 3), std::wstring(L"a\0B", 3)));
  EXPECT_EQ(LowerAscii(L'Z'), L'z');
  EXPECT_EQ(UpperAscii(L'a'), L'A');
  EXPECT_EQ(UpperAscii(L'\u00e4'), L'\u00e4');
}

TEST(AsciiCase, FindsAPieceAtEitherEnd) {
  struct Case {
    std::wstring Text;
    const wchar_t* Piece;
    bool Starts;
    bool Ends;
  };
  const Case cases[] = {
      {L"-EpicLocale=de", L"-epiclocale=", true, false},
      {L"-epiclocale", L"-epiclocale=", false, false},
      {L"goggame-1.INFO", L".info", false, true},
      {L"info", L".info", false, false},
      {L"launcher.Log", L".LOG", false, true},
      {L".log", L".LOG", true, true},
      {L"x", L"", true, true},
  };
  // A piece longer than the text must give false, as ".info" does for "info".
  for (const Case& c : cases) {
    EXPECT_EQ(StartsWithAscii(c.Text, c.Piece), c.Starts) << c.Text;
    EXPECT_EQ(EndsWithAscii(c.Text, c.Piece), c.Ends) << c.Text;
  }
}

}  // namespace
