// The folder check's look at the file as a whole and at each line's key.
#include <algorithm>
#include <iterator>

#include "check/check_context.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"

namespace {

// Takes the key by value, since LowerSettingsKey changes its argument in place: the caller's line
// keeps its own spelling, which the findings quote.
std::wstring Lowered(std::wstring key) {
  LowerSettingsKey(key);
  return key;
}

std::wstring Trimmed(std::wstring text) {
  Trim(text);
  return text;
}

// Empty lines and lines that begin with '#', ';' or "//" set nothing that
// the launcher reads, however often they come.
bool IsComment(const std::wstring& line) {
  const std::wstring text = Trimmed(line);
  // A line of one character is safe here: compare takes at most what is there, so a lone "/" is
  // unequal to "//" and goes on to the key check.
  return text.empty() || text[0] == L'#' || text[0] == L';' || text.compare(0, 2, L"//") == 0;
}

// Gives at most one finding a line, however many CRs the line holds. `text` is the whole line, so
// a CR in the key counts as one in the value does.
void CheckLineEnds(CheckContext& check, const CheckedLine& line, const std::wstring& text) {
  if (text.find(L'\r') == std::wstring::npos) return;
  const std::size_t returns = std::count(text.begin(), text.end(), L'\r');
  std::string message;
  // This case comes before the test for LF: "a=1\r" alone in a file without any LF has one CR, at
  // its end, and hides no second key. "a=1\rb=2" fails the test and goes on to the wider messages.
  // The CR found above means the text is not empty, so back() is valid.
  if (returns == 1 && text.back() == L'\r') {
    message =
        "the line ends in a CR that no LF follows: the launcher keeps it as the last "
        "character of the " +
        std::string(line.HasEquals ? "value" : "line");
  } else if (!check.Facts.LineFeed) {
    message =
        "the file's lines end in CR alone: the launcher reads the whole file as line 1, "
        "so only its first key counts";
  } else {
    message = "the line holds " + std::to_string(returns) +
              " CR line ends that no LF follows: the launcher reads all of it as one line, so "
              "only its first key counts";
  }
  check.Add(Rule::CrLineEnd, line.Number, message, "end lines with CR LF or LF");
}

// A line without '=' is all key to the launcher.
void CheckLineWithoutEquals(CheckContext& check, const CheckedLine& line) {
  const std::wstring text = Trimmed(line.Key);
  // The key ends at the first blank, tab or colon, so "name: x" and "name x" both give "name".
  // Without any of them find_first_of gives npos, and substr takes the whole text.
  const std::wstring firstWord = text.substr(0, text.find_first_of(L" \t:"));
  const std::wstring word = Lowered(firstWord);
  const wchar_t* near = MeantKey(firstWord);
  // An exact key wins over a near one. The null test must stay ahead of the conversion, since a
  // std::wstring cannot be made from a null pointer.
  const std::wstring key = IsLauncherKey(word) ? word : near != nullptr ? near : L"";
  if (!key.empty()) {
    check.Add(Rule::MissingEquals, line.Number,
              Quoted(line.Key) +
                  " has no '=': the launcher takes the whole line as a key and "
                  "ignores it",
              "write " + BytesOf(key) + "=VALUE");
    return;
  }
  check.Add(Rule::UnknownKey, line.Number,
            Quoted(line.Key) +
                " has no '=': the launcher takes the whole line as a key and "
                "ignores it");
}

// Tells why a key is unknown, the surest reason first, and each branch returns, so a line gets one
// finding from here.
void CheckUnknownKey(CheckContext& check, const CheckedLine& line) {
  if (!line.HasEquals) {
    CheckLineWithoutEquals(check, line);
    return;
  }
  const std::wstring trimmed = Trimmed(line.Key);
  if (trimmed.empty()) {
    check.Add(Rule::UnknownKey, line.Number,
              "the line begins with '=': it has no key, and the launcher ignores it");
    return;
  }
  if (trimmed != line.Key && IsLauncherKey(Lowered(trimmed))) {
    // back() and front() need a key that is not empty, which the return for an empty trimmed key
    // ensures.
    const bool atEnd = IsSettingsWhiteSpace(line.Key.back());  // just before the '='
    const bool atStart = IsSettingsWhiteSpace(line.Key.front());
    const std::string where = atEnd && atStart          ? "has white space around it"
                              : atStart                 ? "begins with white space"
                              : line.Key.back() == L' ' ? "has a blank before '='"
                                                        : "has white space before '='";
    check.Add(Rule::KeyBlank, line.Number,
              Quoted(line.Key) + " " + where + ": the launcher reads only the key '" +
                  BytesOf(Lowered(trimmed)) + "', so this line sets nothing",
              "remove it");
    return;
  }
  // Takes the trimmed key, so that white space around a misspelt key does not count as part of the
  // mistake.
  const wchar_t* meant = MeantKey(trimmed);
  if (meant != nullptr) {
    check.Add(Rule::MisspeltKey, line.Number,
              Quoted(line.Key) + " is not a key the launcher reads: it ignores the line",
              "did you mean '" + BytesOf(meant) + "'?");
    return;
  }
  check.Add(Rule::UnknownKey, line.Number,
            Quoted(line.Key) + " is not a key the launcher reads: it ignores the line");
}

void CheckKey(CheckContext& check, const CheckedLine& line) {
  // Lowered but not trimmed: a key in other case still counts, while one with a blank before '='
  // falls through to CheckUnknownKey.
  const std::wstring key = Lowered(line.Key);
  if (!IsLauncherKey(key)) {
    CheckUnknownKey(check, line);
    return;
  }
  const std::size_t first = check.LineOf(key.c_str());
  if (first != line.Number) {
    check.Add(Rule::DuplicateKey, line.Number,
              BytesOf(key) + " is set again: the launcher keeps line " + std::to_string(first) +
                  " and ignores this one");
  }
}

}  // namespace

void CheckFileEncoding(CheckContext& check) {
  const FileFacts& facts = check.Facts;
  if (facts.Utf16WithoutMark) {
    check.Add(Rule::Utf16, 0,
              "the file is UTF-16 without a byte-order mark: the launcher reads it byte by byte "
              "and finds no key",
              "save it with a byte-order mark (\"UTF-16 LE\" or \"UTF-8 with BOM\")");
  }
  // A marked file, UTF-8 or UTF-16, is read as it was written: nothing to
  // say of it.
  if (facts.DroppedOddByte) {
    check.Add(Rule::Utf16OddByte, 0,
              "the UTF-16 file ends in half a character (an odd number of bytes): the launcher "
              "drops the last byte",
              "save the file again");
  }
}

void CheckLine(CheckContext& check, const CheckedLine& line) {
  // The '=' is put back so that "=x" is not taken for an empty line: its key alone is empty, and
  // IsComment would pass over it.
  const std::wstring text = line.HasEquals ? line.Key + L'=' + line.Value : line.Key;
  // Runs for comments too: in "# note\rkey=1" the CR makes the key part of the comment, and this
  // is the only finding that tells of it.
  CheckLineEnds(check, line, text);
  if (!IsComment(text)) CheckKey(check, line);
}
