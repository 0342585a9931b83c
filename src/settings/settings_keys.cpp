// The keys' fuller rows. Only the check links this file: the launcher
// needs a key's name alone, which the constants give it.
#include "settings/settings_keys.h"

// Each row's bare words are pasted after their enum's name, so a word that is no enumerator fails
// to compile. The values fill SettingsKeyRow by position: a field added or moved there must be
// matched here.
const SettingsKeyRow SettingsKeyRows[SettingsKeyCount] = {
#define SETTINGS_KEY(Id, Name, Form, Expansion, Path, Names, Windows, NearMisses) \
  {Name,                                                                          \
   KeyForm::Form,                                                                 \
   KeyExpansion::Expansion,                                                       \
   KeyPathKind::Path,                                                             \
   Names,                                                                         \
   KeyPassing::Windows,                                                           \
   NearMisses,                                                                    \
   #Id},
#include "settings/settings_key_rows.h"
#undef SETTINGS_KEY
};

// Made from the same rows, so an index means the same key here and in SettingsKeyRows.
const wchar_t* const SettingsKeyNames[SettingsKeyCount] = {
#define SETTINGS_KEY(Id, Name, Form, Expansion, Path, Names, Windows, NearMisses) Name,
#include "settings/settings_key_rows.h"
#undef SETTINGS_KEY
};

// The match is exact, so a key with capitals finds nothing. The row returned is static and stays
// valid.
const SettingsKeyRow* FindKeyRow(const std::wstring& key) {
  for (const SettingsKeyRow& row : SettingsKeyRows) {
    if (key == row.Name) return &row;
  }
  return nullptr;
}

// Only a whole word matches: for "elevate", the row of allow_elevation compares "allowelevate" at
// 0 to 12, then "elevate" at 13 to 20, and its name is returned. If two rows held the same word,
// the earlier would win.
const wchar_t* KeyOfNearMiss(const std::wstring& folded) {
  for (const SettingsKeyRow& row : SettingsKeyRows) {
    const std::wstring words = row.NearMisses;
    for (std::size_t start = 0; start < words.size();) {
      std::size_t end = words.find(L' ', start);
      if (end == std::wstring::npos) end = words.size();
      if (words.compare(start, end - start, folded) == 0) return row.Name;
      start = end + 1;
    }
  }
  return nullptr;
}

const char* KeyFormWords(KeyForm form) {
  switch (form) {
    case KeyForm::Flag:
      return "flag";
    case KeyForm::Text:
      return "text";
    case KeyForm::List:
      return "comma list";
    case KeyForm::Word:
      return "word";
    case KeyForm::WordOrList:
      return "word, or a comma list with `store`";
  }
  // Reached only by a value outside the enumerators, as each of them has its case.
  return "";
}
