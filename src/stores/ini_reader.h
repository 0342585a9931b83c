// The readers of the small text files a player's choice of language lives
// in: a game's own settings (an INI file, or flat key=value lines) and the
// launcher's one-line file of the saved choice. Bytes in, an answer out; no
// file is opened here.
#ifndef LAUNCHER_STORES_INI_READER_H
#define LAUNCHER_STORES_INI_READER_H

#include <cstddef>
#include <string>

// The largest game settings file read; a larger one is refused whole.
const std::size_t GameSettingsLimit = 1024 * 1024;
// The largest saved choice read.
const std::size_t SavedChoiceLimit = 4096;

enum class TextRead {
  Found,           // the value is in Value
  NotText,         // not UTF-8 or UTF-16 LE with its mark, or it holds a NUL
  NoKey,           // the section or the key is not there
  NoValue,         // the key is there with nothing after its =
  UnendedSection,  // a [ with no ] on its line
  NotOneLine,      // a saved choice of more than one line
};

struct TextAnswer {
  TextRead Status = TextRead::NoKey;
  std::wstring Value;
};

// The characters of a settings file: UTF-8 with or without its mark, or
// UTF-16 LE with its mark. False for anything else: ill-formed UTF-8, UTF-16
// without a mark or big-endian, a NUL.
bool DecodeSettingsText(const char* bytes, std::size_t count, std::wstring& text);

// The value of `key` in `section` of INI text, both names without regard to
// ASCII case; with an empty `section`, a key of a flat file (or of the lines
// before the first section). Lines whose first character is ; or # are
// comments; blanks around names and values are trimmed, and one pair of
// double quotes around a value is taken off. The first such key counts.
TextAnswer ReadIniValue(const char* bytes, std::size_t count, const std::wstring& section,
                        const std::wstring& key);

// The saved choice: UTF-8 text of one line (a line end after it allowed),
// trimmed.
TextAnswer ReadSavedChoice(const char* bytes, std::size_t count);

#endif  // LAUNCHER_STORES_INI_READER_H
