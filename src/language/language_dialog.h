// The launcher's own language dialog: choose_language=first|shift|always,
// and -choose-language on the launcher's command line.
#ifndef LAUNCHER_LANGUAGE_LANGUAGE_DIALOG_H
#define LAUNCHER_LANGUAGE_LANGUAGE_DIALOG_H

#include <cstddef>
#include <string>

// The languages of the list that name one, each once, in the list's order:
// the dialog's items, which it shows only for two or more. The tables have
// fewer than ListedMost.
const std::size_t ListedMost = 64;
std::size_t ListedLanguages(const std::wstring& languages, const wchar_t* (&listed)[ListedMost]);

// Runs after the sources of language, with the language they gave; does
// nothing without choose_language or when the language was forced. Shows
// the dialog of the languages that `languages` lists (two at least), the
// given one selected: with `first` when no choice is saved in
// player_language_file, with `shift` also while Shift is held, with
// `always` at every start, and whatever the mode for -choose-language.
// Without `player` in language_source, a saved choice is taken as that
// source would take it. OK gives `language` the chosen one and saves it;
// false when the player cancelled, and nothing is to start.
bool OfferLanguageDialog(const wchar_t*& language, bool forced,
                         const std::wstring& binaryDirectory);

#endif  // LAUNCHER_LANGUAGE_LANGUAGE_DIALOG_H
