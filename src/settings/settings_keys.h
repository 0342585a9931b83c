// The keys the launcher reads, made from their rows (settings_key_rows.h).
// The launcher's steps name a key by its constant, which is its name and
// nothing more, so the launcher carries no more of a key than before; the
// check reads the fuller rows, which only it links.
#ifndef LAUNCHER_SETTINGS_SETTINGS_KEYS_H
#define LAUNCHER_SETTINGS_SETTINGS_KEYS_H

#include <cstddef>
#include <string>

// The form of a key's value, as the manual names it.
enum class KeyForm {
  Flag,        // on for true, True and 1 alone
  Text,        // taken as written
  List,        // a comma list
  Word,        // one of a few words
  WordOrList,  // a word, or a comma list of them
};

// When %NAME% in a key's value is expanded.
enum class KeyExpansion {
  Never,
  UnderFlag,  // when expand_variables is on
  Always,     // the files the launcher names of its own
};

// What a key's value names on the disk.
enum class KeyPathKind {
  None,
  Program,       // a program, quotes and all, as the command line holds it
  LocaleFolder,  // the start of the locale folder's name, taken as written
  Folder,        // a folder, trimmed
  File,          // a file the launcher reads or writes, trimmed
};

// What Windows is given a key's value as, where it ends at a NUL.
enum class KeyPassing {
  Nothing,      // Windows is not given the text itself
  CommandLine,  // part of the program's command line
  FolderName,   // the name of a folder to change into
  Variable,     // a variable's name or value
};

// One constant per key: the key's name.
#define SETTINGS_KEY(Id, Name, Form, Expansion, Path, Names, Windows, NearMisses) \
  constexpr const wchar_t* Id = Name;
#include "settings/settings_key_rows.h"
#undef SETTINGS_KEY

// A key's whole row, for the check.
struct SettingsKeyRow {
  const wchar_t* Name;  // as the table stores it
  KeyForm Form;
  KeyExpansion Expansion;
  KeyPathKind Path;
  bool Names;  // its text is taken as names: of a file, a folder, a language, a variable
  KeyPassing Windows;
  const wchar_t* NearMisses;  // folded words between blanks
  const char* Id;             // the constant's name, for the tests that tie code to rows
};

constexpr std::size_t SettingsKeyCount = 0
#define SETTINGS_KEY(Id, Name, Form, Expansion, Path, Names, Windows, NearMisses) +1
#include "settings/settings_key_rows.h"
#undef SETTINGS_KEY
    ;
extern const SettingsKeyRow SettingsKeyRows[SettingsKeyCount];
// The keys' names alone, in the rows' order.
extern const wchar_t* const SettingsKeyNames[SettingsKeyCount];

// The row of a lower-cased key, or null when the launcher reads no such key.
const SettingsKeyRow* FindKeyRow(const std::wstring& key);

// The key whose near misses hold `folded` (a word as FoldedWord makes it),
// or null.
const wchar_t* KeyOfNearMiss(const std::wstring& folded);

// A form as the manual's key tables write it: "flag", "comma list".
const char* KeyFormWords(KeyForm form);

#endif  // LAUNCHER_SETTINGS_SETTINGS_KEYS_H
