// The launcher's own language dialog: choose_language=first|shift|always,
// and -choose-language on the launcher's command line.
#ifndef LAUNCHER_LANGUAGE_LANGUAGE_DIALOG_H
#define LAUNCHER_LANGUAGE_LANGUAGE_DIALOG_H

#include <string>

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

// Whether the dialog is set up to be shown (choose_language first, shift or
// always, no forced language, player_language_file, two languages listed),
// so that its saved choice is a source of language even where
// language_source does not list player. Says nothing.
bool DialogReadsSavedChoice(bool forced, const std::wstring& binaryDirectory);

#endif  // LAUNCHER_LANGUAGE_LANGUAGE_DIALOG_H
