#include "launch/locale_directory.h"

#include "base/diagnostics.h"
#include "base/folder_paths.h"
#include "base/windows_names.h"
#include "launch/variable_expansion.h"
#include "launcher/launch_state.h"
#include "launcher/launcher_error.h"
#include "platform/platform.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"

std::wstring ComposeLocalePath(const std::wstring& localePathSetting, const wchar_t* language,
                               bool languagePathOnly) {
  if (languagePathOnly) return language;
  // One blank joins them, not a path separator: one directory name. A value
  // that ends in a backslash keeps it.
  return localePathSetting + L' ' + language;
}

bool ChangeToLocaleDirectory(const wchar_t* currentLanguage, const std::wstring& binaryDirectory) {
  ReadFlagSetting(KeyLanguagePathOnly, "language_path_only=%d\n", LanguagePathOnly);
  const std::wstring* localePathSetting = FindSetting(KeyLocalePath);
  if (localePathSetting != nullptr) {
    LocalePath =
        ComposeLocalePath(ExpandedSetting(*localePathSetting), currentLanguage, LanguagePathOnly);
    Report("LocalePath=%s\n", {LocalePath});
  }
  if (LocalePath.empty()) return true;
  // Windows enters no folder past its limit, and a start from one finds no
  // program: such a folder is one that cannot be entered.
  const bool enterable =
      ResolvedPath(FullPathIn(binaryDirectory, LocalePath)).size() <= LongestFolderPath;
  if (enterable && ChangeDirectory(LocalePath.c_str()) == 0) return true;
  Report("Error changing to locale directory\n");
  const std::wstring sought = binaryDirectory + L'\\' + LocalePath + L'\\';
  ReportVerbatim(sought);
  ShowLauncherError(ErrorChangeLocaleDirectory,
                    L"The language folder " + sought + L" does not exist or cannot be opened.");
  return false;
}
