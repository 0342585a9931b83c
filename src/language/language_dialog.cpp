#include "language/language_dialog.h"

#include <vector>

#include "base/ascii_case.h"
#include "base/diagnostics.h"
#include "base/instance_marks.h"
#include "base/name_case.h"
#include "base/version.h"
#include "files/file_roles.h"
#include "language/forced_language.h"
#include "language/language_names.h"
#include "language/player_choice.h"
#include "platform/platform.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"
#include "stores/store_language.h"

namespace {

// Whether the launcher's own command line asks for the dialog.
bool ArgumentAsks() {
  const std::vector<std::wstring> arguments = CommandLineArguments(LauncherCommandLine());
  // Argument 0 is the program itself.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (SameAscii(arguments[i], L"-choose-language")) return true;
  }
  return false;
}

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

DialogLanguage DialogLanguageOf(const wchar_t* language, const wchar_t* name) {
  const NativeNameRow* row = NativeNameRowOf(language);
  // Every language has its row (a test holds it); English's words would do.
  if (row == nullptr) row = NativeNameRowOf(LanguageEnglish);
  const ScriptFonts& script = ScriptFontTable[row->Script];
  const DialogLanguage item = {language,
                               name,
                               RowWord(*row, DialogWord::Prompt),
                               RowWord(*row, DialogWord::Ok),
                               RowWord(*row, DialogWord::Quit),
                               script.Faces,
                               script.Charset};
  return item;
}

// The dialog for the listed languages, the sources' one selected (else
// English, else the first).
static_assert(ListedMost <= DialogItemsMost, "the dialog holds every language listed");

LanguageDialogRequest DialogRequest(const wchar_t* const* listed, std::size_t count,
                                    const wchar_t* language) {
  LanguageDialogRequest request = {};
  request.Title = LauncherProductName;
  request.Selected = -1;
  request.English = DialogLanguageOf(LanguageEnglish, LanguageEnglish);
  request.TypeAhead = TypeAheadItem;
  const wchar_t* current = LanguageNamed(language);
  const wchar_t* english = LanguageNamed(LanguageEnglish);
  for (std::size_t i = 0; i < count; ++i) {
    request.Items[request.Count++] =
        DialogLanguageOf(listed[i], DialogName(listed[i], listed, count));
    if (listed[i] == current || (request.Selected < 0 && listed[i] == english)) {
      request.Selected = static_cast<int>(i);
    }
  }
  if (request.Selected < 0) request.Selected = 0;
  return request;
}

// What the dialog could not draw as asked.
void ReportDialogFonts(const LanguageDialogRequest& request) {
  if (request.FontRefused) {
    Report("Language dialog: a font could not be made, the message font stands in\n");
  }
}

}  // namespace

const wchar_t* DialogName(const wchar_t* language, const wchar_t* const* listed,
                          std::size_t count) {
  const NativeNameRow* row = NativeNameRowOf(language);
  if (row == nullptr) return language;
  const wchar_t* distinct = RowWord(*row, DialogWord::Distinct);
  if (distinct == nullptr) return row->Native;
  // Beside a variant whose name begins with its own, the name that says which.
  for (std::size_t i = 0; i < count; ++i) {
    const NativeNameRow* other = NativeNameRowOf(listed[i]);
    if (other != nullptr && other != row && StartsWith(other->Native, row->Native)) {
      return distinct;
    }
  }
  return row->Native;
}

int TypeAheadItem(const DialogLanguage* items, std::size_t listed, const wchar_t* typed, int from) {
  const int count = static_cast<int>(listed);
  if (*typed == L'\0' || count == 0) return -1;
  for (int step = 0; step < count; ++step) {
    const int at = ((from < 0 ? 0 : from) + step) % count;
    const wchar_t* name = items[static_cast<std::size_t>(at)].Name;
    std::size_t i = 0;
    while (typed[i] != L'\0' && NameCaseUpper(name[i]) == NameCaseUpper(typed[i])) ++i;
    if (typed[i] == L'\0') return at;
  }
  return -1;
}

bool OfferLanguageDialog(const wchar_t*& language, bool forced,
                         const std::wstring& binaryDirectory) {
  std::wstring mode;
  std::wstring path;
  const wchar_t* listed[ListedMost] = {};
  std::size_t count = 0;
  switch (LanguageDialogSetup(forced, binaryDirectory, mode, path, listed, count)) {
    case DialogSetup::Ready:
      break;
    case DialogSetup::UnknownMode:
      Report("choose_language=%s is not first, shift or always: ignored\n",
             {*FindSetting(KeyChooseLanguage)});
      return true;
    case DialogSetup::NoFile:
      Report("choose_language needs player_language_file: no dialog\n");
      return true;
    case DialogSetup::TooFew:
      Report("choose_language needs two languages in languages: no dialog\n");
      return true;
    default:
      return true;
  }
  const std::wstring* languages = FindSetting(KeyLanguages);
  // The sources asked the saved choice already, in its place among them.
  const std::wstring choice = ReadSavedChoiceValue(path, true);
  const bool saved = !choice.empty() && TakesPlayerValue(choice, languages);
  const bool show =
      mode == L"always" || !saved || ArgumentAsks() || (mode == L"shift" && ShiftKeyHeld());
  // One dialog for the folder: a second start, even one that would show
  // none, brings the first's to the front while the player chooses. One
  // that cannot be found leaves this start as it was.
  const std::wstring mark = InstanceMarkName(L"language dialog", binaryDirectory);
  if (!(show && HoldInstanceMark(mark.c_str())) &&
      BringProcessWindowToFront(MarkedProcessId(mark.c_str()), 10000)) {
    Report("Language dialog open in another launcher: brought to the front\n");
    return false;
  }
  if (!show) return true;
  LanguageDialogRequest request = DialogRequest(listed, count, language);
  Report("Shows the language dialog: %s selected\n",
         {listed[static_cast<std::size_t>(request.Selected)]});
  const int chosen = ShowLanguageDialog(request);
  // A launcher that waits for the program would keep the next start
  // looking for a dialog that is gone.
  LetLastInstanceMarkGo();
  ReportDialogFonts(request);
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
