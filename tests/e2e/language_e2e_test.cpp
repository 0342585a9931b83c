// The user's language under Wine, which takes the locale from LC_ALL: the
// whole account byte for byte, and the locale folder the child starts in.
#include <gtest/gtest.h>

#include <string>

#include "launch_fixture.h"
#include "wine_run.h"

namespace {

const char LanguageSettings[] =
    "binarypath=Game.exe\r\niso_language=1\r\n"
    "languages=English, German ,Brazilian,Chinese Simplified,Chinese,Japanese\r\n"
    "localepath=Voices\r\n";

const char ListLines[] =
    "iso_language=1\n"
    "SupportedLanguages.emplace(English)\n"
    "SupportedLanguages.emplace(German)\n"
    "SupportedLanguages.emplace(Brazilian)\n"
    "SupportedLanguages.emplace(Chinese Simplified)\n"
    "SupportedLanguages.emplace(Chinese)\n"
    "SupportedLanguages.emplace(Japanese)\n"
    "Languages=English, German ,Brazilian,Chinese Simplified,Chinese,Japanese\n";

struct LocaleCase {
  const char* Name;
  std::string Locale;      // LC_ALL
  std::string LocaleName;  // as Windows reports it
  std::string Detected;
  int IsSupported;
  std::string Language;  // after narrowing and the code
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.Name; }

class UserLanguage : public Launch, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(UserLanguage, IsDetectedNarrowedAndCoded) {
  const LocaleCase& c = GetParam();
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", LanguageSettings);
  folder.MakeDirectory("Voices " + c.Language);
  RunOptions options;
  options.Locale = c.Locale;
  const RunResult result = Run(options);
  ASSERT_FALSE(result.TimedOut) << "the launcher did not end: was a dialog shown?";
  EXPECT_EQ(result.ExitCode, 0);
  const std::string noCode =
      c.Language == "Chinese"
          ? "LanguageToISOCode failed to find a match, returning back input=Chinese\n"
          : "";
  EXPECT_EQ(result.Output,
            WithCrLf(Opening(folder, c.LocaleName, c.Detected) + "BinaryPath=\"Game.exe\"\n" +
                     ListLines + "IsSupported=" + std::to_string(c.IsSupported) + "\n" + noCode +
                     "LocalePath=Voices " + c.Language + "\n"));
  const Report child = WaitForReport(folder.Path("Game.report"));
  EXPECT_EQ(Record(child, "directory"), folder.WindowsPath("Voices " + c.Language));
}

INSTANTIATE_TEST_SUITE_P(
    Locales, UserLanguage,
    ::testing::Values(
        LocaleCase{"German", "de_DE.UTF-8", "de-DE", "German", 1, "DE"},
        LocaleCase{"FrenchUnlisted", "fr_FR.UTF-8", "fr-FR", "French", 0, "EN"},
        LocaleCase{"Portugal", "pt_PT.UTF-8", "pt-PT", "Brazilian", 1, "PT"},
        LocaleCase{"Singapore", "zh_SG.UTF-8", "zh-SG", "Chinese Simplified", 1, "ZH"},
        LocaleCase{"HongKongUnlisted", "zh_HK.UTF-8", "zh-HK", "Chinese Traditional", 0, "EN"},
        LocaleCase{"MacauHasNoCode", "zh_MO.UTF-8", "zh-MO", "Chinese", 1, "Chinese"},
        LocaleCase{"Japan", "ja_JP.UTF-8", "ja-JP", "Japanese", 1, "JP"},
        LocaleCase{"KoreaMatchesNoRow", "ko_KR.UTF-8", "ko-KR", "English", 1, "EN"}),
    [](const ::testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.Name); });

TEST_F(Launch, WithoutAListTheDetectedLanguageStaysAName) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\niso_language=1\nlocalepath=V\n");
  folder.MakeDirectory("V German");
  RunOptions options;
  options.Locale = "de_DE.UTF-8";
  const RunResult result = Run(options);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, "de-DE", "German") +
                                    "BinaryPath=\"Game.exe\"\niso_language=1\n" +
                                    NoListLine("German") + "LocalePath=V German\n"));
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "directory"),
            folder.WindowsPath("V German"));
}

}  // namespace
