#include "launch/working_folder.h"

#include "base/diagnostics.h"
#include "base/folder_paths.h"
#include "launch/variable_expansion.h"
#include "launcher/launch_state.h"
#include "platform/platform.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"

std::wstring ResolveWorkingFolder(const std::wstring& value, const std::wstring& binaryDirectory) {
  std::wstring written = value;
  Trim(written);
  if (written.empty()) return written;
  if (written != L"program") return FullPathIn(binaryDirectory, ExpandedSetting(written));
  // The program is what stands between the launcher's quotes; quotes that
  // the value carried itself name no folder.
  std::wstring program;
  for (wchar_t c : BinaryPath) {
    if (c != L'"') program += c;
  }
  if (program.empty()) return program;
  // Windows finds a program named from ".\" or "..\" in the current folder
  // (the locale folder, once one is entered), so its folder lies there.
  return ProgramFolder(IsFromCurrentFolder(program) ? CurrentDirectoryPath() : binaryDirectory,
                       program);
}

void ReadWorkingFolder(const std::wstring& binaryDirectory) {
  const std::wstring* value = FindSetting(KeyWorkingFolder);
  if (value == nullptr) return;
  ChildFolder = ResolveWorkingFolder(*value, binaryDirectory);
  if (!ChildFolder.empty()) Report("WorkingFolder=%s\n", {ChildFolder});
}
