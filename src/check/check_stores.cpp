// The folder check's look at the stores: where the folder holds a GOG game's
// info file or lies in a Steam library with a manifest for it, whether
// `languages` lists the language that store gives its players.
#include <algorithm>
#include <fstream>
#include <system_error>

#include "base/ascii_case.h"
#include "base/name_case.h"
#include "check/check_context.h"
#include "check/gog_play_task.h"
#include "check/program_file.h"
#include "language/forced_language.h"
#include "language/language_source.h"
#include "language/word_language.h"
#include "platform/platform.h"
#include "settings/value_forms.h"
#include "stores/gog_info.h"
#include "stores/keyvalues.h"
#include "stores/store_language.h"
#include "windows_model/model_paths.h"

namespace fs = std::filesystem;

namespace {

// A file's bytes, up to the limit the launcher reads; false beyond it.
bool ReadWhole(const fs::path& path, std::string& bytes) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size > StoreFileLimit) return false;
  void* file = OpenPreviewFile(path);  // a regular file only: a FIFO would hold the check
  if (file == nullptr) return false;
  bytes.assign(static_cast<std::size_t>(size), '\0');
  const std::size_t got = ReadPreviewFile(file, &bytes[0], bytes.size());
  ClosePreviewFile(file);
  return got == bytes.size();
}

// The most app manifests read in a library's steamapps, whatever else it
// holds; past them the check says it gave up.
const std::size_t SteamManifestLimit = 4096;

bool IsManifestName(const std::wstring& name) {
  return name.size() >= 17 && SameAscii(name.substr(0, 12), L"appmanifest_") &&
         SameAscii(name.substr(name.size() - 4), L".acf");
}

// The library the folder lies in, as the launcher finds it from its
// folder's Windows path: the nearest steamapps\common\<installdir> above it.
// `steamapps` is where that folder lies on this machine, as the launch reads
// the manifest there: empty when it would lie above this machine's root.
bool FindSteamLibrary(const CheckContext& check, fs::path& steamapps, std::wstring& installDir) {
  std::wstring manifest;
  if (!SteamManifestPath(check.Machine.ShownFolder, L"0", manifest, installDir)) return false;
  steamapps = PreviewStoreFilePath(check.Machine, manifest).parent_path();
  return true;
}

// A manifest's language code when it is well-formed and for `installDir`.
bool ManifestLanguage(const fs::path& path, const std::wstring& installDir, std::wstring& code,
                      std::string& why) {
  std::string bytes;
  if (!ReadWhole(path, bytes)) {
    why = "cannot be read or is larger than 1 MiB";
    return false;
  }
  const SteamManifest manifest = ReadSteamManifest(bytes.data(), bytes.size());
  if (!manifest.WellFormed) {
    why = "is not well-formed";
    return false;
  }
  if (!SameFileName(Utf16FromUtf8(manifest.InstallDir), installDir)) {
    why = "is for the folder '" + manifest.InstallDir + "'";
    return false;
  }
  code = SteamManifestLanguage(Utf16FromUtf8(manifest.UserLanguage),
                               Utf16FromUtf8(manifest.MountedLanguage));
  return true;
}

void NoteSteam(CheckContext& check, const std::string& text) {
  check.Add(Rule::StoreUnchecked, check.LineOf(KeyLanguageSource),
            text + "; Steam's language is not checked here");
}

