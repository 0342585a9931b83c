// Words for the folder check: the launcher's keys, quoting, near misses.
#include <algorithm>
#include <cstdio>

#include "platform/preview_platform.h"
#include "preview/check_context.h"

const wchar_t* const LauncherKeys[7] = {L"binarypath",         L"iso_language", L"languages",
                                        L"language_path_only", L"localepath",   L"environmentvars",
                                        L"arguments"};

// The keys above are in lower case and the comparison is exact, so a key must be lowered first:
// "Languages" as typed would not be found.
bool IsLauncherKey(const std::wstring& loweredKey) {
  for (const wchar_t* key : LauncherKeys) {
    if (loweredKey == key) return true;
  }
  return false;
}

std::string Quoted(const std::wstring& text) {
  std::string result = "'";
  for (wchar_t c : text) {
    const unsigned long code = static_cast<unsigned long>(c);
    if (code == '\t') {
      result += "\\t";
    } else if (code == '\r') {
      result += "\\r";
    } else if (code == 0) {
      result += "\\0";
    } else if (code < 32 || (code >= 127 && code < 160)) {
      // DEL and the controls from 128 to 159 are escaped like those below 32, so that they show in
      // a message: 27 becomes \x1B. The two leading characters, at most 16 hex digits and the
      // final zero fit in 24.
      char escaped[24];
      std::snprintf(escaped, sizeof(escaped), "\\x%02lX", code);
      result += escaped;
    } else {
      result += Utf8FromUtf16(std::wstring(1, c));
    }
  }
  return result + "'";
}

namespace {

// Separators go and ASCII capitals are lowered, so "ISO-Language" and "iso_language" both become
// "isolanguage".
std::wstring Folded(const std::wstring& word) {
  std::wstring folded;
  for (wchar_t c : word) {
    if (c == L'_' || c == L'-' || c == L' ') continue;
    folded += (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + 32) : c;
  }
  return folded;
}

// Letters added, dropped or changed, and neighbours swapped, to turn one
// word into the other.
std::size_t Distance(const std::wstring& a, const std::wstring& b) {
  // `d[i][j]` is the distance between the first i letters of `a` and the first j of `b`.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // Without this a swap would cost two changes: "langauges" is 1 from "languages", not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

const wchar_t* NearestWord(const std::wstring& word, const wchar_t* const* candidates,
                           std::size_t count) {
  const std::wstring folded = Folded(word);
  if (folded.empty()) return nullptr;
  // Short words are one letter off at most: "Danish" is not "Spanish".
  std::size_t best = (folded.size() >= 8 ? 2 : 1) + 1;
  const wchar_t* nearest = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t distance = Distance(folded, Folded(candidates[i]));
    // `best` starts one above the limit, so 9 folded letters admit a distance of 2, and 6 letters
    // a distance of 1. On a tie the earlier candidate stays.
    if (distance < best) {
      best = distance;
      nearest = candidates[i];
    }
  }
  return nearest;
}
