#include "launch/log_file.h"

#include "base/account_log.h"
#include "base/diagnostics.h"
#include "files/file_roles.h"
#include "platform/platform.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"

void OpenLogFile(const std::wstring& binaryDirectory) {
  if (FindSetting(KeyLogFile) == nullptr) {
    StopHoldingAccount();
    return;
  }
  const std::vector<LaunchFile> files = LaunchFilesOfLauncher(binaryDirectory);
  // A log belongs under the player's own folders, which only variables name.
  const std::wstring path = PathOfRole(files, FileRole::Log);
  FileRefusal refusal;
  void* file = OpenWriterFile(FileRole::Log, path, files, refusal);
  if (refusal.Kind != FileRefusalKind::None) {
    StopHoldingAccount();
    Report("The log file %s is not opened, as %s: the account goes to standard output alone\n",
           {path, FileRefusalReason(refusal)});
    return;
  }
  Report("LogFile=%s\n", {path});
  if (file == nullptr) {
    const int code = static_cast<int>(LastErrorCode());
    StopHoldingAccount();
    Report("The log file cannot be written (error %d): the account goes to standard output alone\n",
           {code});
    return;
  }
  KeepLogFile(file, path);
}
