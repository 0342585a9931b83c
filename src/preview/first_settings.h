// launcher-preview --init: a first launcher_settings.cfg for a folder that
// has none, from what the folder holds.
#ifndef LAUNCHER_PREVIEW_FIRST_SETTINGS_H
#define LAUNCHER_PREVIEW_FIRST_SETTINGS_H

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// What the folder's layout says the settings are.
struct FirstSettings {
  std::wstring Program;                 // binarypath
  std::vector<std::wstring> Others;     // the other programs beside the launcher
  std::vector<std::wstring> Languages;  // empty: no locale folders were found
  std::wstring LocalePrefix;            // localepath
  bool Codes = false;                   // the folders are named by codes
  bool LanguageOnly = false;            // the folders are the language alone
  std::vector<std::wstring> Folders;    // the locale folders that gave them
  std::string ProgramReason;            // why Program, when its layout says so
  // What was not taken, and why: programs (launcher builds, crash handlers,
  // installers of redistributables) and subfolders.
  std::vector<std::pair<std::wstring, std::string>> LeftOutPrograms;
  std::vector<std::pair<std::wstring, std::string>> LeftOutFolders;
  std::string StoreFile;  // a store's file in reach, which language_source=store reads
};

// Reads the layout of `folder`: the program, as engines lay it out (Unity's
// NAME.exe beside NAME_Data, Unreal's Binaries\Win64\*-Shipping.exe), or
// else the program beside the launcher (with several, the one whose name is
// nearest the folder's), never a build of the launcher (by its content), a
// crash handler or an installer of redistributables; and the largest group
// of subfolders named PREFIX LANGUAGE or PREFIX CODE (or the language or code
// alone), with every other subfolder and why it was left out. False, with
// `error` set, when there is no program.
bool ReadFirstSettings(const std::filesystem::path& folder, FirstSettings& settings,
                       std::string& error);

// The file's text as the launcher reads it best: CR LF line ends, no
// byte-order mark unless a name needs one, then UTF-8 with its mark.
std::string FirstSettingsFile(const FirstSettings& settings);

// Writes launcher_settings.cfg into `folder` whole or not at all, never over
// an existing file, says what it wrote and why in `out`, then the check's
// findings. Gives 0, or 2 with a message in `err` when it wrote nothing.
int WriteFirstSettings(const std::filesystem::path& folder, const std::wstring& shownFolder,
                       std::string& out, std::string& err);

#endif  // LAUNCHER_PREVIEW_FIRST_SETTINGS_H
