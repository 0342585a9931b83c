#include "language/user_language.h"

#include "language/language_names.h"
#include "launcher/diagnostics.h"
#include "platform/platform.h"

static const int LocaleNameCapacity = 16;

const wchar_t* LanguageOfLocaleName(const wchar_t* localeName) {
  for (std::size_t row = 0; row < LanguageNameTableSize; ++row) {
    if (StartsWith(localeName, LanguageNameTable[row].Prefix)) {
      return LanguageNameTable[row].Language;
    }
  }
  return LanguageEnglish;
}

const wchar_t* DetectUserLanguage() {
  wchar_t localeName[LocaleNameCapacity] = {};
  const int written = QueryUserDefaultLocaleName(localeName, LocaleNameCapacity);
  // After a failed query the buffer holds nothing valid: it counts as empty.
  if (written == 0) localeName[0] = L'\0';
  localeName[LocaleNameCapacity - 1] = L'\0';
  Report(L"GetUserDefaultLocaleName=(%s)\n", {localeName});
  if (written == 0) return LanguageEnglish;
  return LanguageOfLocaleName(localeName);
}
