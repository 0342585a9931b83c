#include "stores/gog_info.h"

#include <cstring>
#include <vector>

#define JSMN_STATIC
#define JSMN_STRICT
#define JSMN_PARENT_LINKS
#include <jsmn.h>

#include "settings/settings_encoding.h"

namespace {

bool IsJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsWord(const char* at, std::size_t size, const char* word) {
  return size == std::strlen(word) && std::memcmp(at, word, size) == 0;
}

// Whether a primitive is true, false, null or a number of JSON's grammar.
bool IsPrimitive(const char* at, std::size_t size) {
  if (IsWord(at, size, "true") || IsWord(at, size, "false") || IsWord(at, size, "null")) {
    return true;
  }
  std::size_t i = 0;
  if (i < size && at[i] == '-') ++i;
  if (i < size && at[i] == '0') {
    ++i;
  } else if (i < size && IsDigit(at[i])) {
    while (i < size && IsDigit(at[i])) ++i;
  } else {
    return false;
  }
  if (i < size && at[i] == '.') {
    ++i;
    if (i == size || !IsDigit(at[i])) return false;
    while (i < size && IsDigit(at[i])) ++i;
  }
  if (i < size && (at[i] == 'e' || at[i] == 'E')) {
    ++i;
    if (i < size && (at[i] == '+' || at[i] == '-')) ++i;
    if (i == size || !IsDigit(at[i])) return false;
    while (i < size && IsDigit(at[i])) ++i;
  }
  return i == size;
}

int HexValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadHex4(const char* at, std::size_t left, unsigned long& unit) {
  if (left < 4) return false;
  unit = 0;
  for (int k = 0; k < 4; ++k) {
    const int digit = HexValue(at[k]);
    if (digit < 0) return false;
    unit = unit * 16 + static_cast<unsigned long>(digit);
  }
  return true;
}

// The separators between a container's children: exactly one ',' between
// siblings, one ':' between a key and its value, white space aside; and
// nothing but white space around the one root value.
bool OnlyBlanksAnd(const char* from, const char* to, char separator) {
  bool seen = separator == '\0';
  for (const char* at = from; at < to; ++at) {
    if (IsJsonBlank(*at)) continue;
    if (*at != separator || seen) return false;
    seen = true;
  }
  return seen;
}

// The end of a container whose children have all come: nothing but white
// space before its bracket. A key ends with its value.
bool Close(const char* bytes, const jsmntok_t& done, const char*& last) {
  if (done.type == JSMN_STRING) return true;
  if (!OnlyBlanksAnd(last, bytes + done.end - 1, '\0')) return false;
  last = bytes + done.end;
  return true;
}

// A top-level id as compared: its kind and text, so that the string "5"
// is not the number 5; a container equals nothing.
void SetId(const jsmntok_t& token, const char* text, std::size_t length, const std::string& decoded,
           std::string& id) {
  id.assign(1, token.type == JSMN_STRING ? 's' : token.type == JSMN_PRIMITIVE ? 'p' : 'c');
  if (token.type == JSMN_STRING) id += decoded;
  if (token.type == JSMN_PRIMITIVE) id.append(text, length);
  if (token.type != JSMN_STRING && token.type != JSMN_PRIMITIVE) id.append(text - 1, 1 + length);
}

}  // namespace

bool DecodeJsonString(const char* inside, std::size_t size, std::string& text) {
  text.clear();
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(inside[i]);
    if (c < 0x20) return false;
    if (c != '\\') {
      text += static_cast<char>(c);
      continue;
    }
    if (++i == size) return false;
    const char escape = inside[i];
    const char* simple = "\"\"\\\\//b\bf\fn\nr\rt\t";
    bool done = false;
    for (const char* s = simple; *s != '\0'; s += 2) {
      if (escape == s[0]) {
        text += s[1];
        done = true;
        break;
      }
    }
    if (done) continue;
    unsigned long unit = 0;
    if (escape != 'u' || !ReadHex4(inside + i + 1, size - i - 1, unit)) return false;
    i += 4;
    unsigned long low = 0;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 2 < size && inside[i + 1] == '\\' &&
        inside[i + 2] == 'u' && ReadHex4(inside + i + 3, size - i - 3, low) && low >= 0xDC00 &&
        low < 0xE000) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
      i += 6;
    } else if (unit >= 0xD800 && unit < 0xE000) {
      unit = 0xFFFD;
    }
    AppendUtf8(unit, text);
  }
  return true;
}

