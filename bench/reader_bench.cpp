// The settings reader against its floor: reading the same bytes through the
// same platform calls and widening each to a wide character; and the
// launcher's reading of 64 hostile GOG info files against reading their
// bytes through the same calls. Prints rows of the benchmark table.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "launcher/launch_state.h"
#include "median_collector.h"
#include "platform/platform.h"
#include "platform/simulated_platform.h"
#include "settings/settings_reader.h"
#include "settings_files.h"
#include "store_files.h"
#include "stores/store_language.h"

namespace {

const std::size_t Large = 64u << 20;
const std::size_t Small = Large / 10;

void UseFile(const std::string& bytes) {
  ResetSimulatedPlatform();
  Simulated.CurrentDirectory = L"C:\\Games\\Launcher";
  Simulated.Files[L"C:\\Games\\Launcher\\launcher_settings.cfg"] = bytes;
}

// What any reader must do: read every byte and make a wide character of it.
void Floor(benchmark::State& state, std::string (*make)(std::size_t), std::size_t size) {
  UseFile(make(size));
  const std::size_t total = Simulated.Files.begin()->second.size();
  std::string chunk(64 * 1024, '\0');
  for (auto _ : state) {
    std::wstring text(total, L'\0');
    void* file = OpenSharedFile(L"launcher_settings.cfg");
    std::size_t at = 0;
    for (std::size_t count; (count = ReadFileChunk(file, &chunk[0], chunk.size())) != 0;) {
      for (std::size_t i = 0; i < count; ++i) {
        text[at++] = static_cast<wchar_t>(static_cast<unsigned char>(chunk[i]));
      }
    }
    CloseFile(file);
    benchmark::DoNotOptimize(text.data());
  }
}

void Reader(benchmark::State& state, std::string (*make)(std::size_t), std::size_t size) {
  UseFile(make(size));
  for (auto _ : state) {
    LoadLauncherSettings();
    benchmark::DoNotOptimize(LauncherSettings.size());
    state.PauseTiming();
    ResetLaunchState();
    state.ResumeTiming();
  }
}

const wchar_t GameFolder[] = L"C:\\Games\\Launcher";

// As many hostile GOG files as the launcher reads, the shapes in turn.
std::vector<std::wstring> UseGogFiles() {
  ResetSimulatedPlatform();
  Simulated.CurrentDirectory = GameFolder;
  std::vector<std::wstring> paths;
  for (std::size_t i = 0; i < GogFileLimit; ++i) {
    paths.push_back(std::wstring(GameFolder) + L"\\goggame-" + std::to_wstring(1000 + i) +
                    L".info");
    Simulated.Files[paths.back()] = HostileGogInfo(static_cast<int>(i));
  }
  return paths;
}

// What any reader must do: read every file's bytes, through the same calls
// and in the same chunks as the launcher, into one buffer as the
// launcher's. Its time in seconds.
double GogFloor(const std::vector<std::wstring>& paths, std::string& bytes) {
  const auto start = std::chrono::steady_clock::now();
  for (const std::wstring& path : paths) {
    bytes.clear();
    char chunk[16384];
    void* file = OpenSharedFile(path.c_str());
    for (std::size_t count; (count = ReadFileChunk(file, chunk, sizeof chunk)) != 0;) {
      bytes.append(chunk, count);
    }
    CloseFile(file);
    benchmark::DoNotOptimize(bytes.data());
  }
  const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;
  Simulated.FilesOpened.clear();
  return time.count();
}

// The launcher's GOG step: list the files, read each and its JSON. Its
// time in seconds.
double GogReader() {
  const auto start = std::chrono::steady_clock::now();
  StoreAnswer answer;
  const bool answered = AskGog(GameFolder, answer);
  benchmark::DoNotOptimize(answer.Tag.data());
  const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;
  if (answered) {
    std::fprintf(stderr, "a hostile GOG file gave an answer\n");
    std::exit(1);
  }
  Simulated.FilesOpened.clear();
  Simulated.FoldersListed.clear();
  Simulated.Output.clear();
  return time.count();
}

// GOG's step against its floor in pairs, which of them goes first taking
// turns, as the median of the ratio in each pair: a machine that slows down
// for a while slows both of a pair alike. Prints the table's row.
void MeasureGog(int pairs) {
  const std::vector<std::wstring> paths = UseGogFiles();
  std::string bytes;
  GogFloor(paths, bytes);  // the buffer's memory, once
  GogReader();
  std::vector<double> floors;
  std::vector<double> readers;
  std::vector<double> ratios;
  for (int pair = 0; pair < pairs; ++pair) {
    double floor = 0;
    double reader = 0;
    if (pair % 2 == 0) {
      floor = GogFloor(paths, bytes);
      reader = GogReader();
    } else {
      reader = GogReader();
      floor = GogFloor(paths, bytes);
    }
    floors.push_back(floor);
    readers.push_back(reader);
    ratios.push_back(reader / floor);
  }
  std::printf(
      "| GOG's step, 64 hostile goggame-*.info files of 1 MiB (nesting, tiny tokens, long "
      "strings): %.0f ms against the floor's %.0f ms to read their bytes (medians of %d pairs) "
      "| %.2f (median ratio) | at most 3.0 |\n",
      MedianOf(readers) * 1e3, MedianOf(floors) * 1e3, pairs, MedianOf(ratios));
}

}  // namespace

