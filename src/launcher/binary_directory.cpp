#include "launcher/binary_directory.h"

#include "base/diagnostics.h"
#include "launcher/launcher_error.h"
#include "platform/platform.h"

static const unsigned long ModulePathCapacity = 260;

std::wstring DirectoryOfModulePath(const std::wstring& modulePath) {
  const std::wstring::size_type slash = modulePath.rfind(L'\\');
  if (slash == std::wstring::npos) return modulePath;
  return modulePath.substr(0, slash);
}

bool ChangeToBinaryDirectory(std::wstring& binaryDirectory) {
  wchar_t modulePath[ModulePathCapacity];
  const unsigned long count = QueryModuleFileName(modulePath, ModulePathCapacity);
  // A path that fills the buffer was cut short: its last backslash may then
  // name an ancestor folder, whose settings and program are not ours. Such a
  // path, like a failed query, ends the run here.
  if (count != 0 && count < ModulePathCapacity) {
    binaryDirectory = DirectoryOfModulePath(modulePath);
    if (ChangeDirectory(binaryDirectory.c_str()) == 0) {
      Report("BinaryDirectory=%s\n", {binaryDirectory});
      return true;
    }
  }
  Report("Error changing directory\n");
  ShowLauncherError(ErrorChangeDirectory);
  return false;
}
