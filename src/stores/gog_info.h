// GOG's goggame-<id>.info files beside a game: JSON, one for the game and
// one for each add-on. Another program's file: bounded, tokenized by jsmn in
// an array of its own size, and an answer only when the whole file is
// well-formed JSON.
#ifndef LAUNCHER_STORES_GOG_INFO_H
#define LAUNCHER_STORES_GOG_INFO_H

#include <cstddef>
#include <string>

struct GogInfo {
  bool WellFormed = false;
  bool BaseGame = false;  // rootGameId absent, or the same as gameId
  bool HasLanguage = false;
  std::string Language;  // the languages array's first string, as UTF-8
};

// Containers nested deeper than this make a file not well-formed.
const std::size_t GogInfoMaxDepth = 64;

// Reads an info file's bytes. Of keys met twice, the last counts, as JSON
// readers take it.
GogInfo ReadGogInfo(const char* bytes, std::size_t size);

// The text of a JSON string's inside (its escapes undone, \u pairs joined,
// a lone surrogate as U+FFFD) as UTF-8; false for a bad escape or a control
// character.
bool DecodeJsonString(const char* inside, std::size_t size, std::string& text);

#endif  // LAUNCHER_STORES_GOG_INFO_H
