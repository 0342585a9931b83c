// launcher-preview: prints what launcher.exe would do in a folder.
#include <cstdio>
#include <string>
#include <vector>

#include "preview/preview_tool.h"
#include "windows_model/model_paths.h"

// Turns the host's arguments into wide strings, runs the tool on them, and writes its two buffers
// to stdout and stderr only once it has returned its exit code.
int main(int argc, char** argv) {
  std::string out;
  std::string err;
  std::vector<std::wstring> arguments;
  for (const HostText& argument : HostArguments(argc, argv)) {
    arguments.push_back(WideOfHost(argument));
  }
  const int code = RunPreviewTool(arguments, out, err);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  return code;
}
