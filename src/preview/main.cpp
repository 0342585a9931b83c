// launcher-preview: prints what launcher.exe would do in a folder.
#include <cstdio>
#include <string>

#include "platform/preview_platform.h"
#include "preview/preview_tool.h"

int main(int argc, char** argv) {
  std::string out;
  std::string err;
  const int code = RunPreviewTool(HostArguments(argc, argv), out, err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return code;
}
