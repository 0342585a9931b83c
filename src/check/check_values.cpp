// The folder check's look at the values the launcher reads: their bytes,
// the flags, the language list and the environment items.
#include <algorithm>
#include <iterator>
#include <set>

#include "check/check_context.h"
#include "language/language_rows.h"
#include "language/language_source.h"
#include "language/language_tags.h"
#include "language/user_language.h"
#include "settings/settings_keys.h"
#include "settings/value_forms.h"
#include "stores/store_language.h"

namespace {

// Whether the characters, taken as the bytes they came from, are UTF-8 with
// at least one character beyond ASCII: text an editor saved as UTF-8.
bool IsUtf8BeyondAscii(const std::wstring& text) {
  bool beyond = false;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned long lead = static_cast<unsigned long>(text[i]);
    // The lead byte gives the length of the sequence; 0 marks a byte that cannot start one: 0x80
    // to 0xC1, or 0xF5 and above. An "é" saved as UTF-8 arrives as 0xC3 0xA9, so the lead 0xC3
    // asks for two characters.
    const std::size_t length = lead < 0x80                   ? 1
                               : lead >= 0xC2 && lead < 0xE0 ? 2
                               : lead >= 0xE0 && lead < 0xF0 ? 3
                               : lead >= 0xF0 && lead < 0xF5 ? 4
                                                             : 0;
    // A sequence cut off by the end of the text is no UTF-8. A Latin-1 "é" (0xE9) as the last
    // character asks for three, finds one and gives false, so real Latin-1 text is not taken for
    // UTF-8.
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      // The top two bits of a continuation byte are 10; the mask keeps just those two.
      if ((static_cast<unsigned long>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    beyond = beyond || length > 1;
    i += length;
  }
  return beyond;
}

const wchar_t* MeantLanguage(const std::wstring& item) {
  const std::wstring folded = FoldedWord(item);
  for (std::size_t row = 0; row < LanguageAliasesSize; ++row) {
    if (folded == LanguageAliases[row].Alias) return LanguageAliases[row].Language;
  }
  for (std::size_t row = 0; row < LanguageRowsSize; ++row) {
    const LanguageRow& language = LanguageRows[row];
    if (language.Code != nullptr && folded == FoldedWord(language.Code)) return language.Language;
  }
  // Steam's code or a tag stands for its most particular language, as a
  // store's or a locale's does: es-419 for Latin American Spanish.
  const wchar_t* steam = SteamLanguageTag(folded);
  const std::wstring tag = CanonicalLanguageTag(steam != nullptr ? steam : item);
  const wchar_t* further = FurtherLanguageOfLocaleName(tag.c_str());
  if (further != nullptr) return further;
  const wchar_t* table = TableLanguageOfTag(tag);
  if (table != nullptr) return table;
  const std::vector<const wchar_t*>& names = KnownLanguageNames();
  return NearestWord(item, names.data(), names.size());
}

std::string AllLanguageNames() {
  std::string names;
  for (const wchar_t* name : KnownLanguageNames()) {
    // BytesOf cuts each character to one byte, so this list reads correctly for names in ASCII.
    names += (names.empty() ? "" : ", ") + BytesOf(name);
  }
  return names;
}

// What to write instead of a word that is no language name: the name it
// most likely means, or all of them.
std::string LanguageHint(const std::wstring& word) {
  const wchar_t* meant = MeantLanguage(word);
  if (meant == nullptr) return "the names are " + AllLanguageNames();
  return "did you mean '" + BytesOf(meant) + "'? Names are compared exactly, capitals included";
}

void CheckFlag(CheckContext& check, const wchar_t* key) {
  const std::wstring* value = check.Setting(key);
  if (value == nullptr) return;
  static const wchar_t* const Words[] = {L"true", L"True", L"1", L"false", L"False", L"0"};
  for (const wchar_t* word : Words) {
    if (*value == word) return;
  }
  check.Add(Rule::FlagValue, check.LineOf(key),
            Quoted(*value) + " does not turn " + BytesOf(key) + " on: the launcher reads it as off",
            "only true, True and 1 turn it on");
}

void CheckFlagEffect(CheckContext& check, const wchar_t* flag, const wchar_t* needs,
                     const std::string& without) {
  if (!check.FlagOn(flag) || check.Setting(needs) != nullptr) return;
  check.Add(Rule::NoEffect, check.LineOf(flag),
            BytesOf(flag) + " is on, but without a " + BytesOf(needs) + " line " + without);
}

// The '%NAME%' in a text, or an empty text.
std::wstring VariableReference(const std::wstring& text) {
  // Looks at the first two '%' of the text. "a%PATH%b" gives "%PATH%"; "100%" has no second '%'
  // and "%%" has no name between them, so both give an empty text.
  const std::wstring::size_type open = text.find(L'%');
  if (open == std::wstring::npos) return L"";
  const std::wstring::size_type close = text.find(L'%', open + 1);
  if (close == std::wstring::npos || close == open + 1) return L"";
  return text.substr(open, close - open + 1);
}

// Windows takes variable names without regard to the case of A-Z.
std::wstring VariableKey(std::wstring name) {
  for (wchar_t& c : name) {
    // 32 is the distance between a small ASCII letter and its capital. Characters beyond a-z stay
    // as they are, so names that differ in the case of an accented letter count as two.
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - 32);
  }
  return name;
}

}  // namespace

