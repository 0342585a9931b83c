// The languages beyond the twelve, the display languages and the variables
// that hand the chosen language to the program, on the simulated platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/forced_language.h"
#include "language/language_names.h"
#include "language/supported_languages.h"
#include "language/user_language.h"
#include "launcher/launch_sequence.h"
#include "simulated_launch.h"

namespace {

// A null answer means that the launcher's first table decides about the locale. Spanish and
// Portuguese need the region for that: es-MX is a further language and es-ES is not, while pt-AO
// is and pt-BR is not. For the others the language part is enough, as ko and ko-KR show.
TEST(FurtherLanguageOfLocaleName, MatchesWholeSubtagsAndTheRegionsThatDecide) {
  const struct {
    const wchar_t* Locale;
    const wchar_t* Language;  // null: no further language
  } cases[] = {
      {L"ar-SA", LanguageArabic},
      {L"bg-BG", LanguageBulgarian},
      {L"cs-CZ", LanguageCzech},
      {L"da-DK", LanguageDanish},
      {L"nl-NL", LanguageDutch},
      {L"nl-BE", LanguageDutch},
      {L"fi-FI", LanguageFinnish},
      {L"el-GR", LanguageGreek},
      {L"hu-HU", LanguageHungarian},
      {L"id-ID", LanguageIndonesian},
      {L"ko-KR", LanguageKorean},
      {L"ko", LanguageKorean},
      {L"nb-NO", LanguageNorwegian},
      {L"nn-NO", LanguageNorwegian},
      {L"no", LanguageNorwegian},
      {L"pt-PT", LanguagePortuguese},
      {L"pt-AO", LanguagePortuguese},
      {L"pt-MZ", LanguagePortuguese},
      {L"ro-RO", LanguageRomanian},
      {L"es-MX", LanguageLatinAmericanSpanish},
      {L"es-419", LanguageLatinAmericanSpanish},
      {L"es-US", LanguageLatinAmericanSpanish},
      {L"es-AR", LanguageLatinAmericanSpanish},
      {L"es-VE", LanguageLatinAmericanSpanish},
      {L"sv-SE", LanguageSwedish},
      {L"sv-FI", LanguageSwedish},
      {L"th-TH", LanguageThai},
      {L"tr-TR", LanguageTurkish},
      {L"uk-UA", LanguageUkrainian},
      {L"vi-VN", LanguageVietnamese},
      // Only whole subtags count.
      {L"kok-IN", nullptr},
      {L"fil-PH", nullptr},
      {L"arn-CL", nullptr},
      {L"k", nullptr},
      // Plain Portuguese is Brazil's; Spain's Spanish is the table's.
      {L"pt", nullptr},
      {L"pt-BR", nullptr},
      {L"es-ES", nullptr},
      {L"es", nullptr},
      {L"es-GQ", nullptr},
      // The region after a script, and before a sort order.
      {L"es-Latn-MX", LanguageLatinAmericanSpanish},
      {L"es-ES_tradnl", nullptr},
      {L"es-MX_tradnl", LanguageLatinAmericanSpanish},
      {L"pt-Latn", nullptr},
      // Case-sensitive, as the locale table.
      {L"KO-KR", nullptr},
      {L"pt-pt", LanguagePortuguese},  // any region but BR, whatever it is
      {L"", nullptr},
      {L"en-US", nullptr},
      {L"de-DE", nullptr},
  };
  for (const auto& c : cases) {
    // Both sides are pointers, so the function has to return the named constant itself. A copy
    // with equal text would fail.
    EXPECT_EQ(FurtherLanguageOfLocaleName(c.Locale), c.Language) << c.Locale;
  }
  // The table's own detection is unchanged for them.
  EXPECT_EQ(LanguageOfLocaleName(L"ko-KR"), LanguageEnglish);
  // The first table goes by the language part and ignores the region here. That is why the further
  // languages have to be asked before it when a list contains one of them.
  EXPECT_EQ(LanguageOfLocaleName(L"pt-PT"), LanguageBrazilian);
  EXPECT_EQ(LanguageOfLocaleName(L"es-MX"), LanguageSpanish);
}

// Goes through the table row by row and checks that the name, the code and the lookup used for
// force_language agree with one another.
TEST(FurtherLanguages, EachNameHasItsOwnCodeAndCanBeForced) {
  // Written out in the table's order, apart from the table itself. A new row needs its code at the
  // same position here.
  const std::vector<std::wstring> codes = {L"AR", L"BG", L"CS", L"DA", L"NL", L"FI", L"EL",
                                           L"HU", L"ID", L"KO", L"NO", L"PT", L"RO", L"ES",
                                           L"SV", L"TH", L"TR", L"UK", L"VI"};
  // Stops the test on a mismatch, because the loop below uses the table's row as an index into
  // codes.
  ASSERT_EQ(FurtherLanguageTableSize, codes.size());
  for (std::size_t row = 0; row < FurtherLanguageTableSize; ++row) {
    const wchar_t* name = FurtherLanguageTable[row].Language;
    EXPECT_EQ(CodeOfLanguage(name), codes[row]) << name;
    EXPECT_EQ(LanguageToISOCode(name), FurtherLanguageTable[row].Code) << name;
    // Spaces and tabs around a name are dropped before it is looked up.
    EXPECT_EQ(LanguageNamed(L" " + std::wstring(name) + L"\t"), name);
  }
  // Plain Chinese has no code. This null is what makes the launcher remove LAUNCHER_LANGUAGE_CODE
  // further down.
  EXPECT_EQ(CodeOfLanguage(LanguageChinese), nullptr);
  // Names are matched by exact case.
  EXPECT_EQ(LanguageNamed(L"korean"), nullptr);
}

// Runs a whole launch on the simulated platform for one locale and one piece of settings. Tests
// compare the part of the account that explains the language and the folder the program was
// started in.
class FurtherLaunch : public SimulatedLaunch {
 protected:
  // Runs the launch in a locale; gives the account from the line after
  // BinaryPath= up to LocalePath=, and the child's working folder.
  std::string Launch(const wchar_t* locale, const std::string& settings) {
    // Sets the locale and the folders, then runs at once, so anything else a test simulates must
    // be set before the call.
    Simulated.LocaleName = locale;
    // With each folder present, the folder entered depends on the chosen language alone and never
    // on a fallback for a missing one.
    Simulated.EveryDirectoryExists = true;
    // The case's lines follow the two that each launch here needs.
    WriteSettings("binarypath=Game.exe\nlocalepath=Voices\n" + settings);
    EXPECT_EQ(RunLaunchSequence(), 0);
    // Finds the end of the BinaryPath= line and steps over its line feed, so the text returned
    // begins with the next line. Both markers have to appear in the account for the cut to make
    // sense.
    const std::string::size_type from = Output().find('\n', Output().find("BinaryPath=")) + 1;
    return Output().substr(from, Output().find("LocalePath=") - from);
  }
  // Gives an empty string when no process was created, so a launch that never started its program
  // shows up as a wrong folder instead of a read past the end of the list.
  static std::wstring Directory() {
    return Simulated.ProcessesCreated.empty() ? L""
                                              : Simulated.ProcessesCreated[0].CurrentDirectory;
  }
};

// One launch: Settings is added to what Launch writes, and Lines is the exact account of the
// language choice, including the order of its lines.
struct FurtherCase {
  const char* Name;
  const wchar_t* Locale;
  std::string Settings;
  std::string Lines;
  const wchar_t* Folder;  // the locale folder entered
};

// Names the case in a failure message.
void PrintTo(const FurtherCase& c, std::ostream* os) { *os << c.Name; }

class ListedFurtherLanguage : public FurtherLaunch,
                              public ::testing::WithParamInterface<FurtherCase> {};

// Checks that a further language is used only if the languages list names it or force_language
// asks for it.
TEST_P(ListedFurtherLanguage, IsTakenOnlyWhereTheListHasIt) {
  const FurtherCase& c = GetParam();
  EXPECT_EQ(Launch(c.Locale, c.Settings), c.Lines);
  EXPECT_EQ(Directory(), std::wstring(L"C:\\Games\\Launcher\\") + c.Folder);
  // None of these cases sets language_source, so the display languages must not even be queried.
  EXPECT_FALSE(Simulated.DisplayLanguagesAsked);
}

// ko-KR with English,Korean enters Voices Korean, but with English,German it falls back to the
// first table's answer, English. Without a list the same happens, since nothing says that the game
// has Korean. With iso_language the folder takes the code, so Latin American Spanish enters Voices
// ES, and with language_path_only it is the code alone, NO. A forced language that the list lacks
// is reported with IsSupported=0 and ends in Voices English.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListedFurtherLanguage,
    ::testing::Values(
        FurtherCase{"KoreanListed", L"ko-KR", "languages=English,Korean\n",
                    "Further language (Korean) for locale ko-KR\n"
                    "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(Korean)\n"
                    "Languages=English,Korean\nIsSupported=1\n",
                    L"Voices Korean"},
        FurtherCase{"KoreanNotListedIsTodaysRun", L"ko-KR", "languages=English,German\n",
                    "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(German)\n"
                    "Languages=English,German\nIsSupported=1\n",
                    L"Voices English"},
        FurtherCase{"NoListKeepsTheTablesLanguage", L"ko-KR", "iso_language=1\n",
                    "iso_language=1\nNo supported languages list found in "
                    "launcher_settings.cfg. Continuing with language=English\n",
                    L"Voices English"},
        FurtherCase{"PortugalWithBothListed", L"pt-PT", "languages=Brazilian,Portuguese\n",
                    "Further language (Portuguese) for locale pt-PT\n"
                    "SupportedLanguages.emplace(Brazilian)\n"
                    "SupportedLanguages.emplace(Portuguese)\n"
                    "Languages=Brazilian,Portuguese\nIsSupported=1\n",
                    L"Voices Portuguese"},
        FurtherCase{"PortugalWithBrazilianAlone", L"pt-PT", "languages=Brazilian\n",
                    "SupportedLanguages.emplace(Brazilian)\nLanguages=Brazilian\nIsSupported=1\n",
                    L"Voices Brazilian"},
        FurtherCase{"BrazilKeepsBrazilian", L"pt-BR", "languages=Brazilian,Portuguese\n",
                    "SupportedLanguages.emplace(Brazilian)\n"
                    "SupportedLanguages.emplace(Portuguese)\n"
                    "Languages=Brazilian,Portuguese\nIsSupported=1\n",
                    L"Voices Brazilian"},
        FurtherCase{"MexicoWithItsCode", L"es-MX",
                    "iso_language=1\nlanguages=Spanish,Latin American Spanish\n",
                    "Further language (Latin American Spanish) for locale es-MX\n"
                    "iso_language=1\nSupportedLanguages.emplace(Spanish)\n"
                    "SupportedLanguages.emplace(Latin American Spanish)\n"
                    "Languages=Spanish,Latin American Spanish\nIsSupported=1\n",
                    L"Voices ES"},
        FurtherCase{"SpainKeepsSpanish", L"es-ES", "languages=Spanish,Latin American Spanish\n",
                    "SupportedLanguages.emplace(Spanish)\n"
                    "SupportedLanguages.emplace(Latin American Spanish)\n"
                    "Languages=Spanish,Latin American Spanish\nIsSupported=1\n",
                    L"Voices Spanish"},
        FurtherCase{"NorwegianCodeFolder", L"nb-NO",
                    "iso_language=1\nlanguage_path_only=1\nlanguages=English,Norwegian\n",
                    "Further language (Norwegian) for locale nb-NO\n"
                    "iso_language=1\nSupportedLanguages.emplace(English)\n"
                    "SupportedLanguages.emplace(Norwegian)\nLanguages=English,Norwegian\n"
                    "IsSupported=1\nlanguage_path_only=1\n",
                    L"NO"},
        FurtherCase{"ForcedLanguageComesFirst", L"ko-KR",
                    "languages=German,Korean\nforce_language=German\n",
                    "Forced language (German)\nSupportedLanguages.emplace(German)\n"
                    "SupportedLanguages.emplace(Korean)\nLanguages=German,Korean\n"
                    "IsSupported=1\n",
                    L"Voices German"},
        FurtherCase{"ForcedFurtherName", L"de-DE",
                    "languages=English,Turkish\nforce_language= Turkish \niso_language=1\n",
                    "Forced language (Turkish)\niso_language=1\n"
                    "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(Turkish)\n"
                    "Languages=English,Turkish\nIsSupported=1\n",
                    L"Voices TR"},
        FurtherCase{"ForcedFurtherNameNotListed", L"de-DE",
                    "languages=English\nforce_language=Thai\n",
                    "Forced language (Thai)\nSupportedLanguages.emplace(English)\n"
                    "Languages=English\nIsSupported=0\n",
                    L"Voices English"}),
    [](const ::testing::TestParamInfo<FurtherCase>& info) { return std::string(info.param.Name); });

