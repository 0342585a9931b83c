#include "stores/gog_info.h"

#include <cstdint>
#include <cstring>

#include "base/text_codecs.h"
#include "stores/json_blocks.h"

namespace {

bool IsJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

const char* SkipBlanks(const char* at, const char* stop) {
  while (at < stop && IsJsonBlank(*at)) ++at;
  return at;
}

const char* SkipDigits(const char* at, const char* stop) {
  while (at < stop && IsDigit(*at)) ++at;
  return at;
}

// What a byte can be in a JSON text, as bits of its class.
enum : unsigned char {
  PlainByte = 1,   // an ASCII byte that stands for itself inside a string
  HexByte = 2,     // a digit of a \u escape
  EscapeByte = 4,  // follows a backslash as an escape of its own
};

struct ByteClasses {
  unsigned char Of[256];
};

constexpr ByteClasses MakeByteClasses() {
  ByteClasses classes{};
  for (int c = 0; c < 256; ++c) {
    unsigned char bits = 0;
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') bits |= PlainByte;
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) bits |= HexByte;
    for (char escape : {'"', '\\', '/', 'b', 'f', 'n', 'r', 't'}) {
      if (c == escape) bits |= EscapeByte;
    }
    classes.Of[c] = bits;
  }
  return classes;
}

constexpr ByteClasses Classes = MakeByteClasses();

unsigned char ClassOf(char c) { return Classes.Of[static_cast<unsigned char>(c)]; }

