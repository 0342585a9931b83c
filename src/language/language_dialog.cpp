#include "language/language_dialog.h"

#include <vector>

#include "language/forced_language.h"
#include "language/language_names.h"
#include "language/player_choice.h"
#include "launch/file_roles.h"
#include "launcher/diagnostics.h"
#include "launcher/version.h"
#include "platform/platform.h"
#include "settings/ascii_case.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"
#include "stores/store_language.h"

namespace {

bool SourceNamesPlayer() {
  const std::wstring* value = FindSetting(L"language_source");
  if (value == nullptr) return false;
  for (const std::wstring& item : SplitList(*value)) {
    if (item == L"player") return true;
  }
  return false;
}

// Whether the launcher's own command line asks for the dialog.
bool ArgumentAsks() {
  const std::vector<std::wstring> arguments = CommandLineArguments(LauncherCommandLine());
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (SameAscii(arguments[i], L"-choose-language")) return true;
  }
  return false;
}

}  // namespace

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

namespace {

// Saves the chosen language's name, with a line that says whether it was.
// The file is replaced whole, so by the writers' rules it is never a file
// of another role (the settings, a program, the launcher, a store's file,
// the game's own settings, the log), a device or another file's stream.
void SaveChoice(const std::wstring& path, const wchar_t* language,
                const std::wstring& binaryDirectory) {
  const std::vector<LaunchFile> files = LaunchFilesOfLauncher(binaryDirectory);
  FileRefusal refusal;
  void* file = OpenWriterFile(FileRole::SavedChoice, path, files, refusal);
  if (refusal.Kind != FileRefusalKind::None) {
    Report("Saved choice %s is not written, as %s: the choice is not saved\n",
           {path, FileRefusalReason(refusal)});
    return;
  }
  std::string bytes;
  for (const wchar_t* c = language; *c != L'\0'; ++c) bytes += static_cast<char>(*c);
  bytes += "\r\n";
  const bool whole = file != nullptr && WriteOpenedFile(file, bytes.data(), bytes.size());
  const unsigned long error = LastErrorCode();
  if (file != nullptr) CloseOpenedFile(file);
  if (whole) {
    Report("Saved choice (%s) in %s\n", {language, path});
    return;
  }
  Report("Saved choice %s cannot be written (error %d): the choice is not saved\n",
         {path, static_cast<int>(error)});
}

}  // namespace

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
  bool saved = false;
  if (SourceNamesPlayer()) {
    const std::wstring choice = ReadSavedChoiceValue(path, true);
    saved = !choice.empty() && TakesPlayerValue(choice, languages);
  } else {
    const wchar_t* choice = FromPlayerSource(L"player", binaryDirectory, languages);
    if (choice != nullptr) language = choice;
    saved = choice != nullptr;
  }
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
