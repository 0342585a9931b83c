// The check of a launcher's folder before it ships: every line of
// launcher_settings.cfg that will do something the packager very likely did
// not mean, for every language a user can end up with.
#ifndef LAUNCHER_CHECK_SETTINGS_CHECK_H
#define LAUNCHER_CHECK_SETTINGS_CHECK_H

#include <cstddef>
#include <string>
#include <vector>

#include "check/finding_rules.h"
#include "windows_model/windows_model.h"

// One finding: its line as the launcher counts lines (0 for the file as a
// whole), what the launcher will do and how to fix it, and a stable name.
struct Finding {
  std::size_t Line;
  FindingLevel Level;
  std::string Text;  // UTF-8
  const char* Name;
  std::size_t Count = 1;  // more than one for "and N more like it"
  std::string Fix = "";   // what to do, if anything: Text ends in "; " and it
};

// A finding's text without its fix.
std::string FindingMessage(const Finding& finding);

// "error", "warning" or "note".
const char* FindingLevelWord(FindingLevel level);

// The Windows a folder is checked for: its native machine
// (IMAGE_FILE_MACHINE_*) and whether it runs x64 programs.
struct CheckedWindows {
  const char* Name = "x64";
  unsigned short NativeMachine = 0x8664;
  bool RunsAmd64 = true;
};

// What the check is told of the store that starts the game.
struct CheckedStore {
  std::wstring SteamAppId;  // the SteamAppId Steam starts it with; empty: not given
  std::wstring Store;       // "steam", "epic" or "gog" a player is previewed of; empty: none
  std::wstring Language;    // what that store gives: a Steam code, or a tag
};

// One line of the settings file as the launcher's reader gave it: its
// number as the launcher counts lines, and its text (UTF-8, the key and,
// after '=', the value), so that the tool can read what a packager wrote in
// lines that set nothing.
struct SettingsLine {
  std::size_t Number;
  std::string Text;
};

// Asked of each finding as the check makes it: whether the packager has
// accepted it. An accepted finding is neither listed nor counted with the
// others of its name.
struct FindingFilter {
  bool (*Accepts)(void* context, const Finding& finding);
  void* Context;
};

// Checks the launcher's folder of `launch`, the model of the player's
// Windows that the preview's launch there left (with the folders the
// launcher made, say), for a Windows of `windows`' kind. The launcher's own
// steps that the check asks go through the preview's platform, which
// answers from that model. Notes are not findings: they say what could not
// be checked here. With `lines`, the file's lines are kept there as they are
// read; with `filter`, what it accepts is left out.
std::vector<Finding> CheckLauncherFolder(const WindowsModel& launch,
                                         const CheckedWindows& windows = CheckedWindows(),
                                         const CheckedStore& store = CheckedStore(),
                                         std::vector<SettingsLine>* lines = nullptr,
                                         const FindingFilter* filter = nullptr);

// "launcher_settings.cfg:3: warning: TEXT  [name]", as compilers write them.
std::string FormatFinding(const Finding& finding);

#endif  // LAUNCHER_CHECK_SETTINGS_CHECK_H
