/*
 * Looks through a game folder, works out which program and languages the launcher should be set up
 * for, writes that as a settings file and reports why. WriteFirstSettings drives it:
 * ReadFirstSettings fills one FirstSettings, FirstSettingsFile turns that into text, Publish puts
 * the text in place, and the report is then built from the same struct. The helpers append to the
 * struct as they walk the folder, so it must start out empty. Order matters inside
 * ReadFirstSettings too: the program is settled before the subfolders are read, and the reasons
 * for left-out subfolders depend on the group of locale folders already chosen.
 */
#include "preview/first_settings.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "check/check_context.h"
#include "check/program_file.h"
#include "check/settings_check.h"
#include "language/language_names.h"
#include "language/language_rows.h"
#include "preview/preview_report.h"
#include "preview/word_distance.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"
#include "windows_model/model_paths.h"
#include "windows_model/model_platform.h"

namespace fs = std::filesystem;

namespace {

const char SettingsName[] = "launcher_settings.cfg";

std::string Text(const std::wstring& text) { return Utf8FromUtf16(text); }

// Takes its text by value because LowerSettingsKey changes it in place; the caller's string keeps
// its case for display.
std::wstring Lowered(std::wstring text) {
  LowerSettingsKey(text);
  return text;
}

bool StartsWith(const std::wstring& text, const std::wstring& prefix) {
  // A text shorter than the prefix compares unequal rather than failing, and an empty prefix
  // matches every text.
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::wstring& text, const std::wstring& suffix) {
  // The size test must come first: without it the subtraction would wrap round for a text shorter
  // than the suffix.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A template so that it takes both lists of std::wstring and lists of const wchar_t* from the
// language tables.
template <typename Names>
std::string Joined(const Names& names, const char* separator) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : separator) + Text(name);
  return text;
}

// A file's name without its folders and its ".exe".
std::wstring Stem(const std::wstring& path) {
  const std::wstring::size_type slash = path.find_last_of(L"\\/");
  const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  // The ending is tested on a lowered copy but cut from the name as spelled, so "Game.EXE" gives
  // "Game". A relative path such as MyGame\Binaries\Win64\MyGame-Win64-Shipping.exe gives
  // "MyGame-Win64-Shipping".
  return EndsWith(Lowered(name), L".exe") ? name.substr(0, name.size() - 4) : name;
}

// Why a program a game ships is not the game, or nothing: what engines and
// stores put beside it.
std::string NotTheGame(const std::wstring& name, const ProgramFile& program) {
  // Decided by what was read from the file, before any name is looked at, so a renamed build of
  // the launcher is recognised too.
  if (program.IsLauncherBuild) return "a build of this launcher";
  const std::wstring lowered = Lowered(Stem(name));
  for (const wchar_t* handler :
       {L"unitycrashhandler", L"crashreportclient", L"crashpad_handler", L"crashhandler"}) {
    // Only the beginning has to match, which covers variants with a suffix:
    // UnityCrashHandler64.exe is lowered to "unitycrashhandler64" and is caught by the first
    // entry.
    if (StartsWith(lowered, handler)) return "a crash handler";
  }
  for (const wchar_t* installer :
       {L"vc_redist", L"vcredist", L"ue4prereqsetup", L"ueprereqsetup", L"dxsetup", L"dxwebsetup",
        L"dotnetfx", L"ndp4", L"oalinst", L"physx"}) {
    if (StartsWith(lowered, installer)) return "an installer of redistributables";
  }
  // The empty text is what tells ConsiderProgram to take the program.
  return "";
}

// A program file that may be the game: a Windows program, not what the
// game ships beside it. Others are noted with why.
void ConsiderProgram(const fs::path& path, const std::wstring& name,
                     std::vector<std::wstring>& programs, FirstSettings& settings) {
  const ProgramFile program = ReadProgramPath(path);
  // A file that only bears the .exe ending is dropped without an entry in LeftOutPrograms; the
  // entries are for real programs that were turned down.
  if (!program.IsProgram) return;
  const std::string why = NotTheGame(name, program);
  if (why.empty()) {
    programs.push_back(name);
  } else {
    settings.LeftOutPrograms.emplace_back(name, why);
  }
}

