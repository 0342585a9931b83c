#include "launch/launcher_variables.h"

#include "base/diagnostics.h"
#include "base/folder_paths.h"
#include "language/language_names.h"
#include "language/supported_languages.h"
#include "launcher/launch_state.h"
#include "platform/platform.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"

static void SetVariable(const wchar_t* name, const std::wstring& value) {
  SetEnvironmentText(name, value.c_str());
  Report("SetEnvironmentVariable(%s, %s)\n", {name, value});
}

void SetLauncherDirectoryVariable(const std::wstring& binaryDirectory) {
  if (ExpandVariables) SetVariable(L"LAUNCHER_DIR", binaryDirectory);
}

void SetLocaleDirectoryVariable(const std::wstring& binaryDirectory) {
  // A program that starts in a folder of its own finds its language's files
  // through it.
  if (ExpandVariables && FindSetting(KeyWorkingFolder) != nullptr) {
    SetVariable(L"LAUNCHER_LOCALE_DIR", FullPathIn(binaryDirectory, LocalePath));
  }
}

const wchar_t* LanguageVariableCode(const wchar_t* language) {
  const std::wstring text = language;
  for (std::size_t row = 0; row < IsoCodeTableSize; ++row) {
    if (text == IsoCodeTable[row].Code) return language;
  }
  for (std::size_t row = 0; row < FurtherLanguageTableSize; ++row) {
    if (text == FurtherLanguageTable[row].Code) return language;
  }
  return CodeOfLanguage(language);
}

void SetLanguageVariables(const wchar_t* language) {
  if (!ExpandVariables) return;
  SetVariable(L"LAUNCHER_LANGUAGE", language);
  const wchar_t* code = LanguageVariableCode(language);
  if (code != nullptr) {
    SetVariable(L"LAUNCHER_LANGUAGE_CODE", code);
    return;
  }
  RemoveEnvironmentText(L"LAUNCHER_LANGUAGE_CODE");
  Report("SetEnvironmentVariable(LAUNCHER_LANGUAGE_CODE, NULL)\n");
}
