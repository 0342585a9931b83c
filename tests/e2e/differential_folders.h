// Launcher folders made from a seed, for the differential test: every key
// the launcher reads, in the forms and with the traps the other tests use,
// and the machine's facts (locale, environment, the launcher's arguments,
// the stores' files) that the preview must be told as the launcher meets
// them.
#ifndef LAUNCHER_TESTS_E2E_DIFFERENTIAL_FOLDERS_H
#define LAUNCHER_TESTS_E2E_DIFFERENTIAL_FOLDERS_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct GeneratedFolder {
  std::string Game;                       // the launcher's folder, from the case's root
  std::vector<std::string> SettingLines;  // as UTF-8 text, each with its line end
  std::string SettingsBytes;              // launcher_settings.cfg as written
  std::string SettingsName = "launcher_settings.cfg";  // in the case it is written in
  std::string LauncherName = "launcher.exe";           // the launcher's own file
  std::string Encoding;                                // how it is written: latin-1, utf-8-bom, ...
  std::vector<std::pair<std::string, std::string>> Files;  // from the root, and their bytes
  std::vector<std::string> Directories;                    // from the root
  std::vector<std::string> Probes;         // copies of the probe child, from the root
  std::vector<std::string> Probes64;       // of its x64 build
  std::vector<std::string> ConsoleProbes;  // copies of its console build
  bool ProbesInLocaleFolders = false;      // a probe in each locale folder made
  double LocaleFolderOdds = 0.9;           // of making each locale folder the preview names
  bool LocaleFoldersInOtherCase = false;   // made with their names in capitals
  std::string Locale;                      // LC_ALL of the Wine process
  bool Windows64 = false;  // the 64-bit prefix: x64 Windows, the launcher under WoW64
  std::map<std::string, std::string> Environment;  // added to the launcher's and the preview's
  std::vector<std::string> Arguments;              // the launcher's own, one word each
  std::vector<std::string> PreviewOptions;         // the facts only a run would show it
  std::string DialogAnswer;  // to the language dialog: selected (OK), cancel or close
};

// The folder `index` of a run of `seed`, whose root Windows sees as
// `windowsRoot` (UTF-8); with `dialog`, one whose launch shows the language
// dialog (where the preview says it does).
GeneratedFolder GenerateFolder(std::uint64_t seed, int index, const std::string& windowsRoot,
                               bool dialog = false);

// The Windows command line's tail that Wine builds from these words (after
// the program's name and one blank), as the launcher receives it.
std::string WindowsArguments(const std::vector<std::string>& words);

#endif  // LAUNCHER_TESTS_E2E_DIFFERENTIAL_FOLDERS_H