int main(int argc, char** argv) {
  // Every run gets fresh memory from the system, as a launcher does. Left to
  // itself, glibc would keep freed blocks of up to 32 MB for the next run
  // and so time the small files without their page faults.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  const struct {
    const char* Name;
    std::string (*Make)(std::size_t);
  } kinds[] = {{"long", LongLineSettings}, {"short", ShortLineSettings}};
  // Files with a byte-order mark, decoded: the large size only.
  const struct {
    const char* Name;
    const char* Label;
    std::string (*Make)(std::size_t);
  } marked[] = {
      {"utf8", "saved \"UTF-8 with BOM\", mostly ASCII,", Utf8AsciiSettings},
      {"utf8wide", "saved \"UTF-8 with BOM\", of three-byte characters,", Utf8WideSettings},
      {"utf16", "saved as UTF-16 with its mark,", Utf16Settings}};
  for (const auto& kind : marked) {
    const std::string suffix = std::string(kind.Name) + "/" + std::to_string(Large);
    for (auto* benchmark :
         {benchmark::RegisterBenchmark(("floor/" + suffix).c_str(), Floor, kind.Make, Large),
          benchmark::RegisterBenchmark(("reader/" + suffix).c_str(), Reader, kind.Make, Large)}) {
      benchmark->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(9);
    }
  }
  for (const auto& kind : kinds) {
    for (std::size_t size : {Small, Large}) {
      const std::string suffix = std::string(kind.Name) + "/" + std::to_string(size);
      // Medians of several repetitions: page faults make single runs noisy.
      for (auto* benchmark :
           {benchmark::RegisterBenchmark(("floor/" + suffix).c_str(), Floor, kind.Make, size),
            benchmark::RegisterBenchmark(("reader/" + suffix).c_str(), Reader, kind.Make, size)}) {
        benchmark->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(9);
      }
    }
  }
  benchmark::Initialize(&argc, argv);
  MedianCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  const std::string large = std::to_string(Large);
  const std::string small = std::to_string(Small);
  for (const auto& kind : kinds) {
    const std::string name = kind.Name;
    const std::string label = name == "long" ? "4 long lines" : "lines of 100 bytes";
    const double reader = collector.Median("reader/" + name + "/" + large);
    const double floor = collector.Median("floor/" + name + "/" + large);
    std::printf("| settings reader, 64 MB in %s: %.0f ms against the floor's %.0f ms | ",
                label.c_str(), reader * 1e3, floor * 1e3);
    std::printf("%.2f | %s |\n", reader / floor, name == "long" ? "at most 2.0" : "(none set)");
    std::printf(
        "| settings reader, 6.4 MB to 64 MB in %s: time grows (the floor's: %.1f times) | "
        "%.1f times | at most 11 times |\n",
        label.c_str(), floor / collector.Median("floor/" + name + "/" + small),
        reader / collector.Median("reader/" + name + "/" + small));
  }
  for (const auto& kind : marked) {
    const std::string suffix = std::string(kind.Name) + "/" + large;
    const double reader = collector.Median("reader/" + suffix);
    const double floor = collector.Median("floor/" + suffix);
    std::printf(
        "| settings reader, 64 MB %s in 4 long lines: %.0f ms against the floor's %.0f ms | "
        "%.2f | at most 2.0 |\n",
        kind.Label, reader * 1e3, floor * 1e3, reader / floor);
  }
  MeasureGog(101);
  return 0;
}
