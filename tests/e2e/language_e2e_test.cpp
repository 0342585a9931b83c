// The user's language under Wine, which takes the locale from LC_ALL: the
// whole account byte for byte, and the locale folder the child starts in.
#include <gtest/gtest.h>

#include <string>

#include "launch_fixture.h"
#include "wine_run.h"

namespace {

// Runs the launcher under different locales and checks which language it settles on, from the
// detected name through the supported list to the locale folder. The first suite keeps one
// settings file and varies the locale; the second lets a case bring its own settings and the
// account lines they should give. Both build the whole expected output from Opening and those
// lines, then check that the probe started in the expected folder, which has to be made before the
// run. The single tests cover a missing list, the display language and the LAUNCHER_ variables.
const char LanguageSettings[] =
    "binarypath=Game.exe\r\niso_language=1\r\n"
    "languages=English, German ,Brazilian,Chinese Simplified,Chinese,Japanese\r\n"
    "localepath=Voices\r\n";

// Entries are added without their surrounding blanks, so " German " gives emplace(German), while
// the Languages= line repeats the value as it was written.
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
  // The language found for the locale before the list is looked at; it may be one that the list
  // lacks.
  std::string Detected;
  // 0 when the detected language is not in the list. The run then goes on with English: fr-FR
  // detects French, prints IsSupported=0 and enters "Voices EN".
  int IsSupported;
  std::string Language;  // after narrowing and the code
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.Name; }

class UserLanguage : public Launch, public ::testing::WithParamInterface<LocaleCase> {};

TEST_P(UserLanguage, IsDetectedNarrowedAndCoded) {
  const LocaleCase& c = GetParam();
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", LanguageSettings);
  // The folder's name ends in the code, not the language's name, because iso_language=1 is set:
  // "Voices DE" for German.
  folder.MakeDirectory("Voices " + c.Language);
  RunOptions options;
  options.Locale = c.Locale;
  const RunResult result = Run(options);
  // A run that was cut off has no complete account to compare, so the test ends here with a hint
  // at the likely cause.
  ASSERT_FALSE(result.TimedOut) << "the launcher did not end: was a dialog shown?";
  EXPECT_EQ(result.ExitCode, 0);
  // Plain Chinese is the one language of these cases without a code. The launcher reports that and
  // uses the name itself, so the folder is "Voices Chinese".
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

// The cases cover a language that is listed, one that is not, and a locale without a row of its
// own. pt-PT detects Brazilian and gets PT; zh-SG and zh-HK part into Simplified, which is listed,
// and Traditional, which is not and so ends as EN. ko-KR falls to English, which is listed, so
// IsSupported is 1 although nothing matched.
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
  // iso_language=1 has no effect on the folder here: with no languages line German is not turned
  // into DE, and the child starts in "V German".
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

namespace {

struct FurtherCase {
  const char* Name;
  std::string Locale;      // LC_ALL
  std::string LocaleName;  // as Windows reports it
  std::string Detected;
  // Written to the file as it stands, so it carries its own CR LF ends; Lines has bare \n, which
  // WithCrLf converts.
  std::string Settings;  // after binarypath
  std::string Lines;     // after BinaryPath=
  std::string Folder;    // the working folder the probe starts in
};

void PrintTo(const FurtherCase& c, std::ostream* os) { *os << c.Name; }

class FurtherLanguage : public Launch, public ::testing::WithParamInterface<FurtherCase> {};

TEST_P(FurtherLanguage, IsEnteredWhenListed) {
  const FurtherCase& c = GetParam();
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg", "binarypath=Game.exe\r\n" + c.Settings);
  folder.MakeDirectory(c.Folder);
  RunOptions options;
  options.Locale = c.Locale;
  const RunResult result = Run(options);
  ASSERT_FALSE(result.TimedOut) << "the launcher did not end: was a dialog shown?";
  EXPECT_EQ(result.ExitCode, 0);
  // Opening still shows the language detected first, even when a further one is chosen afterwards:
  // ko-KR prints English there and Korean on the next line.
  EXPECT_EQ(result.Output, WithCrLf(Opening(folder, c.LocaleName, c.Detected) +
                                    "BinaryPath=\"Game.exe\"\n" + c.Lines));
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "directory"),
            folder.WindowsPath(c.Folder));
}

