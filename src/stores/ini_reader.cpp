/*
 * Turns the bytes of a small settings file into text and picks one value out of it. Both readers
 * first pass their bytes through the same decoder, so that text it refuses ends as NotText before
 * a line is looked at. After that they work on index ranges of the decoded text and keep no state
 * between calls.
 */
#include "stores/ini_reader.h"

#include "base/ascii_case.h"
#include "base/text_codecs.h"

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == 0xFEFF; }

// Needs begin <= end <= text.size(); a range of blanks alone shrinks to nothing and gives an empty
// string.
std::wstring Trimmed(const std::wstring& text, std::size_t begin, std::size_t end) {
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

bool DecodeSettingsText(const char* bytes, std::size_t count, std::wstring& text) {
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
  text.clear();
  if (count >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    // An odd count would leave half a UTF-16 unit at the end.
    if (count % 2 != 0) return false;
    text.resize((count - 2) / 2);
    if (!text.empty()) DecodeUtf16(data + 2, count - 2, false, &text[0]);
  } else {
    // UTF-16 of either order without its mark, or big-endian with it,
    // shows as NULs or as the mark's bytes: neither is UTF-8 text.
    const std::size_t skip =
        count >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
    // One element more than the bytes left, so that text[0] can be addressed even when nothing
    // follows the mark.
    text.resize(count - skip + 1);
    Utf8Decoder decoder;
    std::size_t length = DecodeUtf8(decoder, data + skip, count - skip, &text[0]);
    length += FinishUtf8(decoder, &text[length]);
    text.resize(length);
    if (decoder.Replaced != 0) return false;
  }
  for (wchar_t c : text) {
    if (c == L'\0') return false;
  }
  return true;
}

TextAnswer ReadIniValue(const char* bytes, std::size_t count, const std::wstring& section,
                        const std::wstring& key) {
  TextAnswer answer;
  std::wstring text;
  if (!DecodeSettingsText(bytes, count, text)) {
    answer.Status = TextRead::NotText;
    return answer;
  }
  // Without a section asked for, the lines before the first section count.
  bool inSection = section.empty();
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = at;
    while (end < text.size() && text[end] != L'\n' && text[end] != L'\r') ++end;
    const std::wstring line = Trimmed(text, at, end);
    // Steps over one line-end character only: CR LF yields an empty line between the two, which is
    // skipped below.
    at = end + 1;
    if (line.empty() || line[0] == L';' || line[0] == L'#') continue;
    if (line[0] == L'[') {
      const std::size_t close = line.find(L']');
      if (close == std::wstring::npos) {
        answer.Status = TextRead::UnendedSection;
        return answer;
      }
      // Set afresh at each header, so a section that appears twice is searched in both places;
      // with no section asked for, the first header ends the search for good.
      inSection = !section.empty() && SameAscii(Trimmed(line, 1, close), section);
      continue;
    }
    if (!inSection) continue;
    const std::size_t equals = line.find(L'=');
    // The first = splits the line, so "a=b=c" has the value "b=c"; a line without one is a key as
    // a whole and ends as NoValue.
    if (!SameAscii(Trimmed(line, 0, equals == std::wstring::npos ? line.size() : equals), key)) {
      continue;
    }
    std::wstring value =
        equals == std::wstring::npos ? std::wstring() : Trimmed(line, equals + 1, line.size());
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value[0] == L'"' && value[value.size() - 1] == L'"') {
      value = Trimmed(value, 1, value.size() - 1);
    }
    answer.Status = value.empty() ? TextRead::NoValue : TextRead::Found;
    answer.Value = value;
    return answer;
  }
  return answer;
}

TextAnswer ReadSavedChoice(const char* bytes, std::size_t count) {
  TextAnswer answer;
  std::wstring text;
  const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
  // UTF-8 only: a UTF-16 mark is no saved choice.
  if ((count >= 2 && data[0] == 0xFF && data[1] == 0xFE) ||
      !DecodeSettingsText(bytes, count, text)) {
    answer.Status = TextRead::NotText;
    return answer;
  }
  std::size_t end = text.size();
  // One line end at most comes off, LF before CR: "de\r\n" leaves "de", while "de\n\n" keeps an LF
  // and ends as NotOneLine.
  if (end > 0 && text[end - 1] == L'\n') --end;
  if (end > 0 && text[end - 1] == L'\r') --end;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == L'\n' || text[i] == L'\r') {
      answer.Status = TextRead::NotOneLine;
      return answer;
    }
  }
  answer.Value = Trimmed(text, 0, end);
  answer.Status = answer.Value.empty() ? TextRead::NoValue : TextRead::Found;
  return answer;
}