// The programs beside the launcher: files ending in .exe that Windows would
// start, launcher.exe aside.
std::vector<std::wstring> Programs(const fs::path& folder, FirstSettings& settings) {
  std::vector<std::wstring> programs;
  std::error_code error;
  // A folder that cannot be opened gives the end iterator at once, so the list stays empty. A
  // failed is_regular_file on one entry does not end the walk, since the increment that follows
  // sets the error anew.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::wstring name = PreviewShownPath(it->path().filename());
    const std::wstring lowered = Lowered(name);
    // Five characters is the least a name with something before ".exe" can have; a file named just
    // ".exe" is passed over.
    if (lowered.size() < 5 || !EndsWith(lowered, L".exe") || !it->is_regular_file(error)) continue;
    if (lowered == L"launcher.exe" && !ReadProgramPath(it->path()).IsLauncherBuild) continue;
    ConsiderProgram(it->path(), name, programs, settings);
  }
  // Directory order is unspecified. Sorting makes the result repeatable, because Nearest settles
  // equal distances by position.
  std::sort(programs.begin(), programs.end());
  return programs;
}

// Unreal's shipping builds: PROJECT\Binaries\Win64\*-Shipping.exe in a
// subfolder, or Binaries\Win64 of the folder itself, as relative paths.
std::vector<std::wstring> ShippingBuilds(const fs::path& folder, FirstSettings& settings) {
  // Each root is paired with the text that goes before its relative path: nothing for the folder
  // itself, "MyGame\" for a subfolder MyGame. The setting then reads MyGame\Binaries\Win64\NAME.
  std::vector<std::pair<fs::path, std::wstring>> roots = {{folder, L""}};
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) {
      roots.emplace_back(it->path(), PreviewShownPath(it->path().filename()) + L"\\");
    }
  }
  std::vector<std::wstring> builds;
  for (const auto& root : roots) {
    const fs::path binaries = root.first / "Binaries" / "Win64";
    for (fs::directory_iterator it(binaries, error), end; !error && it != end;
         it.increment(error)) {
      const std::wstring name = PreviewShownPath(it->path().filename());
      if (!EndsWith(Lowered(name), L"-shipping.exe") || !it->is_regular_file(error)) continue;
      ConsiderProgram(it->path(), root.second + L"Binaries\\Win64\\" + name, builds, settings);
    }
    // A root without Binaries\Win64 is the ordinary case, not a failure of the search, so its
    // error is dropped before the next root.
    error.clear();
  }
  std::sort(builds.begin(), builds.end());
  return builds;
}

// Of `programs`, the one whose name is nearest the folder's ("MyGame" for
// MyGame.exe).
std::wstring Nearest(const std::vector<std::wstring>& programs, const std::wstring& folderName) {
  // The largest size_t stands for "nothing yet", so a first real distance replaces it. With the
  // strict comparison below, the earliest of equally near programs stays. An empty list gives an
  // empty name, which ReadFirstSettings takes as no program. The folder's name must come in
  // already folded, as only the program's is folded here.
  std::size_t best = static_cast<std::size_t>(-1);
  std::wstring nearest;
  for (const std::wstring& program : programs) {
    const std::size_t distance = WordDistance(FoldedWord(Stem(program)), folderName);
    if (distance < best) {
      best = distance;
      nearest = program;
    }
  }
  return nearest;
}

// Every language the launcher gives `code`, in the order of its tables:
// ZH is both Chinese Simplified and Chinese Traditional, PT Brazilian and
// Portuguese, ES Spanish and Latin American Spanish.
std::vector<const wchar_t*> LanguagesOfCode(const std::wstring& code) {
  std::vector<const wchar_t*> languages;
  for (std::size_t row = 0; row < LanguageRowsSize; ++row) {
    const LanguageRow& language = LanguageRows[row];
    // Rows may have no code, and comparing a wstring with a null pointer is undefined, so the null
    // test goes first. The comparison is case-sensitive.
    if (language.Code != nullptr && code == language.Code) languages.push_back(language.Language);
  }
  return languages;
}

