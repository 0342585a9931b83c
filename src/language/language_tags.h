// Language tags as stores and players write them (de, DE-at, zh-Hant-TW),
// read by the locale tables.
#ifndef LAUNCHER_LANGUAGE_LANGUAGE_TAGS_H
#define LAUNCHER_LANGUAGE_LANGUAGE_TAGS_H

#include <string>

// A tag as the locale tables read it: the language lower, a script
// capitalised, a region upper ("en-us" gives "en-US"); zh-Hans and zh-Hant,
// with any region, give zh-CN and zh-TW.
std::wstring CanonicalLanguageTag(const std::wstring& tag);

// The locale table's language of a canonical store tag, by whole subtags:
// "fr" and "fr-CA" give French, "zh-HK" Chinese Traditional, "frog" null.
const wchar_t* TableLanguageOfTag(const std::wstring& tag);

#endif  // LAUNCHER_LANGUAGE_LANGUAGE_TAGS_H
