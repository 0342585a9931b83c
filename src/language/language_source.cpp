#include "language/language_source.h"

#include <cwchar>

#include "language/supported_languages.h"
#include "language/user_language.h"
#include "launcher/diagnostics.h"
#include "platform/platform.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"

namespace {

// Whether language_source asks for the display languages; any word but
// "locale" and "display" leaves the locale in charge.
bool DisplayIsSource() {
  const std::wstring* value = FindSetting(L"language_source");
  if (value == nullptr) return false;
  std::wstring word = *value;
  Trim(word);
  if (word == L"display" || word == L"locale") {
    Report(L"language_source=%s\n", {word});
    return word == L"display";
  }
  Report(L"language_source=%s is not locale or display: ignored\n", {*value});
  return false;
}

// The user's display languages in the user's order, each ended by a NUL,
// with a line that names them; empty when Windows has none to give.
std::wstring DisplayLanguages() {
  std::wstring names;
  if (!QueryUserPreferredUILanguages(names)) names.clear();
  // The list ends at its first empty name, which may be its first.
  const std::wstring::size_type end =
      names.empty() || names[0] == L'\0' ? 0 : names.find(std::wstring(2, L'\0'));
  names.resize(end == 0 || end == std::wstring::npos ? 0 : end + 1);
  std::wstring shown = names;
  for (wchar_t& c : shown) c = c == L'\0' ? L',' : c;
  if (!shown.empty()) shown.pop_back();
  Report(L"GetUserPreferredUILanguages=(%s)\n", {shown});
  return names;
}

const wchar_t* FromDisplayLanguages(const wchar_t* currentLanguage, const std::wstring& localeName,
                                    const std::wstring* languages) {
  const std::wstring display = DisplayLanguages();
  if (languages == nullptr) {
    if (display.empty()) return currentLanguage;
    const wchar_t* language = LanguageOfLocaleName(display.c_str());
    Report(L"Chosen language (%s) for display language %s\n", {language, display.c_str()});
    return language;
  }
  for (const wchar_t* name = display.c_str(); *name != L'\0'; name += std::wcslen(name) + 1) {
    for (const wchar_t* language :
         {FurtherLanguageOfLocaleName(name), TableLanguageOfLocaleName(name)}) {
      if (!ListsLanguage(*languages, language)) continue;
      Report(L"Chosen language (%s) for display language %s\n", {language, name});
      return language;
    }
  }
  // The format locale comes last, as it would without the key.
  for (const wchar_t* language :
       {FurtherLanguageOfLocaleName(localeName.c_str()), currentLanguage}) {
    if (!ListsLanguage(*languages, language)) continue;
    Report(L"Chosen language (%s) for locale %s\n", {language, localeName});
    return language;
  }
  Report(L"No display language is listed in languages: continuing with language=%s\n",
         {currentLanguage});
  return currentLanguage;
}

}  // namespace

const wchar_t* ApplyLanguageSource(const wchar_t* currentLanguage, const std::wstring& localeName,
                                   bool forced) {
  const bool display = DisplayIsSource();
  if (forced) return currentLanguage;
  const std::wstring* languages = FindSetting(L"languages");
  if (display) return FromDisplayLanguages(currentLanguage, localeName, languages);
  if (languages == nullptr) return currentLanguage;
  const wchar_t* further = FurtherLanguageOfLocaleName(localeName.c_str());
  if (!ListsLanguage(*languages, further)) return currentLanguage;
  Report(L"Further language (%s) for locale %s\n", {further, localeName});
  return further;
}
