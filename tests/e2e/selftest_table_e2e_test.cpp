// The self-test's table of cases as end-to-end tests under Wine: one test a
// case, each launcher-selftest.exe --case NAME in the 32-bit prefix, so that
// the cases a studio runs on Windows are the cases run here, from one table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selftest/selftest_cases.h"
#include "wine_run.h"

namespace {

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const SelfTestCase& c : SelfTestCases()) names.push_back(c.Name);
  return names;
}

class SelfTestTable : public ::testing::TestWithParam<std::string> {};

TEST_P(SelfTestTable, PassesUnderWine) {
  CaseFolder folder;
  const std::string output = folder.Path("selftest.out");
  const pid_t process = StartUnderWine(SELFTEST_EXE, {"--case", GetParam()}, output);
  EXPECT_EQ(WaitForProgram(process, 170), 0) << FileBytes(output);
  EXPECT_NE(FileBytes(output).find("\npass " + GetParam() + "\r\n"), std::string::npos)
      << FileBytes(output);
}

INSTANTIATE_TEST_SUITE_P(Cases, SelfTestTable, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name;
                           for (char c : info.param) name += c == '-' ? '_' : c;
                           return name;
                         });

}  // namespace
