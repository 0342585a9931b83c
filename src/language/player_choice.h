// The player's own sources of language: an argument on the launcher's
// command line, the choice the player saved, the game's own settings file.
#ifndef LAUNCHER_LANGUAGE_PLAYER_CHOICE_H
#define LAUNCHER_LANGUAGE_PLAYER_CHOICE_H

#include <cstddef>
#include <string>

#include "settings/settings_keys.h"

// Whether a language_source item is one of the player's sources: argument,
// player or game.
bool IsPlayerSource(const std::wstring& item);

// The language a player's value names: a language name of the tables
// (German, Latin American Spanish; without regard to ASCII case), or a tag
// by whole subtags (de, pt-BR, zh-Hant): the further or table language that
// `languages` lists, else the table's, else the further one. Null when it
// names none.
const wchar_t* LanguageOfPlayerValue(const std::wstring& value, const std::wstring* languages);

// Whether `languages` takes the language a value names: without a list any
// language; with one, a listed name, or a tag whose further or table
// language is listed.
bool TakesPlayerValue(const std::wstring& value, const std::wstring* languages);

// The file player_language_file (or `key`) names, %NAME% expanded, relative
// ones in the launcher's folder; false without the key.
bool FindSavedChoicePath(const std::wstring& binaryDirectory, std::wstring& path,
                         const wchar_t* key = KeyPlayerLanguageFile);

// game_language_key as a section and a key: "Options/Language", or a key
// alone for a flat file; each trimmed. An empty key names nothing.
void SplitGameKey(const std::wstring& value, std::wstring& section, std::wstring& key);

// The saved choice's value, after the line that says why there is none
// unless `quiet`; empty when there is none.
std::wstring ReadSavedChoiceValue(const std::wstring& path, bool quiet);

// Asks one of the player's sources (`item` as IsPlayerSource takes it), with
// the lines of what it offered; the language taken, or null when it offers
// none that `languages` lists.
const wchar_t* FromPlayerSource(const std::wstring& item, const std::wstring& binaryDirectory,
                                const std::wstring* languages);

// The languages of a list that name one, each once, in the list's order;
// the tables have fewer than ListedMost.
const std::size_t ListedMost = 64;
std::size_t ListedLanguages(const std::wstring& languages, const wchar_t* (&listed)[ListedMost]);

// How choose_language stands, in the order the launch asks it.
enum class DialogSetup {
  Absent,       // no choose_language
  UnknownMode,  // not first, shift or always
  Forced,       // force_language named a language
  NoFile,       // no player_language_file
  TooFew,       // fewer than two languages listed
  Ready,        // the dialog may show, and its saved choice is a source
};

// Reads choose_language (its `mode` trimmed), player_language_file (its
// `path`) and the languages listed; says nothing.
DialogSetup LanguageDialogSetup(bool forced, const std::wstring& binaryDirectory,
                                std::wstring& mode, std::wstring& path,
                                const wchar_t* (&listed)[ListedMost], std::size_t& count);

// Whether the language dialog is set up (Ready), so that its saved choice
// is a source of language even where language_source does not list player.
bool DialogReadsSavedChoice(const std::wstring& binaryDirectory);

#endif  // LAUNCHER_LANGUAGE_PLAYER_CHOICE_H
