#include "language/supported_languages.h"

#include <string>

#include "base/diagnostics.h"
#include "language/language_names.h"
#include "launcher/launch_state.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"

bool ListsLanguage(const std::wstring& languages, const wchar_t* language) {
  if (language == nullptr) return false;
  for (const std::wstring& item : SplitList(languages)) {
    if (item == language) return true;
  }
  return false;
}

const wchar_t* CodeOfLanguage(const wchar_t* language) {
  for (std::size_t row = 0; row < IsoCodeTableSize; ++row) {
    // A row matches when the name begins with the row's language, so the first matching row
    // decides.
    if (StartsWith(language, IsoCodeTable[row].Language)) return IsoCodeTable[row].Code;
  }
  for (std::size_t row = 0; row < FurtherLanguageTableSize; ++row) {
    if (StartsWith(language, FurtherLanguageTable[row].Language)) {
      return FurtherLanguageTable[row].Code;
    }
  }
  return nullptr;
}

const wchar_t* LanguageToISOCode(const wchar_t* language) {
  const wchar_t* code = CodeOfLanguage(language);
  if (code != nullptr) return code;
  Report("LanguageToISOCode failed to find a match, returning back input=%s\n", {language});
  return language;
}

const wchar_t* SelectSupportedLanguage(const wchar_t* currentLanguage) {
  ReadFlagSetting(KeyIsoLanguage, "iso_language=%d\n", IsoLanguage);
  const std::wstring* languages = FindSetting(KeyLanguages);
  if (languages == nullptr) {
    Report(
        "No supported languages list found in launcher_settings.cfg. Continuing with "
        "language=%s\n",
        {currentLanguage});
    return currentLanguage;
  }
  for (const std::wstring& item : SplitList(*languages)) {
    SupportedLanguages.insert(item);
    Report("SupportedLanguages.emplace(%s)\n", {item});
  }
  const bool isSupported = SupportedLanguages.count(currentLanguage) != 0;
  const wchar_t* language = isSupported ? currentLanguage : LanguageEnglish;
  Report("Languages=%s\nIsSupported=%d\n", {*languages, isSupported ? 1 : 0});
  if (IsoLanguage) language = LanguageToISOCode(language);
  return language;
}
