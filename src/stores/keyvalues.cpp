/*
 * Reads a manifest in one pass: Reader cuts the bytes into tokens, and ReadSteamManifest takes
 * them in pairs, a key and then its text or opening brace. The places array holds, for each open
 * block, which wanted path it lies on, so a value counts only directly inside its block. Values
 * are stored as they are met but WellFormed only at the end, so they mean nothing until it is
 * true.
 */
#include "stores/keyvalues.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Only the key is lowered: the name must be given in lower case.
bool SameKey(const std::string& key, const char* name) {
  std::size_t i = 0;
  for (; i < key.size() && name[i] != '\0'; ++i) {
    if (Lower(key[i]) != name[i]) return false;
  }
  return i == key.size() && name[i] == '\0';
}

enum class Token { End, Text, Open, Close, Bad };

struct Reader {
  const char* At;
  const char* Stop;

  // The next token; a quoted one's text, escapes undone, in `text`.
  Token Next(std::string& text) {
    for (;;) {
      while (At < Stop && IsBlank(*At)) ++At;
      if (At + 1 < Stop && At[0] == '/' && At[1] == '/') {
        while (At < Stop && *At != '\n') ++At;
        continue;
      }
      break;
    }
    if (At == Stop) return Token::End;
    const char c = *At++;
    if (c == '{') return Token::Open;
    if (c == '}') return Token::Close;
    if (c != '"') return Token::Bad;
    text.clear();
    while (At < Stop && *At != '"') {
      // Stepping over the backslash lets an escaped quote be added without ending the text. Other
      // backslashes stay: \n remains two characters.
      if (*At == '\\' && At + 1 < Stop && (At[1] == '"' || At[1] == '\\')) ++At;
      text += *At++;
    }
    if (At == Stop) return Token::Bad;  // a text cut short
    ++At;
    return Token::Text;
  }
};

}  // namespace

SteamManifest ReadSteamManifest(const char* bytes, std::size_t size) {
  SteamManifest manifest;
  Reader reader = {bytes, bytes + size};
  // Which of the wanted blocks the reader is in: at each depth, whether the
  // path so far is AppState, AppState/UserConfig or AppState/MountedConfig.
  enum Place { Elsewhere, AppState, UserConfig, MountedConfig };
  // Index 0 stands for the top level, outside any block, hence one place more than the depth
  // allowed.
  Place places[KeyValuesMaxDepth + 1] = {Elsewhere};
  std::size_t depth = 0;
  bool haveUser = false;
  bool haveMounted = false;
  std::string key;
  std::string value;
  for (;;) {
    const Token token = reader.Next(key);
    if (token == Token::End) {
      manifest.WellFormed = depth == 0;
      return manifest;
    }
    if (token == Token::Close) {
      if (depth == 0) return manifest;
      --depth;
      continue;
    }
    if (token != Token::Text) return manifest;
    const Place here = places[depth];
    const Token after = reader.Next(value);
    if (after == Token::Open) {
      // Refused before depth grows, which keeps the index below within places.
      if (depth == KeyValuesMaxDepth) return manifest;
      Place inner = Elsewhere;
      // The top level is Elsewhere, as unwanted blocks are, so only the depth tells an outermost
      // AppState from a nested one.
      if (depth == 0 && SameKey(key, "appstate")) inner = AppState;
      if (here == AppState && SameKey(key, "userconfig")) inner = UserConfig;
      if (here == AppState && SameKey(key, "mountedconfig")) inner = MountedConfig;
      places[++depth] = inner;
      continue;
    }
    if (after != Token::Text) return manifest;
    // The flag, not an empty text, marks the first key: an empty first value still keeps a later
    // one out.
    if (here == AppState && !manifest.HasInstallDir && SameKey(key, "installdir")) {
      manifest.HasInstallDir = true;
      manifest.InstallDir = value;
    } else if (here == UserConfig && !haveUser && SameKey(key, "language")) {
      haveUser = true;
      manifest.UserLanguage = value;
    } else if (here == MountedConfig && !haveMounted && SameKey(key, "language")) {
      haveMounted = true;
      manifest.MountedLanguage = value;
    }
  }
}