// One launch with display languages. Locale is the user's regional format, which may name a
// different language than the display list does.
struct DisplayCase {
  const char* Name;
  const wchar_t* Locale;
  std::vector<std::wstring> Display;  // none: the query fails
  std::string Settings;
  std::string Lines;
  const wchar_t* Folder;
};

// Names the case in a failure message.
void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.Name; }

class DisplayLanguages : public FurtherLaunch, public ::testing::WithParamInterface<DisplayCase> {};

// Checks the order of the sources: a forced language, then the display languages as the user
// ranked them, then the locale.
TEST_P(DisplayLanguages, AreTriedInTheUsersOrderBeforeTheLocale) {
  const DisplayCase& c = GetParam();
  // Must come before Launch, which runs the launch right away.
  Simulated.DisplayLanguages = c.Display;
  EXPECT_EQ(Launch(c.Locale, c.Settings), c.Lines);
  EXPECT_EQ(Directory(), std::wstring(L"C:\\Games\\Launcher\\") + c.Folder);
}

// With ko-KR, fr-FR, de-DE and a list of English,German,French, Korean is passed over and French
// is taken, although German is listed too. If no display language is listed the locale is tried,
// and if that fails as well its language is carried on, found unsupported, and the folder becomes
// English. Without a list the first display language is taken, but a further one such as Korean
// gives the first table's answer, English. The value is trimmed, yet Display with a capital is
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayLanguages,
    ::testing::Values(
        DisplayCase{"EnglishPlayerWithGermanFormats",
                    L"de-DE",
                    {L"en-GB", L"de-DE"},
                    "language_source=display\nlanguages=English,German\n",
                    "language_source=display\n"
                    "GetUserPreferredUILanguages=(en-GB,de-DE)\n"
                    "Chosen language (English) for display language en-GB\n"
                    "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(German)\n"
                    "Languages=English,German\nIsSupported=1\n",
                    L"Voices English"},
        DisplayCase{"FirstListedInTheUsersOrder",
                    L"en-US",
                    {L"ko-KR", L"fr-FR", L"de-DE"},
                    "language_source= display \nlanguages=English,German,French\n",
                    "language_source=display\n"
                    "GetUserPreferredUILanguages=(ko-KR,fr-FR,de-DE)\n"
                    "Chosen language (French) for display language fr-FR\n"
                    "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(German)\n"
                    "SupportedLanguages.emplace(French)\n"
                    "Languages=English,German,French\nIsSupported=1\n",
                    L"Voices French"},
        DisplayCase{"FurtherBeforeTheTablesLanguage",
                    L"en-US",
                    {L"pt-PT"},
                    "language_source=display\nlanguages=Brazilian,Portuguese\n",
                    "language_source=display\nGetUserPreferredUILanguages=(pt-PT)\n"
                    "Chosen language (Portuguese) for display language pt-PT\n"
                    "SupportedLanguages.emplace(Brazilian)\n"
                    "SupportedLanguages.emplace(Portuguese)\n"
                    "Languages=Brazilian,Portuguese\nIsSupported=1\n",
                    L"Voices Portuguese"},
        DisplayCase{"TheLocaleComesLast",
                    L"pt-PT",
                    {L"ko-KR", L"ja-JP"},
                    "language_source=display\nlanguages=English,Portuguese\n",
                    "language_source=display\nGetUserPreferredUILanguages=(ko-KR,ja-JP)\n"
                    "Chosen language (Portuguese) for locale pt-PT\n"
                    "SupportedLanguages.emplace(English)\n"
                    "SupportedLanguages.emplace(Portuguese)\n"
                    "Languages=English,Portuguese\nIsSupported=1\n",
                    L"Voices Portuguese"},
        DisplayCase{"NoneListedGivesEnglish",
                    L"ja-JP",
                    {L"ko-KR"},
                    "language_source=display\nlanguages=German\n",
                    "language_source=display\nGetUserPreferredUILanguages=(ko-KR)\n"
                    "No display language is listed in languages: continuing with "
                    "language=Japanese\n"
                    "SupportedLanguages.emplace(German)\nLanguages=German\nIsSupported=0\n",
                    L"Voices English"},
        DisplayCase{"NoListTakesTheFirstDisplayLanguage",
                    L"de-DE",
                    {L"fr-CA", L"de-DE"},
                    "language_source=display\n",
                    "language_source=display\nGetUserPreferredUILanguages=(fr-CA,de-DE)\n"
                    "Chosen language (French) for display language fr-CA\n"
                    "No supported languages list found in launcher_settings.cfg. Continuing "
                    "with language=French\n",
                    L"Voices French"},
        DisplayCase{"NoListAndAFurtherDisplayLanguageGivesTheTables",
                    L"de-DE",
                    {L"ko-KR"},
                    "language_source=display\n",
                    "language_source=display\nGetUserPreferredUILanguages=(ko-KR)\n"
                    "Chosen language (English) for display language ko-KR\n"
                    "No supported languages list found in launcher_settings.cfg. Continuing "
                    "with language=English\n",
                    L"Voices English"},
        DisplayCase{"AFailedQueryLeavesTheLocale",
                    L"de-DE",
                    {},
                    "language_source=display\nlanguages=English,German\n",
                    "language_source=display\nGetUserPreferredUILanguages=()\n"
                    "Chosen language (German) for locale de-DE\n"
                    "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(German)\n"
                    "Languages=English,German\nIsSupported=1\n",
                    L"Voices German"},
        DisplayCase{"AnEmptyListIsNone",
                    L"de-DE",
                    {L""},
                    "language_source=display\n",
                    "language_source=display\nGetUserPreferredUILanguages=()\n"
                    "No supported languages list found in launcher_settings.cfg. Continuing "
                    "with language=German\n",
                    L"Voices German"},
        DisplayCase{"LocaleWordIsTodaysRule",
                    L"de-DE",
                    {L"en-GB"},
                    "language_source=locale\nlanguages=English,German\n",
                    "language_source=locale\n"
                    "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(German)\n"
                    "Languages=English,German\nIsSupported=1\n",
                    L"Voices German"},
        DisplayCase{"OtherWordIsIgnored",
                    L"de-DE",
                    {L"en-GB"},
                    "language_source=Display\nlanguages=English,German\n",
                    "language_source=Display is not locale or display: ignored\n"
                    "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(German)\n"
                    "Languages=English,German\nIsSupported=1\n",
                    L"Voices German"},
        DisplayCase{"ForcedLanguageComesFirst",
                    L"de-DE",
                    {L"en-GB"},
                    "language_source=display\nforce_language=French\n",
                    "Forced language (French)\nlanguage_source=display\n"
                    "No supported languages list found in launcher_settings.cfg. Continuing "
                    "with language=French\n",
                    L"Voices French"}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return std::string(info.param.Name); });