// The languages a folder name ends in, by name or by code (every language
// that has the code), and the prefix before it; the longest name wins
// ("Latin American Spanish" over "Spanish").
bool SplitLocaleFolder(const std::wstring& name, std::wstring& prefix,
                       std::vector<const wchar_t*>& languages, bool& code) {
  // Length of the longest match so far. It doubles as the result: while it is 0 nothing matched,
  // and the output arguments are as the caller passed them.
  std::size_t best = 0;
  auto consider = [&](const wchar_t* word, const wchar_t* named, bool isCode) {
    const std::wstring text = word;
    // Only a strictly longer word replaces a match, so at equal length a name beats a code, since
    // names are tried first. For "Voice Latin American Spanish", "Spanish" alone would give the
    // prefix "Voice Latin American"; the longer name corrects it to "Voice".
    if (text.size() <= best || text.size() > name.size() ||
        name.compare(name.size() - text.size(), text.size(), text) != 0) {
      return;
    }
    const std::size_t rest = name.size() - text.size();
    // The word must be the whole folder name or follow a blank with at least one character before
    // it. "Locale French" has 13 characters and "French" 6, so rest is 7, name[6] is the blank and
    // the prefix is the first 6 characters, "Locale". " French" has rest 1 and is refused.
    if (rest != 0 && (rest < 2 || name[rest - 1] != L' ')) return;
    best = text.size();
    prefix = rest == 0 ? L"" : name.substr(0, rest - 1);
    // A code brings every language that shares it, whichever of their rows matched first.
    languages = isCode ? LanguagesOfCode(text) : std::vector<const wchar_t*>{named};
    code = isCode;
  };
  for (const wchar_t* known : KnownLanguageNames()) consider(known, known, false);
  for (std::size_t row = 0; row < LanguageRowsSize; ++row) {
    const LanguageRow& language = LanguageRows[row];
    if (language.Code != nullptr) consider(language.Code, language.Language, true);
  }
  return best != 0;
}

// The code the launcher gives a language, or null.
const wchar_t* CodeOf(const wchar_t* language) {
  const LanguageRow* row = LanguageRowOf(language);
  // Null has two causes: the language has no row, or its row has no code.
  return row != nullptr ? row->Code : nullptr;
}

// The language whose name begins with `word` (two letters or more, in any
// case), as a folder named "JA" or "Japan" means Japanese; or null.
const wchar_t* LanguageBeginningWith(const std::wstring& word) {
  const std::wstring folded = FoldedWord(word);
  // A single letter would match too many names to be a useful hint. With two or more, the first
  // name in table order that begins so is returned.
  if (folded.size() < 2) return nullptr;
  for (const wchar_t* known : KnownLanguageNames()) {
    if (FoldedWord(known).compare(0, folded.size(), folded) == 0) return known;
  }
  return nullptr;
}

