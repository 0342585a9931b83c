// launcher-selftest: run on any Windows machine beside launcher.exe, with no
// argument (--keep leaves the case folders under %TEMP% for a look, --case
// NAME runs one case).
#include "platform/preview_platform.h"
#include "selftest/selftest.h"

int main(int argc, char** argv) {
  std::vector<std::wstring> arguments = HostArguments(argc, argv);
  return RunSelfTest(arguments);
}
