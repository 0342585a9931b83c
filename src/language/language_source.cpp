#include "language/language_source.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "base/ascii_case.h"
#include "base/diagnostics.h"
#include "language/language_names.h"
#include "language/language_tags.h"
#include "language/player_choice.h"
#include "language/supported_languages.h"
#include "language/user_language.h"
#include "language/word_language.h"
#include "platform/platform.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"
#include "stores/store_language.h"

namespace {

// Whether language_source asks for the display languages; any word but
// "locale" and "display" leaves the locale in charge.
bool DisplayIsSource() {
  const std::wstring* value = FindSetting(KeyLanguageSource);
  if (value == nullptr) return false;
  std::wstring word = *value;
  Trim(word);
  if (word == L"display" || word == L"locale") {
    Report("language_source=%s\n", {word});
    return word == L"display";
  }
  Report("language_source=%s is not locale or display: ignored\n", {*value});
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
  Report("GetUserPreferredUILanguages=(%s)\n", {shown});
  return names;
}

// The display languages' language, or null; as language_source=display
// takes it, the locale aside.
const wchar_t* FromDisplayOnly(const std::wstring* languages) {
  const std::wstring display = DisplayLanguages();
  if (display.empty()) return nullptr;
  for (const wchar_t* name = display.c_str(); *name != L'\0'; name += std::wcslen(name) + 1) {
    bool listed = languages == nullptr;
    const wchar_t* language =
        languages == nullptr ? LanguageOfLocaleName(name)
                             : LanguageOfWord(name, LanguageWord::LocaleName, languages, listed);
    if (!listed) continue;
    Report("Chosen language (%s) for display language %s\n", {language, name});
    return language;
  }
  return nullptr;
}

// The locale's further or table language when `languages` lists it; null
// for neither.
const wchar_t* FromLocale(const wchar_t* currentLanguage, const std::wstring& localeName,
                          const std::wstring& languages) {
  bool listed = false;
  const wchar_t* language =
      LanguageOfWord(localeName, LanguageWord::LocaleName, &languages, listed);
  // The locale's table language is the one detected, or English where no
  // row has it.
  if (!listed) language = currentLanguage;
  if (!listed && !ListsLanguage(languages, language)) return nullptr;
  Report("Chosen language (%s) for locale %s\n", {language, localeName});
  return language;
}

const wchar_t* FromDisplayLanguages(const wchar_t* currentLanguage, const std::wstring& localeName,
                                    const std::wstring* languages) {
  const wchar_t* language = FromDisplayOnly(languages);
  if (language != nullptr) return language;
  if (languages == nullptr) return currentLanguage;
  // The format locale comes last, as it would without the key.
  language = FromLocale(currentLanguage, localeName, *languages);
  if (language != nullptr) return language;
  Report("No display language is listed in languages: continuing with language=%s\n",
         {currentLanguage});
  return currentLanguage;
}

// The answer of the store that started the launch, when it offers a listed
// language (without a list, any of the table's); null sends the choice on
// to the next source.
const wchar_t* FromStores(const std::wstring& binaryDirectory, const std::wstring* languages) {
  StoreAnswer answer;
  if (!AskStartingStore(binaryDirectory, answer)) return nullptr;
  const std::wstring tag = CanonicalLanguageTag(answer.Tag);
  // The listed language the tag stands for, else the one it stands for, for
  // the line; without a list, only the table's languages are taken.
  bool listed = false;
  const wchar_t* offered = languages == nullptr
                               ? TableLanguageOfTag(tag)
                               : LanguageOfWord(tag, LanguageWord::Tag, languages, listed);
  if (offered == nullptr) {
    Report("%s: %s stands for no language that can be taken: asking the next source\n",
           {answer.Source, answer.Said});
    return nullptr;
  }
  Report("Store language (%s) from %s: %s\n", {offered, answer.Source, answer.Said});
  if (languages != nullptr && !listed) {
    Report("Store language (%s) is not listed in languages: asking the next source\n", {offered});
    return nullptr;
  }
  Report("Chosen language (%s) from %s\n", {offered, answer.Source});
  return offered;
}

const char SavedChoiceFirst[] = "Saved choice asked first: language_source lists no player\n";

// With the language dialog, this start's -language= always beats a choice
// saved at an earlier one: argument goes before player. Its saved choice,
// where language_source does not list player, stands right after argument
// (or first); a line says where. Without the dialog the list stays as
// written.
void PlaceSavedChoice(std::vector<std::wstring>& sources, const std::wstring& binaryDirectory) {
  if (!DialogReadsSavedChoice(binaryDirectory)) return;
  const std::wstring argument = L"argument";
  const std::wstring player = L"player";
  bool argumentListed = false;
  bool playerListed = false;
  bool playerFirst = false;
  for (const std::wstring& source : sources) {
    playerFirst = playerFirst || (source == player && !argumentListed);
    argumentListed = argumentListed || source == argument;
    playerListed = playerListed || source == player;
  }
  // The two stand together where the first of them stood.
  std::vector<std::wstring> placed;
  bool together = !argumentListed && !playerListed;
  if (together) placed.push_back(player);
  for (const std::wstring& source : sources) {
    if (source != argument && source != player) {
      placed.push_back(source);
    } else if (!together) {
      if (argumentListed) placed.push_back(argument);
      placed.push_back(player);
      together = true;
    }
  }
  sources.swap(placed);
  if (!playerListed) {
    Report(argumentListed ? "Saved choice asked after argument: language_source lists no player\n"
                          : SavedChoiceFirst);
  } else if (argumentListed && playerFirst) {
    Report("argument asked before player: this start's command line goes first\n");
  }
}

// language_source as a list that names the stores: each source asked in
// the order written, the format locale last.
const wchar_t* FromSourceList(const wchar_t* currentLanguage, const std::wstring& localeName,
                              bool forced, const std::wstring& binaryDirectory,
                              const std::wstring& value) {
  std::vector<std::wstring> sources;
  std::wstring known;
  std::vector<std::wstring> unknown;
  for (const std::wstring& item : SplitList(value)) {
    const bool word =
        item == L"store" || item == L"display" || item == L"locale" || IsPlayerSource(item);
    if (!word) {
      unknown.push_back(item);
    } else if (std::find(sources.begin(), sources.end(), item) == sources.end()) {
      sources.push_back(item);
      known += (known.empty() ? L"" : L",") + item;
    }
  }
  Report("language_source=%s\n", {known});
  for (const std::wstring& item : unknown) {
    Report("language_source item %s is not store, display or locale: ignored\n", {item});
  }
  if (forced) return currentLanguage;
  PlaceSavedChoice(sources, binaryDirectory);
  const std::wstring* languages = FindSetting(KeyLanguages);
  for (const std::wstring& source : sources) {
    const wchar_t* language = source == L"store"     ? FromStores(binaryDirectory, languages)
                              : source == L"display" ? FromDisplayOnly(languages)
                              : IsPlayerSource(source)
                                  ? FromPlayerSource(source, binaryDirectory, languages)
                                  : nullptr;
    if (language != nullptr) return language;
  }
  if (languages == nullptr) return currentLanguage;
  const wchar_t* language = FromLocale(currentLanguage, localeName, *languages);
  if (language != nullptr) return language;
  Report("No language of language_source is listed in languages: continuing with language=%s\n",
         {currentLanguage});
  return currentLanguage;
}

bool NamesStores(const std::wstring* value) {
  if (value == nullptr) return false;
  for (const std::wstring& item : SplitList(*value)) {
    if (item == L"store" || IsPlayerSource(item)) return true;
  }
  return false;
}

}  // namespace