namespace {

// Reads the file into `info`; false for one that is not well-formed.
bool ReadInto(const char* bytes, std::size_t size, GogInfo& info) {
  // jsmn counts in int; a file this size is far beyond any info file.
  if (size > 0x7FFFFFF) return false;
  jsmn_parser parser;
  jsmn_init(&parser);
  const int count = jsmn_parse(&parser, bytes, size, nullptr, 0);
  if (count <= 0) return false;
  std::vector<jsmntok_t> tokens(static_cast<std::size_t>(count));
  jsmn_init(&parser);
  if (jsmn_parse(&parser, bytes, size, tokens.data(), static_cast<unsigned int>(count)) != count)
    return false;
  // The tokens come in the file's order, each container before its
  // children. Walk them with the open containers on a stack, checking what
  // stands between them.
  struct Open {
    int Token;
    int Left;  // children still to come
  };
  Open open[GogInfoMaxDepth];
  std::size_t depth = 0;
  const char* last = bytes;  // the end of what was checked so far
  std::string rootGameId;
  std::string gameId;
  bool hasRoot = false;
  bool hasGame = false;
  std::string key;     // the key just read: a value follows its key at once
  std::string topKey;  // the last key of the root object
  for (int t = 0; t < count; ++t) {
    const jsmntok_t& token = tokens[static_cast<std::size_t>(t)];
    if (token.start < 0 || token.end < token.start) return false;
    // Close the containers (and keys) whose children have all come.
    while (depth > 0 && open[depth - 1].Left == 0) {
      if (!Close(bytes, tokens[static_cast<std::size_t>(open[depth - 1].Token)], last))
        return false;
      --depth;
    }
    if (depth == 0 ? t != 0 : token.parent != open[depth - 1].Token) return false;
    const jsmntok_t* parent =
        depth == 0 ? nullptr : &tokens[static_cast<std::size_t>(open[depth - 1].Token)];
    const bool isKey = parent != nullptr && parent->type == JSMN_OBJECT;
    // Before a token: its container's opening, a ',' after a sibling, or
    // the ':' after its key.
    const char* from = parent == nullptr ? bytes : last;
    char separator = '\0';
    if (parent != nullptr && parent->type == JSMN_STRING) separator = ':';
    if (parent != nullptr && parent->type != JSMN_STRING && last != bytes + parent->start + 1) {
      separator = ',';
    }
    if (!OnlyBlanksAnd(from, bytes + token.start - (token.type == JSMN_STRING ? 1 : 0),
                       separator)) {
      return false;
    }
    const char* text = bytes + token.start;
    const std::size_t length = static_cast<std::size_t>(token.end - token.start);
    if (isKey && (token.type != JSMN_STRING || token.size != 1)) return false;
    if (!isKey && token.type == JSMN_STRING && token.size != 0) return false;
    if (token.type == JSMN_PRIMITIVE && (token.size != 0 || !IsPrimitive(text, length)))
      return false;
    std::string decoded;
    if (token.type == JSMN_STRING && !DecodeJsonString(text, length, decoded)) return false;
    if (isKey) key = decoded;
    if (isKey && depth == 1) topKey = decoded;
    // A value straight inside the root object, or the first string of its
    // languages array.
    const bool topLevel = parent != nullptr && parent->type == JSMN_STRING && depth == 2;
    if (topLevel && key == "rootGameId") {
      // A null root is no root, as an absent one.
      hasRoot = !(token.type == JSMN_PRIMITIVE && IsWord(text, length, "null"));
      SetId(token, text, length, decoded, rootGameId);
    } else if (topLevel && key == "gameId") {
      hasGame = true;
      SetId(token, text, length, decoded, gameId);
    } else if (topLevel && key == "languages") {
      info.HasLanguage = false;
      info.Language.clear();
    }
    if (parent != nullptr && parent->type == JSMN_ARRAY && depth == 3 && topKey == "languages" &&
        token.type == JSMN_STRING && !info.HasLanguage) {
      info.HasLanguage = true;
      info.Language = decoded;
    }
    if (parent != nullptr) --open[depth - 1].Left;
    last = bytes + token.end + (token.type == JSMN_STRING ? 1 : 0);
    if (token.type == JSMN_OBJECT || token.type == JSMN_ARRAY || isKey) {
      if (depth == GogInfoMaxDepth) return false;
      open[depth++] = {t, token.size};
      if (token.type != JSMN_STRING) last = bytes + token.start + 1;
    }
  }
  for (; depth > 0; --depth) {
    if (open[depth - 1].Left != 0) return false;
    if (!Close(bytes, tokens[static_cast<std::size_t>(open[depth - 1].Token)], last)) return false;
  }
  if (!OnlyBlanksAnd(last, bytes + size, '\0')) return false;
  info.WellFormed = tokens[0].type == JSMN_OBJECT;
  info.BaseGame = !hasRoot || (hasGame && rootGameId == gameId);
  return info.WellFormed;
}

}  // namespace

GogInfo ReadGogInfo(const char* bytes, std::size_t size) {
  GogInfo info;
  // What was read of a file that is not JSON is no answer.
  if (!ReadInto(bytes, size, info)) return GogInfo();
  return info;
}
