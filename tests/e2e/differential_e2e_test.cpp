// The preview's promise tested on folders made from a seed: each is run
// through launcher-preview and through launcher.exe under Wine, and the two
// must agree on the account (byte for byte), the exit code, the dialog and
// what the program received (its command line, working folder, environment
// and console). A disagreement on a folder that --strict passes fails the
// test; the seed and the folder's number make it again:
//   LAUNCHER_DIFFERENTIAL_SEED=S LAUNCHER_DIFFERENTIAL_COUNT=C LAUNCHER_DIFFERENTIAL_FOLDER=N
// LAUNCHER_DIFFERENTIAL_COUNT gives how many folders a run makes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "differential_folders.h"
#include "wine_run.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using json = nlohmann::json;

// What one side says of a launch.
struct Outcome {
  std::string Account;  // as the launcher writes it: CR LF line ends
  int ExitCode = -1;
  bool LanguageDialogShown = false;
  bool DialogShown = false;
  std::string Dialog;                       // its text, Windows' wording of an error aside
  std::vector<std::string> UncheckedPaths;  // the preview's: outside the folder, taken to exist
  bool Started = false;
  std::string CommandLine;
  std::string WorkingFolder;
  std::map<std::string, std::string> Environment;  // by the name in capitals: NAME=VALUE
  std::string Console;                             // "1", "0", or empty: not said
  bool Told = false;                               // the preview gave its account and its report
};

struct FolderResult {
  int Index = 0;
  bool StrictPasses = false;
  bool PreviewTold = false;     // the preview gave an account and a report to compare
  bool LanguageDialog = false;  // the preview says it shows: run by the dialog's test alone
  // What the comparison cannot judge: a path outside the folder the preview
  // took to exist, which does not (it says it cannot know), or a start Wine
  // refuses where Windows would not.
  std::string Unknowable;
  std::vector<std::string> Differences;
  std::string Description;
  double Seconds = 0;      // of the launch under Wine
  bool Windows64 = false;  // in the 64-bit prefix
  bool Starts64 = false;   // the preview says binarypath64 starts
};

std::uint64_t EnvironmentNumber(const char* name, std::uint64_t otherwise) {
  const char* value = std::getenv(name);
  return value == nullptr || *value == '\0' ? otherwise : std::strtoull(value, nullptr, 0);
}

