// Launch figures under Wine, printed as rows of the benchmark table.
//   wine_bench overhead FOLDER PAIRS   the launcher against the bare launcher
//   wine_bench versus FOLDER PAIRS NAME the launcher against reference.exe,
//                                      another build of it, NAME saying which
//   wine_bench memory FOLDER MEGABYTES peak memory reading settings files
//   wine_bench wait FOLDER             wake-ups and processor time of a wait
// FOLDER holds launcher.exe, bare.exe and Game.exe (and for the wait
// poll_wait.exe and Chain.exe); the Wine prefix and display come from the
// environment.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "settings_files.h"

namespace {

struct Launch {
  double Seconds;
  long PeakKb;
  int ExitCode;
};

// Runs `wine PROGRAM` in `folder` as a German user, standard output to a
// file as a packager would redirect it.
pid_t StartWine(const std::string& folder, const std::string& program) {
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    const int out = open("launch.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int none = open("/dev/null", O_RDWR);
    dup2(none, 0);
    dup2(out, 1);
    dup2(none, 2);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    execlp("wine", "wine", program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

Launch RunWine(const std::string& folder, const std::string& program) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = StartWine(folder, program);
  int status = 0;
  struct rusage usage = {};
  wait4(child, &status, 0, &usage);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {seconds, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The launcher against `floorProgram` on the same road, in pairs; false
// when a launch failed.
bool Pairs(const std::string& folder, int pairs, const char* floorProgram,
           std::vector<double>& ratios, std::vector<double>& launcher, std::vector<double>& bare) {
  for (int i = 0; i < pairs + 2; ++i) {
    // Alternate which goes first, and let the child of the last run end.
    const bool launcherFirst = i % 2 == 0;
    Launch first = RunWine(folder, launcherFirst ? "launcher.exe" : floorProgram);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    Launch second = RunWine(folder, launcherFirst ? floorProgram : "launcher.exe");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const Launch& ours = launcherFirst ? first : second;
    const Launch& floor = launcherFirst ? second : first;
    if (ours.ExitCode != 0 || floor.ExitCode != 0) {
      std::fprintf(stderr, "wine_bench: a launch failed (%d, %d)\n", ours.ExitCode, floor.ExitCode);
      return false;
    }
    if (i < 2) continue;  // the first runs warm Wine up
    ratios.push_back(ours.Seconds / floor.Seconds);
    launcher.push_back(ours.Seconds);
    bare.push_back(floor.Seconds);
  }
  return true;
}

int Overhead(const std::string& folder, int pairs) {
  std::vector<double> ratios, launcher, bare;
  if (!Pairs(folder, pairs, "bare.exe", ratios, launcher, bare)) return 1;
  std::printf(
      "| launch overhead under Wine, road-of-one-launch settings: launcher %.1f ms against a bare "
      "CreateProcessW %.1f ms (medians of %d pairs) | %.3f (median ratio) | at most 1.03 |\n",
      Median(launcher) * 1e3, Median(bare) * 1e3, pairs, Median(ratios));
  return 0;
}

int Versus(const std::string& folder, int pairs, const std::string& name) {
  std::vector<double> ratios, launcher, reference;
  if (!Pairs(folder, pairs, "reference.exe", ratios, launcher, reference)) return 1;
  std::printf(
      "| launch under Wine, road-of-one-launch settings: launcher %.1f ms against the launcher of "
      "%s %.1f ms (medians of %d pairs) | %.3f (median ratio) | at most 1.01 |\n",
      Median(launcher) * 1e3, name.c_str(), Median(reference) * 1e3, pairs, Median(ratios));
  return 0;
}

int Memory(const std::string& folder, std::size_t megabytes) {
  const std::string settings = folder + "/launcher_settings.cfg";
  std::ofstream(settings, std::ios::binary) << "binarypath=Game.exe\r\n";
  const long baseline = RunWine(folder, "launcher.exe").PeakKb;
  const std::size_t size = megabytes << 20;
  const struct {
    const char* Label;
    std::string (*Make)(std::size_t);
  } kinds[] = {
      {"4 long lines", LongLineSettings},
      {"lines of 100 bytes", ShortLineSettings},
      {"4 long lines saved \"UTF-8 with BOM\", mostly ASCII", Utf8AsciiSettings},
      {"4 long lines saved \"UTF-8 with BOM\", of three-byte characters", Utf8WideSettings},
      {"4 long lines saved as UTF-16 with its mark", Utf16Settings}};
  for (const auto& kind : kinds) {
    std::ofstream(settings, std::ios::binary) << kind.Make(size);
    const Launch launch = RunWine(folder, "launcher.exe");
    if (launch.ExitCode != 0) {
      std::fprintf(stderr, "wine_bench: the launch failed (%d)\n", launch.ExitCode);
      return 1;
    }
    const double peak = (launch.PeakKb - baseline) * 1024.0;
    const double bound = 2.5 * size + 16.0 * 1048576;
    std::printf(
        "| peak memory under Wine reading S = %zu MB in %s: %.0f MB above Wine's own %ld MB | "
        "%.2f S | at most 2.5 S + 16 MB (%.0f MB) |\n",
        megabytes, kind.Label, peak / 1048576, baseline / 1024, peak / size, bound / 1048576);
  }
  std::ofstream(settings, std::ios::binary) << "binarypath=Game.exe\r\n";
  return 0;
}

// What a process has spent so far, over all its threads: processor time,
// and the times it went to sleep and was woken (voluntary context switches).
struct Spent {
  double Seconds = 0;
  long WakeUps = 0;
};

Spent SpentBy(pid_t process) {
  Spent spent;
  const std::string base = "/proc/" + std::to_string(process) + "/task";
  DIR* tasks = opendir(base.c_str());
  if (tasks == nullptr) return spent;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string task = base + "/" + entry->d_name;
    std::ifstream stat(task + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields 14 and 15, after the name in parentheses, are user and system ticks.
    std::size_t at = text.rfind(')');
    for (int field = 2; field < 14 && at != std::string::npos; ++field) at = text.find(' ', at + 1);
    if (at != std::string::npos) {
      char* end = nullptr;
      const double user = std::strtod(text.c_str() + at + 1, &end);
      spent.Seconds += (user + std::strtod(end, nullptr)) / sysconf(_SC_CLK_TCK);
    }
    std::ifstream status(task + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
        spent.WakeUps += std::atol(line.c_str() + 24);
    }
  }
  closedir(tasks);
  return spent;
}

// A waiting launcher whose program starts a grandchild that runs 10 s and
// ends: what it spends while it waits, from 2 s to 9 s, against the former
// wait that asked the job every 50 ms.
int Wait(const std::string& folder) {
  std::ofstream(folder + "/launcher_settings.cfg", std::ios::binary)
      << "binarypath=Chain.exe\r\narguments=10000\r\nwait_for_exit=1\r\n";
  Spent waits[2];
  const char* programs[2] = {"launcher.exe", "poll_wait.exe"};
  for (int i = 0; i < 2; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = StartWine(folder, programs[i]);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const Spent before = SpentBy(child);
    std::this_thread::sleep_for(std::chrono::seconds(7));
    const Spent after = SpentBy(child);
    waits[i] = {after.Seconds - before.Seconds, after.WakeUps - before.WakeUps};
    int status = 0;
    waitpid(child, &status, 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 3 || seconds < 9.5) {
      std::fprintf(stderr, "wine_bench: %s did not wait for the grandchild (%.1f s)\n", programs[i],
                   seconds);
      return 1;
    }
  }
  std::ofstream(folder + "/launcher_settings.cfg", std::ios::binary) << "binarypath=Game.exe\r\n";
  std::printf(
      "| a waiting launcher over 7 s of a wait on a grandchild: %ld wake-ups and %.0f ms of "
      "processor time, against %ld and %.0f ms for the former wait that asked the job every "
      "50 ms | %.2f (ratio of wake-ups) | below 0.1 |\n",
      waits[0].WakeUps, waits[0].Seconds * 1e3, waits[1].WakeUps, waits[1].Seconds * 1e3,
      waits[1].WakeUps > 0 ? static_cast<double>(waits[0].WakeUps) / waits[1].WakeUps : 0.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "overhead" && argc == 4) return Overhead(argv[2], std::atoi(argv[3]));
  if (mode == "versus" && argc == 5) return Versus(argv[2], std::atoi(argv[3]), argv[4]);
  if (mode == "memory" && argc == 4) return Memory(argv[2], std::strtoul(argv[3], nullptr, 10));
  if (mode == "wait" && argc == 3) return Wait(argv[2]);
  std::fprintf(stderr,
               "usage: wine_bench overhead FOLDER PAIRS | versus FOLDER PAIRS NAME | memory FOLDER "
               "MEGABYTES | wait FOLDER\n");
  return 2;
}
