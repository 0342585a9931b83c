// The folder check's view of the launch's files: the same roles and rules
// the launcher applies, with the values as this folder gives them.
#include "check/check_files.h"

#include "base/windows_names.h"
#include "windows_model/model_paths.h"

namespace {

const std::wstring* CheckedSetting(const wchar_t* key, const void* context) {
  return static_cast<const CheckContext*>(context)->Setting(key);
}

// Only %LAUNCHER_DIR% is known here; every other variable is the player's
// machine's, and stays as written.
std::wstring CheckedExpansion(const std::wstring& text, RolePath, const void* context) {
  return WithLauncherDirectory(*static_cast<const CheckContext*>(context), text);
}

}  // namespace

std::vector<LaunchFile> CheckedLaunchFiles(const CheckContext& check) {
  const LaunchFacts facts = {CheckedSetting, CheckedExpansion, &check, check.Machine.ShownFolder,
                             check.Machine.ShownFolder + L"\\" + check.Machine.LauncherName};
  return LaunchFiles(facts);
}

bool LastNameHangsOnVariables(const std::wstring& path) {
  const std::wstring::size_type slash = path.find_last_of(L"\\/");
  return path.find(L'%', slash == std::wstring::npos ? 0 : slash) != std::wstring::npos;
}

FileRefusal CheckedFileRefusal(FileRole role, FileUse use, const std::wstring& path,
                               const std::vector<LaunchFile>& files) {
  const FileRefusal refusal = NameRefusal(role, use, path, files);
  if (refusal.Kind != FileRefusalKind::None || path.find(L'%') != std::wstring::npos) {
    return refusal;
  }
  // One file under another name (a link, another case) is known by its
  // identity where it is there, as the launcher's rules ask the platform
  // for the other files'; a writer makes a new file otherwise.
  OpenedFile opened;
  opened.Kind = FileKind::Disk;
  opened.Existed = opened.Known = QueryFileIdentity(path.c_str(), opened.Identity);
  return OpenedRefusal(role, use, opened, files);
}
