/*
 * Builds the full language table and the sample, near-miss and alias lists from one row file,
 * language_rows.def, included once per table with macros that pick the fields it keeps. Lookup by
 * name then scans the full table.
 */
#include "language/language_rows.h"

#include <cwchar>

#include "language/language_names.h"

const LanguageRow LanguageRows[] = {
#define TABLE_LANGUAGE(id, name, code, steamCode, steamTag, native, words, script) \
  {Language##id, code, steamCode, steamTag, native, false},
#define UNCODED_LANGUAGE(id, name, native, words, script) \
  {Language##id, nullptr, nullptr, nullptr, native, false},
#define FURTHER_LANGUAGE(id, name, code, subtags, regions, allButRegions, steamCode, steamTag, \
                         native, words, script)                                                \
  {Language##id, code, steamCode, steamTag, native, true},
#include "language/language_rows.def"
};
const std::size_t LanguageRowsSize = sizeof(LanguageRows) / sizeof(LanguageRows[0]);

// Compares text, not pointers, so a copy of a name finds its row too; `language` must not be null.
const LanguageRow* LanguageRowOf(const wchar_t* language) {
  for (const LanguageRow& row : LanguageRows) {
    if (std::wcscmp(row.Language, language) == 0) return &row;
  }
  return nullptr;
}

const SampleLocale SampleLocales[] = {
#define SAMPLE_LOCALE(id, locale) {locale, Language##id},
#include "language/language_rows.def"
};
const std::size_t SampleLocalesSize = sizeof(SampleLocales) / sizeof(SampleLocales[0]);

const wchar_t* const NearMissLocales[] = {
#define NEAR_MISS_LOCALE(locale) locale,
#include "language/language_rows.def"
};
const std::size_t NearMissLocalesSize = sizeof(NearMissLocales) / sizeof(NearMissLocales[0]);

// Language##id pastes the row's id into a constant's name, so an alias for an undeclared language
// does not compile.
const LanguageAlias LanguageAliases[] = {
#define LANGUAGE_ALIAS(id, alias) {alias, Language##id},
#include "language/language_rows.def"
};
const std::size_t LanguageAliasesSize = sizeof(LanguageAliases) / sizeof(LanguageAliases[0]);
