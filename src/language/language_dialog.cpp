#include "language/language_dialog.h"

#include <vector>

#include "language/forced_language.h"
#include "language/language_names.h"
#include "language/player_choice.h"
#include "launch/log_file.h"
#include "launcher/diagnostics.h"
#include "launcher/version.h"
#include "platform/platform.h"
#include "settings/ascii_case.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"
#include "stores/store_language.h"

namespace {

// Whether the launcher's own command line asks for the dialog.
bool ArgumentAsks() {
  const std::vector<std::wstring> arguments = CommandLineArguments(LauncherCommandLine());
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (SameAscii(arguments[i], L"-choose-language")) return true;
  }
  return false;
}

// The languages of the list that name one, each once, in the list's order;
// the tables have fewer than ListedMost.
const std::size_t ListedMost = 64;

std::size_t ListedLanguages(const std::wstring& languages, const wchar_t* (&listed)[ListedMost]) {
  std::size_t count = 0;
  for (const std::wstring& item : SplitList(languages)) {
    const wchar_t* language = LanguageNamed(item);
    bool seen = language == nullptr;
    for (std::size_t i = 0; i < count; ++i) seen = seen || listed[i] == language;
    if (!seen && count < ListedMost) listed[count++] = language;
  }
  return count;
}

// Saves the chosen language's name, with a line that says whether it was.
// The file is replaced whole, so by the log's rules (any ending allowed) it
// is never the settings, a program, the launcher, the game's own settings,
// a device or another file's stream.
void SaveChoice(const std::wstring& path, const wchar_t* language,
                const std::wstring& binaryDirectory) {
  GuardedFile guarded[5];
  std::size_t count = GuardLaunchFiles(binaryDirectory, guarded);
  if (FindSavedChoicePath(binaryDirectory, guarded[count].Path, L"game_language_file")) {
    guarded[count++].What = L"the game's settings file";
  }
  const LogRefusal refusal = QueriedLogRefusal(path, guarded, count, true);
  if (refusal.Kind != LogRefusalKind::None) {
    Report("Saved choice %s is not written, as %s: the choice is not saved\n",
           {path, LogRefusalReason(refusal)});
    return;
  }
  std::string bytes;
  for (const wchar_t* c = language; *c != L'\0'; ++c) bytes += static_cast<char>(*c);
  bytes += "\r\n";
  if (WriteWholeFile(path.c_str(), bytes.data(), bytes.size())) {
    Report("Saved choice (%s) in %s\n", {language, path});
    return;
  }
  Report("Saved choice %s cannot be written (error %d): the choice is not saved\n",
         {path, static_cast<int>(LastErrorCode())});
}

}  // namespace

bool DialogReadsSavedChoice(bool forced, const std::wstring& binaryDirectory) {
  const std::wstring* value = FindSetting(L"choose_language");
  if (value == nullptr || forced) return false;
  std::wstring mode = *value;
  Trim(mode);
  std::wstring path;
  const std::wstring* languages = FindSetting(L"languages");
  const wchar_t* listed[ListedMost] = {};
  return (mode == L"first" || mode == L"shift" || mode == L"always") &&
         FindSavedChoicePath(binaryDirectory, path) && languages != nullptr &&
         ListedLanguages(*languages, listed) >= 2;
}

bool OfferLanguageDialog(const wchar_t*& language, bool forced,
                         const std::wstring& binaryDirectory) {
  const std::wstring* value = FindSetting(L"choose_language");
  if (value == nullptr) return true;
  std::wstring mode = *value;
  Trim(mode);
  if (mode != L"first" && mode != L"shift" && mode != L"always") {
    Report("choose_language=%s is not first, shift or always: ignored\n", {*value});
    return true;
  }
  if (forced) return true;
  std::wstring path;
  if (!FindSavedChoicePath(binaryDirectory, path)) {
    Report("choose_language needs player_language_file: no dialog\n");
    return true;
  }
  const std::wstring* languages = FindSetting(L"languages");
  const wchar_t* listed[ListedMost] = {};
  const std::size_t count = languages == nullptr ? 0 : ListedLanguages(*languages, listed);
  if (count < 2) {
    Report("choose_language needs two languages in languages: no dialog\n");
    return true;
  }
  // The sources asked the saved choice already, in its place among them.
  const std::wstring choice = ReadSavedChoiceValue(path, true);
  const bool saved = !choice.empty() && TakesPlayerValue(choice, languages);
  const bool show =
      mode == L"always" || !saved || ArgumentAsks() || (mode == L"shift" && ShiftKeyHeld());
  if (!show) return true;
  std::vector<std::wstring> items(count);
  int selected = -1;
  const wchar_t* current = LanguageNamed(language);
  const wchar_t* english = LanguageNamed(LanguageEnglish);
  for (std::size_t i = 0; i < count; ++i) {
    items[i] = NativeLanguageName(listed[i]);
    if (listed[i] == current || (selected < 0 && listed[i] == english)) {
      selected = static_cast<int>(i);
    }
  }
  if (selected < 0) selected = 0;
  Report("Shows the language dialog: %s selected\n", {listed[static_cast<std::size_t>(selected)]});
  const int chosen = ShowLanguageDialog(LauncherProductName, items, selected);
  if (chosen == -1) {
    Report("Language dialog cancelled: nothing is started\n");
    return false;
  }
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= count) {
    Report("The language dialog cannot be shown: continuing with language=%s\n", {language});
    return true;
  }
  language = listed[static_cast<std::size_t>(chosen)];
  Report("Chosen language (%s) in the language dialog\n", {language});
  SaveChoice(path, language, binaryDirectory);
  return true;
}
