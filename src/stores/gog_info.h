// GOG's goggame-<id>.info files beside a game: JSON, one for the game and
// one for each add-on. Another program's file: read in one pass, in time
// linear in its size whatever its shape, and an answer only when the whole
// file is well-formed JSON.
#ifndef LAUNCHER_STORES_GOG_INFO_H
#define LAUNCHER_STORES_GOG_INFO_H

#include <cstddef>
#include <string>

struct GogInfo {
  bool WellFormed = false;
  bool BaseGame = false;  // rootGameId absent or null, or the same id as gameId
  bool HasLanguage = false;
  std::string Language;  // the languages array's first string, as UTF-8
};

// Containers nested deeper than this make a file not well-formed; the
// reader stops at the first one.
const std::size_t GogInfoMaxDepth = 64;

// Reads an info file's bytes. Of keys met twice, the last counts, as JSON
// readers take it. Two ids are the same when they are the same number,
// written as a number or as a string ("1", 1, 1.0); other strings when
// their texts are; null, true, false, an object or an array is the same as
// nothing. The text is UTF-8 without a byte-order mark: a string or a key
// whose bytes beyond ASCII are not well-formed UTF-8 (an overlong form, an
// encoded surrogate, a value above U+10FFFF, a stray continuation byte, a
// sequence cut short, a byte that never starts one) makes the file not
// well-formed, as Python's json takes the bytes decoded strictly as UTF-8
// (json.loads of the bytes themselves lets encoded surrogates through and
// takes a mark). With `blocks` (where the processor has SSE2: ProcessorHasSse2)
// runs of like bytes are passed sixteen at a time; the answer is the same.
GogInfo ReadGogInfo(const char* bytes, std::size_t size, bool blocks);

// The text of a JSON string's inside (its escapes undone, \u pairs joined,
// a lone surrogate as U+FFFD) as UTF-8, its bytes beyond ASCII as they are
// (ReadGogInfo has checked them); false for a bad escape or a control
// character.
bool DecodeJsonString(const char* inside, std::size_t size, std::string& text);

#endif  // LAUNCHER_STORES_GOG_INFO_H
