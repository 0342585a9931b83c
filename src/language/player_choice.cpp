#include "language/player_choice.h"

#include <cwchar>
#include <vector>

#include "base/ascii_case.h"
#include "base/diagnostics.h"
#include "base/folder_paths.h"
#include "files/file_roles.h"
#include "language/forced_language.h"
#include "language/supported_languages.h"
#include "language/word_language.h"
#include "platform/platform.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"
#include "stores/ini_reader.h"
#include "stores/limited_read.h"
#include "stores/store_language.h"

namespace {

// The player's and the game's files are read 4 KiB at a time.
constexpr std::size_t PlayerFileChunk = 4096;

// A path a packager wrote: %NAME% expanded whatever expand_variables says,
// a relative one in the launcher's folder.
std::wstring FilePath(const std::wstring& value, const std::wstring& binaryDirectory) {
  // Expanding comes before trimming, so blanks brought in by a variable at either end go too.
  std::wstring path = ExpandEnvironmentText(value);
  Trim(path);
  // An empty path stays empty instead of being resolved against the launcher's folder, since
  // callers take empty to mean that no file is set.
  return path.empty() ? path : FullPathIn(binaryDirectory, path);
}

// Offers a player's value: its line, and whether `languages` takes it.
const wchar_t* Offer(const std::wstring& source, const std::wstring& said,
                     const std::wstring& value, const std::wstring* languages) {
  bool listed = false;
  const wchar_t* offered = LanguageOfWord(value, LanguageWord::NameOrTag, languages, listed);
  if (offered == nullptr) {
    Report("%s: %s names no language: ignored\n", {source, value});
    return nullptr;
  }
  Report("Player language (%s) from %s: %s\n", {offered, source, said});
  if (languages != nullptr && !listed) return nullptr;
  Report("Chosen language (%s) from %s\n", {offered, source});
  return offered;
}

const wchar_t* FromArgument(const std::wstring* languages) {
  const std::vector<std::wstring> arguments = CommandLineArguments(LauncherCommandLine());
  // Starts at 1 because the first argument is the program itself.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::wstring& argument = arguments[i];
    if (!StartsWithAscii(argument, L"-language=")) continue;
    // 10 is the length of "-language=".
    std::wstring value = argument.substr(10);
    Trim(value);
    // An empty value is no answer, as for -epiclocale=: a later one counts.
    if (value.empty()) continue;
    // The first argument with a value decides: when Offer turns it down, later ones are not tried
    // and the choice passes to the next source.
    return Offer(L"the command line", argument, value, languages);
  }
  return nullptr;
}

const wchar_t* FromSavedChoice(const std::wstring& binaryDirectory, const std::wstring* languages) {
  std::wstring path;
  if (!FindSavedChoicePath(binaryDirectory, path)) {
    Report("language_source item player needs player_language_file: ignored\n");
    return nullptr;
  }
  // Not quiet, so the reader has already reported why there is no value, and an empty one needs no
  // further line here.
  const std::wstring value = ReadSavedChoiceValue(path, false);
  return value.empty() ? nullptr : Offer(L"the saved choice", value, value, languages);
}

const wchar_t* FromGameSettings(const std::wstring& binaryDirectory,
                                const std::wstring* languages) {
  const std::wstring* file = FindSetting(KeyGameLanguageFile);
  const std::wstring* keyValue = FindSetting(KeyGameLanguageKey);
  const std::wstring path = file == nullptr ? std::wstring() : FilePath(*file, binaryDirectory);
  std::wstring section;
  std::wstring key;
  if (keyValue != nullptr) SplitGameKey(*keyValue, section, key);
  if (path.empty() || key.empty()) {
    Report(
        "language_source item game needs game_language_file and game_language_key: "
        "ignored\n");
    return nullptr;
  }
  const std::wstring named = section.empty() ? key : section + L'/' + key;
  std::string bytes;
  FileRefusal refusal;
  void* opened = OpenReaderFile(FileRole::GameSettings, path, refusal);
  if (refusal.Kind != FileRefusalKind::None) {
    Report("Game settings %s is not read, as %s: ignored\n", {path, FileRefusalReason(refusal)});
    return nullptr;
  }
  const FileRead read = ReadLimited(opened, GameSettingsLimit, PlayerFileChunk, bytes);
  if (read == FileRead::Missing) {
    Report("Game settings %s cannot be read: ignored\n", {path});
    return nullptr;
  }
  if (read == FileRead::TooLarge) {
    Report("Game settings %s is larger than 1 MiB: ignored\n", {path});
    return nullptr;
  }
  const TextAnswer answer = ReadIniValue(bytes.data(), bytes.size(), section, key);
  switch (answer.Status) {
    case TextRead::Found:
      return Offer(L"the game's settings", named + L'=' + answer.Value, answer.Value, languages);
    case TextRead::NotText:
      Report("Game settings %s is not UTF-8 or marked UTF-16LE text: ignored\n", {path});
      break;
    case TextRead::NoValue:
      Report("Game settings %s: %s has no value: ignored\n", {path, named});
      break;
    case TextRead::UnendedSection:
      Report("Game settings %s has a section that never ends: ignored\n", {path});
      break;
    default:
      Report("Game settings %s has no %s: ignored\n", {path, named});
      break;
  }
  return nullptr;
}

}  // namespace

