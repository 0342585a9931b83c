// Steam's app manifest (steamapps\appmanifest_<id>.acf): KeyValues text of
// quoted keys and values and { } blocks, with \" and \\ escapes and //
// comments to the line end. Another program's file: read whole and bounded,
// and an answer only when it is well-formed throughout.
#ifndef LAUNCHER_STORES_KEYVALUES_H
#define LAUNCHER_STORES_KEYVALUES_H

#include <cstddef>
#include <string>

// What the launcher needs of a manifest; texts are the file's bytes (UTF-8).
struct SteamManifest {
  bool WellFormed = false;
  bool HasInstallDir = false;
  std::string InstallDir;       // AppState -> installdir
  std::string UserLanguage;     // AppState -> UserConfig -> language
  std::string MountedLanguage;  // AppState -> MountedConfig -> language
};

// Blocks deeper than this make a file not well-formed.
const std::size_t KeyValuesMaxDepth = 32;

// Reads a manifest's bytes. Keys are compared without regard to ASCII case;
// of keys met twice, the first counts.
SteamManifest ReadSteamManifest(const char* bytes, std::size_t size);

#endif  // LAUNCHER_STORES_KEYVALUES_H