// The eight bytes at `at` as one word, in their order in memory.
std::uint64_t WordAt(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The four bytes at `at` as one word, in their order in memory.
std::uint32_t FourBytesAt(const char* at) {
  std::uint32_t word = 0;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The bytes of `word` that are a quote, a backslash, a control character
// or beyond ASCII have their high bit set: exactly for the first of them,
// which is all that counts; nothing for a word of plain bytes.
std::uint64_t SpecialBytes(std::uint64_t word) {
  const std::uint64_t ones = 0x0101010101010101u;
  const std::uint64_t highs = 0x8080808080808080u;
  const std::uint64_t quotes = word ^ (ones * '"');
  const std::uint64_t backslashes = word ^ (ones * '\\');
  const std::uint64_t found =
      ((quotes - ones) & ~quotes) | ((backslashes - ones) & ~backslashes) | (word - ones * 0x20);
  // A byte beyond ASCII has its own high bit set, and one before it in a
  // word of plain bytes borrows from none.
  return (found | word) & highs;
}

// Past a run of ASCII bytes that stand for themselves inside a string, as
// in a long string: in blocks of 16 where the processor takes them (`blocks`),
// else 32, 16, then 8 at a time while none of them ends the run.
const char* SkipPlain(const char* at, const char* stop, bool blocks) {
  if (at == stop || !(ClassOf(*at) & PlainByte)) return at;
  if (blocks) {
    at = SkipPlainBlocks(at, stop);
  } else {
    while (stop - at >= 32 &&
           (SpecialBytes(WordAt(at)) | SpecialBytes(WordAt(at + 8)) |
            SpecialBytes(WordAt(at + 16)) | SpecialBytes(WordAt(at + 24))) == 0) {
      at += 32;
    }
    while (stop - at >= 16 && (SpecialBytes(WordAt(at)) | SpecialBytes(WordAt(at + 8))) == 0) {
      at += 16;
    }
    while (stop - at >= 8 && SpecialBytes(WordAt(at)) == 0) at += 8;
  }
  while (at < stop && (ClassOf(*at) & PlainByte)) ++at;
  return at;
}

bool IsBeyondAscii(char c) { return static_cast<unsigned char>(c) >= 0x80; }

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Past one character of two to four bytes at `at`, whose first byte is
// beyond ASCII; null unless it is well-formed UTF-8, as the Unicode
// Standard's table of well-formed byte sequences has it: a first byte of C2
// to F4 (80 to BF only continue one, C0 and C1 begin an overlong form, F5
// and above a value past U+10FFFF), then bytes of 80 to BF, the second one
// narrower after E0 and F0 (an overlong form), ED (a surrogate) and F4
// (past U+10FFFF). Python decodes UTF-8 by the same table.
const char* SkipCharacter(const char* at, const char* stop) {
  const unsigned char first = static_cast<unsigned char>(at[0]);
  if (first < 0xC2 || first > 0xF4) return nullptr;
  const std::ptrdiff_t length = first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
  if (stop - at < length) return nullptr;
  const unsigned char second = static_cast<unsigned char>(at[1]);
  const unsigned char lowest = first == 0xE0 ? 0xA0 : first == 0xF0 ? 0x90 : 0x80;
  const unsigned char highest = first == 0xED ? 0x9F : first == 0xF4 ? 0x8F : 0xBF;
  if (second < lowest || second > highest) return nullptr;
  for (std::ptrdiff_t k = 2; k < length; ++k) {
    if (!IsContinuation(at[k])) return nullptr;
  }
  return at + length;
}

// Past characters beyond ASCII inside a string, as in a word of another
// script, and the few plain bytes between two of them; at the first byte
// that ends the string or within a run of plain bytes, which SkipPlain
// passes faster; null where a character is not UTF-8: the file is UTF-8 or
// it is not JSON. Only here are such bytes passed, in blocks or not.
const char* SkipCharacters(const char* at, const char* stop) {
  for (;;) {
    // Most characters of three bytes, as in a text of Chinese, at a glance:
    // any continuation byte may follow their first byte.
    const unsigned char first = static_cast<unsigned char>(at[0]);
    if (stop - at >= 3 && first >= 0xE1 && first <= 0xEF && first != 0xED &&
        IsContinuation(at[1]) && IsContinuation(at[2])) {
      at += 3;
    } else {
      at = SkipCharacter(at, stop);
      if (at == nullptr) return nullptr;
    }
    // A few plain bytes before the next such character, as in "\xC3\xA9 a
    // \xC3\xA9", here rather than back in SkipPlain; a longer run is its.
    const char* const plain = at;
    while (at < stop && at - plain < 8 && (ClassOf(*at) & PlainByte)) ++at;
    if (at == stop || !IsBeyondAscii(*at)) return at;
  }
}

// Past a string's inside and its closing quote, `at` being just past the
// opening one; null for a string cut short, a bad escape, a control
// character or bytes that are not UTF-8. `escaped` tells whether the inside
// holds an escape.
const char* ScanString(const char* at, const char* stop, bool blocks, bool& escaped) {
  escaped = false;
  for (;;) {
    at = SkipPlain(at, stop, blocks);
    if (at == stop) return nullptr;
    if (*at == '"') return at + 1;
    if (IsBeyondAscii(*at)) {
      at = SkipCharacters(at, stop);
      if (at == nullptr) return nullptr;
      continue;
    }
    if (*at != '\\') return nullptr;
    escaped = true;
    // Escapes one after another, as in a string of them, without looking
    // for plain bytes between them.
    do {
      if (stop - at < 2) return nullptr;
      if (at[1] == 'u') {
        if (stop - at < 6 ||
            !(ClassOf(at[2]) & ClassOf(at[3]) & ClassOf(at[4]) & ClassOf(at[5]) & HexByte)) {
          return nullptr;
        }
        at += 6;
      } else if (ClassOf(at[1]) & EscapeByte) {
        at += 2;
      } else {
        return nullptr;
      }
    } while (at < stop && *at == '\\');
  }
}

// Past a number of JSON's grammar, or null.
const char* ScanNumber(const char* at, const char* stop) {
  // One digit and the end of the value, as most elements of a long array.
  if (stop - at > 1 && IsDigit(at[0]) && (at[1] == ',' || at[1] == ']' || at[1] == '}')) {
    return at + 1;
  }
  if (at < stop && *at == '-') ++at;
  if (at == stop || !IsDigit(*at)) return nullptr;
  at = *at == '0' ? at + 1 : SkipDigits(at, stop);
  if (at < stop && *at == '.') {
    if (++at == stop || !IsDigit(*at)) return nullptr;
    at = SkipDigits(at, stop);
  }
  if (at < stop && (*at == 'e' || *at == 'E')) {
    if (++at < stop && (*at == '+' || *at == '-')) ++at;
    if (at == stop || !IsDigit(*at)) return nullptr;
    at = SkipDigits(at, stop);
  }
  return at;
}

// Past `word` at `at`, or null.
const char* ScanWord(const char* at, const char* stop, const char* word, std::size_t length) {
  if (static_cast<std::size_t>(stop - at) < length || std::memcmp(at, word, length) != 0) {
    return nullptr;
  }
  return at + length;
}

// Past true, false, null or a number, or null.
const char* ScanPrimitive(const char* at, const char* stop) {
  switch (*at) {
    case 't':
      return ScanWord(at, stop, "true", 4);
    case 'f':
      return ScanWord(at, stop, "false", 5);
    case 'n':
      return ScanWord(at, stop, "null", 4);
    default:
      return ScanNumber(at, stop);
  }
}

// A number's value as a text that two numbers share exactly when they are
// the same number: its significant digits and the power of ten after them
// ("1.50e1" and "15" give 15 and the power 0, "-0.0" gives "0"). False for
// a text that is not a number, and for an exponent of more than 15 digits,
// which no id has.
bool NumberValue(const char* at, std::size_t size, std::string& value) {
  const char* const stop = at + size;
  if (ScanNumber(at, stop) != stop) return false;
  const bool negative = *at == '-';
  if (negative) ++at;
  std::string digits;
  long long exponent = 0;
  bool fraction = false;
  for (; at < stop && (IsDigit(*at) || *at == '.'); ++at) {
    if (*at == '.') {
      fraction = true;
      continue;
    }
    if (!digits.empty() || *at != '0') digits += *at;
    if (fraction) --exponent;
  }
  if (at < stop) {
    ++at;  // the e
    const bool down = *at == '-';
    if (*at == '+' || *at == '-') ++at;
    while (at < stop && *at == '0') ++at;
    if (stop - at > 15) return false;
    long long power = 0;
    for (; at < stop; ++at) power = power * 10 + (*at - '0');
    exponent += down ? -power : power;
  }
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  if (digits.empty()) {
    value = "0";
    return true;
  }
  // The power as its bytes: the text is compared, never shown.
  value.assign(negative ? "-" : "");
  value += digits;
  value += 'e';
  value.append(reinterpret_cast<const char*>(&exponent), sizeof exponent);
  return true;
}

// An id as compared: a number, whether written as one or as a string, by
// its value; any other string by its text; null, true, false, an object and
// an array equal nothing.
struct Id {
  bool Present = false;
  bool Comparable = false;
  std::string Value;  // 'n' and a number's value, or 's' and a string's text
};

void SetNumberId(const char* at, std::size_t size, Id& id) {
  id.Comparable = NumberValue(at, size, id.Value);
  id.Value.insert(0, 1, 'n');
}

void SetStringId(const std::string& text, Id& id) {
  const char* stop = text.data() + text.size();
  if (ScanNumber(text.data(), stop) == stop) {
    SetNumberId(text.data(), text.size(), id);
    return;
  }
  id.Value = 's' + text;
  id.Comparable = true;
}

// The members of the root object that the reader takes.
enum class Member { Other, RootGameId, GameId, Languages };

bool IsName(const char* text, std::size_t size, const char* name) {
  return size == std::strlen(name) && std::memcmp(text, name, size) == 0;
}

Member MemberNamed(const char* text, std::size_t size) {
  return IsName(text, size, "rootGameId")  ? Member::RootGameId
         : IsName(text, size, "gameId")    ? Member::GameId
         : IsName(text, size, "languages") ? Member::Languages
                                           : Member::Other;
}

// Reads a member's key and its ':', `at` being at its opening quote. Only
// the root object's keys (`top`) are named; one with an escape is decoded
// first.
const char* ScanKey(const char* at, const char* stop, bool blocks, bool top, Member& member,
                    std::string& text) {
  if (at == stop || *at != '"') return nullptr;
  const char* inside = at + 1;
  bool escaped = false;
  at = ScanString(inside, stop, blocks, escaped);
  if (at == nullptr) return nullptr;
  if (top) {
    const std::size_t size = static_cast<std::size_t>(at - 1 - inside);
    if (!escaped) {
      member = MemberNamed(inside, size);
    } else {
      DecodeJsonString(inside, size, text);
      member = MemberNamed(text.data(), text.size());
    }
  }
  at = SkipBlanks(at, stop);
  if (at == stop || *at != ':') return nullptr;
  return at + 1;
}

// Not zero unless the eight bytes at `at` are four one-digit elements,
// each after its comma: ",0,1,2,3". The masks are words of bytes in
// memory's order, so that the test holds whatever the machine's byte order.
std::uint64_t NotFourDigits(const char* at) {
  const std::uint64_t word = WordAt(at);
  const std::uint64_t evens = WordAt("\xFF\0\xFF\0\xFF\0\xFF\0");
  const std::uint64_t highs = WordAt("\0\xF0\0\xF0\0\xF0\0\xF0");
  const std::uint64_t lows = WordAt("\0\x0F\0\x0F\0\x0F\0\x0F");
  // A digit's high half is 3 and its low half at most 9: adding 6 to the
  // low half stays below 16.
  return ((word & evens) ^ WordAt(",\0,\0,\0,\0")) |
         ((word & highs) ^ WordAt("\0\x30\0\x30\0\x30\0\x30")) |
         (((word & lows) + WordAt("\0\x06\0\x06\0\x06\0\x06")) & highs);
}

// Past runs of four one-digit elements: the last digit must end its
// element too, or its element is left for a closer look.
const char* SkipDigitElements(const char* at, const char* stop, bool blocks) {
  const char* start = at;
  if (blocks) at = SkipDigitBlocks(at, stop);
  while (stop - at >= 8 && NotFourDigits(at) == 0) at += 8;
  if (at != start && (at == stop || (*at != ',' && *at != ']'))) at -= 2;
  return at;
}

// Past runs of empty arrays and objects, each after its comma, two at a
// look while they last: ",[],{}".
const char* SkipEmptyContainers(const char* at, const char* stop, bool blocks) {
  // An element is the first three bytes of a word.
  const std::uint32_t three = FourBytesAt("\xFF\xFF\xFF");
  const std::uint32_t arrays = FourBytesAt(",[]");
  const std::uint32_t objects = FourBytesAt(",{}");
  if (blocks) at = SkipEmptyContainerBlocks(at, stop);
  while (stop - at > 6) {
    const std::uint32_t one = FourBytesAt(at) & three;
    const std::uint32_t two = FourBytesAt(at + 3) & three;
    if (!((one == arrays) | (one == objects)) || !((two == arrays) | (two == objects))) break;
    at += 6;
  }
  return at;
}

// Past the elements of an array that take no more than a look, each after
// its comma: one digit (four at a time while they last), and an empty
// array or object where one more container may open (`nestable`). The
// many-token files are mostly these.
const char* SkipEasyElements(const char* at, const char* stop, bool blocks, bool nestable) {
  while (stop - at > 3 && at[0] == ',') {
    const char first = at[1];
    const char* past = at;
    if (IsDigit(first)) {
      past = SkipDigitElements(at, stop, blocks);
      if (past == at && (at[2] == ',' || at[2] == ']')) past = at + 2;
    } else if (nestable && (first == '[' || first == '{') && at[2] == first + 2) {
      past = SkipEmptyContainers(at, stop, blocks);
      if (past == at) past = at + 3;
    }
    if (past == at) break;
    at = past;
  }
  return at;
}

// Past the members of an object that take no more than a look, each after
// its comma: a key without escapes that the reader does not take (any key
// below the root, `top` being false) and one digit.
const char* SkipEasyMembers(const char* at, const char* stop, bool blocks, bool top) {
  const std::uint32_t emptyKey = FourBytesAt(",\"\":");
  while (stop - at > 5 && at[0] == ',' && at[1] == '"') {
    // An empty key, as in a file of many tiny members, at one look.
    if (FourBytesAt(at) == emptyKey && IsDigit(at[4]) && (at[5] == ',' || at[5] == '}')) {
      at += 5;
      // The next ones three or two at a time while they last.
      if (blocks) at = SkipEmptyKeyBlocks(at, stop);
      while (stop - at > 10) {
        if (((FourBytesAt(at) ^ emptyKey) | (FourBytesAt(at + 5) ^ emptyKey)) != 0 ||
            !IsDigit(at[4]) || !IsDigit(at[9]) || (at[10] != ',' && at[10] != '}')) {
          break;
        }
        at += 10;
      }
      continue;
    }
    const char* key = at + 2;
    const char* end = SkipPlain(key, stop, blocks);
    if (stop - end < 4 || end[0] != '"' || end[1] != ':' || !IsDigit(end[2]) ||
        (end[3] != ',' && end[3] != '}')) {
      break;
    }
    if (top && end != key && MemberNamed(key, static_cast<std::size_t>(end - key)) != Member::Other)
      break;
    at = end + 3;
  }
  return at;
}

// Whether the innermost of `depth` open containers is an object.
bool IsObject(std::uint64_t objects, std::size_t depth) { return (objects >> (depth - 1)) & 1; }

char Closing(std::uint64_t objects, std::size_t depth) {
  return IsObject(objects, depth) ? '}' : ']';
}

// Reads the file into `info`, in one pass with the open containers held
// to a bounded depth; false for one that is not well-formed, as soon as
// that shows.
bool ReadInto(const char* bytes, std::size_t size, bool blocks, GogInfo& info) {
  const char* at = bytes;
  const char* const stop = bytes + size;
  // The open containers, a bit each from the root up: set for an object,
  // clear for an array and above the open ones.
  static_assert(GogInfoMaxDepth <= 64, "one bit of a 64-bit word for each open container");
  std::uint64_t objects = 0;
  std::size_t depth = 0;
  bool inLanguages = false;  // the root's languages array is open
  Member member = Member::Other;
  Id root;
  Id game;
  std::string text;
  for (;;) {
    // A value starts here: the root object, a member's value or an
    // element.
    at = SkipBlanks(at, stop);
    if (at == stop) return false;
    const char c = *at;
    if (depth == 0 && c != '{') return false;
    Id* id = depth != 1                     ? nullptr
             : member == Member::RootGameId ? &root
             : member == Member::GameId     ? &game
                                            : nullptr;
    if (id != nullptr) {
      id->Present = true;
      id->Comparable = false;
    }
    if (depth == 1 && member == Member::Languages) {
      info.HasLanguage = false;
      info.Language.clear();
    }
    if (c == '{' || c == '[') {
      if (depth == GogInfoMaxDepth) return false;
      if (depth == 1) inLanguages = member == Member::Languages && c == '[';
      if (c == '{') objects |= std::uint64_t{1} << depth;
      ++depth;
      ++at;
      // Arrays opened inside this one, as in deep nesting, take nothing
      // but their clear bits: sixteen or eight at a time while they fit.
      // Never inside an object, whose first byte inside is its key's (the
      // root is one, so an array is never the root).
      const bool nested = c == '[';
      if (nested && blocks) {
        const char* past = SkipRunBlocks(at, stop, '[', GogInfoMaxDepth - depth);
        depth += static_cast<std::size_t>(past - at);
        at = past;
      }
      while (nested && stop - at >= 8 && GogInfoMaxDepth - depth >= 8 &&
             std::memcmp(at, "[[[[[[[[", 8) == 0) {
        depth += 8;
        at += 8;
      }
      while (nested && at < stop && *at == '[' && depth < GogInfoMaxDepth) {
        ++depth;
        ++at;
      }
      at = SkipBlanks(at, stop);
      if (at < stop && *at == Closing(objects, depth)) {
        ++at;
        objects &= ~(std::uint64_t{1} << --depth);
      } else if (c == '{') {
        at = ScanKey(at, stop, blocks, depth == 1, member, text);
        if (at == nullptr) return false;
        continue;
      } else {
        continue;
      }
    } else if (c == '"') {
      const char* inside = at + 1;
      bool escaped = false;
      at = ScanString(inside, stop, blocks, escaped);
      if (at == nullptr) return false;
      const bool language = depth == 2 && inLanguages && !info.HasLanguage;
      if (id != nullptr || language) {
        DecodeJsonString(inside, static_cast<std::size_t>(at - 1 - inside), text);
        if (id != nullptr) SetStringId(text, *id);
        if (language) {
          info.HasLanguage = true;
          info.Language = text;
        }
      }
    } else {
      const char* start = at;
      at = ScanPrimitive(at, stop);
      if (at == nullptr) return false;
      // A null root is no root, as an absent one.
      if (id == &root && *start == 'n') root.Present = false;
      if (id != nullptr && *start != 't' && *start != 'f' && *start != 'n') {
        SetNumberId(start, static_cast<std::size_t>(at - start), *id);
      }
    }
    // The value is done: close the containers that end here, then on to
    // the next member or element.
    for (;;) {
      // Arrays that close together, as after deep nesting, sixteen or
      // eight at a time first; never the root's members.
      if (depth > 2 && blocks) {
        const std::size_t run =
            static_cast<std::size_t>(SkipRunBlocks(at, stop, ']', depth - 2) - at);
        // Arrays alone: the bits of the `run` innermost containers clear.
        if (run != 0 && ((objects >> (depth - run)) & ((std::uint64_t{1} << run) - 1)) == 0) {
          depth -= run;
          at += run;
        }
      }
      while (depth > 9 && stop - at >= 8 && std::memcmp(at, "]]]]]]]]", 8) == 0 &&
             ((objects >> (depth - 8)) & 0xFF) == 0) {
        depth -= 8;
        at += 8;
      }
      while (depth > 2 && at < stop && *at == ']' && !IsObject(objects, depth)) {
        --depth;
        ++at;
      }
      at = SkipBlanks(at, stop);
      if (depth == 0) {
        if (at != stop) return false;
        info.WellFormed = true;
        info.BaseGame = !root.Present || (game.Present && root.Comparable && game.Comparable &&
                                          root.Value == game.Value);
        return true;
      }
      at = !IsObject(objects, depth) ? SkipEasyElements(at, stop, blocks, depth < GogInfoMaxDepth)
                                     : SkipEasyMembers(at, stop, blocks, depth == 1);
      at = SkipBlanks(at, stop);
      if (at == stop) return false;
      const char next = *at++;
      if (next == ',') break;
      if (next != Closing(objects, depth)) return false;
      objects &= ~(std::uint64_t{1} << --depth);
      if (depth == 1) inLanguages = false;
    }
    if (IsObject(objects, depth)) {
      at = ScanKey(SkipBlanks(at, stop), stop, blocks, depth == 1, member, text);
      if (at == nullptr) return false;
    }
  }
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

GogInfo ReadGogInfo(const char* bytes, std::size_t size, bool blocks) {
  GogInfo info;
  // What was read of a file that is not JSON is no answer.
  if (!ReadInto(bytes, size, blocks, info)) return GogInfo();
  return info;
}
