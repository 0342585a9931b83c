// The readers of the stores' files on their own: GOG's JSON and Steam's
// KeyValues, on hostile shapes as large as the launcher reads them, and
// GOG's ids as the base game's file is told from an add-on's.
#include <gtest/gtest.h>

#include <string>

#include "stores/gog_info.h"
#include "stores/keyvalues.h"
#include "stores/store_language.h"

namespace {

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
  return Repeat(open, depth) + inside + Repeat(close, depth);
}

GogInfo Gog(const std::string& bytes) { return ReadGogInfo(bytes.data(), bytes.size()); }

SteamManifest Steam(const std::string& bytes) {
  return ReadSteamManifest(bytes.data(), bytes.size());
}

TEST(GogInfoReader, HostileShapesUpToTheFileLimit) {
  const std::size_t limit = StoreFileLimit;
  const std::string language = "\"languages\": [\"de-DE\"]";
  // Containers at the deepest allowed, again and again.
  const std::string deepest = Nested("[", "", "]", GogInfoMaxDepth - 2);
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
    ASSERT_LE(c.Bytes.size(), limit) << c.Name;
    const GogInfo info = Gog(c.Bytes);
    EXPECT_EQ(info.WellFormed, c.WellFormed) << c.Name;
    EXPECT_EQ(info.HasLanguage, c.WellFormed && c.Bytes.find("\"languages\"") != std::string::npos)
        << c.Name;
  }
}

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
                            "\xEF\xBB\xBF{}",
                            "{\"a\":NaN}",
                            "{\"a\":Infinity}"}) {
    EXPECT_FALSE(Gog(bytes).WellFormed) << bytes;
  }
  for (const char* bytes :
       {"{}", " {\r\n\t} ", "{\"a\":[]}", "{\"a\":{}}", "{\"a\":-0.5E+3}",
        "{\"a\":[true,false,null]}", "{\"\\u00e9\\/\\\"\":\"\\ud83d\\ude00\"}"}) {
    EXPECT_TRUE(Gog(bytes).WellFormed) << bytes;
  }
}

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
    EXPECT_TRUE(info.WellFormed) << c.Ids;
    EXPECT_EQ(info.BaseGame, c.Base) << c.Ids;
  }
}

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
    EXPECT_EQ(info.Language, c.Language == nullptr ? "" : c.Language) << c.Members;
  }
}

TEST(SteamManifestReader, HostileShapesUpToTheFileLimit) {
  const std::size_t limit = StoreFileLimit;
  const std::string app = "\"AppState\" { \"installdir\" \"My Game\" ";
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
    if (c.WellFormed) {
      EXPECT_EQ(manifest.InstallDir, "My Game") << c.Name;
    }
  }
}

}  // namespace
