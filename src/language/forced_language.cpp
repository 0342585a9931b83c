#include "language/forced_language.h"

#include <string>

#include "language/language_names.h"
#include "launcher/diagnostics.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"

const wchar_t* ApplyForcedLanguage(const wchar_t* currentLanguage) {
  const std::wstring* value = FindSetting(L"force_language");
  if (value == nullptr) return currentLanguage;
  std::wstring name = *value;
  Trim(name);
  for (std::size_t row = 0; row < LanguageNamesSize; ++row) {
    if (name == LanguageNames[row]) {
      Report(L"Forced language (%s)\n", {LanguageNames[row]});
      return LanguageNames[row];
    }
  }
  Report(L"force_language=%s is not a language name: ignored\n", {*value});
  return currentLanguage;
}
