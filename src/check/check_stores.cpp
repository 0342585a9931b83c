// The folder check's look at the stores: where the folder holds a GOG game's
// info file or lies in a Steam library with a manifest for it, whether
// `languages` lists the language that store gives its players.
#include <system_error>

#include "check/check_context.h"
#include "language/forced_language.h"
#include "language/language_source.h"
#include "language/user_language.h"
#include "platform/preview_platform.h"
#include "settings/value_forms.h"
#include "stores/keyvalues.h"
#include "stores/name_case.h"
#include "stores/store_language.h"

namespace fs = std::filesystem;

namespace {

bool SameAscii(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i];
    wchar_t y = b[i];
    if (x >= L'A' && x <= L'Z') x = static_cast<wchar_t>(x + 32);
    if (y >= L'A' && y <= L'Z') y = static_cast<wchar_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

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

// The language code of the Steam manifest written for this folder's
// installdir, when the folder lies in a library's steamapps\common.
bool SteamLanguage(std::wstring& manifestName, std::wstring& code) {
  std::vector<fs::path> parts;
  for (fs::path at = Preview.RealFolder; at.has_relative_path(); at = at.parent_path()) {
    parts.insert(parts.begin(), at);
    if (at == at.parent_path()) break;
  }
  for (std::size_t i = parts.size(); i-- > 2;) {
    const fs::path& common = parts[i - 1];
    const fs::path& steamapps = parts[i - 2];
    if (!SameAscii(PreviewShownPath(common.filename()), L"common") ||
        !SameAscii(PreviewShownPath(steamapps.filename()), L"steamapps")) {
      continue;
    }
    const std::wstring installDir = PreviewShownPath(parts[i].filename());
    std::error_code error;
    std::size_t seen = 0;
    for (fs::directory_iterator it(steamapps, error), end; !error && it != end && seen < 256;
         it.increment(error), ++seen) {
      const std::wstring name = PreviewShownPath(it->path().filename());
      if (name.size() < 17 || !SameAscii(name.substr(0, 12), L"appmanifest_") ||
          !SameAscii(name.substr(name.size() - 4), L".acf")) {
        continue;
      }
      std::string bytes;
      if (!ReadWhole(it->path(), bytes)) continue;
      const SteamManifest manifest = ReadSteamManifest(bytes.data(), bytes.size());
      if (!manifest.WellFormed || !SameFileName(Utf16FromUtf8(manifest.InstallDir), installDir)) {
        continue;
      }
      manifestName = name;
      code = SteamManifestLanguage(Utf16FromUtf8(manifest.UserLanguage),
                                   Utf16FromUtf8(manifest.MountedLanguage));
      return true;
    }
    return false;
  }
  return false;
}

void CheckStoreTag(CheckContext& check, const std::string& store, const std::wstring& tag) {
  const std::wstring canonical = CanonicalLanguageTag(tag);
  const wchar_t* further = FurtherLanguageOfLocaleName(canonical.c_str());
  const wchar_t* table = TableLanguageOfTag(canonical);
  if (check.ListsLanguage(further) || check.ListsLanguage(table)) return;
  const wchar_t* language = table != nullptr ? table : further;
  check.Add(check.LineOf(L"languages"), FindingLevel::Warning,
            store + " gives its players the language " + Quoted(tag) +
                (language == nullptr ? std::string(", which no language name stands for")
                                     : " (" + BytesOf(language) + ")") +
                ", which languages does not list: they get what the next source of "
                "language_source gives instead (their display languages or locale), or "
                "English; add it to languages",
            "store-language");
}

}  // namespace

void CheckStoreLanguages(CheckContext& check) {
  const std::wstring* source = check.Setting(L"language_source");
  if (source == nullptr || check.Setting(L"languages") == nullptr) return;
  // A language that force_language names leaves every store unasked.
  const std::wstring* forced = check.Setting(L"force_language");
  if (forced != nullptr && LanguageNamed(*forced) != nullptr) return;
  bool stores = false;
  for (const std::wstring& item : SplitList(*source)) stores = stores || item == L"store";
  if (!stores) return;
  std::wstring manifest;
  std::wstring code;
  if (SteamLanguage(manifest, code) && SteamLanguageTag(code) != nullptr) {
    CheckStoreTag(check, "Steam's " + Utf8FromUtf16(manifest), SteamLanguageTag(code));
  }
  // GOG's files through the launcher's own reader of them.
  StoreAnswer answer;
  if (AskGog(Preview.ShownFolder, answer)) {
    CheckStoreTag(check,
                  "GOG's " + Utf8FromUtf16(answer.Source.substr(5, answer.Source.size() - 6)),
                  answer.Tag);
  }
}