// Without language_source the platform is not asked at all, even though a display language is
// there to be found.
TEST_F(FurtherLaunch, WithoutTheKeyTheDisplayLanguagesAreNeverAsked) {
  // English is listed, so a launch that did ask would end in Voices English instead of Voices
  // German.
  Simulated.DisplayLanguages = {L"en-GB"};
  Launch(L"de-DE", "languages=English,German\n");
  EXPECT_FALSE(Simulated.DisplayLanguagesAsked);
  EXPECT_EQ(Directory(), L"C:\\Games\\Launcher\\Voices German");
}

// The key is set here, but the forced language already settles the choice, so the query is left
// out.
TEST_F(FurtherLaunch, ForcedLanguageAsksNoDisplayLanguage) {
  Simulated.DisplayLanguages = {L"en-GB"};
  Launch(L"de-DE", "language_source=display\nforce_language=French\n");
  EXPECT_FALSE(Simulated.DisplayLanguagesAsked);
}

// A forced language the locale also detects (ko-KR and tr-TR detect as
// English) is still forced: no further, display or store language follows.
TEST_F(FurtherLaunch, AForcedLanguageWinsEvenWhereTheLocaleDetectsIt) {
  const struct {
    const wchar_t* Locale;
    std::string Settings;
  } cases[] = {
      {L"ko-KR", "force_language=English\nlanguages=English,Korean\n"},
      {L"tr-TR", "force_language=English\nlanguages=English,Turkish\n"},
      {L"ko-KR", "force_language=English\nlanguage_source=display\nlanguages=English,Korean\n"},
      {L"ko-KR",
       "force_language=English\nlanguage_source=store,display\nlanguages=English,Korean\n"},
      {L"de-DE", "force_language=German\nlanguage_source=display\nlanguages=English,German\n"},
  };
  for (const auto& c : cases) {
    // Starts each round from a fresh simulation. Without it the output, the opened files and the
    // created processes of earlier rounds would still be there, and Directory reads the first
    // process.
    SetUp();
    // The display languages and the store's argument on the command line both offer Korean, so a
    // launch that went on to another source after the forced one would show it.
    Simulated.DisplayLanguages = {L"ko-KR"};
    Simulated.CommandLine = L"launcher -epiclocale=ko";
    // Declared inside the loop, so no answer from an earlier round can stay in it.
    LaunchTrace trace;
    Simulated.LocaleName = c.Locale;
    Simulated.EveryDirectoryExists = true;
    WriteSettings("binarypath=Game.exe\nlocalepath=Voices\n" + c.Settings);
    // Written out instead of calling Launch, because the trace has to be handed to the sequence.
    EXPECT_EQ(RunLaunchSequence(&trace), 0);
    // Compares text, not pointers. Only the last case forces German, the others English.
    const std::wstring forced = c.Locale == std::wstring(L"de-DE") ? L"German" : L"English";
    // Must stop the round before the comparison below, which would read text through a null
    // pointer.
    ASSERT_NE(trace.ForcedLanguage, nullptr) << c.Settings;
    EXPECT_EQ(trace.ForcedLanguage, forced) << c.Settings;
    // Null says that no display or store source supplied the language.
    EXPECT_EQ(trace.SourcedLanguage, nullptr) << c.Settings;
    EXPECT_EQ(Directory(), L"C:\\Games\\Launcher\\Voices " + forced) << Output();
    EXPECT_FALSE(Simulated.DisplayLanguagesAsked) << c.Settings;
    // One file only, even where language_source names the store: with a forced language no store
    // file is opened.
    EXPECT_EQ(Simulated.FilesOpened.size(), 1u) << c.Settings;
    // Each of these words begins the account of a source that must not have been used.
    for (const char* line : {"Further language", "Chosen language", "Store language"}) {
      EXPECT_EQ(Output().find(line), std::string::npos) << Output();
    }
  }
}