namespace {

// What a NUL does to a value Windows is given, or null where Windows is
// not given it.
const char* NulEffect(KeyPassing passing) {
  switch (passing) {
    case KeyPassing::CommandLine:
      return "Windows ends the command line there";
    case KeyPassing::FolderName:
      return "Windows ends the folder's name there";
    case KeyPassing::Variable:
      return "Windows ends that variable's name or value there";
    case KeyPassing::Nothing:
      break;
  }
  return nullptr;
}

}  // namespace

void CheckValueBytes(CheckContext& check) {
  // Only a file without a mark is read a character a byte.
  for (const SettingsKeyRow& row : SettingsKeyRows) {
    const wchar_t* key = row.Name;
    const std::wstring* value = check.Setting(key);
    if (!row.Names || check.Facts.Encoding != SettingsEncoding::Bytes || value == nullptr ||
        !IsUtf8BeyondAscii(*value))
      continue;
    check.Add(Rule::Utf8Text, check.LineOf(key),
              "the value of " + BytesOf(key) + " is UTF-8 ('" + BytesOf(*value) +
                  "' in an editor), but without a byte-order mark the launcher reads each byte "
                  "as one character (ISO 8859-1): " +
                  Quoted(*value),
              "save the file as \"UTF-8 with BOM\", which keeps every character as you "
              "see it, or keep the text ASCII or Latin-1");
  }
  for (const SettingsKeyRow& row : SettingsKeyRows) {
    const char* effect = NulEffect(row.Windows);
    const std::wstring* value = check.Setting(row.Name);
    if (effect == nullptr || value == nullptr || value->find(L'\0') == std::wstring::npos) continue;
    check.Add(Rule::NulByte, check.LineOf(row.Name),
              "the value of " + BytesOf(row.Name) + " holds a NUL byte: " + effect, "remove it");
  }
}

void CheckIllFormedText(CheckContext& check) {
  // Where the launcher uses the text as a name, the U+FFFD names a file,
  // folder or language that nobody shipped.
  for (std::size_t line : check.Facts.IllFormedLines) {
    const wchar_t* used = nullptr;
    for (const SettingsKeyRow& row : SettingsKeyRows) {
      if (row.Names && check.LineOf(row.Name) == line) used = row.Name;
    }
    if (used != nullptr) {
      check.Add(Rule::Utf8Invalid, line,
                "the value of " + BytesOf(used) +
                    " holds bytes that are not UTF-8, which the launcher reads as U+FFFD: " +
                    Quoted(*check.Setting(used)),
                "save the file as UTF-8 again");
    } else {
      check.Add(Rule::Utf8Invalid, FindingLevel::Warning, line,
                "the line holds bytes that are not UTF-8, which the launcher reads as U+FFFD",
                "save the file as UTF-8 again");
    }
  }
}

void CheckFlags(CheckContext& check) {
  for (const SettingsKeyRow& row : SettingsKeyRows) {
    if (row.Form == KeyForm::Flag) CheckFlag(check, row.Name);
  }
  CheckFlagEffect(check, KeyIsoLanguage, KeyLanguages,
                  "the launcher keeps the language name and makes no code of it");
  CheckFlagEffect(check, KeyLanguagePathOnly, KeyLocalePath,
                  "the launcher changes into no locale folder");
}

