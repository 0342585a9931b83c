#include "launch/log_file.h"

#include "launch/folder_paths.h"
#include "launch/log_destination.h"
#include "launcher/account_log.h"
#include "launcher/diagnostics.h"
#include "launcher/launch_state.h"
#include "platform/platform.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"

static const unsigned long ErrorPathNotFound = 3;
static const unsigned long ModulePathCapacity = 260;

// Makes each folder on the way to `path` that is missing; the ones that
// exist, and a drive or share, simply fail.
static void MakeParentFolders(const std::wstring& path) {
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (path[i] == L'\\' || path[i] == L'/') MakeFolder(path.substr(0, i).c_str());
  }
}

// A program key's file as Windows is given it: expanded as the launch
// expands it (without a line: the launch shows its own), its quotes gone.
static void GuardProgram(const wchar_t* key, const wchar_t* what,
                         const std::wstring& binaryDirectory, GuardedFile* guarded,
                         std::size_t& count) {
  const std::wstring* value = FindSetting(key);
  if (value == nullptr) return;
  std::wstring program;
  for (wchar_t c : ExpandVariables ? ExpandEnvironmentText(*value) : *value) {
    if (c != L'"') program += c;
  }
  if (program.empty()) return;
  guarded[count].Path = FullPathIn(binaryDirectory, program);
  guarded[count++].What = what;
}

// A store's files (goggame-*.info, appmanifest_*.acf) end in neither .log
// nor .txt, so the name alone keeps the log off them.
std::size_t GuardLaunchFiles(const std::wstring& binaryDirectory, GuardedFile* guarded) {
  std::size_t count = 0;
  guarded[count].Path = binaryDirectory + L"\\launcher_settings.cfg";
  guarded[count++].What = L"the settings file";
  GuardProgram(L"binarypath", L"the program binarypath names", binaryDirectory, guarded, count);
  GuardProgram(L"binarypath64", L"the program binarypath64 names", binaryDirectory, guarded, count);
  wchar_t modulePath[ModulePathCapacity];
  const unsigned long length = QueryModuleFileName(modulePath, ModulePathCapacity);
  if (length != 0 && length < ModulePathCapacity) {
    guarded[count].Path = modulePath;
    guarded[count++].What = L"this launcher";
  }
  return count;
}

void OpenLogFile(const std::wstring& binaryDirectory) {
  const std::wstring* value = FindSetting(L"log_file");
  if (value == nullptr) {
    StopHoldingAccount();
    return;
  }
  std::wstring written = *value;
  Trim(written);
  // A log belongs under the player's own folders, which only variables name.
  const std::wstring path = FullPathIn(binaryDirectory, ExpandEnvironmentText(written));
  // Decided first, then created: nothing is opened for writing before the
  // decision. The other order (open without truncating, compare the open
  // file, then truncate) would create a file that is then refused, and
  // could not open the running launcher at all to tell why. A file put in
  // the way between the two is the player's own doing, not a stranger's.
  GuardedFile guarded[4];
  const std::size_t count = GuardLaunchFiles(binaryDirectory, guarded);
  const LogRefusal refusal = QueriedLogRefusal(path, guarded, count);
  if (refusal.Kind != LogRefusalKind::None) {
    StopHoldingAccount();
    Report("The log file %s is not opened, as %s: the account goes to standard output alone\n",
           {path, LogRefusalReason(refusal)});
    return;
  }
  Report("LogFile=%s\n", {path});
  void* file = CreateLogFile(path.c_str());
  if (file == nullptr && LastErrorCode() == ErrorPathNotFound) {
    MakeParentFolders(path);
    file = CreateLogFile(path.c_str());
  }
  if (file == nullptr) {
    const int code = static_cast<int>(LastErrorCode());
    StopHoldingAccount();
    Report("The log file cannot be written (error %d): the account goes to standard output alone\n",
           {code});
    return;
  }
  KeepLogFile(file, path);
}
