// The options of one run of launcher-preview over its folders, as its
// command line gives them.
#ifndef LAUNCHER_PREVIEW_PREVIEW_OPTIONS_H
#define LAUNCHER_PREVIEW_PREVIEW_OPTIONS_H

#include <filesystem>
#include <string>
#include <vector>

#include "check/settings_check.h"
#include "preview/command_words.h"
#include "preview/pipeline_options.h"

struct PreviewOptions {
  std::vector<std::filesystem::path> Folders;  // as the command line names them
  std::wstring Locale;
  bool LocaleGiven = false;
  bool FailedLocale = false;
  std::wstring WindowsPath;
  std::wstring CallerArguments;
  std::wstring SteamAppId;     // empty: not started by Steam
  std::wstring Store;          // "steam", "epic" or "gog"; empty: none
  std::wstring StoreLanguage;  // what that store gives its player
  bool PlayerLanguageGiven = false;
  std::wstring PlayerLanguage;             // the saved choice of language
  std::filesystem::path GameLanguageFile;  // read in place of game_language_file
  std::wstring DialogPick;  // a language's name, or "cancel"; empty: the one selected
  std::vector<std::wstring> DisplayLanguages;  // none: the locale's
  CheckedWindows Windows;
  bool AllLocales = false;
  PipelineOptions Pipeline;  // --strict, --fail-on, --ignore, --path-base, --help-uri
  std::wstring Format = L"text";
  bool Init = false;
  bool OtherThanWindowsPath = false;  // an option that --init does not take
};

// Reads the words of the command line into `options`; false, with `error`
// naming what is wrong, for an unknown option, a bad value or options that
// exclude each other.
bool ParsePreviewOptions(const CommandWords& words, PreviewOptions& options, std::string& error);

#endif  // LAUNCHER_PREVIEW_PREVIEW_OPTIONS_H