void CheckLanguages(CheckContext& check) {
  const std::wstring* value = check.Setting(KeyLanguages);
  if (value == nullptr) return;
  // An item written twice is one fault, told once.
  std::set<std::wstring> told;
  for (const std::wstring& item : SplitList(*value)) {
    bool known = item.empty();
    for (const wchar_t* name : KnownLanguageNames()) known = known || item == name;
    if (known || !told.insert(item).second) continue;
    check.Add(Rule::UnknownLanguage, check.LineOf(KeyLanguages),
              Quoted(item) +
                  " in languages is not a language name the launcher detects, so no "
                  "user matches it",
              LanguageHint(item));
  }
}

// The name of what looks like a further NAME=VALUE item after a ';' in a
// value ("1;B=2" gives "B"); empty when there is none. A list of folders
// (".;%PATH%", "C:\\a;D:\\b") has no '=' after its ';'.
static std::wstring ItemAfterSemicolon(const std::wstring& text) {
  // For "1;B=2" the ';' is at 1 and `end` runs from 2 to the '=' at 3, which gives "B". For
  // ".;%PATH%" the '%' stops the run at once, so the search goes on to the next ';'. Of several
  // such items the first is returned.
  for (std::size_t at = text.find(L';'); at != std::wstring::npos; at = text.find(L';', at + 1)) {
    std::size_t end = at + 1;
    while (end < text.size() &&
           ((text[end] >= L'A' && text[end] <= L'Z') || (text[end] >= L'a' && text[end] <= L'z') ||
            (text[end] >= L'0' && text[end] <= L'9') || text[end] == L'_')) {
      ++end;
    }
    // At least one name character must stand between ';' and '=', so ";=x" is not taken for an
    // item.
    if (end > at + 1 && end < text.size() && text[end] == L'=') {
      return text.substr(at + 1, end - at - 1);
    }
  }
  return L"";
}

void CheckEnvironmentVars(CheckContext& check) {
  const std::wstring* value = check.Setting(KeyEnvironmentVars);
  if (value == nullptr) return;
  const std::size_t line = check.LineOf(KeyEnvironmentVars);
  std::set<std::wstring> seen;  // by VariableKey
  for (const std::wstring& item : SplitList(*value)) {
    if (item.empty()) continue;  // two commas in a row: nothing is set
    const std::wstring::size_type equals = item.find(L'=');
    const std::wstring name = item.substr(0, equals);
    const std::wstring text = equals == std::wstring::npos ? item : item.substr(equals + 1);
    if (name.empty()) {
      check.Add(Rule::EnvEmptyName, line,
                Quoted(item) + " has no name before '=': Windows rejects it, so nothing is set");
      continue;
    }
    if (equals != std::wstring::npos &&
        (IsSettingsWhiteSpace(name.back()) || (!text.empty() && IsSettingsWhiteSpace(text[0])))) {
      std::wstring bare = name;
      std::wstring bareText = text;
      Trim(bare);
      Trim(bareText);
      check.Add(Rule::EnvBlank, line,
                Quoted(item) + ": white space around '=' stays, so the launcher sets " +
                    Quoted(name) + " to " + Quoted(text),
                "write " + check.EditorText(bare) + "=" + check.EditorText(bareText));
    }
    const std::wstring other = ItemAfterSemicolon(text);
    if (!other.empty()) {
      std::wstring meant = item;
      for (wchar_t& c : meant) {
        if (c == L';') c = L',';
      }
      check.Add(Rule::EnvSemicolon, line,
                Quoted(item) + ": ';' does not separate items, so the launcher sets " +
                    Quoted(name) + " to " + Quoted(text) + " and sets no " + Quoted(other),
                "write " + check.EditorText(meant));
    }
    const std::wstring reference = VariableReference(text);
    if (!reference.empty() && !check.FlagOn(KeyExpandVariables)) {
      check.Add(Rule::EnvPercent, line,
                "the value of " + Quoted(name) + " holds " + Quoted(reference) +
                    ": the launcher sets it as written and expands no variable",
                "the line "
                "expand_variables=1 would expand it");
    }
    if (!seen.insert(VariableKey(name)).second) {
      check.Add(Rule::EnvDuplicate, line,
                Quoted(name) +
                    " is set again (Windows ignores the case of names): the later "
                    "value " +
                    Quoted(text) + " wins");
    }
  }
}