const char KoreanListed[] = "languages=English,Korean\r\nlocalepath=Voices\r\n";
const char KoreanLines[] =
    "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(Korean)\n"
    "Languages=English,Korean\nIsSupported=1\nLocalePath=Voices Korean\n";

// A further language replaces the detected one only when the list has it: es-MX detects Spanish
// but takes Latin American Spanish, and pt-PT takes Portuguese over Brazilian but keeps Brazilian
// when that stands alone. force_language comes before both the further language and
// language_source=display, so those runs print neither a further nor a chosen language. In the
// Norwegian case an empty localepath with language_path_only=1 leaves just the code, and the
// folder is "NO".
INSTANTIATE_TEST_SUITE_P(
    Locales, FurtherLanguage,
    ::testing::Values(
        FurtherCase{"Korean", "ko_KR.UTF-8", "ko-KR", "English", KoreanListed,
                    std::string("Further language (Korean) for locale ko-KR\n") + KoreanLines,
                    "Voices Korean"},
        // ko-KR detects English: forcing English is still forcing it.
        FurtherCase{"ForcedEnglishForKorea", "ko_KR.UTF-8", "ko-KR", "English",
                    std::string("force_language=English\r\n") + KoreanListed,
                    "Forced language (English)\nSupportedLanguages.emplace(English)\n"
                    "SupportedLanguages.emplace(Korean)\nLanguages=English,Korean\n"
                    "IsSupported=1\nLocalePath=Voices English\n",
                    "Voices English"},
        FurtherCase{
            "ForcedEnglishForKoreaBeforeTheDisplayLanguages", "ko_KR.UTF-8", "ko-KR", "English",
            std::string("force_language=English\r\nlanguage_source=display\r\n") + KoreanListed,
            "Forced language (English)\nlanguage_source=display\n"
            "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(Korean)\n"
            "Languages=English,Korean\nIsSupported=1\nLocalePath=Voices English\n",
            "Voices English"},
        FurtherCase{"KoreanNotListedIsTodaysRun", "ko_KR.UTF-8", "ko-KR", "English",
                    "languages=English,German\r\nlocalepath=Voices\r\n",
                    "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(German)\n"
                    "Languages=English,German\nIsSupported=1\nLocalePath=Voices English\n",
                    "Voices English"},
        FurtherCase{"KoreanByTheDisplayLanguage", "ko_KR.UTF-8", "ko-KR", "English",
                    std::string("language_source=display\r\n") + KoreanListed,
                    std::string("language_source=display\n"
                                "GetUserPreferredUILanguages=(ko-KR)\n"
                                "Chosen language (Korean) for display language ko-KR\n") +
                        KoreanLines,
                    "Voices Korean"},
        FurtherCase{"PortugalBothListed", "pt_PT.UTF-8", "pt-PT", "Brazilian",
                    "languages=Brazilian,Portuguese\r\nlocalepath=Voices\r\n",
                    "Further language (Portuguese) for locale pt-PT\n"
                    "SupportedLanguages.emplace(Brazilian)\n"
                    "SupportedLanguages.emplace(Portuguese)\nLanguages=Brazilian,Portuguese\n"
                    "IsSupported=1\nLocalePath=Voices Portuguese\n",
                    "Voices Portuguese"},
        FurtherCase{"PortugalBrazilianAlone", "pt_PT.UTF-8", "pt-PT", "Brazilian",
                    "languages=Brazilian\r\nlocalepath=Voices\r\n",
                    "SupportedLanguages.emplace(Brazilian)\nLanguages=Brazilian\n"
                    "IsSupported=1\nLocalePath=Voices Brazilian\n",
                    "Voices Brazilian"},
        FurtherCase{"Mexico", "es_MX.UTF-8", "es-MX", "Spanish",
                    "languages=Spanish,Latin American Spanish\r\nlocalepath=Voices\r\n",
                    "Further language (Latin American Spanish) for locale es-MX\n"
                    "SupportedLanguages.emplace(Spanish)\n"
                    "SupportedLanguages.emplace(Latin American Spanish)\n"
                    "Languages=Spanish,Latin American Spanish\nIsSupported=1\n"
                    "LocalePath=Voices Latin American Spanish\n",
                    "Voices Latin American Spanish"},
        FurtherCase{"NorwegianCode", "nb_NO.UTF-8", "nb-NO", "English",
                    "languages=English,Norwegian\r\niso_language=1\r\nlanguage_path_only=1\r\n"
                    "localepath=\r\n",
                    "Further language (Norwegian) for locale nb-NO\niso_language=1\n"
                    "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(Norwegian)\n"
                    "Languages=English,Norwegian\nIsSupported=1\nlanguage_path_only=1\n"
                    "LocalePath=NO\n",
                    "NO"}),
    [](const ::testing::TestParamInfo<FurtherCase>& info) { return std::string(info.param.Name); });