// One launch with expand_variables=1 and the variables it must leave for the program: Lines is
// what the account says about them, Language and Code are what the program finds in its
// environment.
struct VariablesCase {
  const char* Name;
  const wchar_t* Locale;
  std::string Settings;
  std::string Lines;  // the launcher's own SetEnvironmentVariable lines
  const wchar_t* Language;
  const wchar_t* Code;  // null: removed
};

// Names the case in a failure message.
void PrintTo(const VariablesCase& c, std::ostream* os) { *os << c.Name; }

class LauncherVariables : public FurtherLaunch,
                          public ::testing::WithParamInterface<VariablesCase> {};

// Checks the variables twice, in the account and in the environment that the created process
// received, because a reported value could still fail to reach the program.
TEST_P(LauncherVariables, TellTheProgramWhereItIsAndWhatWasChosen) {
  const VariablesCase& c = GetParam();
  // A value inherited from a parent never passes for the launcher's.
  Simulated.Environment[L"LAUNCHER_LANGUAGE_CODE"] = L"XX";
  Launch(c.Locale, "expand_variables=1\n" + c.Settings);
  std::string lines;
  // Collects whole lines, in order, from an account that has other lines in between. The search
  // goes on from the end of the last line found, so it ends once no match is left. The mark
  // LAUNCHER_START_CHAIN has the same prefix but is in none of the expected lines, so setting it
  // must not be reported this way.
  for (std::string::size_type at = 0;
       (at = Output().find("SetEnvironmentVariable(LAUNCHER", at)) != std::string::npos;) {
    // One past the line feed, so the lines are joined with their ends.
    const std::string::size_type end = Output().find('\n', at) + 1;
    lines += Output().substr(at, end - at);
    at = end;
  }
  EXPECT_EQ(lines, c.Lines);
  // at(0) throws if no process was created, which fails the test instead of reading past the end.
  const auto& environment = Simulated.ProcessesCreated.at(0).Environment;
  EXPECT_EQ(environment.at(L"LAUNCHER_DIR"), L"C:\\Games\\Launcher");
  EXPECT_EQ(environment.at(L"LAUNCHER_LANGUAGE"), c.Language);
  if (c.Code == nullptr) {
    // The variable must be absent, not empty. The inherited XX would be counted here if it had
    // been left in place.
    EXPECT_EQ(environment.count(L"LAUNCHER_LANGUAGE_CODE"), 0u);
  } else {
    EXPECT_EQ(environment.at(L"LAUNCHER_LANGUAGE_CODE"), c.Code);
  }
}

