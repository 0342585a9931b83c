// The readers of the stores' files on their own: GOG's JSON and Steam's
// KeyValues, on hostile shapes as large as the launcher reads them, and
// GOG's ids as the base game's file is told from an add-on's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "stores/gog_info.h"
#include "stores/keyvalues.h"
#include "stores/store_language.h"

namespace {

// The exact reserve lets input of up to the whole file limit grow without reallocating. With
// `times` at 0 the result is empty. `times` is unsigned, and the callers subtract from a fraction
// of the limit, so a very small StoreFileLimit would wrap round to a huge count.
std::string Repeat(const std::string& part, std::size_t times) {
  std::string bytes;
  bytes.reserve(part.size() * times);
  for (std::size_t i = 0; i < times; ++i) bytes += part;
  return bytes;
}

// `depth` containers, each opened by `open` and closed by `close`, around
// `inside`.
std::string Nested(const std::string& open, const std::string& inside, const std::string& close,
                   std::size_t depth) {
  // `open` may carry more than a bracket. Nested("{\"a\":", "1", "}", 2) gives {"a":{"a":1}},
  // which costs 6 bytes a level. A depth of 0 leaves `inside` alone.
  return Repeat(open, depth) + inside + Repeat(close, depth);
}

// Whether two readings of one file give the same answer.
testing::AssertionResult SameGogInfo(const GogInfo& blocks, const GogInfo& bytewise) {
  // All four fields are compared even when both readings refuse the file, so a language or
  // base-game flag left behind by a malformed file has to agree as well.
  if (blocks.WellFormed == bytewise.WellFormed && blocks.BaseGame == bytewise.BaseGame &&
      blocks.HasLanguage == bytewise.HasLanguage && blocks.Language == bytewise.Language) {
    return testing::AssertionSuccess();
  }
  // The three flags are printed without separators, in the order well-formed, base game, has
  // language, followed by the quoted language.
  return testing::AssertionFailure()
         << "in blocks " << blocks.WellFormed << blocks.BaseGame << blocks.HasLanguage << " \""
         << blocks.Language << "\", byte-wise " << bytewise.WellFormed << bytewise.BaseGame
         << bytewise.HasLanguage << " \"" << bytewise.Language << "\"";
}

// The first `size` bytes in a block of the heap of exactly that size, so
// that the sanitizer sees a read past their end: a string's own block may
// be larger, and a file cut short inside a larger string has its next
// bytes right behind it.
std::unique_ptr<char[]> ExactCopy(const std::string& bytes, std::size_t size) {
  std::unique_ptr<char[]> copy(new char[size]);
  if (size != 0) std::memcpy(copy.get(), bytes.data(), size);
  return copy;
}

// The file's first `size` bytes (all of them: npos), read as the launcher
// reads them, from a copy of exactly that size.
GogInfo ReadGog(const std::string& bytes, bool blocks, std::size_t size = std::string::npos) {
  size = std::min(size, bytes.size());
  return ReadGogInfo(ExactCopy(bytes, size).get(), size, blocks);
}

// Read in 16-byte blocks, as on every processor of today, and byte-wise
// alone, as on one without SSE2: the same answer both ways.
GogInfo Gog(const std::string& bytes, std::size_t size = std::string::npos) {
  const GogInfo blocks = ReadGog(bytes, true, size);
  EXPECT_TRUE(SameGogInfo(blocks, ReadGog(bytes, false, size))) << bytes.substr(0, 200);
  return blocks;
}

// A JSON value of the shapes that the blocks pass, in runs that end at any
// place of a block: strings of plain bytes and escapes, nested arrays,
// one-digit elements, empty containers and members of an empty key.
std::string BlockShapedValue(std::mt19937& random, int depth) {
  const auto below = [&random](int count) {
    return static_cast<int>(random() % static_cast<unsigned>(count));
  };
  // Mostly one digit, now and then a number that only begins like one.
  const auto number = [&below]() -> std::string {
    const char* const others[] = {"12", "-1", "1.5", "3 ", "4e1", "0.0"};
    return below(12) != 0 ? std::to_string(below(10)) : others[below(6)];
  };
  switch (depth > 3 ? below(2) : below(6)) {
    case 0: {
      // Characters of two, three and four bytes too, alone and in runs
      // longer than a block.
      const char* const pieces[] = {
          "x",
          "xxxxxxxxxxxxxxx",
          "\\",
          "\\\\",
          "\\\"",
          "\\n",
          "\\u00e9",
          "\\uD83D\\uDE00",
          "\\/",
          "\xC3\xA9",
          " ",
          "1",
          "\xE6\x97\xA5",
          "\xF0\x9F\x98\x80",
          "\xD0\xAF\xD0\xAF\xD0\xAF\xD0\xAF\xD0\xAF\xD0\xAF\xD0\xAF\xD0\xAF\xD0\xAF",
          "\xEF\xBF\xBF\xE0\xA0\x80\xF4\x8F\xBF\xBF\xED\x9F\xBF\xC2\x80"};
      std::string text = "\"";
      for (int i = below(12); i > 0; --i) text += pieces[below(16)];
      return text + "\"";
    }
    case 1:
      return number();
    case 2: {
      const int levels = 1 + below(40);
      return std::string(levels, '[') + BlockShapedValue(random, depth + 1) +
             std::string(levels, ']');
    }
    case 3: {
      std::string array = "[" + number();
      for (int i = below(40); i > 0; --i) {
        array += "," + (below(8) == 0 ? BlockShapedValue(random, depth + 1) : number());
      }
      return array + "]";
    }
    case 4: {
      std::string array = "[[]";
      for (int i = below(30); i > 0; --i) array += below(2) == 0 ? ",[]" : ",{}";
      if (below(3) == 0) array += "," + BlockShapedValue(random, depth + 1);
      return array + "]";
    }
    default: {
      std::string object = "{\"\":0";
      for (int i = below(30); i > 0; --i) {
        // Now and then a key beyond ASCII, which breaks a run of empty ones.
        const char* const keys[] = {"", "", "", "", "\xC3\xA9", "k\xE6\x97\xA5\xE6\x9C\xAC"};
        object += std::string(",\"") + keys[below(6)] +
                  "\":" + (below(10) == 0 ? BlockShapedValue(random, depth + 1) : number());
      }
      return object + "}";
    }
  }
}

SteamManifest Steam(const std::string& bytes) {
  return ReadSteamManifest(ExactCopy(bytes, bytes.size()).get(), bytes.size());
}

TEST(GogInfoReader, HostileShapesUpToTheFileLimit) {
  const std::size_t limit = StoreFileLimit;
  const std::string language = "\"languages\": [\"de-DE\"]";
  // Containers at the deepest allowed, again and again.
  const std::string deepest = Nested("[", "", "]", GogInfoMaxDepth - 2);
  // The outer object counts as a level: with GogInfoMaxDepth - 1 arrays inside it the file is
  // exactly at the limit, and one more array breaks it. `deepest` has two fewer because it sits in
  // both the object and an array. The amounts taken off `limit` make room for the fixed text: in
  // "a long string" that text is 33 bytes, so limit - 40 x's leave 7 to spare.
  const struct {
    const char* Name;
    std::string Bytes;
    bool WellFormed;
  } cases[] = {
      {"a file of opening brackets", "{\"a\": " + std::string(limit - 6, '['), false},
      {"a file of nested arrays, closed", "{\"a\": " + Nested("[", "", "]", limit / 2 - 4) + "}",
       false},
      {"a file of nested objects, closed", Nested("{\"a\":", "1", "}", limit / 6), false},
      {"arrays nested as deep as allowed",
       "{" + language + ", \"a\": " + Nested("[", "", "]", GogInfoMaxDepth - 1) + "}", true},
      {"elements in the deepest array allowed, each after its comma",
       "{" + language + ", \"a\": " + Nested("[", "0,1", "]", GogInfoMaxDepth - 1) + "}", true},
      {"arrays one deeper than allowed",
       "{" + language + ", \"a\": " + Nested("[", "", "]", GogInfoMaxDepth) + "}", false},
      {"objects nested as deep as allowed",
       "{" + language + ", \"a\": " + Nested("{\"a\":", "{}", "}", GogInfoMaxDepth - 2) + "}",
       true},
      {"objects one deeper than allowed",
       "{" + language + ", \"a\": " + Nested("{\"a\":", "{}", "}", GogInfoMaxDepth - 1) + "}",
       false},
      {"the deepest nesting, again and again",
       "{" + language + ", \"a\": [" + Repeat(deepest + ",", limit / (deepest.size() + 1) - 1) +
           "0]}",
       true},
      {"many tiny elements", "{" + language + ", \"a\": [" + Repeat("0,", limit / 2 - 20) + "0]}",
       true},
      {"many tiny members", "{" + language + Repeat(",\"\":0", limit / 5 - 10) + "}", true},
      {"a long string", "{" + language + ", \"a\": \"" + std::string(limit - 40, 'x') + "\"}",
       true},
      {"a long string of escapes",
       "{" + language + ", \"a\": \"" + Repeat("\\u00e9", limit / 6 - 8) + "\"}", true},
      {"a long language", "{\"languages\": [\"" + std::string(limit - 20, 'x') + "\"]}", true},
      {"a long string cut short", "{\"a\": \"" + std::string(limit - 10, 'x'), false},
      {"many tiny elements and a comma too many at the end",
       "{" + language + ", \"a\": [" + Repeat("0,", limit / 2 - 20) + "]}", false},
  };
  for (const auto& c : cases) {
    // Catches a case that has outgrown its padding, for instance after a change of StoreFileLimit.
    // The closed nested objects are the tightest: 6 bytes a level and one for the "1" fit only
    // while the limit is not a multiple of 6.
    ASSERT_LE(c.Bytes.size(), limit) << c.Name;
    const GogInfo info = Gog(c.Bytes);
    EXPECT_EQ(info.WellFormed, c.WellFormed) << c.Name;
    // A malformed file must report no language even if one was read before the fault, as in
    // "arrays one deeper than allowed", where the languages come first.
    EXPECT_EQ(info.HasLanguage, c.WellFormed && c.Bytes.find("\"languages\"") != std::string::npos)
        << c.Name;
  }
}

// The blocks against the byte-wise scan alone, where each run may end at
// any place of a block and the file may end anywhere: every file of these
// shapes, cut short at each byte, and with each byte changed in turn (and
// the next one with it now and then).
TEST(GogInfoReader, BlocksAnswerAsTheByteWiseScan) {
  std::mt19937 random(20261221);
  // Bytes beyond ASCII among them: a continuation byte, each kind of lead
  // byte and those whose next byte is narrower, and bytes no UTF-8 holds.
  const char changes[] = {'"',    '\\',   ']',    '}',    '[',    ',',    'u',
                          '0',    '\x1F', ' ',    '\x80', '\xBF', '\xC2', '\xE0',
                          '\xED', '\xF0', '\xF4', '\xC0', '\xF5', '\xFF'};
  int wellFormed = 0;
  for (int file = 0; file < 600; ++file) {
    const std::string bytes = "{\"languages\": [\"de\"], \"a\": " + BlockShapedValue(random, 0) +
                              ", \"b\": " + BlockShapedValue(random, 0) + "}";
    wellFormed += ReadGog(bytes, false).WellFormed;
    for (std::size_t size = 0; size <= bytes.size(); ++size) {
      ASSERT_TRUE(SameGogInfo(ReadGog(bytes, true, size), ReadGog(bytes, false, size)))
          << bytes.substr(0, size);
    }
    for (std::size_t at = 0; at + 1 < bytes.size(); ++at) {
      std::string changed = bytes;
      changed[at] = changes[random() % sizeof changes];
      // Now and then the byte after it too, as in ` "`, which is `[]`'s
      // distance apart.
      if (random() % 2 == 0) changed[at + 1] = changes[random() % sizeof changes];
      ASSERT_TRUE(SameGogInfo(ReadGog(changed, true), ReadGog(changed, false))) << changed;
    }
  }
  // The shapes are JSON, but for nesting past the limit now and then.
  EXPECT_GT(wellFormed, 400);
}

// Bytes beyond ASCII in a string or a key: well-formed UTF-8, or the file
// is not JSON, as Python's json takes the bytes decoded as UTF-8. Each case
// as the first language, a key of the root and a key and an element deeper
// down, after runs of plain bytes of every length up to two blocks, alone
// and after a run of well-formed characters longer than the piece the
// reader decodes at once.
TEST(GogInfoReader, StringsAndKeysAreUtf8) {
  const struct {
    const char* Bytes;
    bool WellFormed;
  } cases[] = {
      {"\xC2\x80", true},          // U+0080, the first of two bytes
      {"\xDF\xBF", true},          // U+07FF, the last of two
      {"\xE0\xA0\x80", true},      // U+0800, the first of three
      {"\xED\x9F\xBF", true},      // U+D7FF, just below the surrogates
      {"\xEE\x80\x80", true},      // U+E000, just above them
      {"\xEF\xBF\xBF", true},      // U+FFFF, no character but well-formed
      {"\xF0\x90\x80\x80", true},  // U+10000, the first of four
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF, the last there is
      {"Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80", true},
      {"Caf\xE9 \xFF", false},  // ISO 8859-1
      {"\x80", false},          // a continuation byte alone
      {"\xBF", false},
      {"\xC3\xA9\xA9", false},  // one continuation byte too many
      {"\xC0\x80", false},      // overlong forms
      {"\xC1\xBF", false},
      {"\xE0\x80\x80", false},
      {"\xE0\x9F\xBF", false},
      {"\xF0\x80\x80\x80", false},
      {"\xF0\x8F\xBF\xBF", false},
      {"\xED\xA0\x80", false},  // surrogates, alone and as a pair
      {"\xED\xBF\xBF", false},
      {"\xED\xA0\xBD\xED\xB8\x80", false},
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xF5\x80\x80\x80", false},
      {"\xF7\xBF\xBF\xBF", false},
      {"\xF8\x88\x80\x80\x80", false},  // five bytes
      {"\xFE", false},
      {"\xFF", false},
      {"\xC3", false},  // cut short by the closing quote
      {"\xE6\x97", false},
      {"\xF0\x9F\x98", false},
      {"\xE6\x97x", false},             // by an ASCII byte
      {"\xE6\\n", false},               // by an escape
      {"\xE6\x97\xE6\x97\xA5", false},  // by the next character's lead byte
  };
  const std::string run = Repeat("\xE6\x97\xA5", 30);
  for (const auto& c : cases) {
    for (const std::string& before : {std::string(), run}) {
      for (std::size_t plain = 0; plain <= 32; ++plain) {
        const std::string text = std::string(plain, 'x') + before + c.Bytes;
        const std::string files[] = {
            "{\"languages\": [\"" + text + "\"], \"a\": 0}",
            "{\"" + text + "\": 0, \"languages\": [\"de\"]}",
            "{\"languages\": [\"de\"], \"a\": {\"" + text + "\": [\"b\"]}}",
            "{\"languages\": [\"de\"], \"a\": [[[0,\"" + text + "\"]]]}",
        };
        for (const std::string& file : files) {
          const GogInfo info = Gog(file);
          ASSERT_EQ(info.WellFormed, c.WellFormed) << file;
          if (c.WellFormed) {
            EXPECT_EQ(info.Language, &file == &files[0] ? text : "de") << file;
          }
        }
      }
    }
  }
}

// Some of these are valid JSON but still refused, because the outermost value has to be an object:
// [], "x" and 1. Anything but white space after that object is refused too, and so is a byte order
// mark before it.
TEST(GogInfoReader, NotJson) {
  for (const char* bytes : {"",
                            " ",
                            "[]",
                            "\"x\"",
                            "1",
                            "{",
                            "{}}",
                            "{} {}",
                            "{\"a\" 1}",
                            "{\"a\":}",
                            "{\"a\":1,}",
                            "{,\"a\":1}",
                            "{\"a\":[1,]}",
                            "{\"a\":[,1]}",
                            "{\"a\":[1 2]}",
                            "{\"a\":01}",
                            "{\"a\":1.}",
                            "{\"a\":.5}",
                            "{\"a\":1e}",
                            "{\"a\":-}",
                            "{\"a\":truex}",
                            "{\"a\":nul}",
                            "{\"a\":\"\\x\"}",
                            "{\"a\":\"\\u12G4\"}",
                            "{\"a\":\"tab\there\"}",
                            "{1:2}",
                            "{\"a\":1]",
                            "{\"a\":[1}",
                            "{\"a\":{[]}}",
                            "{\"a\":[{[[]]}]}",
                            "\xEF\xBB\xBF{}",
                            "{\"a\":NaN}",
                            "{\"a\":Infinity}"}) {
    EXPECT_FALSE(Gog(bytes).WellFormed) << bytes;
  }
  // The accepted neighbours of the refused forms: -0.5E+3 has digits on both sides of its point
  // and in its exponent, and the last case puts escapes in a key as well as in a value.
  for (const char* bytes :
       {"{}", " {\r\n\t} ", "{\"a\":[]}", "{\"a\":{}}", "{\"a\":-0.5E+3}",
        "{\"a\":[true,false,null]}", "{\"\\u00e9\\/\\\"\":\"\\ud83d\\ude00\"}"}) {
    EXPECT_TRUE(Gog(bytes).WellFormed) << bytes;
  }
}

// A file with no rootGameId, or a null one, is the base game's. Otherwise both ids must be equal
// strings or numbers, and a string that is wholly a JSON number equals that number by value:
// "1.5e1" is 15, while "01", " 1" and "1x" are not 1. Of repeated ids the last counts. Objects,
// arrays and true match nothing, not even their own like, and neither does a number as large as
// 1e9999999999999999.
TEST(GogInfoReader, TheBaseGameByItsIds) {
  const struct {
    const char* Ids;
    bool Base;
  } cases[] = {
      {"", true},
      {"\"gameId\": \"1\"", true},
      {"\"gameId\": 1, \"rootGameId\": null", true},
      {"\"gameId\": 1, \"rootGameId\": 1", true},
      {"\"gameId\": 1, \"rootGameId\": \"1\"", true},
      {"\"gameId\": \"1207658924\", \"rootGameId\": 1207658924", true},
      {"\"gameId\": 1, \"rootGameId\": 1.0", true},
      {"\"gameId\": \"1.5e1\", \"rootGameId\": 15", true},
      {"\"gameId\": -0, \"rootGameId\": \"0.0\"", true},
      {"\"gameId\": \"\\u0031\", \"rootGameId\": 1", true},
      {"\"gameId\": \"abc\", \"rootGameId\": \"abc\"", true},
      {"\"gameId\": 2, \"rootGameId\": 1", false},
      {"\"gameId\": 1, \"rootGameId\": 2, \"gameId\": 2", true},
      {"\"gameId\": 1, \"rootGameId\": \"1\", \"rootGameId\": 3", false},
      {"\"gameId\": 1, \"rootGameId\": \"01\"", false},
      {"\"gameId\": 1, \"rootGameId\": \" 1\"", false},
      {"\"gameId\": 1, \"rootGameId\": \"1x\"", false},
      {"\"gameId\": -1, \"rootGameId\": 1", false},
      {"\"gameId\": 10, \"rootGameId\": 1", false},
      {"\"gameId\": 1e2, \"rootGameId\": 1e20", false},
      {"\"rootGameId\": 1", false},
      {"\"gameId\": null, \"rootGameId\": 1", false},
      {"\"gameId\": {}, \"rootGameId\": {}", false},
      {"\"gameId\": {\"a\": 1}, \"rootGameId\": {\"a\": 1}", false},
      {"\"gameId\": [], \"rootGameId\": []", false},
      {"\"gameId\": [1], \"rootGameId\": 1", false},
      {"\"gameId\": true, \"rootGameId\": true", false},
      {"\"gameId\": 1, \"rootGameId\": true", false},
      {"\"gameId\": 1e9999999999999999, \"rootGameId\": 1e9999999999999999", false},
      // Ids inside other members are not the file's.
      {"\"gameId\": 1, \"a\": {\"rootGameId\": 2}", true},
  };
  for (const auto& c : cases) {
    const GogInfo info = Gog(std::string("{") + c.Ids + "}");
    // Checked along with the ids so that a false BaseGame is known to come from them and not from
    // a refused file.
    EXPECT_TRUE(info.WellFormed) << c.Ids;
    EXPECT_EQ(info.BaseGame, c.Base) << c.Ids;
  }
}

// Only strings directly in a top-level languages array count: in the second case the number, the
// inner array and the object are passed over and the fourth element is taken, its escape decoded
// to UTF-8. A later array replaces an earlier one even when it is empty, which leaves no language.
TEST(GogInfoReader, TheFirstStringOfTheLastLanguagesArray) {
  const struct {
    const char* Members;
    const char* Language;  // null: none
  } cases[] = {
      {"\"languages\": [\"de-DE\", \"fr-FR\"]", "de-DE"},
      {"\"languages\": [1, [\"ja-JP\"], {\"a\": \"ko\"}, \"\\u00e9s\"]", "\xC3\xA9s"},
      {"\"languages\": [\"de-DE\"], \"languages\": [\"fr-FR\"]", "fr-FR"},
      {"\"languages\": [\"de-DE\"], \"languages\": []", nullptr},
      {"\"languages\": \"de-DE\"", nullptr},
      {"\"a\": {\"languages\": [\"de-DE\"]}", nullptr},
      {"\"languages\": [[\"de-DE\"]]", nullptr},
      {"\"languages\": [], \"a\": [\"de-DE\"]", nullptr},
  };
  for (const auto& c : cases) {
    const GogInfo info = Gog(std::string("{") + c.Members + "}");
    EXPECT_TRUE(info.WellFormed) << c.Members;
    EXPECT_EQ(info.HasLanguage, c.Language != nullptr) << c.Members;
    // Without a language the text itself has to be empty too, so nothing may remain from an array
    // that was replaced.
    EXPECT_EQ(info.Language, c.Language == nullptr ? "" : c.Language) << c.Members;
  }
}

TEST(SteamManifestReader, HostileShapesUpToTheFileLimit) {
  const std::size_t limit = StoreFileLimit;
  // Leaves the AppState block open, so a well-formed case must add the last brace itself. That
  // block is one of the KeyValuesMaxDepth levels, hence the - 1 in the deepest case allowed.
  const std::string app = "\"AppState\" { \"installdir\" \"My Game\" ";
  // A nested level takes 5 bytes with its brace. Each repetition of the deepest nesting is
  // allotted 160, enough for 31 levels at 155 bytes, so raising KeyValuesMaxDepth may call for a
  // new divisor. Four quotes in a row are a pair with an empty key and an empty value.
  const struct {
    const char* Name;
    std::string Bytes;
    bool WellFormed;
  } cases[] = {
      {"a file of opening blocks", app + Repeat("\"a\"{", limit / 4 - 20), false},
      {"a file of nested blocks, closed", app + Nested("\"a\"{", "", "}", limit / 5 - 10) + "}",
       false},
      {"blocks nested as deep as allowed",
       app + Nested("\"a\"{", "", "}", KeyValuesMaxDepth - 1) + "}", true},
      {"blocks one deeper than allowed", app + Nested("\"a\"{", "", "}", KeyValuesMaxDepth) + "}",
       false},
      {"the deepest nesting, again and again",
       app + Repeat(Nested("\"a\"{", "", "}", KeyValuesMaxDepth - 1), limit / 160) + "}", true},
      {"many tiny pairs", app + Repeat("\"\"\"\"", limit / 4 - 20) + "}", true},
      {"many comments", app + Repeat("//\n", limit / 3 - 20) + "}", true},
      {"a long value", app + "\"a\" \"" + std::string(limit - 60, 'x') + "\"}", true},
      {"a long value of escapes", app + "\"a\" \"" + Repeat("\\\"", limit / 2 - 40) + "\"}", true},
      {"a long value cut short", app + "\"a\" \"" + std::string(limit - 60, 'x'), false},
  };
  for (const auto& c : cases) {
    ASSERT_LE(c.Bytes.size(), limit) << c.Name;
    const SteamManifest manifest = Steam(c.Bytes);
    EXPECT_EQ(manifest.WellFormed, c.WellFormed) << c.Name;
    // The directory stands before the bulk of the file, so this shows that nothing after it
    // disturbs the value. What a malformed manifest leaves in InstallDir is not pinned down here.
    if (c.WellFormed) {
      EXPECT_EQ(manifest.InstallDir, "My Game") << c.Name;
    }
  }
}

}  // namespace