std::string NameKey(const std::string& entry) {
  // "=C:=C:\x" keeps its first "=" in the name.
  const std::size_t equals = entry.find('=', 1);
  std::string name = entry.substr(0, equals);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Runs launcher-preview with these words and variables added; gives its
// standard output and exit code.
std::string Preview(const std::vector<std::string>& words,
                    const std::map<std::string, std::string>& variables, int& exitCode) {
  return RunPreview(words, exitCode, variables);
}

// Waits up to `seconds` for a process; true when it ended (its exit code in
// `exitCode`).
bool Ended(pid_t process, double seconds, int& exitCode) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  for (;;) {
    int status = 0;
    if (waitpid(process, &status, WNOHANG) == process) {
      exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      return true;
    }
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void Kill(pid_t process) {
  kill(-process, SIGKILL);
  int status = 0;
  waitpid(process, &status, 0);
}

class DifferentialRun {
 public:
  // With `dialog`, folders whose launch shows the language dialog, which is
  // answered as the preview is told.
  DifferentialRun(const CaseFolder& cases, std::uint64_t seed, bool dialog)
      : cases_(cases), seed_(seed), dialog_(dialog) {}

  // The environment every program under Wine gets in this locale without
  // the launcher's own settings: that of the probe started alone.
  // On x64 Windows (the 64-bit prefix) or x86, of the probe's x86 or x64
  // build.
  const std::map<std::string, std::string>& Baseline(const std::string& locale, bool windows64,
                                                     bool program64);
  FolderResult Check(int index);

 private:
  void Lay(const std::string& root, const GeneratedFolder& folder) const;
  Outcome Predict(const GeneratedFolder& folder, std::vector<std::string> words, bool& strictPasses,
                  bool& languageDialog, std::string& text);
  Outcome Launch(const std::string& root, const GeneratedFolder& folder, bool dialogExpected,
                 bool startExpected, bool languageDialog) const;
  void MakeLocaleFolders(const std::string& root, const GeneratedFolder& folder,
                         const std::vector<std::string>& words) const;

  const CaseFolder& cases_;
  std::uint64_t seed_;
  bool dialog_;
  std::mutex baselineLock_;
  std::map<std::string, std::map<std::string, std::string>> baselines_;
};

const std::map<std::string, std::string>& DifferentialRun::Baseline(const std::string& locale,
                                                                    bool windows64,
                                                                    bool program64) {
  std::lock_guard<std::mutex> hold(baselineLock_);
  const std::string name =
      "baseline-" + locale + (windows64 ? "-x64" : "-x86") + (program64 ? "-64" : "-32");
  std::map<std::string, std::string>& baseline = baselines_[name];
  if (!baseline.empty()) return baseline;
  const std::string root = cases_.Path(name);
  fs::create_directories(root);
  fs::copy_file(program64 ? PROBE64_EXE : PROBE_EXE, root + "/Probe.exe",
                fs::copy_options::overwrite_existing);
  RunOptions options;
  options.Locale = locale;
  options.Prefix64 = windows64;
  const pid_t process = StartUnderWine(root + "/Probe.exe", {}, "/dev/null", options);
  WaitForProgram(process, 60);
  const Report report = WaitForReport(root + "/Probe.report", 10);
  auto range = report.equal_range("env");
  for (auto it = range.first; it != range.second; ++it) {
    const std::string entry = Narrow(it->second);
    baseline[NameKey(entry)] = entry;
  }
  return baseline;
}

void DifferentialRun::Lay(const std::string& root, const GeneratedFolder& folder) const {
  fs::remove_all(root);
  fs::create_directories(root + "/" + folder.Game);
  for (const std::string& directory : folder.Directories)
    fs::create_directories(root + "/" + directory);
  for (const auto& file : folder.Files) {
    fs::create_directories(fs::path(root + "/" + file.first).parent_path());
    std::ofstream(root + "/" + file.first, std::ios::binary) << file.second;
  }
  std::ofstream(root + "/" + folder.Game + "/" + folder.SettingsName, std::ios::binary)
      << folder.SettingsBytes;
  const auto copy = [&](const char* program, const std::string& relative) {
    fs::create_directories(fs::path(root + "/" + relative).parent_path());
    fs::copy_file(program, root + "/" + relative, fs::copy_options::overwrite_existing);
  };
  copy(LAUNCHER_EXE, folder.Game + "/" + folder.LauncherName);
  for (const std::string& probe : folder.Probes) copy(PROBE_EXE, probe);
  for (const std::string& probe : folder.Probes64) copy(PROBE64_EXE, probe);
  for (const std::string& probe : folder.ConsoleProbes) copy(PROBE_CONSOLE_EXE, probe);
}

// The locale folders the preview names for every locale, each made with the
// folder's odds (and the probe in it where the folder asks): the launcher,
// not the preview, then tells whether the name was right.
void DifferentialRun::MakeLocaleFolders(const std::string& root, const GeneratedFolder& folder,
                                        const std::vector<std::string>& words) const {
  std::vector<std::string> all;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == "--locale") {
      ++i;
    } else {
      all.push_back(words[i]);
    }
  }
  all.insert(all.end(), {"--all-locales", "--format", "json"});
  int exitCode = -1;
  const std::string text = Preview(all, folder.Environment, exitCode);
  const json report = json::parse(text, nullptr, false);
  if (report.is_discarded() || !report.contains("runs")) return;
  std::mt19937_64 random(seed_ ^ std::hash<std::string>()(root));
  const std::string windowsGame =
      Narrow(cases_.WindowsPath(root.substr(cases_.Path().size() + 1) + "/" + folder.Game));
  std::vector<std::string> made;
  for (const json& run : report["runs"]) {
    if (!run["localeFolder"].is_string()) continue;
    std::string name = run["localeFolder"].get<std::string>();
    if (std::find(made.begin(), made.end(), name) != made.end()) continue;
    made.push_back(name);
    if (std::uniform_real_distribution<double>(0, 1)(random) >= folder.LocaleFolderOdds) continue;
    // Inside the launcher's folder only: relative, or from its full path.
    if (name.size() > windowsGame.size() && name[windowsGame.size()] == '\\' &&
        strncasecmp(name.c_str(), windowsGame.c_str(), windowsGame.size()) == 0) {
      name = name.substr(windowsGame.size() + 1);
    }
    if (name.empty() || name.find(':') != std::string::npos || name[0] == '\\' ||
        name.find("..") != std::string::npos || name.find('%') != std::string::npos) {
      continue;
    }
    std::replace(name.begin(), name.end(), '\\', '/');
    if (folder.LocaleFoldersInOtherCase) {
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::string path = root + "/" + folder.Game + "/" + name;
    fs::create_directories(path);
    if (folder.ProbesInLocaleFolders) {
      fs::copy_file(PROBE_EXE, path + "/Game.exe", fs::copy_options::overwrite_existing);
    }
  }
}

Outcome DifferentialRun::Predict(const GeneratedFolder& folder, std::vector<std::string> words,
                                 bool& strictPasses, bool& languageDialog, std::string& text) {
  Outcome outcome;
  int strictCode = -1;
  std::vector<std::string> strict = words;
  strict.push_back("--strict");
  text = Preview(strict, folder.Environment, strictCode);
  const std::string separator = "\n---- launcher-preview ----\n";
  const std::size_t end = text.find(separator);
  if (end == std::string::npos) return outcome;
  outcome.Account = WithCrLf(text.substr(0, end + 1));
  languageDialog = text.substr(0, end).find("\nShows the language dialog: ") != std::string::npos;
  const std::size_t console = text.find("\nConsole: ", end);
  if (console != std::string::npos) {
    outcome.Console = text.compare(console + 10, 2, "a ") == 0 ? "1" : "0";
  }
  words.insert(words.end(), {"--format", "json"});
  int exitCode = -1;
  const json report = json::parse(Preview(words, folder.Environment, exitCode), nullptr, false);
  if (report.is_discarded() || report["runs"].empty()) return outcome;
  outcome.Told = true;
  // What --strict judges is the findings; its exit code also holds the
  // launch the preview predicts, which is what is compared here.
  const json& counts = report["counts"];
  strictPasses = counts["errors"].get<int>() == 0 && counts["warnings"].get<int>() == 0;
  const json& result = report["runs"][0]["outcome"];
  outcome.ExitCode = result["exitCode"].get<int>();
  outcome.DialogShown = result["dialog"].is_string();
  for (const json& path : result["uncheckedPaths"]) {
    outcome.UncheckedPaths.push_back(path.get<std::string>());
  }
  if (outcome.DialogShown) outcome.Dialog = WithoutSystemText(result["dialog"].get<std::string>());
  if (result["program"].is_object()) {
    const json& program = result["program"];
    outcome.Started = true;
    outcome.CommandLine = program["commandLine"].get<std::string>();
    outcome.WorkingFolder = program["workingFolder"].get<std::string>();
    // The x64 build, where the preview starts binarypath64, has the
    // environment Windows gives x64 programs.
    const bool program64 =
        text.find("\nOn: x64 Windows, which runs x64 programs: binarypath64 is started\n", end) !=
        std::string::npos;
    outcome.Environment = Baseline(folder.Locale, folder.Windows64, program64);
    for (const auto& variable : folder.Environment) {
      outcome.Environment[NameKey(variable.first)] = variable.first + "=" + variable.second;
    }
    for (const json& variable : program["variables"]) {
      const std::string name = variable["name"].get<std::string>();
      if (name.empty()) continue;  // Windows rejects it
      // A variable set again, in any case, takes the name it is set by.
      const std::string entry = name + "=" + variable["value"].get<std::string>();
      outcome.Environment[NameKey(entry)] = entry;
    }
    for (const json& name : program["removedVariables"]) {
      outcome.Environment.erase(NameKey(name.get<std::string>() + "="));
    }
    // A launcher that waits ends with the program's code.
    if (result["waits"].get<bool>()) {
      outcome.ExitCode = outcome.CommandLine.find("--exit 3") != std::string::npos ? 3 : 0;
    }
  }
  if (result["waits"].get<bool>() &&
      text.find("\nLast line: unknown: ", end) != std::string::npos) {
    outcome.Account +=
        "The program ended with exit code " + std::to_string(outcome.ExitCode) + "\r\n";
  }
  return outcome;
}

Outcome DifferentialRun::Launch(const std::string& root, const GeneratedFolder& folder,
                                bool dialogExpected, bool startExpected,
                                bool languageDialog) const {
  Outcome outcome;
  const std::string relative = root.substr(cases_.Path().size() + 1) + "/" + folder.Game;
  const std::string launcher = root + "/" + folder.Game + "/" + folder.LauncherName;
  const std::string dialogReport = root + "/dialog.report";
  // In the launcher's Wine session: its windows are that session's.
  RunOptions watching;
  watching.Prefix64 = folder.Windows64;
  const auto watch = [&](int milliseconds) {
    return StartUnderWine(
        WINTEST_EXE,
        {"dialog", Narrow(cases_.WindowsPath(relative + "/" + folder.LauncherName)),
         Narrow(cases_.WindowsPath(root.substr(cases_.Path().size() + 1) + "/dialog.report")),
         std::to_string(milliseconds)},
        "/dev/null", watching);
  };
  RunOptions options;
  options.Locale = folder.Locale;
  options.Environment = folder.Environment;
  options.Prefix64 = folder.Windows64;
  // The language dialog first, under the launcher's locale, which decides
  // the system's fonts; then any message box.
  const std::string pickReport = root + "/pick.report";
  const pid_t picker =
      languageDialog
          ? StartUnderWine(
                WINTEST_EXE,
                {"pick", Narrow(cases_.WindowsPath(relative + "/" + folder.LauncherName)),
                 Narrow(cases_.WindowsPath(root.substr(cases_.Path().size() + 1) + "/pick.report")),
                 "30000", folder.DialogAnswer},
                "/dev/null", options)
          : 0;
  // Every launch is watched: a dialog nobody expected is read and closed too.
  pid_t watcher = languageDialog ? 0 : watch(60000);
  const std::string output = root + "/launcher.stdout";
  const pid_t process = StartUnderWine(launcher, folder.Arguments, output, options);
  int exitCode = -1;
  if (languageDialog) {
    int code = 0;
    if (!Ended(picker, 45, code)) Kill(picker);
    outcome.LanguageDialogShown = Record(WaitForReport(pickReport, 0), "found") == L"1";
    watcher = watch(60000);
  }
  const bool ended = Ended(process, 60, exitCode);
  if (!ended) Kill(process);
  outcome.ExitCode = ended ? exitCode : -1;
  int code = 0;
  if (!Ended(watcher, dialogExpected ? 2 : 0.2, code)) Kill(watcher);
  const Report dialog = WaitForReport(dialogReport, 0);
  if (Record(dialog, "found") == L"1") {
    outcome.DialogShown = true;
    outcome.Dialog = WithoutSystemText(Narrow(Record(dialog, "text")));
  }
  outcome.Account = FileBytes(output);
  // The report of whichever probe started.
  std::vector<std::string> reports;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() == ".exe" && entry.path().filename() != folder.LauncherName) {
      reports.push_back(entry.path().parent_path().string() + "/" + entry.path().stem().string() +
                        ".report");
    }
  }
  // A start the launcher itself says failed leaves no report to wait for;
  // a program the preview or the launcher says started writes one.
  const bool refused = outcome.DialogShown || !ended ||
                       outcome.Account.find("CreateProcess error\r\n") != std::string::npos ||
                       outcome.Account.find(": nothing is started\r\n") != std::string::npos;
  const bool waitForStart = !refused && (startExpected || outcome.ExitCode == 0);
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(waitForStart ? 20000 : 500);
  std::string started;
  while (started.empty()) {
    for (const std::string& report : reports) {
      if (fs::exists(report)) started = report;
    }
    if (!started.empty() || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (started.empty()) return outcome;
  const Report report = WithoutStartChain(WaitForReport(started, 1));
  outcome.Started = true;
  outcome.CommandLine = Narrow(Record(report, "commandline"));
  outcome.WorkingFolder = Narrow(Record(report, "directory"));
  // A graphical program gets no console whatever it is started with: only
  // a console build tells what the launcher asked for.
  if (fs::path(started).stem() == "Tool") outcome.Console = Narrow(Record(report, "console"));
  auto range = report.equal_range("env");
  for (auto it = range.first; it != range.second; ++it) {
    const std::string entry = Narrow(it->second);
    outcome.Environment[NameKey(entry)] = entry;
  }
  return outcome;
}

void Compare(const std::string& what, const std::string& preview, const std::string& launcher,
             std::vector<std::string>& differences) {
  if (preview == launcher) return;
  differences.push_back(what + ":\n    preview:  " + preview + "\n    launcher: " + launcher);
}

// An account with its CreateProcess error's system text taken away, which
// is Windows' (here Wine's) own wording.
std::string WithoutErrorText(std::string account) {
  const std::string head = "CreateProcess error\r\nError=";
  const std::size_t at = account.find(head);
  if (at == std::string::npos) return account;
  const std::size_t colon = account.find(": ", at + head.size());
  const std::size_t end = account.find("\r\n", at + head.size());
  if (colon != std::string::npos && colon < end) account.erase(colon + 2, end - colon - 2);
  return account;
}

// A folder as Windows keeps it once it is the current one: without "."
// and "x\.." pieces, and without a backslash at its end but a drive's.
std::string AsCurrentFolder(const std::string& path) {
  std::vector<std::string> pieces;
  std::size_t from = 0;
  while (from <= path.size()) {
    std::size_t end = path.find('\\', from);
    if (end == std::string::npos) end = path.size();
    const std::string piece = path.substr(from, end - from);
    if (piece == ".." && pieces.size() > 1) {
      pieces.pop_back();
    } else if (piece != "." && !(piece.empty() && !pieces.empty())) {
      pieces.push_back(piece);
    }
    from = end + 1;
  }
  std::string result;
  for (const std::string& piece : pieces) result += (result.empty() ? "" : "\\") + piece;
  return pieces.size() == 1 ? result + "\\" : result;
}

// The preview's account as the launcher's can be compared with it: up to
// the start Windows refused, whose error only Windows can give, where the
// preview said it would; the launcher's account ends its last line where
// the preview starts a line of its own for the summary.
std::string ComparableAccount(std::string preview, const std::string& launcher) {
  const std::string refused = "CreateProcess error\r\n";
  if (preview.find(refused) == std::string::npos) {
    const std::size_t at = launcher.find(refused);
    if (at != std::string::npos && launcher.compare(0, at, preview) == 0) {
      preview += launcher.substr(at);
    }
  }
  if (!launcher.empty() && launcher.back() != '\n' && preview.size() >= 2 &&
      preview.compare(preview.size() - 2, 2, "\r\n") == 0) {
    preview.erase(preview.size() - 2);
  }
  return WithoutErrorText(preview);
}

// A text with its line ends shown, and each line on one of its own where
// `lines` asks.
std::string Visible(const std::string& text, bool lines = true) {
  std::string result;
  for (char c : text) {
    if (c == '\r') {
      result += "\\r";
    } else if (c == '\n') {
      result += lines ? "\\n\n      " : "\\n";
    } else if (c == '\x1A') {
      result += "^Z";
    } else {
      result += c;
    }
  }
  return result;
}

FolderResult DifferentialRun::Check(int index) {
  FolderResult result;
  result.Index = index;
  const std::string relative = std::to_string(index);
  const std::string root = cases_.Path(relative);
  const GeneratedFolder folder =
      GenerateFolder(seed_, index, Narrow(cases_.WindowsPath(relative)), dialog_);
  Lay(root, folder);
  std::ostringstream description;
  description << "  folder " << relative << "/" << folder.Game << "/" << folder.LauncherName << " ("
              << folder.SettingsName << "), LC_ALL=" << folder.Locale << ", settings ("
              << folder.Encoding << "):\n";
  for (const std::string& line : folder.SettingLines)
    description << "    " << Visible(line, false) << "\n";
  for (const auto& variable : folder.Environment) {
    description << "  environment: " << variable.first << "=" << variable.second << "\n";
  }
  const std::string tail = WindowsArguments(folder.Arguments);
  if (!folder.Arguments.empty()) description << "  launcher's arguments: " << tail << "\n";
  result.Description = description.str();

  const std::string windowsGame = Narrow(cases_.WindowsPath(relative + "/" + folder.Game));
  const std::string locale = folder.Locale.substr(0, 2) + "-" + folder.Locale.substr(3, 2);
  std::vector<std::string> words = {root + "/" + folder.Game,
                                    "--windows-path",
                                    windowsGame,
                                    "--locale",
                                    locale,
                                    "--windows",
                                    folder.Windows64 ? "x64" : "x86"};
  if (!folder.Arguments.empty()) words.insert(words.end(), {"--arguments", tail});
  for (const std::string& option : folder.PreviewOptions) {
    words.push_back(option[0] == '@' ? root + "/" + option.substr(1) : option);
  }
  MakeLocaleFolders(root, folder, words);
  std::string text;
  const Outcome preview = Predict(folder, words, result.StrictPasses, result.LanguageDialog, text);
  result.Description += "  preview:\n" + text;
  result.PreviewTold = preview.Told;
  result.Windows64 = folder.Windows64;
  result.Starts64 = text.find("binarypath64 is started\n") != std::string::npos;
  if (result.LanguageDialog && !dialog_) return result;
  for (const std::string& path : preview.UncheckedPaths) {
    // Wine's drive Z: is the Unix root.
    std::string unix = path;
    if (unix.compare(0, 3, "Z:\\") == 0) unix = "/" + unix.substr(3);
    std::replace(unix.begin(), unix.end(), '\\', '/');
    if (unix[0] != '/' || !fs::exists(unix)) {
      result.Unknowable = "the preview took " + path + " outside to exist";
    }
  }
  // A program named relatively from a current folder so long that the two
  // pass 259 characters: Wine refuses the start (error 123) even where the
  // program lies in the launcher's folder, which Windows searches first.
  const std::string& line = preview.CommandLine;
  const std::string program = line.size() < 2 ? "" : line.substr(1, line.find('"', 1) - 1);
  if (preview.Started && !program.empty() && program.find_first_of("\\/:") == std::string::npos &&
      AsCurrentFolder(preview.WorkingFolder).size() + 1 + program.size() > 259) {
    result.Unknowable = "Wine refuses " + program + " from a current folder past the limit";
  }
  const auto launched = std::chrono::steady_clock::now();
  const Outcome launcher =
      Launch(root, folder, preview.DialogShown, preview.Started, result.LanguageDialog);
  result.Seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
  std::vector<std::string>& differences = result.Differences;
  Compare("account", Visible(ComparableAccount(preview.Account, launcher.Account)),
          Visible(WithoutErrorText(launcher.Account)), differences);
  Compare("exit code", std::to_string(preview.ExitCode), std::to_string(launcher.ExitCode),
          differences);
  Compare("dialog", preview.DialogShown ? Visible(preview.Dialog) : "(none)",
          launcher.DialogShown ? Visible(launcher.Dialog) : "(none)", differences);
  if (result.LanguageDialog) {
    Compare("language dialog", "shown", launcher.LanguageDialogShown ? "shown" : "not shown",
            differences);
    result.Description += "  language dialog answered: " + folder.DialogAnswer + "\n";
  }
  Compare("program started", preview.Started ? "yes" : "no", launcher.Started ? "yes" : "no",
          differences);
  if (preview.Started && launcher.Started) {
    Compare("command line", preview.CommandLine, launcher.CommandLine, differences);
    Compare("working folder", AsCurrentFolder(preview.WorkingFolder), launcher.WorkingFolder,
            differences);
    // Without new_console the program starts detached, with none.
    if (!launcher.Console.empty()) {
      Compare("console", preview.Console.empty() ? "0" : preview.Console, launcher.Console,
              differences);
    }
    for (const auto& entry : preview.Environment) {
      const auto other = launcher.Environment.find(entry.first);
      Compare("variable " + entry.first, entry.second,
              other == launcher.Environment.end() ? "(not set)" : other->second, differences);
    }
    for (const auto& entry : launcher.Environment) {
      if (preview.Environment.count(entry.first) == 0) {
        Compare("variable " + entry.first, "(not set)", entry.second, differences);
      }
    }
  }
  return result;
}

int CountAsked() { return static_cast<int>(EnvironmentNumber("LAUNCHER_DIFFERENTIAL_COUNT", 300)); }

// Runs `count` folders (in `threads` at once) and fails on each disagreement
// where --strict passes.
void RunFolders(bool dialog, int count, unsigned threads) {
  std::random_device device;
  const std::uint64_t seed =
      EnvironmentNumber("LAUNCHER_DIFFERENTIAL_SEED", (std::uint64_t{device()} << 32) | device());
  const int only = static_cast<int>(EnvironmentNumber("LAUNCHER_DIFFERENTIAL_FOLDER", 0) - 1);
  std::cout << "Differential: seed " << seed << ", " << count << " folders"
            << (dialog ? " of the language dialog" : "") << " (LAUNCHER_DIFFERENTIAL_SEED=" << seed
            << " LAUNCHER_DIFFERENTIAL_COUNT=" << CountAsked() << " makes them again)" << std::endl;
  const CaseFolder cases;
  DifferentialRun run(cases, seed, dialog);
  std::vector<int> indexes;
  for (int i = 1; i <= count; ++i) {
    if (only < 0 || i == only + 1) indexes.push_back(i);
  }
  std::vector<FolderResult> results(indexes.size());
  std::atomic<std::size_t> next(0);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (std::size_t i; (i = next++) < indexes.size();) results[i] = run.Check(indexes[i]);
    });
  }
  for (std::thread& worker : workers) worker.join();

  int strict = 0;
  int windows64 = 0;
  int starts64 = 0;
  int dialogs = 0;
  int failing = 0;
  std::vector<const FolderResult*> warned;
  for (const FolderResult& result : results) {
    strict += result.StrictPasses ? 1 : 0;
    windows64 += result.Windows64 ? 1 : 0;
    starts64 += result.Starts64 ? 1 : 0;
    if (std::getenv("LAUNCHER_DIFFERENTIAL_TIMES") != nullptr) {
      std::cout << "folder " << result.Index << ": " << result.Seconds << " s\n";
    }
    dialogs += result.LanguageDialog ? 1 : 0;
    // A preview that tells nothing would leave nothing to compare.
    if (!result.PreviewTold) {
      ++failing;
      ADD_FAILURE() << "seed " << seed << ", folder " << result.Index
                    << ": launcher-preview gave no account and report\n"
                    << result.Description;
      continue;
    }
    if (result.Differences.empty()) continue;
    if (!result.StrictPasses || !result.Unknowable.empty()) {
      warned.push_back(&result);
      continue;
    }
    ++failing;
    std::ostringstream message;
    message << "seed " << seed << ", folder " << result.Index
            << " (LAUNCHER_DIFFERENTIAL_SEED=" << seed << " LAUNCHER_DIFFERENTIAL_COUNT=" << count
            << " LAUNCHER_DIFFERENTIAL_FOLDER=" << result.Index
            << "): --strict passes, and the preview and the launcher disagree:\n";
    for (const std::string& difference : result.Differences) message << "  " << difference << "\n";
    ADD_FAILURE() << message.str() << result.Description;
  }
  // A folder asked for alone is shown whatever came of it.
  if (only >= 0 && !results.empty()) std::cout << results[0].Description;
  // Where the check warned, the packager was told; such disagreements are
  // listed, not failed.
  const bool verbose = EnvironmentNumber("LAUNCHER_DIFFERENTIAL_VERBOSE", 0) != 0;
  for (const FolderResult* result : warned) {
    std::cout << "folder " << result->Index
              << (result->Unknowable.empty() ? " (the check warned): "
                                             : " (" + result->Unknowable + "): ")
              << result->Differences[0].substr(0, result->Differences[0].find('\n')) << "\n";
    if (!verbose) continue;
    for (const std::string& difference : result->Differences)
      std::cout << "  " << difference << "\n";
    std::cout << result->Description;
  }
  std::cout << "Differential: seed " << seed << ": " << results.size() << " folders, " << strict
            << " passing --strict, " << windows64 << " on x64 Windows (" << starts64
            << " starting binarypath64), " << dialogs
            << (dialog ? " showing the language dialog, " : " with the language dialog (not run), ")
            << failing << " disagreeing where --strict passes, " << warned.size()
            << " where the check warned" << std::endl;
  // A run where no folder passes --strict compares nothing that can fail.
  if (only < 0 && count >= 50) {
    EXPECT_GT(strict, count / 10) << "too few folders pass --strict to test the promise";
  }
}

}  // namespace

// Folders in parallel: the message boxes are told apart by the launcher's
// own path.
TEST(Differential, ThePreviewTellsWhatTheLauncherDoes) {
  RunFolders(false, CountAsked(), std::max(2u, std::min(12u, std::thread::hardware_concurrency())));
}

// The language dialog takes the keyboard focus and the front, so these run
// one at a time, alone (a dialog test): one for every 25 of the others.
TEST(Differential, TheLanguageDialogAnsweredAsThePreviewIsTold) {
  RunFolders(true, std::max(1, CountAsked() / 25), 1);
}