void CheckForcedLanguage(CheckContext& check) {
  const std::wstring* value = check.Setting(KeyForceLanguage);
  if (value == nullptr) return;
  const std::size_t line = check.LineOf(KeyForceLanguage);
  const wchar_t* forced = ForcedLanguageName(check);
  if (forced == nullptr) {
    std::wstring name = *value;
    Trim(name);
    check.Add(Rule::ForceLanguage, line,
              Quoted(*value) +
                  " in force_language is not a language name: the launcher ignores it and "
                  "every user keeps their own language",
              LanguageHint(name));
    return;
  }
  if (check.Setting(KeyLanguages) == nullptr || check.ListsLanguage(forced)) return;
  check.Add(Rule::NoEffect, line,
            "force_language names " + BytesOf(forced) +
                ", which languages does not list: every user gets English");
}

namespace {

// The source a word of language_source most likely means: "store" for the
// names of stores and its near misses, "argument" for the command line's
// words, or null.
const wchar_t* MeantSource(const std::wstring& word) {
  // NearestWord is given the length 6 by hand below; it must change along with this array.
  static const wchar_t* const Sources[] = {L"store",    L"display", L"locale",
                                           L"argument", L"player",  L"game"};
  const std::wstring folded = FoldedWord(word);
  // Store names are too far from "store" for NearestWord, so they are matched first, after
  // folding: "GOG" and "gog" both mean "store".
  for (const wchar_t* store : {L"steam", L"epic", L"gog", L"stores", L"storefront"}) {
    if (folded == store) return L"store";
  }
  for (const wchar_t* argument : {L"args", L"arg", L"arguments", L"commandline", L"cmdline"}) {
    if (folded == argument) return L"argument";
  }
  for (const wchar_t* saved : {L"saved", L"choice", L"user"}) {
    if (folded == saved) return L"player";
  }
  // Catches typing errors in the six words themselves: "locales" is one letter from "locale".
  return NearestWord(word, Sources, 6);
}

std::string MeantText(const std::wstring& word) {
  const wchar_t* meant = MeantSource(word);
  return meant == nullptr ? "" : "did you mean '" + BytesOf(meant) + "'?";
}

}  // namespace

void CheckLanguageSource(CheckContext& check) {
  const std::wstring* value = check.Setting(KeyLanguageSource);
  if (value == nullptr) return;
  const std::size_t line = check.LineOf(KeyLanguageSource);
  const std::vector<std::wstring> items = SplitList(*value);
  if (ReadsAsSourceList(value)) {
    // A list that names the stores or the player's sources: each item
    // counts on its own.
    for (const std::wstring& item : items) {
      // The launcher asks the sources that make it a list, the display
      // languages and the locale.
      if (ReadsAsSourceList(&item) || item == L"display" || item == L"locale") continue;
      check.Add(Rule::LanguageSource, line,
                Quoted(item) +
                    " in language_source is not store, display or locale: the launcher ignores "
                    "it and asks the other sources",
                MeantText(item));
    }
    return;
  }
  std::wstring word = *value;
  Trim(word);
  if (word == L"locale" || word == L"display") return;
  // A list meant to name the stores: the item that means it.
  std::string meant = MeantText(word);
  for (std::size_t i = 0; meant.empty() && items.size() > 1 && i < items.size(); ++i) {
    meant = MeantText(items[i]);
  }
  check.Add(Rule::LanguageSource, line,
            Quoted(*value) +
                " in language_source is neither locale nor display: the launcher ignores it "
                "and takes the language from the locale",
            "write locale or display, or a list that names store (store,display)" +
                (meant.empty() ? "" : "; " + meant));
}

void CheckExpansion(CheckContext& check) {
  if (!check.FlagOn(KeyExpandVariables)) return;
  for (const SettingsKeyRow& row : SettingsKeyRows) {
    const std::wstring* value = check.Setting(row.Name);
    if (value == nullptr) continue;
    if (row.Expansion == KeyExpansion::UnderFlag && value->find(L'%') != std::wstring::npos) return;
    // The files the launcher names of its own are expanded whatever
    // expand_variables says, but %LAUNCHER_DIR% is set only under it.
    if (row.Expansion == KeyExpansion::Always && WithLauncherDirectory(check, *value) != *value)
      return;
  }
  check.Add(Rule::NoVariables, check.LineOf(KeyExpandVariables),
            "expand_variables is on, but no value that it expands holds a '%'");
}
