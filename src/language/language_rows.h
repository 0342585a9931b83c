// The language rows whole, for the check, the preview and the tests: the
// launcher reads only the compact views of language_names.h, which are
// made of the same rows (language_rows.def).
#ifndef LAUNCHER_LANGUAGE_LANGUAGE_ROWS_H
#define LAUNCHER_LANGUAGE_LANGUAGE_ROWS_H

#include <cstddef>

struct LanguageRow {
  const wchar_t* Language;   // the constant Language<Id>
  const wchar_t* Code;       // the code iso_language gives; null for plain Chinese
  const wchar_t* SteamCode;  // Steam's code for it; null where Steam has none
  const wchar_t* SteamTag;   // the tag Steam's code stands for
  const wchar_t* Native;     // its name in itself
  bool Further;              // a further language, not one of the twelve
};

// Every language, the twelve first, in the order of their tables.
extern const LanguageRow LanguageRows[];
extern const std::size_t LanguageRowsSize;

// The row of a language constant or name; null for none.
const LanguageRow* LanguageRowOf(const wchar_t* language);

// A locale name and the language its row says it picks.
struct SampleLocale {
  const wchar_t* Locale;
  const wchar_t* Language;
};

// A locale for each locale prefix of the twelve and for each further
// language, and both of the regions that decide a variant (es-MX, es-419).
extern const SampleLocale SampleLocales[];
extern const std::size_t SampleLocalesSize;

// Locales that only begin like a language's tag, and pick none.
extern const wchar_t* const NearMissLocales[];
extern const std::size_t NearMissLocalesSize;

// A name packagers write for a language that the launcher names otherwise,
// folded as FoldedWord folds it ("latam" for Latin American Spanish).
struct LanguageAlias {
  const wchar_t* Alias;
  const wchar_t* Language;
};

extern const LanguageAlias LanguageAliases[];
extern const std::size_t LanguageAliasesSize;

#endif  // LAUNCHER_LANGUAGE_LANGUAGE_ROWS_H
