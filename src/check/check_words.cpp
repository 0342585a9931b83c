// Words for the folder check: the launcher's keys, quoting, near misses.
#include <algorithm>
#include <cstdio>
#include <map>

#include "base/ascii_case.h"
#include "check/check_context.h"
#include "language/language_names.h"
#include "settings/settings_keys.h"
#include "windows_model/model_paths.h"

bool IsLauncherKey(const std::wstring& loweredKey) { return FindKeyRow(loweredKey) != nullptr; }

// Makes control characters visible, so that a finding prints on one line and shows what is really
// in the value: a tab between a and b gives 'a\tb'.
std::string Quoted(const std::wstring& text) {
  std::string result = "'";
  // Characters to print as they are, converted together so that a
  // surrogate pair stays one character.
  std::wstring plain;
  for (wchar_t c : text) {
    const unsigned long code = static_cast<unsigned long>(c);
    // Besides the characters below 32, this takes 127 to 159: DEL and the control characters that
    // follow it.
    const bool asCode = code == '\t' || code == '\r' || code < 32 || (code >= 127 && code < 160);
    if (!asCode) {
      plain += c;
      continue;
    }
    // What was gathered so far must go out before the escape, or the characters would change their
    // order.
    result += Utf8FromUtf16(plain);
    plain.clear();
    if (code == '\t') {
      result += "\\t";
    } else if (code == '\r') {
      result += "\\r";
    } else if (code == 0) {
      result += "\\0";
    } else if (code < 32 || (code >= 127 && code < 160)) {
      // Even a 16-digit number with "\x" and the closing NUL needs 19 characters, so 24 hold any
      // unsigned long.
      char escaped[24];
      std::snprintf(escaped, sizeof(escaped), "\\x%02lX", code);
      result += escaped;
    }
  }
  // The characters after the last escape are still in `plain`.
  return result + Utf8FromUtf16(plain) + "'";
}

// Keeps the low eight bits of each character. That is exact for ASCII and for text read a byte a
// character; anything above 0xFF is changed, so other text goes through Quoted.
std::string BytesOf(const std::wstring& text) {
  std::string bytes;
  for (wchar_t c : text) bytes += static_cast<char>(c);
  return bytes;
}

// Makes spellings comparable: "Working-Folder", "working folder" and "working_folder" all become
// "workingfolder". Words that are compared with the result must be written in this form.
std::wstring FoldedWord(const std::wstring& word) {
  std::wstring folded;
  for (wchar_t c : word) {
    if (c == L'_' || c == L'-' || c == L' ') continue;
    folded += LowerAscii(c);
  }
  return folded;
}

namespace {

// Fixes the size of the three rows in Distance, which live on the stack. Longer words count as too
// far apart.
const std::size_t LongestWord = 40;

// Letters added, dropped or changed, and neighbours swapped, to turn one
// word into the other; anything above `limit` is given as limit + 1.
std::size_t Distance(const std::wstring& a, const std::wstring& b, std::size_t limit) {
  if (a.size() > LongestWord || b.size() > LongestWord) return limit + 1;
  std::size_t before[LongestWord + 1];  // the row two letters of `a` back
  std::size_t last[LongestWord + 1];
  std::size_t row[LongestWord + 1];
  // Row zero: the first j letters of `b` are reached from nothing by adding j letters.
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    std::size_t smallest = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t d = last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      if (last[j] + 1 < d) d = last[j] + 1;
      if (row[j - 1] + 1 < d) d = row[j - 1] + 1;
      // Two neighbours swapped cost one step, counted from the row two letters back: "lcoale" is 1
      // from "locale", not 2. `before` is filled at the end of the first round, which is why i > 1
      // is tested before it is read.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1] && before[j - 2] + 1 < d)
        d = before[j - 2] + 1;
      row[j] = d;
      if (d < smallest) smallest = d;
    }
    // A later row cannot come back below this. Each step builds on the row before; a swap builds
    // on the one before that, whose smallest value is at most one lower, and adds one itself.
    if (smallest > limit) return limit + 1;
    // `last` must be saved to `before` first, as the next line overwrites it.
    std::copy(last, last + b.size() + 1, before);
    std::copy(row, row + b.size() + 1, last);
  }
  return last[b.size()];
}

}  // namespace

const wchar_t* MeantKey(const std::wstring& word) {
  const wchar_t* written = KeyOfNearMiss(FoldedWord(word));
  if (written != nullptr) return written;
  return NearestWord(word, SettingsKeyNames, SettingsKeyCount);
}

const wchar_t* NearestWord(const std::wstring& word, const wchar_t* const* candidates,
                           std::size_t count) {
  const std::wstring folded = FoldedWord(word);
  // A word of nothing but blanks, '-' and '_' folds to nothing and means no candidate.
  if (folded.empty()) return nullptr;
  // Short words are one letter off at most: "Danish" is not "Spanish".
  std::size_t best = (folded.size() >= 8 ? 2 : 1) + 1;
  const wchar_t* nearest = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    // The candidates are constants: each is folded once.
    static std::map<const wchar_t*, std::wstring> folds;
    // The map is keyed by the pointer, not the text, and outlives the call. Candidates must
    // therefore be constants that stay at their address; a reused buffer would get the fold of its
    // former text.
    std::wstring& candidate = folds[candidates[i]];
    if (candidate.empty()) candidate = FoldedWord(candidates[i]);
    // Each letter of difference in length costs at least one step, so this bounds the distance
    // from below and spares the full count.
    const std::size_t lengths = folded.size() > candidate.size() ? folded.size() - candidate.size()
                                                                 : candidate.size() - folded.size();
    if (lengths >= best) continue;  // too far apart already
    const std::size_t distance = Distance(folded, candidate, best - 1);
    // `best` starts one above the steps allowed, so "less than" admits 2 for words of eight
    // letters or more and 1 for shorter ones. On a tie the earlier candidate stays. After an exact
    // match `best` is 0, each further candidate is skipped above, and best - 1 cannot wrap.
    if (distance < best) {
      best = distance;
      nearest = candidates[i];
    }
  }
  return nearest;
}