// Why a subfolder is not among the locale folders taken.
std::string WhyLeftOut(const std::wstring& name, const FirstSettings& settings) {
  std::wstring prefix;
  std::vector<const wchar_t*> languages;
  bool code = false;
  // Describes the group already chosen, for example 'Locale CODE', so the prefix, Codes and
  // LanguageOnly must be set before this is called.
  const std::string taken = settings.LanguageOnly ? "the language alone"
                                                  : "'" + Text(settings.LocalePrefix) + " " +
                                                        (settings.Codes ? "CODE'" : "LANGUAGE'");
  if (SplitLocaleFolder(name, prefix, languages, code)) {
    const std::string named = Joined(languages, " and ");
    if (prefix == settings.LocalePrefix && code == settings.Codes) {
      return "a second folder for " + named;
    }
    return std::string("named by ") + (code ? "the code" : "the name") + " of " + named +
           ", but the folders taken are named " + taken;
  }
  // The word after the prefix, or after the last blank.
  std::wstring word = name;
  // With the chosen prefix the whole remainder counts: for "Locale Latin American" it is "Latin
  // American", where cutting at the last blank would leave only "American".
  if (!settings.LocalePrefix.empty() && StartsWith(name, settings.LocalePrefix + L" ")) {
    word = name.substr(settings.LocalePrefix.size() + 1);
  } else if (name.rfind(L' ') != std::wstring::npos) {
    word = name.substr(name.rfind(L' ') + 1);
  }
  const wchar_t* meant = LanguageBeginningWith(word);
  if (meant != nullptr && word.size() == 2 && CodeOf(meant) != nullptr) {
    // ReadLocaleFolders searches the reason for "code is" and "writes it" to tell a near miss from
    // an unrelated folder. Rewording this message or the next one means changing that search as
    // well.
    return Text(word) + " is no code the launcher knows: " + Text(meant) + "'s code is " +
           Text(CodeOf(meant));
  }
  if (meant != nullptr) {
    return Text(word) + " names no language: the launcher writes it " + Text(meant);
  }
  return "named after no language or its code";
}

// The two lists run in parallel: Folders[i] is the folder that serves Languages[i]. A folder whose
// code is shared appears once for each language it brought.
struct FolderGroup {
  std::vector<std::wstring> Languages;
  std::vector<std::wstring> Folders;
};

// Goes over the subfolders twice: first to group those that name a language and choose a group,
// then to explain the others, which needs the choice to be known.
void ReadLocaleFolders(const fs::path& folder, FirstSettings& settings) {
  // By prefix and kind of name, each language once.
  std::map<std::pair<std::wstring, bool>, FolderGroup> groups;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_directory(error)) continue;
    const std::wstring name = PreviewShownPath(it->path().filename());
    std::wstring prefix;
    std::vector<const wchar_t*> languages;
    bool code = false;
    if (!SplitLocaleFolder(name, prefix, languages, code)) continue;
    // Names and codes are kept apart even under one prefix, because the settings describe a single
    // scheme: "Locale French" and "Locale ZH" land in different groups.
    FolderGroup& group = groups[{prefix, code}];
    // A shared code's folder serves each of its languages.
    for (const wchar_t* language : languages) {
      // The first folder met for a language keeps it; a later one in the same group adds only the
      // languages still missing.
      if (std::find(group.Languages.begin(), group.Languages.end(), language) !=
          group.Languages.end()) {
        continue;
      }
      group.Languages.push_back(language);
      group.Folders.push_back(name);
    }
  }
  const FolderGroup* best = nullptr;
  for (const auto& group : groups) {
    // Size is counted in languages, not folders, so one folder with a code shared by two languages
    // counts as two. At a tie the first in map order stays: the lower prefix, and names before
    // codes.
    if (best == nullptr || group.second.Languages.size() > best->Languages.size()) {
      best = &group.second;
      settings.LocalePrefix = group.first.first;
      settings.Codes = group.first.second;
    }
  }
  if (best != nullptr) {
    // In the order of the language tables, as a packager would list them.
    for (const wchar_t* known : KnownLanguageNames()) {
      const auto at = std::find(best->Languages.begin(), best->Languages.end(), known);
      if (at == best->Languages.end()) continue;
      settings.Languages.push_back(known);
      // The same index is read from both lists, and both results are appended together, so
      // Languages and Folders in the settings stay parallel. WriteFirstSettings relies on that.
      settings.Folders.push_back(best->Folders[at - best->Languages.begin()]);
    }
    settings.LanguageOnly = settings.LocalePrefix.empty();
  }
  std::vector<std::wstring> names;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) names.push_back(PreviewShownPath(it->path().filename()));
  }
  // Sorted so that the left-out folders are reported in the same order on each run.
  std::sort(names.begin(), names.end());
  for (const std::wstring& name : names) {
    if (std::find(settings.Folders.begin(), settings.Folders.end(), name) !=
        settings.Folders.end()) {
      continue;
    }
    const std::string why = WhyLeftOut(name, settings);
    // Without locale folders, only a near miss needs a word: the rest is
    // named after no language, as the account of no languages says.
    if (!why.empty() && (best != nullptr || why.find("code is") != std::string::npos ||
                         why.find("writes it") != std::string::npos)) {
      settings.LeftOutFolders.emplace_back(name, why);
    }
  }
}

