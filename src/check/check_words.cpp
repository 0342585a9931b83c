// Words for the folder check: the launcher's keys, quoting, near misses.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>

#include "base/ascii_case.h"
#include "check/check_context.h"
#include "language/language_names.h"
#include "windows_model/model_paths.h"

const wchar_t* const LauncherKeys[23] = {L"binarypath",
                                         L"iso_language",
                                         L"languages",
                                         L"language_path_only",
                                         L"localepath",
                                         L"environmentvars",
                                         L"arguments",
                                         L"forward_arguments",
                                         L"wait_for_exit",
                                         L"expand_variables",
                                         L"force_language",
                                         L"language_source",
                                         L"binarypath64",
                                         L"allow_elevation",
                                         L"working_folder",
                                         L"new_console",
                                         L"log_file",
                                         L"error_details",
                                         L"player_language_file",
                                         L"game_language_file",
                                         L"game_language_key",
                                         L"choose_language",
                                         L"single_instance"};

bool IsLauncherKey(const std::wstring& loweredKey) {
  for (const wchar_t* key : LauncherKeys) {
    if (loweredKey == key) return true;
  }
  return false;
}

std::string Quoted(const std::wstring& text) {
  std::string result = "'";
  // Characters to print as they are, converted together so that a
  // surrogate pair stays one character.
  std::wstring plain;
  for (wchar_t c : text) {
    const unsigned long code = static_cast<unsigned long>(c);
    const bool asCode = code == '\t' || code == '\r' || code < 32 || (code >= 127 && code < 160);
    if (!asCode) {
      plain += c;
      continue;
    }
    result += Utf8FromUtf16(plain);
    plain.clear();
    if (code == '\t') {
      result += "\\t";
    } else if (code == '\r') {
      result += "\\r";
    } else if (code == 0) {
      result += "\\0";
    } else if (code < 32 || (code >= 127 && code < 160)) {
      char escaped[24];
      std::snprintf(escaped, sizeof(escaped), "\\x%02lX", code);
      result += escaped;
    }
  }
  return result + Utf8FromUtf16(plain) + "'";
}

std::string BytesOf(const std::wstring& text) {
  std::string bytes;
  for (wchar_t c : text) bytes += static_cast<char>(c);
  return bytes;
}

std::wstring FoldedWord(const std::wstring& word) {
  std::wstring folded;
  for (wchar_t c : word) {
    if (c == L'_' || c == L'-' || c == L' ') continue;
    folded += LowerAscii(c);
  }
  return folded;
}

namespace {

const std::size_t LongestWord = 40;

// Letters added, dropped or changed, and neighbours swapped, to turn one
// word into the other; anything above `limit` is given as limit + 1.
std::size_t Distance(const std::wstring& a, const std::wstring& b, std::size_t limit) {
  if (a.size() > LongestWord || b.size() > LongestWord) return limit + 1;
  std::size_t before[LongestWord + 1];  // the row two letters of `a` back
  std::size_t last[LongestWord + 1];
  std::size_t row[LongestWord + 1];
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    std::size_t smallest = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t d = last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      if (last[j] + 1 < d) d = last[j] + 1;
      if (row[j - 1] + 1 < d) d = row[j - 1] + 1;
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1] && before[j - 2] + 1 < d)
        d = before[j - 2] + 1;
      row[j] = d;
      if (d < smallest) smallest = d;
    }
    if (smallest > limit) return limit + 1;
    std::copy(last, last + b.size() + 1, before);
    std::copy(row, row + b.size() + 1, last);
  }
  return last[b.size()];
}

}  // namespace

const wchar_t* MeantKey(const std::wstring& word) {
  // Words too far from the key for a near miss that packagers write for it.
  static const struct {
    const wchar_t* Word;
    const wchar_t* Key;
  } Aliases[] = {{L"wait", L"wait_for_exit"},
                 {L"waitforprogram", L"wait_for_exit"},
                 {L"forwardargs", L"forward_arguments"},
                 {L"passarguments", L"forward_arguments"},
                 {L"expandvars", L"expand_variables"},
                 {L"expandenv", L"expand_variables"},
                 {L"forcelang", L"force_language"},
                 {L"languagefrom", L"language_source"},
                 {L"allowelevate", L"allow_elevation"},
                 {L"elevate", L"allow_elevation"},
                 {L"elevation", L"allow_elevation"},
                 {L"runasadmin", L"allow_elevation"},
                 {L"binary64", L"binarypath64"},
                 {L"binarypathx64", L"binarypath64"},
                 {L"workingdir", L"working_folder"},
                 {L"workingdirectory", L"working_folder"},
                 {L"cwd", L"working_folder"},
                 {L"startin", L"working_folder"},
                 {L"log", L"log_file"},
                 {L"newwindow", L"new_console"},
                 {L"languagefile", L"player_language_file"},
                 {L"savedlanguage", L"player_language_file"},
                 {L"gamesettings", L"game_language_file"},
                 {L"gameinifile", L"game_language_file"},
                 {L"languagedialog", L"choose_language"},
                 {L"languagepicker", L"choose_language"},
                 {L"console", L"new_console"}};
  const std::wstring folded = FoldedWord(word);
  for (const auto& alias : Aliases) {
    if (folded == alias.Word) return alias.Key;
  }
  return NearestWord(word, LauncherKeys, std::size(LauncherKeys));
}

const wchar_t* NearestWord(const std::wstring& word, const wchar_t* const* candidates,
                           std::size_t count) {
  const std::wstring folded = FoldedWord(word);
  if (folded.empty()) return nullptr;
  // Short words are one letter off at most: "Danish" is not "Spanish".
  std::size_t best = (folded.size() >= 8 ? 2 : 1) + 1;
  const wchar_t* nearest = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    // The candidates are constants: each is folded once.
    static std::map<const wchar_t*, std::wstring> folds;
    std::wstring& candidate = folds[candidates[i]];
    if (candidate.empty()) candidate = FoldedWord(candidates[i]);
    const std::size_t lengths = folded.size() > candidate.size() ? folded.size() - candidate.size()
                                                                 : candidate.size() - folded.size();
    if (lengths >= best) continue;  // too far apart already
    const std::size_t distance = Distance(folded, candidate, best - 1);
    if (distance < best) {
      best = distance;
      nearest = candidates[i];
    }
  }
  return nearest;
}