// The language code of the Steam manifest written for this folder's
// installdir: appmanifest_<id>.acf with --steam-app-id, as the launcher reads
// it, otherwise the first of the library's manifests that names the folder.
bool SteamLanguage(CheckContext& check, std::wstring& manifestName, std::wstring& code) {
  fs::path steamapps;
  std::wstring installDir;
  const std::wstring& appId = check.Store.SteamAppId;
  if (!FindSteamLibrary(check, steamapps, installDir)) {
    if (!appId.empty()) {
      NoteSteam(check, "--steam-app-id " + Utf8FromUtf16(appId) +
                           " is given, but the folder lies in no Steam library (no "
                           "steamapps\\common above it), where the launcher looks for the app's "
                           "manifest");
    }
    return false;
  }
  if (steamapps.empty()) {
    NoteSteam(check,
              "the folder's Steam library lies above the root of this machine, where the "
              "check cannot look for the app's manifest");
    return false;
  }
  std::string why;
  // The id becomes part of a file name: the launcher takes ASCII digits
  // alone, and few.
  bool digits = appId.size() <= 10;
  for (wchar_t c : appId) digits = digits && c >= L'0' && c <= L'9';
  if (!digits) {
    NoteSteam(check, "the SteamAppId " + Quoted(appId) +
                         " is not Steam's app id (up to ten digits): the launcher ignores it");
    return false;
  }
  if (!appId.empty()) {
    manifestName = L"appmanifest_" + appId + L".acf";
    fs::path found;
    if (!PreviewFind(steamapps / PreviewHostPath(manifestName), found)) {
      NoteSteam(check, "the Steam library has no " + Utf8FromUtf16(manifestName) +
                           ", so the launcher gets no language from Steam");
      return false;
    }
    if (ManifestLanguage(found, installDir, code, why)) return true;
    NoteSteam(check, Utf8FromUtf16(manifestName) + " " + why + ": the launcher ignores it");
    return false;
  }
  std::error_code error;
  std::size_t read = 0;
  fs::directory_iterator it(steamapps, error);
  for (fs::directory_iterator end; !error && it != end; it.increment(error)) {
    const std::wstring name = PreviewShownPath(it->path().filename());
    if (!IsManifestName(name)) continue;
    if (++read > SteamManifestLimit) {
      NoteSteam(check, "the check read " + std::to_string(SteamManifestLimit) +
                           " manifests of the Steam library and gave up before it found the "
                           "folder's; give --steam-app-id");
      return false;
    }
    if (ManifestLanguage(it->path(), installDir, code, why)) {
      manifestName = name;
      return true;
    }
  }
  if (error) {
    NoteSteam(check, "the Steam library's steamapps cannot be listed (" + error.message() + ")");
  }
  return false;
}

