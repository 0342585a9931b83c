#include "language/user_language.h"

#include "base/diagnostics.h"
#include "language/language_names.h"
#include "platform/platform.h"

static const int LocaleNameCapacity = 16;

const wchar_t* TableLanguageOfLocaleName(const wchar_t* localeName) {
  for (std::size_t row = 0; row < LanguageNameTableSize; ++row) {
    if (StartsWith(localeName, LanguageNameTable[row].Prefix)) {
      return LanguageNameTable[row].Language;
    }
  }
  return nullptr;
}

const wchar_t* LanguageOfLocaleName(const wchar_t* localeName) {
  const wchar_t* language = TableLanguageOfLocaleName(localeName);
  return language != nullptr ? language : LanguageEnglish;
}

// The length of the subtag that starts at `at`: up to the next '-' or '_'
// (Windows writes sort orders as "de-DE_phoneb").
static std::size_t SubtagLength(const wchar_t* at) {
  std::size_t length = 0;
  while (at[length] != L'\0' && at[length] != L'-' && at[length] != L'_') ++length;
  return length;
}

// Whether the blank-separated `list` holds the word of `length` units at
// `word` whole.
static bool ListHolds(const wchar_t* list, const wchar_t* word, std::size_t length) {
  while (*list != L'\0') {
    std::size_t itemLength = 0;
    while (list[itemLength] != L'\0' && list[itemLength] != L' ') ++itemLength;
    // The lengths are compared first because `word` points into a longer name and has no
    // terminator of its own: the "ko" of "ko-KR" is two units long.
    bool same = itemLength == length;
    for (std::size_t i = 0; same && i < length; ++i) same = list[i] == word[i];
    if (same) return true;
    list += itemLength;
    while (*list == L' ') ++list;
  }
  return false;
}

const wchar_t* FurtherLanguageOfLocaleName(const wchar_t* localeName) {
  const std::size_t languageLength = SubtagLength(localeName);
  const wchar_t* region = nullptr;
  std::size_t regionLength = 0;
  // Each pass starts on a separator, and `at += length` lands on the next one or on the
  // terminator, so the step past it never leaves the string. In "sr-Latn-RS" the four units of
  // Latn are passed over and RS ends the loop.
  for (const wchar_t* at = localeName + languageLength; *at != L'\0' && region == nullptr;) {
    ++at;  // past the '-' or '_'
    const std::size_t length = SubtagLength(at);
    if (length == 2 || length == 3) {
      region = at;
      regionLength = length;
    }
    at += length;
  }
  for (std::size_t row = 0; row < FurtherLanguageTableSize; ++row) {
    const FurtherLanguageRow& further = FurtherLanguageTable[row];
    if (languageLength == 0 || !ListHolds(further.Subtags, localeName, languageLength)) continue;
    if (further.Regions == nullptr) return further.Language;
    const bool listed = region != nullptr && ListHolds(further.Regions, region, regionLength);
    // With AllButRegions the list names the exceptions. Either way a name without a region, such
    // as "pt", matches no row that has a region list.
    if (further.AllButRegions ? region != nullptr && !listed : listed) return further.Language;
  }
  return nullptr;
}

const wchar_t* DetectUserLanguage() {
  std::wstring localeName;
  return DetectUserLanguage(localeName);
}

const wchar_t* DetectUserLanguage(std::wstring& name) {
  wchar_t localeName[LocaleNameCapacity] = {};
  const int written = QueryUserDefaultLocaleName(localeName, LocaleNameCapacity);
  // After a failed query the buffer holds nothing valid: it counts as empty.
  if (written == 0) localeName[0] = L'\0';
  // Ends the text whatever the query wrote, since the lines below read up to the terminator.
  localeName[LocaleNameCapacity - 1] = L'\0';
  Report("GetUserDefaultLocaleName=(%s)\n", {localeName});
  name = localeName;
  if (written == 0) return LanguageEnglish;
  return LanguageOfLocaleName(localeName);
}
