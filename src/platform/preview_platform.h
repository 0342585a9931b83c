// The preview's platform: it reads the real disk (the settings file, which
// folders exist) but records instead of acting. It changes no directory of
// its own process, sets no variable, starts nothing and shows no dialog.
//
// The launcher's folder is shown under a name of the caller's choosing (the
// Windows path users will have, say); paths under that name are looked up in
// the real folder, without regard to case as Windows does.
#ifndef LAUNCHER_PLATFORM_PREVIEW_PLATFORM_H
#define LAUNCHER_PLATFORM_PREVIEW_PLATFORM_H

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"

// What the preview's caller reads of a program file: whether Windows takes
// it for a program, for which machine (IMAGE_FILE_MACHINE_*), and whether it
// is a build of this launcher.
struct PreviewProgramFile {
  bool IsProgram = false;
  unsigned short Machine = 0;
  bool IsLauncherBuild = false;
};
typedef PreviewProgramFile (*PreviewProgramReader)(const std::filesystem::path& path);

struct PreviewPlatform {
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
  // The Windows previewed: its native machine (IMAGE_FILE_MACHINE_*), and on
  // ARM64 whether it runs x64 programs (Windows 11) or not (Windows 10).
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
  unsigned short NativeMachine = 0x8664;
  bool RunsAmd64OnArm = false;
  // Reads the program file that Windows would certainly start; null: the
  // preview reads no program, and refuses none for what it holds.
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

extern PreviewPlatform Preview;

// A fresh preview of the launcher in `realFolder`, shown as `shownFolder`.
void ResetPreviewPlatform(const std::filesystem::path& realFolder, const std::wstring& shownFolder);

// Whether Windows takes a path as absolute: with a drive ("D:..."), or from
// the root ("\\..." or "/...").
bool IsAbsoluteWindowsPath(const std::wstring& path);

// Whether a program name begins with ".\" or "..\" (either separator):
// Windows then takes it from the launcher's current folder alone, as it
// stands, and looks in no other folder.
bool IsCurrentFolderPath(const std::wstring& path);

// The file Windows looks for when asked to start `name`: with ".exe" added
// when the name has no extension, and without the dots and blanks that end
// its last name, which Windows drops ("Game.exe. " is Game.exe).
std::wstring WindowsProgramName(const std::wstring& name);

// A path as the launcher would have it: relative ones joined to `base`.
std::wstring PreviewFullPath(const std::wstring& base, const std::wstring& path);

// Where a path that the launcher would use lies on this machine: empty when
// it lies outside the launcher's folder, as it does when its ".." climbs
// above that folder (the folders above it on this machine are not the
// player's). Relative paths start from `base`.
std::filesystem::path PreviewRealPath(const std::wstring& base, const std::wstring& path);

// Where a Steam manifest that the launcher names above its folder (the
// folder, "\.." names, then appmanifest_<digits>.acf) lies on this machine:
// as far above the real folder as the path climbs, as the launch reads it;
// empty for any other path, or for one that climbs above this machine's root.
std::filesystem::path PreviewStoreFilePath(const std::wstring& path);

// Whether a file or folder exists at a real path, matching each name without
// regard to case; gives the path as found.
bool PreviewFind(const std::filesystem::path& path, std::filesystem::path& found);

// A path of this machine from its wide text, and its wide text: UTF-16 on
// Windows, UTF-8 file names elsewhere.
std::filesystem::path PreviewHostPath(const std::wstring& path);
std::wstring PreviewShownPath(const std::filesystem::path& path);

// A regular file of this machine opened for reading, decided on the open
// file itself; null for anything else: a FIFO or a device would hold the
// reader (or never end), a folder gives no bytes. `kind`, when given, says
// which (Disk for a folder, a file that is not there, or one that opened).
// Reads give 0 at the end or on an error.
void* OpenPreviewFile(const std::filesystem::path& path, FileKind* kind = nullptr);
std::size_t ReadPreviewFile(void* file, char* buffer, std::size_t size);
void ClosePreviewFile(void* file);

// Makes a new regular file at `path` holding `bytes`. Taken when anything
// has that name already (a file, a link, a FIFO: none is opened, followed or
// changed); Failed when it cannot be made or written, and then nothing of it
// is left.
enum class NewPreviewFile { Written, Taken, Failed };
NewPreviewFile WriteNewPreviewFile(const std::filesystem::path& path, const std::string& bytes);

// The tool's arguments as wide texts.
std::vector<std::wstring> HostArguments(int argc, char** argv);

// UTF-16 code units of a UTF-8 text, and back.
std::wstring Utf16FromUtf8(const std::string& text);
std::string Utf8FromUtf16(const std::wstring& text);

// The value of a variable in the host's environment, found by the Windows
// rule (the case of A-Z aside); false when it is not set.
bool HostVariable(const std::wstring& name, std::wstring& value);

// The host's own locale name, as Windows would report it ("de-DE").
std::wstring SystemLocaleName();

#endif  // LAUNCHER_PLATFORM_PREVIEW_PLATFORM_H
