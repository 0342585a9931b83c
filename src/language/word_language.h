// Which listed language a word stands for: a locale name, a store's tag, a
// player's value. The locale, the display languages, the stores, the
// player's sources and the check all decide it here.
#ifndef LAUNCHER_LANGUAGE_WORD_LANGUAGE_H
#define LAUNCHER_LANGUAGE_WORD_LANGUAGE_H

#include <string>

// How a word is read.
enum class LanguageWord {
  LocaleName,  // a locale name as Windows gives it: the locale table by prefix
  Tag,         // a canonical tag (CanonicalLanguageTag): the locale table by whole subtags
  NameOrTag,   // a player's value: a language name in any ASCII case, else a tag in any case
};

// The language `word` stands for: the first of its further and table
// languages (a name's own language) that `languages` lists, and then
// `listed` is true; else, or without a list, its table language, else its
// further one. Null when it stands for none.
const wchar_t* LanguageOfWord(const std::wstring& word, LanguageWord form,
                              const std::wstring* languages, bool& listed);

#endif  // LAUNCHER_LANGUAGE_WORD_LANGUAGE_H
