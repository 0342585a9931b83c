// The check of a settings file whose lines accept findings, against the
// check of the same file with plain comments in their place: which line
// each accepting line speaks for, and which finding each accepts, must cost
// about what reading a comment does. Prints a row of the benchmark table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "median_collector.h"
#include "preview/preview_tool.h"
#include "windows_model/model_paths.h"

namespace fs = std::filesystem;

namespace {

// Each accepting line with the line it accepts a finding of.
const int Pairs = 2000;

// The headers of a 32-bit Windows program, as the check reads them.
std::string Program() {
  std::string bytes(64 + 24 + 224, '\0');
  auto put = [&bytes](std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
  };
  bytes[0] = 'M';
  bytes[1] = 'Z';
  put(0x3C, 64, 4);
  bytes.replace(64, 4, std::string("PE\0\0", 4));
  put(68, 0x014C, 2);
  put(84, 224, 2);
  put(88, 0x10B, 2);
  put(88 + 92, 16, 4);
  return bytes;
}

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A game folder whose file has `comment` before each of its unknown keys.
fs::path Folder(const std::string& name, const std::string& comment) {
  const fs::path folder = fs::temp_directory_path() / ("check-bench-" + name);
  fs::create_directories(folder);
  Write(folder / "Game.exe", Program());
  std::string settings = "binarypath=Game.exe\n";
  for (int i = 0; i < Pairs; ++i) settings += comment + "\nvolume" + std::to_string(i) + "=3\n";
  Write(folder / "launcher_settings.cfg", settings);
  return folder;
}

void Check(benchmark::State& state, const fs::path& folder) {
  const std::vector<std::wstring> arguments = {PreviewShownPath(folder), L"--locale", L"en-US"};
  for (auto _ : state) {
    std::string out;
    std::string err;
    const int code = RunPreviewTool(arguments, out, err);
    benchmark::DoNotOptimize(out.data());
    if (code != 0) state.SkipWithError("the check did not run");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path plain = Folder("plain", "# a comment that accepts nothing");
  const fs::path accepting = Folder("accepting", "# launcher-preview: ignore unknown-key");
  for (auto* benchmark : {benchmark::RegisterBenchmark("floor/comments", Check, plain),
                          benchmark::RegisterBenchmark("check/accepting", Check, accepting)}) {
    benchmark->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5);
  }
  benchmark::Initialize(&argc, argv);
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  const double check = collector.Median("check/accepting");
  const double floor = collector.Median("floor/comments");
  std::printf(
      "| the check of %d lines that accept a finding each, before %d unknown keys: %.0f ms "
      "against the floor's %.0f ms with plain comments in their place | %.2f | at most 2.0 |\n",
      Pairs, Pairs, check * 1e3, floor * 1e3, check / floor);
  fs::remove_all(plain);
  fs::remove_all(accepting);
  return 0;
}