// The primary play task of the base game's info file, when it starts the
// program itself or nothing in the folder: GOG Galaxy then never starts the
// launcher.
void CheckGogPlayTask(CheckContext& check) {
  std::vector<std::wstring> names;
  std::error_code error;
  for (fs::directory_iterator it(check.Machine.RealFolder, error), end; !error && it != end;
       it.increment(error)) {
    const std::wstring name = PreviewShownPath(it->path().filename());
    if (name.size() > 13 && SameAscii(name.substr(0, 8), L"goggame-") &&
        SameAscii(name.substr(name.size() - 5), L".info")) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  if (names.size() > GogFileLimit) names.resize(GogFileLimit);
  for (const std::wstring& name : names) {
    std::string bytes;
    if (!ReadWhole(check.Machine.RealFolder / PreviewHostPath(name), bytes)) continue;
    const GogInfo info = ReadGogInfo(bytes.data(), bytes.size(), ProcessorHasSse2());
    if (!info.WellFormed || !info.BaseGame) continue;
    std::string task;
    if (!GogPrimaryPlayTask(bytes.data(), bytes.size(), task)) return;
    const std::wstring path = Utf16FromUtf8(task);
    const fs::path real = PreviewRealPath(check.Machine, check.Machine.ShownFolder, path);
    if (real.empty()) return;  // elsewhere: not checked here
    fs::path found;
    const std::string start =
        "GOG Galaxy starts " + Quoted(path) + ", the primary play task of " + Utf8FromUtf16(name);
    if (!PreviewFind(real, found)) {
      check.Add(Rule::GogPlayTask, 0,
                start + ", which is not in the folder: GOG players cannot start the game",
                "write the launcher's name as the task's path");
      return;
    }
    for (const SettingsKeyRow& row : SettingsKeyRows) {
      const wchar_t* key = row.Name;
      const std::wstring* value = check.Setting(key);
      if (row.Path != KeyPathKind::Program || value == nullptr) continue;
      fs::path program;
      const fs::path realProgram =
          PreviewRealPath(check.Machine, check.Machine.ShownFolder,
                          WindowsProgramName(WithLauncherDirectory(check, *value)));
      std::error_code same;
      if (!realProgram.empty() && PreviewFind(realProgram, program) &&
          fs::equivalent(program, found, same)) {
        check.Add(Rule::GogPlayTask, check.LineOf(key),
                  start + ", the program " + Utf8FromUtf16(key) +
                      " names: GOG players skip the launcher and get none of what it sets up",
                  "write the launcher's name as the task's path");
        return;
      }
    }
    // A program that is no build of this launcher, told by its content.
    std::error_code kind;
    if (fs::is_regular_file(found, kind) && !ReadProgramPath(found).IsLauncherBuild) {
      check.Add(Rule::GogPlayTask, 0,
                start +
                    ", which is no build of this launcher: GOG players skip the launcher and "
                    "get none of what it sets up",
                "write the launcher's name as the task's path");
    }
    return;
  }
}

void CheckStoreTag(CheckContext& check, const std::string& store, const std::wstring& tag) {
  const std::wstring canonical = CanonicalLanguageTag(tag);
  bool listed = false;
  const wchar_t* language =
      LanguageOfWord(canonical, LanguageWord::Tag, check.Setting(KeyLanguages), listed);
  if (listed) return;
  check.Add(Rule::StoreLanguage, check.LineOf(KeyLanguages),
            store + " gives its players the language " + Quoted(tag) +
                (language == nullptr ? std::string(", which no language name stands for")
                                     : " (" + BytesOf(language) + ")") +
                ", which languages does not list: they get what the next source of "
                "language_source gives instead (their display languages or locale), or "
                "English",
            "add it to languages");
}

}  // namespace

void CheckStoreLanguages(CheckContext& check) {
  CheckGogPlayTask(check);
  const std::wstring* source = check.Setting(KeyLanguageSource);
  bool stores = false;
  if (source != nullptr) {
    for (const std::wstring& item : SplitList(*source)) stores = stores || item == L"store";
  }
  if (!stores || check.Setting(KeyLanguages) == nullptr) {
    // The app id says where to look even when nothing asks the store.
    fs::path steamapps;
    std::wstring installDir;
    if (!check.Store.SteamAppId.empty() && !FindSteamLibrary(check, steamapps, installDir)) {
      std::wstring manifest;
      std::wstring code;
      SteamLanguage(check, manifest, code);
    }
    return;
  }
  // A language that force_language names leaves every store unasked.
  const std::wstring* forced = check.Setting(KeyForceLanguage);
  if (forced != nullptr && LanguageNamed(*forced) != nullptr) return;
  if (!check.Store.Store.empty()) {
    // The store's player, as --store gives them, rather than the disk.
    const std::wstring& said = check.Store.Language;
    const wchar_t* tag = check.Store.Store == L"steam" ? SteamLanguageTag(said) : said.c_str();
    if (tag != nullptr) {
      CheckStoreTag(check,
                    "--store " + Utf8FromUtf16(check.Store.Store) + ":" + Utf8FromUtf16(said), tag);
    }
    return;
  }
  std::wstring manifest;
  std::wstring code;
  if (SteamLanguage(check, manifest, code) && SteamLanguageTag(code) != nullptr) {
    CheckStoreTag(check, "Steam's " + Utf8FromUtf16(manifest), SteamLanguageTag(code));
  }
  // GOG's files through the launcher's own reader of them.
  StoreAnswer answer;
  if (AskGog(check.Machine.ShownFolder, answer)) {
    CheckStoreTag(check,
                  "GOG's " + Utf8FromUtf16(answer.Source.substr(5, answer.Source.size() - 6)),
                  answer.Tag);
  }
}
