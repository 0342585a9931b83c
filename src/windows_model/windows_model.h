// The Windows of a player as the preview sees it: the launcher's folder of
// this machine under the Windows path the player will have, the machine and
// the languages it is asked about, and what the launcher did there. The
// preview's platform answers the launcher from it; the check is handed the
// one the preview's launch left.
#ifndef LAUNCHER_WINDOWS_MODEL_WINDOWS_MODEL_H
#define LAUNCHER_WINDOWS_MODEL_WINDOWS_MODEL_H

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// What the model reads of a program file: whether Windows takes it for a
// program, for which machine (IMAGE_FILE_MACHINE_*), and whether it is a
// build of this launcher.
struct PreviewProgramFile {
  bool IsProgram = false;
  unsigned short Machine = 0;
  bool IsLauncherBuild = false;
};
typedef PreviewProgramFile (*PreviewProgramReader)(const std::filesystem::path& path);

struct WindowsModel {
  // What the preview is asked about.
  std::filesystem::path RealFolder;             // the launcher's folder on this machine
  std::wstring ShownFolder;                     // the same folder as the launcher would print it
  std::wstring LauncherName = L"launcher.exe";  // the launcher's own file in it
  std::wstring LocaleName;
  bool LocaleQueryFails = false;
  std::vector<std::wstring> DisplayLanguages;  // in the user's order
  std::wstring CallerArguments;                // what a store or shortcut passes the launcher
  std::vector<std::pair<std::wstring, std::wstring>> StoreVariables;  // SteamAppId, say
  // A store's files as a player of it has them, by their Windows paths:
  // read in place of the disk.
  std::vector<std::pair<std::wstring, std::string>> StoreFiles;
  // The player's saved choice of language, when told of one, and the game's
  // settings file of this machine read in place of game_language_file.
  bool SavedChoiceGiven = false;
  std::wstring SavedChoice;
  std::filesystem::path GameSettingsFile;
  // What the player picks in the language dialog, by the language's name
  // (German), or "cancel"; empty: the language selected; and whether Shift is
  // held as the launcher starts.
  std::wstring LanguageDialogPick;
  bool ShiftHeld = false;
  // The Windows previewed: its native machine (IMAGE_FILE_MACHINE_*), and on
  // ARM64 whether it runs x64 programs (Windows 11) or not (Windows 10).
  unsigned short NativeMachine = 0x8664;
  bool RunsAmd64OnArm = false;
  // Reads the program file that Windows would certainly start; null: the
  // model reads no program, and refuses none for what it holds.
  PreviewProgramReader ReadProgram = nullptr;

  // What the launcher would have done.
  std::wstring CurrentDirectory;  // as shown
  std::string Output;
  std::vector<std::pair<std::wstring, std::wstring>> VariablesSet;
  std::vector<std::wstring> VariablesRemoved;
  bool ProcessCreated = false;
  std::wstring CommandLine;
  std::wstring ProcessDirectory;
  unsigned long CreationFlags = 0;
  // Each file the launcher would replace (the log, the saved choice), and
  // whether it lies outside the folder, where only a run tells.
  struct ReplacedFile {
    std::wstring Path;
    bool Unchecked;
  };
  std::deque<ReplacedFile> FilesReplaced;
  // The folders in the launcher's folder that it made on the way to a file
  // it writes (the log's), as full paths: there from then on.
  std::vector<std::wstring> MadeFolders;
  // When Windows would certainly refuse the program: why, and how much of
  // the account the launcher had written before it asked. What it writes
  // after (the error code and text) only Windows can tell.
  std::wstring StartRefused;
  unsigned long StartError = 0;  // the error Windows gives for that refusal
  unsigned long LastError = 0;   // what GetLastError would give now
  std::size_t AccountBeforeStart = 0;
  std::wstring Dialog;
  bool LanguageDialogShown = false;
  std::vector<std::wstring> UncheckedPaths;  // outside the folder: assumed to exist
  bool Waits = false;                        // the launcher would wait for the program
  std::vector<std::wstring> UnsetVariables;  // %NAME% kept: not set here
  std::wstring LauncherCommandLine;          // as Windows would give it
  // The files whose identity was asked, as found here: each one's place is
  // its index. Outside the folder no identity is known.
  std::vector<std::filesystem::path> KnownFiles;
  std::size_t AccountBeforeWait = 0;  // how much of the account comes before a wait
};

// A fresh model of the launcher in `realFolder`, shown as `shownFolder`,
// before the launcher has done anything there.
WindowsModel ModelOfFolder(const std::filesystem::path& realFolder,
                           const std::wstring& shownFolder);

#endif  // LAUNCHER_WINDOWS_MODEL_WINDOWS_MODEL_H
