// The language the player chose in the store that started the game: Epic's
// -epiclocale= argument, Steam's app manifest, GOG's info file. Each answer
// is a locale-style tag, which the language tables then read.
#ifndef LAUNCHER_STORES_STORE_LANGUAGE_H
#define LAUNCHER_STORES_STORE_LANGUAGE_H

#include <cstddef>
#include <string>
#include <vector>

struct StoreAnswer {
  std::wstring Source;  // "Epic", "Steam app 4242", "GOG (goggame-1207658924.info)"
  std::wstring Said;    // what the store said: "-epiclocale=de", "german", "de-DE"
  std::wstring Tag;     // the tag it stands for: "de", "de", "de-DE"
};

// The largest store file read; a larger one is refused whole.
const std::size_t StoreFileLimit = 1024 * 1024;
// The most goggame-*.info files read, in name order.
const std::size_t GogFileLimit = 64;

// A Steam language code and the tag it stands for ("latam", "es-419").
struct SteamLanguageRow {
  const wchar_t* Code;
  const wchar_t* Tag;
};

// Steam's code of each language that has one. The codes are a column of the
// language rows: the table is made of them, with the languages' other
// tables, in language/language_names.cpp.
extern const SteamLanguageRow SteamLanguageTable[];
extern const std::size_t SteamLanguageTableSize;

// The tag of a Steam language code ("german" gives "de", "latam" "es-419"),
// without regard to ASCII case; null for a code Steam does not use.
const wchar_t* SteamLanguageTag(const std::wstring& code);

// The arguments of a command line by Windows' rules: the program name to
// its closing quote or first blank, then blanks between arguments, "" and
// \" for quotes, backslashes before a quote halved.
std::vector<std::wstring> CommandLineArguments(const wchar_t* commandLine);

// Where a launcher in `binaryDirectory` finds the manifest of Steam app
// `appId`: the folder above the nearest steamapps\common\<installdir> on its
// path, reached from the launcher's folder by "..", so that nothing of the
// app id can name another folder. False when the folder lies in no Steam
// library; `installDir` is the <installdir> folder's name.
bool SteamManifestPath(const std::wstring& binaryDirectory, const std::wstring& appId,
                       std::wstring& path, std::wstring& installDir);

// The Steam language code of a manifest's UserConfig, or of its
// MountedConfig when UserConfig's is empty or a code Steam does not use.
std::wstring SteamManifestLanguage(const std::wstring& user, const std::wstring& mounted);

// The answer of GOG's base game file beside the launcher (the first in name
// order of at most GogFileLimit goggame-*.info files); false for none.
bool AskGog(const std::wstring& binaryDirectory, StoreAnswer& answer);

// The answer of the store that started this launch, and of no other: Epic
// when -epiclocale= is on the command line, otherwise Steam when SteamAppId
// is set, otherwise GOG. False when that store gives no answer. A store
// file that was found but refused gets a line that says why.
bool AskStartingStore(const std::wstring& binaryDirectory, StoreAnswer& answer);

#endif  // LAUNCHER_STORES_STORE_LANGUAGE_H