bool ReadsAsSourceList(const std::wstring* value) { return NamesStores(value); }

const wchar_t* ApplyLanguageSource(const wchar_t* currentLanguage, const std::wstring& localeName,
                                   bool forced, const std::wstring& binaryDirectory) {
  // Only a list that names the stores reads it as a list; any other value
  // keeps its meaning of before.
  const std::wstring* value = FindSetting(KeyLanguageSource);
  if (NamesStores(value)) {
    return FromSourceList(currentLanguage, localeName, forced, binaryDirectory, *value);
  }
  const bool display = DisplayIsSource();
  if (forced) return currentLanguage;
  const std::wstring* languages = FindSetting(KeyLanguages);
  // The dialog's saved choice comes before the locale and the display
  // languages.
  if (DialogReadsSavedChoice(binaryDirectory)) {
    Report(SavedChoiceFirst);
    const wchar_t* saved = FromPlayerSource(L"player", binaryDirectory, languages);
    if (saved != nullptr) return saved;
  }
  if (display) return FromDisplayLanguages(currentLanguage, localeName, languages);
  if (languages == nullptr) return currentLanguage;
  const wchar_t* further = FurtherLanguageOfLocaleName(localeName.c_str());
  if (!ListsLanguage(*languages, further)) return currentLanguage;
  Report("Further language (%s) for locale %s\n", {further, localeName});
  return further;
}
