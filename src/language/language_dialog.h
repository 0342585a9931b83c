// The launcher's own language dialog: choose_language=first|shift|always,
// and -choose-language on the launcher's command line.
#ifndef LAUNCHER_LANGUAGE_LANGUAGE_DIALOG_H
#define LAUNCHER_LANGUAGE_LANGUAGE_DIALOG_H

#include <cstddef>
#include <string>
#include <vector>

#include "platform/platform.h"

// Runs after the sources of language, with the language they gave; does
// nothing without choose_language or when the language was forced. Shows
// the dialog of the languages that `languages` lists (two at least), the
// given one selected: with `first` when no choice is saved in
// player_language_file, with `shift` also while Shift is held, with
// `always` at every start, and whatever the mode for -choose-language.
// The saved choice has been asked by then, as a source (see
// DialogReadsSavedChoice); OK gives `language` the chosen one and saves it;
// false when the player cancelled, and nothing is to start.
bool OfferLanguageDialog(const wchar_t*& language, bool forced,
                         const std::wstring& binaryDirectory);

// A language's name in the dialog among the `count` listed: its own name,
// or, beside a variant whose name begins with it (Español beside Español
// (Latinoamérica)), the one that says which (Español (España)).
const wchar_t* DialogName(const wchar_t* language, const wchar_t* const* listed, std::size_t count);

// The type-ahead of the dialog's list: the first item from `from` on (and
// round) whose whole name begins with what was typed, without regard to
// case; -1 when none does.
int TypeAheadItem(const DialogLanguage* items, std::size_t count, const wchar_t* typed, int from);

#endif  // LAUNCHER_LANGUAGE_LANGUAGE_DIALOG_H
