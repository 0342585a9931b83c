/*
 * Checks that report text goes out with its values inserted as plain data, one byte per character,
 * by comparing the exact output that the simulated launch captures.
 */
#include "base/diagnostics.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "simulated_launch.h"

namespace {

class Diagnostics : public SimulatedLaunch {};

TEST_F(Diagnostics, ValuesAreArgumentsNeverFormats) {
  Report("A=%s, B=%d\n", {std::wstring(L"%s%d%n%%"), -7});
  Report("%s\n", {L""});
  EXPECT_EQ(Output(), "A=%s%d%n%%, B=-7\n\n");
}

TEST_F(Diagnostics, NumbersCoverTheWholeIntRange) {
  Report("%d %d %d\n", {INT_MIN, 0, INT_MAX});
  EXPECT_EQ(Output(), "-2147483648 0 2147483647\n");
}

TEST_F(Diagnostics, EachCharacterUpTo255IsItsByteAndAnyOtherIsAQuestionMark) {
  std::wstring text;
  // The value starts with a NUL, so a report that stopped at a terminator would come out empty
  // here.
  for (wchar_t c = 0; c <= 255; ++c) text.push_back(c);
  // 0x100 is the first value that no longer fits a byte.
  text += L"\x100\x20AC\xFFFF";
  Report("%s", {text});
  std::string expected;
  for (int c = 0; c <= 255; ++c) expected.push_back(static_cast<char>(c));
  expected += "???";
  EXPECT_EQ(Output(), expected);
}

TEST_F(Diagnostics, VerbatimTextIsNotAFormat) {
  ReportVerbatim(L"C:\\100%d\\");
  EXPECT_EQ(Output(), "C:\\100%d\\");
}

}  // namespace