// A store's file that language_source=store would read: GOG's base file
// beside the launcher, or a Steam manifest in the library the folder lies
// in (steamapps\common\FOLDER). Only names are read.
std::string StoreFileInReach(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::wstring name = Lowered(PreviewShownPath(it->path().filename()));
    // Matching uses the lowered name, while the text returned shows the file as it is spelled on
    // disk. A GOG file found here ends the search before Steam is considered.
    if (StartsWith(name, L"goggame-") && EndsWith(name, L".info")) {
      return "GOG's " + Text(PreviewShownPath(it->path().filename()));
    }
  }
  // A relative path such as MyGame has no parent to inspect, so it is made absolute before its
  // parent is compared with "common".
  const fs::path whole = fs::absolute(folder, error);
  const fs::path common = whole.parent_path();
  if (error || Lowered(PreviewShownPath(common.filename())) != L"common") return "";
  const fs::path steamapps = common.parent_path();
  for (fs::directory_iterator it(steamapps, error), end; !error && it != end; it.increment(error)) {
    const std::wstring name = Lowered(PreviewShownPath(it->path().filename()));
    if (StartsWith(name, L"appmanifest_") && EndsWith(name, L".acf")) {
      return "Steam's " + Text(PreviewShownPath(steamapps.filename())) + "\\" +
             Text(PreviewShownPath(it->path().filename()));
    }
  }
  return "";
}

bool BeyondAscii(const std::wstring& text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c > 127; });
}

// Writes the file beside its final name and links it into place, which
// fails rather than replace a file that appeared meanwhile.
bool Publish(const fs::path& folder, const std::string& bytes, std::string& error) {
  // Gives true only when the bytes are under the final name. On false, error holds the message and
  // whatever already had the final name is untouched.
  const fs::path final = folder / SettingsName;
  const fs::path temporary = folder / (std::string(SettingsName) + ".new");
  std::error_code status;
  // Made new: what already has its name (a packager's draft, a link to a
  // file elsewhere, a FIFO) is not ours to write through or remove.
  const NewPreviewFile made = WriteNewPreviewFile(temporary, bytes);
  if (made != NewPreviewFile::Written) {
    error = "cannot write in the folder " + Text(PreviewShownPath(folder));
    if (made == NewPreviewFile::Taken) {
      error += " (" + std::string(SettingsName) + ".new is in the way; it is left as it is)";
    }
    return false;
  }
  // Creating a hard link fails if the final name exists, so the existence test and the placing are
  // one step, and the name appears only with its whole content.
  fs::create_hard_link(temporary, final, status);
  if (status && !fs::exists(final)) {
    // A file system without hard links: nothing is there, so a rename
    // replaces nothing.
    status.clear();
    fs::rename(temporary, final, status);
    if (status) {
      // A leftover .new file would count as in the way on the next run and block it.
      fs::remove(temporary, status);
      error = "cannot write " + std::string(SettingsName) + " in " + Text(PreviewShownPath(folder));
      return false;
    }
    return true;
  }
  // Kept before the removal, which reuses status. Removing the temporary name leaves the file, as
  // the final name is a second link to the same content.
  const bool linked = !status;
  fs::remove(temporary, status);
  if (!linked)
    error = std::string(SettingsName) + " appeared in the folder meanwhile; left as it is";
  return linked;
}

}  // namespace