// LAUNCHER_LANGUAGE holds the name, as German with DE, but with iso_language=1 it holds the code
// too, so Korean gives KO twice. Japanese has the code JP. Plain Chinese has none, so its name
// stays even with iso_language=1 and the code variable is removed, which the account shows as
// NULL.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherVariables,
    ::testing::Values(VariablesCase{"NameAndCode", L"de-DE", "languages=English,German\n",
                                    "SetEnvironmentVariable(LAUNCHER_DIR, C:\\Games\\Launcher)\n"
                                    "SetEnvironmentVariable(LAUNCHER_LANGUAGE, German)\n"
                                    "SetEnvironmentVariable(LAUNCHER_LANGUAGE_CODE, DE)\n",
                                    L"German", L"DE"},
                      VariablesCase{"CodeTwiceWithIsoLanguage", L"ko-KR",
                                    "languages=English,Korean\niso_language=1\n",
                                    "SetEnvironmentVariable(LAUNCHER_DIR, C:\\Games\\Launcher)\n"
                                    "SetEnvironmentVariable(LAUNCHER_LANGUAGE, KO)\n"
                                    "SetEnvironmentVariable(LAUNCHER_LANGUAGE_CODE, KO)\n",
                                    L"KO", L"KO"},
                      VariablesCase{"JapaneseIsJP", L"ja-JP", "",
                                    "SetEnvironmentVariable(LAUNCHER_DIR, C:\\Games\\Launcher)\n"
                                    "SetEnvironmentVariable(LAUNCHER_LANGUAGE, Japanese)\n"
                                    "SetEnvironmentVariable(LAUNCHER_LANGUAGE_CODE, JP)\n",
                                    L"Japanese", L"JP"},
                      VariablesCase{"PlainChineseRemovesTheCode", L"zh-MO",
                                    "languages=Chinese\niso_language=1\n",
                                    "SetEnvironmentVariable(LAUNCHER_DIR, C:\\Games\\Launcher)\n"
                                    "SetEnvironmentVariable(LAUNCHER_LANGUAGE, Chinese)\n"
                                    "SetEnvironmentVariable(LAUNCHER_LANGUAGE_CODE, NULL)\n",
                                    L"Chinese", nullptr}),
    [](const ::testing::TestParamInfo<VariablesCase>& info) {
      return std::string(info.param.Name);
    });

