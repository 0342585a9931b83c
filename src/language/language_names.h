// The constant language names and codes. Each is defined once; the current
// language always points at one of them and is never copied or freed.
#ifndef LAUNCHER_LANGUAGE_LANGUAGE_NAMES_H
#define LAUNCHER_LANGUAGE_LANGUAGE_NAMES_H

#include <cstddef>

// Language<Id> for each row of language/language_rows.def: LanguageEnglish,
// LanguageLatinAmericanSpanish.
#define LANGUAGE_NAME(id, name) extern const wchar_t Language##id[];
#include "language/language_rows.def"

// Every language name, in the order of the locale table.
extern const wchar_t* const LanguageNames[12];
const std::size_t LanguageNamesSize = 12;

// A locale-name prefix and the language it names.
struct LanguagePrefixRow {
  const wchar_t* Prefix;
  const wchar_t* Language;
};

// A language name and its two-letter code.
struct IsoCodeRow {
  const wchar_t* Language;
  const wchar_t* Code;
};

// Tried from the top; the first row whose prefix begins the locale name wins.
extern const LanguagePrefixRow LanguageNameTable[];
extern const std::size_t LanguageNameTableSize;

extern const IsoCodeRow IsoCodeTable[];
extern const std::size_t IsoCodeTableSize;

// The languages games ship beyond the twelve. The locale table never gives
// them; a locale picks one only where `languages` lists it.
// A further language: the locale names that pick it, by whole subtags, and
// its two-letter code.
struct FurtherLanguageRow {
  const wchar_t* Subtags;  // the language subtags, blank-separated ("nb nn no")
  const wchar_t* Regions;  // blank-separated regions; null for any region or none
  bool AllButRegions;      // the row wants a region, and any but those
  const wchar_t* Language;
  const wchar_t* Code;
};

extern const FurtherLanguageRow FurtherLanguageTable[];
extern const std::size_t FurtherLanguageTableSize;

// The fonts that may draw a script, for the language dialog: faces to try
// in order (Windows' own for the script, then the open ones Linux systems
// carry), then the script's character set alone, with no face; the first
// that has every glyph of a text draws it.
struct ScriptFonts {
  const wchar_t* Faces;   // each ended by a NUL, the list by one more
  unsigned char Charset;  // a LOGFONT character set (SHIFTJIS_CHARSET: 128)
};

extern const ScriptFonts ScriptFontTable[];

// A language in the language dialog: its name in itself (German: Deutsch),
// the dialog's words in it, and its script's row of ScriptFontTable.
struct NativeNameRow {
  const wchar_t* Language;
  const wchar_t* Native;
  // One after the other, each ended by a NUL: the name that tells it from a
  // variant listed beside it (Español (España) beside Español
  // (Latinoamérica); empty where the name does), the prompt ("Choose your
  // language"), OK, and the button that ends the launch without a game.
  const wchar_t* Words;
  unsigned char Script;
};

enum class DialogWord { Distinct, Prompt, Ok, Quit };

// One of a row's words; null for an empty one.
const wchar_t* RowWord(const NativeNameRow& row, DialogWord word);

// A row for each language, the twelve and then the further ones: the
// launcher's one list of every language name.
extern const NativeNameRow NativeNameTable[];
extern const std::size_t NativeNameTableSize;

// A language's own name, by the language's constant (as LanguageNamed gives
// it); the name given when no row has it.
const wchar_t* NativeLanguageName(const wchar_t* language);

// A language's row; null when it has none.
const NativeNameRow* NativeNameRowOf(const wchar_t* language);

// Whether `text` begins with `prefix`, code unit by code unit.
bool StartsWith(const wchar_t* text, const wchar_t* prefix);

#endif  // LAUNCHER_LANGUAGE_LANGUAGE_NAMES_H
