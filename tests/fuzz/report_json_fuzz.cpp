// The folder check and the JSON and SARIF writers on arbitrary settings
// bytes: whatever the file holds (ill-formed UTF-8, Latin-1, NULs, marks),
// both documents parse, and hold the same findings as the text form.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "preview/preview_tool.h"
#include "windows_model/model_paths.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// A folder of this process's own, kept for every input.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path made =
        std::filesystem::temp_directory_path() / ("report-json-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(made);
    std::ofstream(made / "Game.exe", std::ios::binary) << "MZ";
    return made;
  }();
  return folder;
}

std::size_t Lines(const std::string& text, const std::string& prefix) {
  std::size_t count = 0;
  for (std::size_t at = 0; (at = text.find("\n" + prefix, at)) != std::string::npos; ++at) ++count;
  return count + (text.rfind(prefix, 0) == 0 ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::ofstream(Folder() / "launcher_settings.cfg", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::wstring folder = PreviewShownPath(Folder());
  std::string text, json, sarif, err;
  const int code =
      RunPreviewTool({folder, L"--locale", L"de-DE", L"--windows-path", L"C:\\G"}, text, err);
  Check(RunPreviewTool(
            {folder, L"--locale", L"de-DE", L"--windows-path", L"C:\\G", L"--format", L"json"},
            json, err) == code);
  Check(RunPreviewTool(
            {folder, L"--locale", L"de-DE", L"--windows-path", L"C:\\G", L"--format", L"sarif"},
            sarif, err) == code);
  // A line that speaks to the preview but names no finding it knows: bad
  // input, in every form alike, and no report.
  if (code == 2) {
    Check(text.empty() && json.empty() && sarif.empty() &&
          err.find("launcher_settings.cfg:") != std::string::npos);
    return 0;
  }
  Check(err.empty());
  // parse() throws, and so ends the run, on anything that is not JSON.
  const nlohmann::json document = nlohmann::json::parse(json);
  const nlohmann::json log = nlohmann::json::parse(sarif);
  Check(document["version"] == 1 && document["exitCode"] == code);
  const std::size_t findings = Lines(text, "launcher_settings.cfg:");
  Check(document["findings"].size() == findings);
  // Accepted findings stay in SARIF, as suppressed.
  Check(log["runs"][0]["results"].size() == findings + document["acceptedFindings"].size());
  return 0;
}