// game_language_key as a section and a key: "Options/Language", or a key
// alone for a flat file.
void SplitGameKey(const std::wstring& value, std::wstring& section, std::wstring& key) {
  // Splits at the last slash of either kind: "Options/Audio/Language" gives section
  // "Options/Audio" and key "Language". A trailing slash leaves the key empty, which
  // FromGameSettings refuses.
  const std::size_t slash = value.find_last_of(L"/\\");
  section = slash == std::wstring::npos ? std::wstring() : value.substr(0, slash);
  key = slash == std::wstring::npos ? value : value.substr(slash + 1);
  Trim(section);
  Trim(key);
}

// Compared exactly, case included. A new source must be added in FromPlayerSource as well, or it
// would be read there as the game's settings.
bool IsPlayerSource(const std::wstring& item) {
  return item == L"argument" || item == L"player" || item == L"game";
}

const wchar_t* LanguageOfPlayerValue(const std::wstring& value, const std::wstring* languages) {
  bool listed = false;
  return LanguageOfWord(value, LanguageWord::NameOrTag, languages, listed);
}

bool TakesPlayerValue(const std::wstring& value, const std::wstring* languages) {
  bool listed = false;
  const wchar_t* language = LanguageOfWord(value, LanguageWord::NameOrTag, languages, listed);
  return languages == nullptr ? language != nullptr : listed;
}

// `path` is overwritten in either case and left empty on false. True means only that a path is
// set, not that the file exists.
bool FindSavedChoicePath(const std::wstring& binaryDirectory, std::wstring& path,
                         const wchar_t* key) {
  const std::wstring* file = FindSetting(key);
  path = file == nullptr ? std::wstring() : FilePath(*file, binaryDirectory);
  return !path.empty();
}

std::wstring ReadSavedChoiceValue(const std::wstring& path, bool quiet) {
  std::string bytes;
  FileRefusal refusal;
  void* opened = OpenReaderFile(FileRole::SavedChoice, path, refusal);
  if (refusal.Kind != FileRefusalKind::None) {
    if (!quiet) {
      Report("Saved choice %s is not read, as %s: no choice saved\n",
             {path, FileRefusalReason(refusal)});
    }
    return std::wstring();
  }
  const FileRead read = ReadLimited(opened, SavedChoiceLimit, PlayerFileChunk, bytes);
  if (read != FileRead::Read) {
    if (!quiet) {
      Report(read == FileRead::Missing ? "Saved choice %s cannot be read: no choice saved\n"
                                       : "Saved choice %s is larger than 4 KiB: ignored\n",
             {path});
    }
    return std::wstring();
  }
  const TextAnswer answer = ReadSavedChoice(bytes.data(), bytes.size());
  if (answer.Status == TextRead::Found) return answer.Value;
  if (!quiet) {
    Report(answer.Status == TextRead::NotText      ? "Saved choice %s is not UTF-8 text: ignored\n"
           : answer.Status == TextRead::NotOneLine ? "Saved choice %s is more than one line: "
                                                     "ignored\n"
                                                   : "Saved choice %s is empty: ignored\n",
           {path});
  }
  return std::wstring();
}

// Expects an item that IsPlayerSource accepts: whatever is neither "argument" nor "player" is read
// as the game's settings.
const wchar_t* FromPlayerSource(const std::wstring& item, const std::wstring& binaryDirectory,
                                const std::wstring* languages) {
  if (item == L"argument") return FromArgument(languages);
  if (item == L"player") return FromSavedChoice(binaryDirectory, languages);
  return FromGameSettings(binaryDirectory, languages);
}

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

DialogSetup LanguageDialogSetup(bool forced, const std::wstring& binaryDirectory,
                                std::wstring& mode, std::wstring& path,
                                const wchar_t* (&listed)[ListedMost], std::size_t& count) {
  const std::wstring* value = FindSetting(KeyChooseLanguage);
  if (value == nullptr) return DialogSetup::Absent;
  mode = *value;
  Trim(mode);
  if (mode != L"first" && mode != L"shift" && mode != L"always") return DialogSetup::UnknownMode;
  if (forced) return DialogSetup::Forced;
  if (!FindSavedChoicePath(binaryDirectory, path)) return DialogSetup::NoFile;
  const std::wstring* languages = FindSetting(KeyLanguages);
  count = languages == nullptr ? 0 : ListedLanguages(*languages, listed);
  return count < 2 ? DialogSetup::TooFew : DialogSetup::Ready;
}

bool DialogReadsSavedChoice(const std::wstring& binaryDirectory) {
  std::wstring mode;
  std::wstring path;
  const wchar_t* listed[ListedMost] = {};
  std::size_t count = 0;
  return LanguageDialogSetup(false, binaryDirectory, mode, path, listed, count) ==
         DialogSetup::Ready;
}
