/*
 * Checks how a language is settled, from the user's locale name to the text handed on to the rest
 * of the launch. A locale name is matched by prefix to a language constant, that constant is
 * narrowed by the languages setting, and it may then be turned into a short code. Functions return
 * pointers to shared constants, so several checks compare addresses and others wrap the result in
 * a string to compare text. The log is compared in full, which makes wording and order of its
 * lines part of what is fixed here.
 */
#include <gtest/gtest.h>

#include <string>

#include "language/language_names.h"
#include "language/supported_languages.h"
#include "language/user_language.h"
#include "simulated_launch.h"

namespace {

// Matching is case-sensitive and a name without a match gives English, which is why DE-DE is
// English and zh-cn falls through to plain Chinese. The regional Chinese prefixes have to be tried
// before the bare zh: if zh came first, zh-TW would give Chinese instead of Chinese Traditional.
// For zh-Hans-CN just the bare prefix fits.
TEST(LanguageOfLocaleName, TakesTheFirstMatchingPrefix) {
  struct Case {
    const wchar_t* Locale;
    const wchar_t* Language;
  };
  const Case cases[] = {
      {L"en-US", LanguageEnglish},
      {L"en-GB", LanguageEnglish},
      {L"de-DE", LanguageGerman},
      {L"de-AT", LanguageGerman},
      {L"de-CH", LanguageGerman},
      {L"fr-CA", LanguageFrench},
      {L"it-IT", LanguageItalian},
      {L"es-MX", LanguageSpanish},
      {L"pt-BR", LanguageBrazilian},
      {L"pt-PT", LanguageBrazilian},
      {L"ru-RU", LanguageRussian},
      {L"pl-PL", LanguagePolish},
      {L"ja-JP", LanguageJapanese},
      {L"zh-CN", LanguageChineseSimplified},
      {L"zh-SG", LanguageChineseSimplified},
      {L"zh-HK", LanguageChineseTraditional},
      {L"zh-TW", LanguageChineseTraditional},
      {L"zh-MO", LanguageChinese},
      {L"zh-Hans-CN", LanguageChinese},
      {L"en", LanguageEnglish},
      {L"zh", LanguageChinese},
      {L"deutsch", LanguageGerman},  // nothing is asked of what follows the prefix
      {L"ko-KR", LanguageEnglish},
      {L"nl-NL", LanguageEnglish},
      {L"sv-SE", LanguageEnglish},
      {L"EN-US", LanguageEnglish},
      {L"DE-DE", LanguageEnglish},
      {L"zh-cn", LanguageChinese},
      {L"", LanguageEnglish},
      {L"e", LanguageEnglish},
  };
  for (const Case& c : cases) {
    // The very constant, not a copy of its text.
    EXPECT_EQ(LanguageOfLocaleName(c.Locale), c.Language) << c.Locale;
  }
}

class DetectingTheLanguage : public SimulatedLaunch {};

TEST_F(DetectingTheLanguage, PrintsTheLocaleNameAndNamesItsLanguage) {
  Simulated.LocaleName = L"de-DE";
  EXPECT_EQ(DetectUserLanguage(), LanguageGerman);
  EXPECT_EQ(Output(), "GetUserDefaultLocaleName=(de-DE)\n");
}

// The longest name that fits: 15 characters and the terminator fill a buffer of 16. Its script and
// region play no part, as zh-Hant is not a listed prefix, so the result is plain Chinese.
TEST_F(DetectingTheLanguage, FifteenCharactersStillFit) {
  Simulated.LocaleName = L"zh-Hant-TW-x-ab";
  ASSERT_EQ(Simulated.LocaleName.size(), 15u);
  EXPECT_EQ(DetectUserLanguage(), LanguageChinese);
  EXPECT_EQ(Output(), "GetUserDefaultLocaleName=(zh-Hant-TW-x-ab)\n");
}

// Covers both ways the query can fail, a name that is too long and a refusal by the system. Both
// names begin with de, so English shows that nothing of the name is used after a failure.
TEST_F(DetectingTheLanguage, FailedQueryGivesEmptyParenthesesAndEnglish) {
  Simulated.LocaleName = L"de-DE-x-sixteench";  // does not fit 16 with its terminator
  EXPECT_EQ(DetectUserLanguage(), LanguageEnglish);
  Simulated.LocaleName = L"de-DE";
  Simulated.LocaleQueryFails = true;
  EXPECT_EQ(DetectUserLanguage(), LanguageEnglish);
  EXPECT_EQ(Output(), "GetUserDefaultLocaleName=()\nGetUserDefaultLocaleName=()\n");
}

// The codes are the launcher's own fixed set: Japanese is JP, Brazilian is PT, and both regional
// forms of Chinese share ZH. Game folders and arguments may be named after them, so a change here
// alters what a launch passes on.
TEST(LanguageToISOCode, GivesTheCodeOfEveryNamedLanguage) {
  struct Case {
    const wchar_t* Language;
    const wchar_t* Code;
  };
  const Case cases[] = {
      {LanguageEnglish, L"EN"},
      {LanguageGerman, L"DE"},
      {LanguageFrench, L"FR"},
      {LanguageItalian, L"IT"},
      {LanguageSpanish, L"ES"},
      {LanguageBrazilian, L"PT"},
      {LanguageRussian, L"RU"},
      {LanguagePolish, L"PL"},
      {LanguageJapanese, L"JP"},
      {LanguageChineseSimplified, L"ZH"},
      {LanguageChineseTraditional, L"ZH"},
  };
  // Wrapped in a std::wstring because EXPECT_EQ on two wide pointers would compare addresses.
  for (const Case& c : cases) EXPECT_EQ(std::wstring(LanguageToISOCode(c.Language)), c.Code);
}

class SelectingTheLanguage : public SimulatedLaunch {};

// A language without a code is handed back as the same pointer with a line in the log, so callers
// get a usable text and never null.
TEST_F(SelectingTheLanguage, PlainChineseHasNoCodeAndComesBackUnchanged) {
  EXPECT_EQ(LanguageToISOCode(LanguageChinese), LanguageChinese);
  EXPECT_EQ(Output(), "LanguageToISOCode failed to find a match, returning back input=Chinese\n");
}

// One run of the selection: the language detected, the settings in force, the text expected back,
// and in Lines the complete log, not an extract.
struct SelectionCase {
  const char* Name;
  const wchar_t* Detected;
  std::string Settings;
  const wchar_t* Result;
  std::string Lines;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.Name; }

class Selection : public SimulatedLaunch, public ::testing::WithParamInterface<SelectionCase> {};

// The settings must be in place before the selection runs, since it reads the list and the code
// flag from them.
TEST_P(Selection, NarrowsTheLanguageAndReportsEachDecision) {
  const SelectionCase& c = GetParam();
  UseSettings(c.Settings);
  const wchar_t* result = SelectSupportedLanguage(c.Detected);
  EXPECT_EQ(std::wstring(result), c.Result);
  EXPECT_EQ(Output(), c.Lines);
  // The result is always one of the constants, never a copy.
  bool isConstant = false;
  // Both tables are searched because the result is a language name when no code is asked for and a
  // code otherwise. Comparing addresses is intended: a copy with equal text would fail.
  for (std::size_t i = 0; i < LanguageNameTableSize; ++i) {
    isConstant = isConstant || result == LanguageNameTable[i].Language;
  }
  for (std::size_t i = 0; i < IsoCodeTableSize; ++i) {
    isConstant = isConstant || result == IsoCodeTable[i].Code;
  }
  EXPECT_TRUE(isConstant);
}

// The flag is read and logged first, then the list, then the conversion. For French with
// languages=English,German and the code on, the log ends in IsSupported=0, the language becomes
// English and the result is EN. Without a list the detected language is kept and no code is
// applied, even with iso_language=1. An empty list is different: nothing is supported, so English
// results.
INSTANTIATE_TEST_SUITE_P(
    Cases, Selection,
    ::testing::Values(
        SelectionCase{"NoListKeepsTheLanguageAndSkipsTheCode", LanguageGerman, "iso_language=1\n",
                      L"German",
                      "iso_language=1\n"
                      "No supported languages list found in launcher_settings.cfg. Continuing "
                      "with language=German\n"},
        SelectionCase{"NoFlagNoConversion", LanguageGerman, "languages=English,German\n", L"German",
                      "SupportedLanguages.emplace(English)\nSupportedLanguages.emplace(German)\n"
                      "Languages=English,German\nIsSupported=1\n"},
        SelectionCase{"SupportedWithCode", LanguageGerman,
                      "iso_language=1\nlanguages=English,German\n", L"DE",
                      "iso_language=1\nSupportedLanguages.emplace(English)\n"
                      "SupportedLanguages.emplace(German)\nLanguages=English,German\n"
                      "IsSupported=1\n"},
        SelectionCase{"UnrecognisedFlagIsOff", LanguageGerman, "iso_language=yes\nlanguages=German",
                      L"German",
                      "iso_language=0\nSupportedLanguages.emplace(German)\nLanguages=German\n"
                      "IsSupported=1\n"},
        SelectionCase{"UnsupportedFallsBackToEnglish", LanguageFrench,
                      "iso_language=True\nlanguages=English,German\n", L"EN",
                      "iso_language=1\nSupportedLanguages.emplace(English)\n"
                      "SupportedLanguages.emplace(German)\nLanguages=English,German\n"
                      "IsSupported=0\n"},
        SelectionCase{"EnglishEvenWhenNotListed", LanguageFrench, "languages=German\n", L"English",
                      "SupportedLanguages.emplace(German)\nLanguages=German\nIsSupported=0\n"},
        SelectionCase{"ListIsCaseSensitive", LanguageGerman, "languages=german\n", L"English",
                      "SupportedLanguages.emplace(german)\nLanguages=german\nIsSupported=0\n"},
        SelectionCase{"DuplicatesAndEmptyItemsEachGetALine", LanguageGerman,
                      "languages=German,,German\n", L"German",
                      "SupportedLanguages.emplace(German)\nSupportedLanguages.emplace()\n"
                      "SupportedLanguages.emplace(German)\nLanguages=German,,German\n"
                      "IsSupported=1\n"},
        SelectionCase{"EmptyListFallsBack", LanguageGerman, "languages=\n", L"English",
                      "Languages=\nIsSupported=0\n"},
        SelectionCase{"ItemsTrimmedButTheValuePrintedAsStored", LanguageChineseSimplified,
                      "languages= English ,\tChinese Simplified \n", L"Chinese Simplified",
                      "SupportedLanguages.emplace(English)\n"
                      "SupportedLanguages.emplace(Chinese Simplified)\n"
                      "Languages= English ,\tChinese Simplified \nIsSupported=1\n"},
        SelectionCase{"ChineseWithoutCode", LanguageChinese, "iso_language=1\nlanguages=Chinese\n",
                      L"Chinese",
                      "iso_language=1\nSupportedLanguages.emplace(Chinese)\nLanguages=Chinese\n"
                      "IsSupported=1\nLanguageToISOCode failed to find a match, returning back "
                      "input=Chinese\n"},
        SelectionCase{"JapaneseIsJP", LanguageJapanese, "iso_language=1\nlanguages=Japanese\n",
                      L"JP",
                      "iso_language=1\nSupportedLanguages.emplace(Japanese)\nLanguages=Japanese\n"
                      "IsSupported=1\n"},
        SelectionCase{"BrazilianIsPT", LanguageBrazilian, "iso_language=1\nlanguages=Brazilian\n",
                      L"PT",
                      "iso_language=1\nSupportedLanguages.emplace(Brazilian)\n"
                      "Languages=Brazilian\nIsSupported=1\n"},
        SelectionCase{"TraditionalIsZH", LanguageChineseTraditional,
                      "iso_language=1\nlanguages=Chinese Traditional\n", L"ZH",
                      "iso_language=1\nSupportedLanguages.emplace(Chinese Traditional)\n"
                      "Languages=Chinese Traditional\nIsSupported=1\n"}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) {
      // The name becomes part of the test's name, so each must be unique and made of letters,
      // digits or underscores, or GoogleTest rejects it.
      return std::string(info.param.Name);
    });

// The log has a line for each item, but the set holds each text once: " German " is trimmed and
// meets the second German, and an empty item stays as an empty member. The set is shared state
// that remains readable after the call.
TEST_F(SelectingTheLanguage, FillsTheSetWithUniqueTrimmedMembers) {
  UseSettings("languages= German ,German,,\n");
  SelectSupportedLanguage(LanguageGerman);
  EXPECT_EQ(SupportedLanguages, (std::set<std::wstring>{L"", L"German"}));
}

}  // namespace
