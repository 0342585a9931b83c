// launcher-selftest: run on any Windows machine beside launcher.exe, with no
// argument (or --keep to leave the case folders under %TEMP% for a look).
#include "platform/preview_platform.h"
#include "selftest/selftest.h"

int main(int argc, char** argv) {
  std::vector<std::wstring> arguments = HostArguments(argc, argv);
  return RunSelfTest(arguments);
}