// The choice goes by strength of evidence: a program with a Unity data folder, then an Unreal
// shipping build, then the program with the nearest name. Both searches run regardless, since what
// is not chosen is still listed in Others.
bool ReadFirstSettings(const fs::path& folder, FirstSettings& settings, std::string& error) {
  const std::vector<std::wstring> programs = Programs(folder, settings);
  const std::vector<std::wstring> builds = ShippingBuilds(folder, settings);
  const std::wstring folderName = FoldedWord(PreviewShownPath(folder.filename()));
  std::vector<std::wstring> unity;
  std::error_code status;
  for (const std::wstring& program : programs) {
    // MyGame.exe counts as Unity's player when a folder MyGame_Data lies beside it. When several
    // programs qualify, the nearest name decides among those alone.
    if (fs::is_directory(folder / PreviewHostPath(Stem(program) + L"_Data"), status)) {
      unity.push_back(program);
    }
  }
  if (!unity.empty()) {
    settings.Program = Nearest(unity, folderName);
    settings.ProgramReason =
        "Unity's player, beside its folder " + Text(Stem(settings.Program)) + "_Data";
  } else if (!builds.empty()) {
    settings.Program = Nearest(builds, folderName);
    settings.ProgramReason = "Unreal's shipping build of the game";
  } else {
    // ProgramReason stays empty here, and WriteFirstSettings takes that as the sign to explain the
    // choice by name or by there being just one.
    settings.Program = Nearest(programs, folderName);
  }
  std::sort(settings.LeftOutPrograms.begin(), settings.LeftOutPrograms.end());
  if (settings.Program.empty()) {
    error = "no program beside the launcher in " + Text(PreviewShownPath(folder));
    for (const auto& left : settings.LeftOutPrograms) {
      // Comparing addresses finds the first entry, which opens the bracket; the others get a
      // comma. One entry reads " (launcher.exe is a build of this launcher)".
      error += (&left == &settings.LeftOutPrograms.front() ? " (" : ", ") + Text(left.first) +
               " is " + left.second;
    }
    error += settings.LeftOutPrograms.empty() ? "" : ")";
    error += ": put the game's .exe there first";
    return false;
  }
  for (const std::vector<std::wstring>* list : {&programs, &builds}) {
    for (const std::wstring& program : *list) {
      // Programs beside the launcher are bare names and builds are paths with backslashes, so the
      // comparison drops exactly the chosen one.
      if (program != settings.Program) settings.Others.push_back(program);
    }
  }
  ReadLocaleFolders(folder, settings);
  settings.StoreFile = StoreFileInReach(folder);
  return true;
}

namespace {

std::wstring SettingLine(const wchar_t* key, const std::wstring& value) {
  // The brackets are needed: L'=' + value makes a wstring first, whereas key + L'=' would move the
  // pointer instead of joining text.
  return key + (L'=' + value);
}

}  // namespace

std::string FirstSettingsFile(const FirstSettings& settings) {
  // Without languages this is the only line of the file, and the language keys are left out
  // altogether.
  std::vector<std::wstring> lines = {SettingLine(KeyBinaryPath, settings.Program)};
  if (!settings.Languages.empty()) {
    std::wstring languages;
    for (std::size_t i = 0; i < settings.Languages.size(); ++i) {
      languages += (i == 0 ? L"" : L",") + settings.Languages[i];
    }
    lines.push_back(SettingLine(KeyLanguages, languages));
    if (settings.Codes) lines.push_back(SettingLine(KeyIsoLanguage, L"1"));
    if (settings.LanguageOnly) lines.push_back(SettingLine(KeyLanguagePathOnly, L"1"));
    // Written even when the prefix is empty, as it is for folders named by the language alone; the
    // line then ends at the equals sign.
    lines.push_back(SettingLine(KeyLocalePath, settings.LocalePrefix));
  }
  bool marked = false;
  // All lines are looked at before any bytes are produced, because the mark has to stand at the
  // very start of the file.
  for (const std::wstring& line : lines) marked = marked || BeyondAscii(line);
  std::string file = marked ? "\xEF\xBB\xBF" : "";
  // The last line gets its CR LF as well; the loop in WriteFirstSettings that prints the file
  // finds lines by that ending.
  for (const std::wstring& line : lines) file += Utf8FromUtf16(line) + "\r\n";
  return file;
}

