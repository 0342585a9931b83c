// The language rows against the tables the launcher reads: each view holds
// each row's column, and the word every source gives is read as the row's
// language.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "language/forced_language.h"
#include "language/language_names.h"
#include "language/language_rows.h"
#include "language/language_tags.h"
#include "language/supported_languages.h"
#include "language/user_language.h"
#include "language/word_language.h"
#include "stores/store_language.h"

namespace {

std::string Named(const wchar_t* language) {
  std::string text;
  for (const wchar_t* c = language; *c != L'\0'; ++c) text += static_cast<char>(*c);
  return text;
}

bool IsCode(const wchar_t* code) {
  return std::wcslen(code) == 2 && code[0] >= L'A' && code[0] <= L'Z' && code[1] >= L'A' &&
         code[1] <= L'Z';
}

// The row's language, as the locale table or the further rows read a
// locale name.
const wchar_t* LocaleLanguage(const LanguageRow& row, const wchar_t* locale) {
  return row.Further ? FurtherLanguageOfLocaleName(locale) : TableLanguageOfLocaleName(locale);
}

TEST(LanguageRows, TheTwelveComeFirstInTheLocaleTablesOrderThenTheFurtherOnes) {
  ASSERT_EQ(LanguageRowsSize, LanguageNamesSize + FurtherLanguageTableSize);
  ASSERT_EQ(LanguageRowsSize, NativeNameTableSize);
  for (std::size_t i = 0; i < LanguageRowsSize; ++i) {
    const LanguageRow& row = LanguageRows[i];
    SCOPED_TRACE(Named(row.Language));
    EXPECT_EQ(row.Further, i >= LanguageNamesSize);
    const wchar_t* view =
        row.Further ? FurtherLanguageTable[i - LanguageNamesSize].Language : LanguageNames[i];
    EXPECT_EQ(view, row.Language);
    EXPECT_EQ(NativeNameTable[i].Language, row.Language);
    // The name names the row's one constant, and the row is found by it.
    EXPECT_EQ(LanguageNamed(row.Language), row.Language);
    EXPECT_EQ(LanguageNamed(L" " + std::wstring(row.Language) + L" "), row.Language);
    EXPECT_EQ(LanguageRowOf(std::wstring(row.Language).c_str()), &row);
  }
}

TEST(LanguageRows, EachRowsCodeIsTheOneTheLauncherGives) {
  for (std::size_t i = 0; i < LanguageRowsSize; ++i) {
    const LanguageRow& row = LanguageRows[i];
    SCOPED_TRACE(Named(row.Language));
    // Only plain Chinese, one of the twelve, goes without a code.
    if (row.Code == nullptr) {
      EXPECT_FALSE(row.Further);
      EXPECT_STREQ(row.Language, LanguageChinese);
      EXPECT_EQ(CodeOfLanguage(row.Language), nullptr);
      continue;
    }
    EXPECT_TRUE(IsCode(row.Code)) << Named(row.Code);
    EXPECT_STREQ(CodeOfLanguage(row.Language), row.Code);
    if (row.Further) {
      EXPECT_STREQ(FurtherLanguageTable[i - LanguageNamesSize].Code, row.Code);
    }
  }
}

TEST(LanguageRows, EachRowsSteamCodeStandsForTheRowsLanguage) {
  std::size_t coded = 0;
  for (std::size_t i = 0; i < LanguageRowsSize; ++i) {
    const LanguageRow& row = LanguageRows[i];
    SCOPED_TRACE(Named(row.Language));
    if (row.SteamCode == nullptr) {
      EXPECT_STREQ(row.Language, LanguageChinese);
      continue;
    }
    ++coded;
    EXPECT_STREQ(SteamLanguageTag(row.SteamCode), row.SteamTag);
    // A player whose Steam speaks the row's language gets it where it is
    // listed, as the store's answer is read.
    const std::wstring languages = row.Language;
    bool listed = false;
    EXPECT_EQ(
        LanguageOfWord(CanonicalLanguageTag(row.SteamTag), LanguageWord::Tag, &languages, listed),
        row.Language);
    EXPECT_TRUE(listed);
  }
  EXPECT_EQ(SteamLanguageTableSize, coded);
}

TEST(LanguageRows, EachRowsNativeNameAndWordsAreTheDialogs) {
  for (std::size_t i = 0; i < LanguageRowsSize; ++i) {
    const LanguageRow& row = LanguageRows[i];
    SCOPED_TRACE(Named(row.Language));
    ASSERT_NE(row.Native, nullptr);
    EXPECT_NE(*row.Native, L'\0');
    EXPECT_STREQ(NativeLanguageName(row.Language), row.Native);
    const NativeNameRow* native = NativeNameRowOf(row.Language);
    ASSERT_NE(native, nullptr);
    for (DialogWord word : {DialogWord::Prompt, DialogWord::Ok, DialogWord::Quit}) {
      EXPECT_NE(RowWord(*native, word), nullptr);
    }
  }
}

TEST(LanguageRows, EachOfTheTwelveHasALocalePrefixAndEachFurtherOneItsSubtags) {
  for (std::size_t i = 0; i < LanguageRowsSize; ++i) {
    const LanguageRow& row = LanguageRows[i];
    SCOPED_TRACE(Named(row.Language));
    std::size_t prefixes = 0;
    for (std::size_t p = 0; p < LanguageNameTableSize; ++p) {
      if (LanguageNameTable[p].Language == row.Language) ++prefixes;
    }
    EXPECT_EQ(prefixes == 0, row.Further);
    if (row.Further) {
      EXPECT_NE(*FurtherLanguageTable[i - LanguageNamesSize].Subtags, L'\0');
    }
  }
}

// Every row, and every prefix of the twelve, is reached by one of the
// rows' sample locales, which the preview runs; the near misses reach none.
TEST(LanguageRows, TheSampleLocalesPickTheirLanguageAndReachEveryRowAndPrefix) {
  for (std::size_t s = 0; s < SampleLocalesSize; ++s) {
    const SampleLocale& sample = SampleLocales[s];
    SCOPED_TRACE(Named(sample.Locale));
    const LanguageRow* row = LanguageRowOf(sample.Language);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(LocaleLanguage(*row, sample.Locale), sample.Language);
  }
  for (std::size_t i = 0; i < LanguageRowsSize; ++i) {
    bool reached = false;
    for (std::size_t s = 0; s < SampleLocalesSize; ++s) {
      reached = reached || SampleLocales[s].Language == LanguageRows[i].Language;
    }
    EXPECT_TRUE(reached) << Named(LanguageRows[i].Language);
  }
  for (std::size_t p = 0; p < LanguageNameTableSize; ++p) {
    bool reached = false;
    for (std::size_t s = 0; s < SampleLocalesSize; ++s) {
      // The first prefix that begins the locale is the one that decides.
      std::size_t first = 0;
      while (first < LanguageNameTableSize &&
             !StartsWith(SampleLocales[s].Locale, LanguageNameTable[first].Prefix)) {
        ++first;
      }
      reached = reached || first == p;
    }
    EXPECT_TRUE(reached) << Named(LanguageNameTable[p].Prefix);
  }
  ASSERT_GT(NearMissLocalesSize, 0u);
  for (std::size_t m = 0; m < NearMissLocalesSize; ++m) {
    EXPECT_EQ(TableLanguageOfLocaleName(NearMissLocales[m]), nullptr) << Named(NearMissLocales[m]);
    EXPECT_EQ(FurtherLanguageOfLocaleName(NearMissLocales[m]), nullptr)
        << Named(NearMissLocales[m]);
  }
}

TEST(LanguageRows, AnAliasIsFoldedAndNamesNoLanguageItself) {
  ASSERT_GT(LanguageAliasesSize, 0u);
  for (std::size_t a = 0; a < LanguageAliasesSize; ++a) {
    const LanguageAlias& alias = LanguageAliases[a];
    SCOPED_TRACE(Named(alias.Alias));
    for (const wchar_t* c = alias.Alias; *c != L'\0'; ++c) {
      EXPECT_TRUE(*c >= L'a' && *c <= L'z');
    }
    EXPECT_NE(LanguageRowOf(alias.Language), nullptr);
    EXPECT_EQ(LanguageNamed(alias.Alias), nullptr);
  }
}

// What each source's word stands for, and whether `languages` lists it.
TEST(LanguageOfWord, ReadsEachSourcesWordAsItsSourceWritesIt) {
  const struct {
    const wchar_t* Word;
    LanguageWord Form;
    const wchar_t* Languages;  // null: no list
    const wchar_t* Language;   // null: none
    bool Listed;
  } cases[] = {
      // A locale name: the table by prefix, the further rows by subtags.
      {L"de-DE_phoneb", LanguageWord::LocaleName, L"German", LanguageGerman, true},
      {L"ko-KR", LanguageWord::LocaleName, L"English,Korean", LanguageKorean, true},
      {L"ko-KR", LanguageWord::LocaleName, L"English", LanguageKorean, false},
      {L"es-MX", LanguageWord::LocaleName, L"Spanish", LanguageSpanish, true},
      {L"es-MX", LanguageWord::LocaleName, L"Spanish,Latin American Spanish",
       LanguageLatinAmericanSpanish, true},
      {L"es-MX", LanguageWord::LocaleName, L"English", LanguageSpanish, false},
      {L"es-MX", LanguageWord::LocaleName, nullptr, LanguageSpanish, false},
      {L"kok-IN", LanguageWord::LocaleName, L"Korean", nullptr, false},
      // A tag: the table by whole subtags.
      {L"fr-CA", LanguageWord::Tag, L"French", LanguageFrench, true},
      {L"frog", LanguageWord::Tag, L"French", nullptr, false},
      {L"pt-PT", LanguageWord::Tag, L"Brazilian", LanguageBrazilian, true},
      {L"pt-PT", LanguageWord::Tag, L"Brazilian,Portuguese", LanguagePortuguese, true},
      // A player's value: a name in any case, else a tag in any case.
      {L"german", LanguageWord::NameOrTag, L"German", LanguageGerman, true},
      {L"Korean", LanguageWord::NameOrTag, L"English", LanguageKorean, false},
      {L"ZH-hant", LanguageWord::NameOrTag, L"Chinese Traditional", LanguageChineseTraditional,
       true},
      {L"ko", LanguageWord::NameOrTag, nullptr, LanguageKorean, false},
      {L"Klingon", LanguageWord::NameOrTag, L"English", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Named(c.Word));
    const std::wstring list = c.Languages == nullptr ? L"" : c.Languages;
    bool listed = !c.Listed;
    EXPECT_EQ(LanguageOfWord(c.Word, c.Form, c.Languages == nullptr ? nullptr : &list, listed),
              c.Language);
    EXPECT_EQ(listed, c.Listed);
  }
}

}  // namespace
