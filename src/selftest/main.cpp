// launcher-selftest: run on any Windows machine beside the launcher, under
// whatever name it ships (--launcher NAME picks one of several; --help
// lists the options).
#include "platform/preview_host.h"
#include "selftest/selftest.h"

int main(int argc, char** argv) {
  std::vector<std::wstring> arguments = HostArguments(argc, argv);
  return RunSelfTest(arguments);
}