TEST_F(Launch, DisplayLanguageUnderWineIsTheLocales) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\r\nlanguages=English,German\r\nlanguage_source=display\r\n"
               "localepath=Voices\r\n");
  folder.MakeDirectory("Voices German");
  RunOptions options;
  options.Locale = "de_DE.UTF-8";
  const RunResult result = Run(options);
  EXPECT_EQ(result.ExitCode, 0);
  // The locale alone would lead to German as well, so the folder cannot tell the two ways apart;
  // this line shows that the display language made the choice.
  EXPECT_NE(result.Output.find("Chosen language (German) for display language de-DE\r\n"),
            std::string::npos)
      << result.Output;
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game.report")), "directory"),
            folder.WindowsPath("Voices German"));
}

TEST_F(Launch, TheChosenLanguageReachesTheProgramThroughVariables) {
  folder.AddProbe("Game.exe");
  // There is no iso_language line, yet the code variable is still filled in. With no localepath
  // either, the language reaches the program through the variables alone.
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\r\nexpand_variables=1\r\nlanguages=English,German\r\n"
               "arguments=-culture=%LAUNCHER_LANGUAGE_CODE% -language %LAUNCHER_LANGUAGE%\r\n"
               "environmentvars=GAME_DATA=%LAUNCHER_DIR%\\data\r\n");
  RunOptions options;
  options.Locale = "de_DE.UTF-8";
  // What a parent passes does not pass for the launcher's.
  options.Environment["LAUNCHER_LANGUAGE_CODE"] = "XX";
  const RunResult result = Run(options);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const Report child = WaitForReport(folder.Path("Game.report"));
  // DE and not XX: the launcher's own value has to be used in the expansion as well as in the
  // child's environment, which is checked below.
  EXPECT_EQ(Record(child, "commandline"), L"\"Game.exe\" -culture=DE -language German");
  EXPECT_TRUE(HasVariable(child, L"GAME_DATA=" + folder.WindowsPath() + L"\\data"));
  EXPECT_TRUE(HasVariable(child, L"LAUNCHER_DIR=" + folder.WindowsPath()));
  EXPECT_TRUE(HasVariable(child, L"LAUNCHER_LANGUAGE=German"));
  EXPECT_TRUE(HasVariable(child, L"LAUNCHER_LANGUAGE_CODE=DE"));
}

// zh-MO gives plain Chinese, which has no code to put in the variable. An inherited XX must then
// be taken out, or the program would read a code that does not belong to its language.
TEST_F(Launch, PlainChineseRemovesAnInheritedLanguageCode) {
  folder.AddProbe("Game.exe");
  folder.Write("launcher_settings.cfg",
               "binarypath=Game.exe\r\nexpand_variables=1\r\nlanguages=Chinese\r\n");
  RunOptions options;
  options.Locale = "zh_MO.UTF-8";
  options.Environment["LAUNCHER_LANGUAGE_CODE"] = "XX";
  const RunResult result = Run(options);
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  const Report child = WaitForReport(folder.Path("Game.report"));
  // This also proves that the report holds environment records, without which the loop below would
  // pass unseen.
  EXPECT_TRUE(HasVariable(child, L"LAUNCHER_LANGUAGE=Chinese"));
  // No value is right here, so the search is for the name alone. rfind with position 0 looks only
  // at the start of the string and returns 0 when the record begins with that name.
  for (auto it = child.equal_range("env").first; it != child.equal_range("env").second; ++it) {
    EXPECT_NE(it->second.rfind(L"LAUNCHER_LANGUAGE_CODE=", 0), 0u) << Narrow(it->second);
  }
}

}  // namespace
