// Paths of the player's Windows on this machine: which file of the
// launcher's folder here a Windows path names, found without regard to case
// as Windows finds it, and the names of this machine's files as wide texts.
// The rules of Windows names themselves are base/'s and files/'s.
#ifndef LAUNCHER_WINDOWS_MODEL_MODEL_PATHS_H
#define LAUNCHER_WINDOWS_MODEL_MODEL_PATHS_H

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "platform/preview_host.h"
#include "windows_model/windows_model.h"

// UTF-16 code units of a UTF-8 text, and back: the core's codec, strict both
// ways, so that the preview reads and prints names as the launcher does.
std::wstring Utf16FromUtf8(const std::string& text);
std::string Utf8FromUtf16(const std::wstring& text);

// A text of this machine (an argument, a variable, its locale) as a wide
// text, and back.
std::wstring WideOfHost(const HostText& text);
HostText HostOfWide(const std::wstring& text);

// A path of this machine from its wide text, and its wide text: UTF-16 on
// Windows, UTF-8 file names elsewhere.
std::filesystem::path PreviewHostPath(const std::wstring& path);
std::wstring PreviewShownPath(const std::filesystem::path& path);

// The file Windows looks for when asked to start `name`: with ".exe" added
// when the name has no extension, and without the dots and blanks that end
// its last name, which Windows drops ("Game.exe. " is Game.exe).
std::wstring WindowsProgramName(const std::wstring& name);

// A path as the launcher would have it: relative ones joined to `base`
// (none: the path as it stands).
std::wstring PreviewFullPath(const std::wstring& base, const std::wstring& path);

// Where a path that the launcher would use lies on this machine: empty when
// it lies outside the launcher's folder, as it does when its ".." climbs
// above that folder (the folders above it on this machine are not the
// player's). Relative paths start from `base`.
std::filesystem::path PreviewRealPath(const WindowsModel& model, const std::wstring& base,
                                      const std::wstring& path);

// Where a Steam manifest that the launcher names above its folder (the
// folder, "\.." names, then appmanifest_<digits>.acf) lies on this machine:
// as far above the real folder as the path climbs, as the launch reads it;
// empty for any other path, or for one that climbs above this machine's root.
std::filesystem::path PreviewStoreFilePath(const WindowsModel& model, const std::wstring& path);

// Whether a file or folder exists at a real path, matching each name without
// regard to case; gives the path as found.
bool PreviewFind(const std::filesystem::path& path, std::filesystem::path& found);

// Whether the folder at `path` (relative ones from `base`), inside the
// launcher's folder, is there for the launcher: here, or made by it on the
// way to a file it wrote.
bool FolderThere(const WindowsModel& model, const std::wstring& base, const std::wstring& path);

// The identity of the file or folder at a full path, as the model knows
// files: each one found here by its place among those asked before; none
// outside the folder.
bool ModelFileIdentity(WindowsModel& model, const std::wstring& path, FileIdentity& identity);

#endif  // LAUNCHER_WINDOWS_MODEL_MODEL_PATHS_H