// The order matters because a value can only be expanded after the variable it uses has been set.
// LAUNCHER_DIR comes before BinaryPath, and the language and its code come after the list is
// judged and before LocalePath.
TEST_F(FurtherLaunch, LauncherVariablesComeInStepOrderAndReachEveryValue) {
  // The launcher's own command line holds no arguments, so the program's line below consists of
  // those from the settings alone.
  Simulated.CommandLine = L"Launcher.exe";
  Launch(
      L"de-DE",
      "expand_variables=1\nlanguages=English,German\narguments=-culture=%LAUNCHER_LANGUAGE_CODE%\n"
      "environmentvars=DATA=%LAUNCHER_DIR%\\data\n");
  const std::string& out = Output();
  const std::string::size_type dir = out.find("SetEnvironmentVariable(LAUNCHER_DIR");
  EXPECT_LT(out.find("expand_variables=1\n"), dir);
  EXPECT_LT(dir, out.find("BinaryPath="));
  // The comma after LAUNCHER_LANGUAGE keeps this search from finding the line of
  // LAUNCHER_LANGUAGE_CODE.
  EXPECT_LT(out.find("IsSupported=1\n"), out.find("SetEnvironmentVariable(LAUNCHER_LANGUAGE,"));
  EXPECT_LT(out.find("SetEnvironmentVariable(LAUNCHER_LANGUAGE_CODE"), out.find("LocalePath="));
  // %LAUNCHER_LANGUAGE_CODE% has become DE, the code of German, which the locale de-DE chose from
  // the list.
  EXPECT_EQ(Simulated.ProcessesCreated.at(0).CommandLine, L"\"Game.exe\" -culture=DE");
  // A variable from the settings can itself be built from one of the launcher's.
  EXPECT_EQ(Simulated.ProcessesCreated.at(0).Environment.at(L"DATA"), L"C:\\Games\\Launcher\\data");
}

TEST_F(FurtherLaunch, WithoutExpansionNoVariableIsSet) {
  // The settings lack expand_variables=1, so neither the folder nor the language is handed over.
  Launch(L"de-DE", "languages=English,German\n");
  // But the mark of the start, which every launch leaves for its program.
  ASSERT_EQ(Simulated.VariablesSet.size(), 1u);
  // The assertion above makes sure that there is an entry to read.
  EXPECT_EQ(Simulated.VariablesSet[0].first, L"LAUNCHER_START_CHAIN");
  // Nothing is removed either: clearing an inherited LAUNCHER_LANGUAGE_CODE is also part of
  // expansion.
  EXPECT_TRUE(Simulated.VariablesRemoved.empty());
}

}  // namespace
