// Where the language comes from: the user's format locale (as always), or,
// with language_source=display, the display languages the user put in order.
#ifndef LAUNCHER_LANGUAGE_LANGUAGE_SOURCE_H
#define LAUNCHER_LANGUAGE_LANGUAGE_SOURCE_H

#include <string>

#include "language/language_tags.h"  // what its callers of before took from it

// Runs between force_language and the supported list, and gives the
// language that the list then narrows. Reads language_source, with its line
// when present. A forced language stays. Otherwise, with the locale as
// source, the locale's further language (Korean for ko-KR) is taken when
// `languages` lists it. With the display languages as source, the first
// that `languages` lists among each display language's further and table
// language, then the locale's, is taken; without `languages`, the table's
// language of the first display language. A line says what was taken.
//
// With a list that names `store` (language_source=store,display), each
// source is asked in the order written and the locale last: the stores
// (only the one that started the launch: Epic, else Steam, else GOG,
// through the launcher's folder `binaryDirectory`), the display languages,
// the locale; the first language that `languages` lists is taken, or,
// without `languages`, the store's table language. A store whose answer is
// empty, unknown or not listed sends the choice on to the next source.
//
// This start's -language= (argument) always goes before a choice saved
// earlier (player). Where the language dialog reads its saved choice and
// language_source does not list player, the saved choice is asked right
// after argument, or first of all; a line says where it stood.
const wchar_t* ApplyLanguageSource(const wchar_t* currentLanguage, const std::wstring& localeName,
                                   bool forced, const std::wstring& binaryDirectory);

// Whether a value of language_source reads as a list of sources: it names
// `store` or one of the player's sources (null: no key). Any other value
// keeps its meaning of before, locale or display.
bool ReadsAsSourceList(const std::wstring* value);

#endif  // LAUNCHER_LANGUAGE_LANGUAGE_SOURCE_H