int WriteFirstSettings(const fs::path& folder, const std::wstring& shownFolder, std::string& out,
                       std::string& err) {
  std::error_code status;
  // Stops before any reading is done. A file that appears after this point is caught by the hard
  // link in Publish.
  if (fs::exists(folder / SettingsName, status)) {
    err += "launcher-preview: " + Text(shownFolder) + " already has " + SettingsName +
           ": it is left as it is\n";
    return 2;
  }
  FirstSettings settings;
  std::string error;
  if (!ReadFirstSettings(folder, settings, error)) {
    err += "launcher-preview: " + error + "\n";
    return 2;
  }
  const std::string file = FirstSettingsFile(settings);
  if (!Publish(folder, file, error)) {
    err += "launcher-preview: " + error + "\n";
    return 2;
  }
  out +=
      "Wrote " + std::string(SettingsName) +
      (file.compare(0, 3, "\xEF\xBB\xBF") == 0 ? " (UTF-8 with BOM, for names beyond ASCII)" : "") +
      ":\n";
  // Starts behind the three bytes of the mark, if there is one. For "a=1\r\nb=2\r\n" the ends are
  // found at 3 and 8, the next start is 10, and the search there finds nothing.
  for (std::size_t at = file.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0, end;
       (end = file.find("\r\n", at)) != std::string::npos; at = end + 2) {
    out += "  " + file.substr(at, end - at) + "\n";
  }
  out += "Because:\n  binarypath: " + Text(settings.Program) + " is ";
  if (!settings.ProgramReason.empty()) {
    out += settings.ProgramReason +
           (settings.Others.empty() ? "" : "; also there: " + Joined(settings.Others, ", ")) + "\n";
  } else {
    out += settings.Others.empty() ? "the one program beside the launcher\n"
                                   : "the program nearest the folder's name; also there: " +
                                         Joined(settings.Others, ", ") + "\n";
  }
  for (const auto& left : settings.LeftOutPrograms) {
    out += "  left out: " + Text(left.first) + ", " + left.second + "\n";
  }
  if (settings.Languages.empty()) {
    out += "  no languages: no subfolder is named after a language or its code\n";
  } else {
    std::vector<std::wstring> folders;
    for (const std::wstring& name : settings.Folders) {
      // A shared code repeats its folder in Folders, so each is taken once here, by a search that
      // keeps the table order.
      if (std::find(folders.begin(), folders.end(), name) == folders.end()) folders.push_back(name);
    }
    out += std::string("  languages, ") + (settings.Codes ? "iso_language, " : "") +
           (settings.LanguageOnly ? "language_path_only, " : "") + "localepath: the folders " +
           Joined(folders, ", ") + "\n";
    // A code that several languages share serves each of them.
    for (const std::wstring& name : folders) {
      std::vector<std::wstring> languages;
      for (std::size_t i = 0; i < settings.Folders.size(); ++i) {
        if (settings.Folders[i] == name) languages.push_back(settings.Languages[i]);
      }
      // Only a folder named by a shared code can serve two languages, which is why the code of the
      // first one can be shown below.
      if (languages.size() < 2) continue;
      out += "  the folder " + Text(name) + ": " + Text(CodeOf(languages[0].c_str())) +
             " is the code of " + Joined(languages, " and ") +
             " alike: each is listed, and the players of each get this folder\n";
    }
  }
  for (const auto& left : settings.LeftOutFolders) {
    out += "  left out: the folder " + Text(left.first) + ", " + left.second + "\n";
  }
  if (!settings.StoreFile.empty()) {
    out += "  language_source=store (not written): " + settings.StoreFile +
           " is in reach; add it to let the store that starts the game choose its language\n";
  }
  // Runs after the file is in place, so the findings are about the folder with its new settings.
  // They do not change the result: 0 means the file was written.
  FindingsText(CheckLauncherFolder(PreviewFreshFolder(folder, shownFolder)), out);
  return 0;
}
