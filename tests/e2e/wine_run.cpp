/*
 * Starts Windows programs under Wine as child processes, collects what they print or report, and
 * compares a launcher's account with that of the native preview program. Both RunUnderWine and
 * StartUnderWine go through Spawn, which forks with a rebuilt environment; the first blocks until
 * the program ends, the second hands back a pid that the caller must reap. The watchers start a
 * background helper, so a test creates one before the blocking run and calls Wait after it. Files
 * in the test's case folder link the two sides, with paths turned into Wine's Z: form for the
 * Windows programs.
 */
#include "wine_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <iterator>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// Read once per process and cached, so the session must be up before the first call. A file
// holding "99" and a line end gives ":99"; a missing or empty one gives an empty string, which
// RunUnderWine reports as a failed expectation.
std::string SessionDisplay() {
  static const std::string display = [] {
    std::string text = FileBytes(std::string(WINE_SESSION_DIR) + "/display");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text.empty() ? std::string() : ":" + text;
  }();
  return display;
}

// The launcher's environment: this process's, without anything that would
// point Wine at another prefix, display or locale.
std::vector<std::string> WineEnvironment(const RunOptions& options) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // rfind with position 0 tests for a prefix. "DISPLAY=" includes the equals sign, so only that
    // exact variable goes, while "LANG" also takes LANGUAGE with it.
    if (text.rfind("WINE", 0) == 0 || text.rfind("DISPLAY=", 0) == 0 || text.rfind("LC_", 0) == 0 ||
        text.rfind("LANG", 0) == 0) {
      continue;
    }
    result.push_back(text);
  }
  result.push_back(std::string("WINEPREFIX=") +
                   (options.Prefix64 ? WINE64_SESSION_DIR : WINE_SESSION_DIR) + "/prefix");
  result.push_back("WINEDEBUG=-all");
  // An empty load order after the equals sign disables both DLLs, which keeps Wine from offering
  // to install Mono and Gecko in a dialog.
  result.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");
  result.push_back("DISPLAY=" + SessionDisplay());
  result.push_back("LC_ALL=" + options.Locale);
  // Appended, not merged: a name that is already in the list would appear twice.
  for (const auto& variable : options.Environment) {
    result.push_back(variable.first + "=" + variable.second);
  }
  return result;
}

// Returns the child's pid without waiting. Everything that allocates is done before the fork, so
// the child makes only system calls up to the exec. Exit code 126 means that the folder or a
// redirection failed, 127 that wine could not be executed; callers see these like a program's own
// exit codes.
pid_t Spawn(const std::string& program, const RunOptions& options, const std::string& output,
            const std::string& errors) {
  std::vector<std::string> arguments = {"wine", program};
  arguments.insert(arguments.end(), options.Arguments.begin(), options.Arguments.end());
  const std::vector<std::string> environment = WineEnvironment(options);
  std::vector<char*> argv;
  // The pointers borrow from the strings in `arguments` and `environment`, so neither vector may
  // change between here and the exec. The null at the end of each array is how exec finds its
  // length.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    // The folder changes before the files are opened, so a relative output path is resolved from
    // the new folder.
    if (!options.WorkingDirectory.empty() && chdir(options.WorkingDirectory.c_str()) != 0)
      _exit(126);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Errors are appended, whereas standard output above starts from an empty file.
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // A process group of its own, so that a kill reaches all of it.
    setpgid(0, 0);
    // The search for wine uses the PATH of this process; `envp` only becomes the environment of
    // the program started.
    execvpe("wine", argv.data(), envp.data());
    // _exit rather than exit: the child must not run the exit handlers or flush the stdio buffers
    // it copied from the test process.
    _exit(127);
  }
  return child;
}

// Needs a running test, since the test info is null outside one. Parameterized names contain
// slashes, which would nest folders: "Suite/Case.Name/0" becomes "Suite_Case.Name_0".
std::string TestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

}  // namespace

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The note takes the place of a value, so a comparison in a test fails with a readable reason: two
// records called "env" give "<2 records env>".
std::wstring Record(const Report& report, const std::string& name) {
  if (report.count(name) != 1) {
    return L"<" + std::to_wstring(report.count(name)) + L" records " +
           std::wstring(name.begin(), name.end()) + L">";
  }
  return report.find(name)->second;
}

// Emptying the folder first keeps a report left by an earlier run from being taken for a new one.
// For the same reason a second CaseFolder in one test wipes the first. Nothing removes the folder
// afterwards, so its files can be inspected.
CaseFolder::CaseFolder() : root_(std::string(WINE_SESSION_DIR) + "/cases/" + TestName()) {
  fs::remove_all(root_);
  fs::create_directories(root_);
}

std::string CaseFolder::Path(const std::string& relative) const {
  return relative.empty() ? root_ : root_ + "/" + relative;
}

std::wstring CaseFolder::WindowsPath(const std::string& relative) const {
  // Wine shows the Unix root as Z:, and reads UTF-8 file names (code points
  // below 0x10000 here).
  std::wstring path = L"Z:";
  const std::string bytes = Path(relative);
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three. For C3
    // A9, the lead gives 3, and 3 << 6 | 0x29 is 0xE9, the letter é.
    unsigned long code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + k < bytes.size(); ++k) {
      code = code << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    }
    path += code == '/' ? L'\\' : static_cast<wchar_t>(code);
    i += length;
  }
  return path;
}

void CaseFolder::Write(const std::string& relative, const std::string& bytes) const {
  fs::create_directories(fs::path(Path(relative)).parent_path());
  // The temporary stream is closed at the end of the statement, so the bytes are written out
  // before a program started next can read them.
  std::ofstream(Path(relative), std::ios::binary) << bytes;
}

void CaseFolder::MakeDirectory(const std::string& relative) const {
  fs::create_directories(Path(relative));
}

void CaseFolder::CopyIn(const char* program, const std::string& relative) const {
  fs::create_directories(fs::path(Path(relative)).parent_path());
  fs::copy_file(program, Path(relative), fs::copy_options::overwrite_existing);
}

void CaseFolder::AddLauncher(const std::string& relative) const { CopyIn(LAUNCHER_EXE, relative); }
void CaseFolder::AddProbe(const std::string& relative) const { CopyIn(PROBE_EXE, relative); }
void CaseFolder::AddConsoleProbe(const std::string& relative) const {
  CopyIn(PROBE_CONSOLE_EXE, relative);
}
void CaseFolder::AddProbe64(const std::string& relative) const { CopyIn(PROBE64_EXE, relative); }

// Polls, because waitpid has no time limit of its own. `process` must be a child from Spawn that
// nobody has reaped yet. A program ended by a signal gives -1 too, the same as one that ran out of
// time.
int WaitForProgram(pid_t process, int timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  for (;;) {
    int status = 0;
    if (waitpid(process, &status, WNOHANG) == process) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      // The negative pid addresses the whole group that Spawn set up. The blocking wait after it
      // collects the killed child, which would otherwise remain as a zombie.
      kill(-process, SIGKILL);
      waitpid(process, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

RunResult RunUnderWine(const std::string& program, const RunOptions& options) {
  EXPECT_FALSE(SessionDisplay().empty()) << "no Wine session: run the tests through ctest";
  // Counts across the whole test process, so several runs in one folder each get their own output
  // files.
  static int runs = 0;
  RunOptions resolved = options;
  if (resolved.WorkingDirectory.empty())
    resolved.WorkingDirectory = fs::path(program).parent_path();
  const std::string output = resolved.WorkingDirectory + "/run" + std::to_string(++runs);
  const pid_t process = Spawn(program, resolved, output + ".stdout", output + ".stderr");
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(options.TimeoutSeconds);
  RunResult result;
  for (;;) {
    int status = 0;
    struct rusage usage = {};
    // wait4 instead of waitpid because it also gives the resource usage of this child; Linux
    // counts ru_maxrss in kilobytes. After a timeout the memory stays 0 and the exit code -1.
    if (wait4(process, &status, WNOHANG, &usage) == process) {
      result.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      result.PeakMemoryKb = usage.ru_maxrss;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      result.TimedOut = true;
      kill(-process, SIGKILL);
      waitpid(process, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Read once the child is reaped; after a timeout this holds whatever was written before the
  // kill.
  result.Output = FileBytes(output + ".stdout");
  return result;
}

pid_t StartUnderWine(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& output, const RunOptions& options) {
  // The folder and arguments inside `options` are replaced, and its time limit has no effect here:
  // the caller sets one through WaitForProgram.
  RunOptions resolved = options;
  resolved.Arguments = arguments;
  resolved.WorkingDirectory = fs::path(program).parent_path();
  return Spawn(program, resolved, output, "/dev/null");
}

DialogWatcher::DialogWatcher(const CaseFolder& folder, const std::string& launcher, bool checkIcon)
    : reportPath_(folder.Path("dialog.report")) {
  // The helper gets the report path in Windows form, while `reportPath_` names the same file for
  // this side.
  std::vector<std::string> arguments = {"dialog", Narrow(folder.WindowsPath(launcher)),
                                        Narrow(folder.WindowsPath("dialog.report")), "90000"};
  if (checkIcon) arguments.push_back("icon");
  process_ = StartUnderWine(WINTEST_EXE, arguments);
}

DialogWatcher::~DialogWatcher() {
  // Reaps the helper when a test left before calling Wait. The test for a positive pid skips both
  // the 0 that Wait leaves and the -1 of a failed fork.
  if (process_ > 0) WaitForProgram(process_, 5);
}

Report DialogWatcher::Wait() {
  // Once the helper has ended, its report is either there or not coming, so one second is enough
  // below. Call this once, as it gives up the pid.
  WaitForProgram(process_, 120);
  process_ = 0;
  return WaitForReport(reportPath_, 1);
}

ListDialogPicker::ListDialogPicker(const CaseFolder& folder, const std::string& launcher,
                                   const std::string& pick, const std::string& locale)
    : reportPath_(folder.Path("pick.report")) {
  RunOptions options;
  // Reaches the helper as LC_ALL through WineEnvironment.
  options.Locale = locale;
  process_ = StartUnderWine(WINTEST_EXE,
                            {"pick", Narrow(folder.WindowsPath(launcher)),
                             Narrow(folder.WindowsPath("pick.report")), "90000", pick},
                            "/dev/null", options);
}

ListDialogPicker::~ListDialogPicker() {
  if (process_ > 0) WaitForProgram(process_, 5);
}

Report ListDialogPicker::Wait() {
  WaitForProgram(process_, 120);
  process_ = 0;
  return WaitForReport(reportPath_, 1);
}

Report WithoutStartChain(Report report) {
  for (auto it = report.begin(); it != report.end();) {
    // erase returns the iterator after the removed record, so the loop never steps from an invalid
    // one. Other "env" records stay.
    it = it->first == "env" && it->second.rfind(L"LAUNCHER_START_CHAIN=", 0) == 0 ? report.erase(it)
                                                                                  : std::next(it);
  }
  return report;
}

// The wait ends as soon as the file exists, with whatever it holds at that moment; the watchers
// therefore let their helper finish first.
Report WaitForReport(const std::string& path, int timeoutSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (!fs::exists(path) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Report report;
  std::istringstream lines(FileBytes(path));
  std::string line;
  while (std::getline(lines, line)) {
    // Only the first equals sign separates: "env=A=B" is the record "env" with the value "A=B".
    // Lines without one are skipped.
    const std::string::size_type equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::wstring value;
    for (std::string::size_type i = equals + 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 5 < line.size() && line[i + 1] == 'u') {
        value.push_back(static_cast<wchar_t>(std::stoul(line.substr(i + 2, 4), nullptr, 16)));
        i += 5;
      } else {
        value.push_back(static_cast<unsigned char>(line[i]));
      }
    }
    report.emplace(line.substr(0, equals), value);
  }
  return report;
}

std::string RunPreview(const std::vector<std::string>& arguments, int& exitCode,
                       const std::map<std::string, std::string>& environment) {
  // The environment is made before the fork: a test may run other threads
  // meanwhile, and a child of a threaded process may only exec.
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // Variables about to be set are left out here, so that each appears once, with the new value.
    if (environment.count(text.substr(0, text.find('='))) == 0) entries.push_back(text);
  }
  for (const auto& variable : environment)
    entries.push_back(variable.first + "=" + variable.second);
  std::vector<char*> argv = {const_cast<char*>(PREVIEW_EXE)};
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& entry : entries) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  // Not inherited by the programs other threads start meanwhile, which
  // would hold the pipe open.
  int pipeEnds[2];
  // On failure `exitCode` keeps the value the caller gave it.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return "";
  const pid_t child = fork();
  if (child == 0) {
    // The copy on descriptor 1 does not inherit close-on-exec, so standard output survives the
    // exec although both pipe ends close.
    dup2(pipeEnds[1], 1);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execve(PREVIEW_EXE, argv.data(), envp.data());
    _exit(127);
  }
  // While this side held the write end open, the read loop would never see the end of the output.
  close(pipeEnds[1]);
  std::string output;
  char buffer[65536];
  // Drained before waitpid: a child that fills the pipe blocks until someone reads, so waiting
  // first could hang both.
  for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;) {
    output.append(buffer, count);
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

void ExpectPreviewMatches(const std::string& realFolder, const std::wstring& windowsFolder,
                          const std::string& launcherOutput, int launcherExitCode,
                          const std::map<std::string, std::string>& environment,
                          const std::vector<std::string>& previewOptions) {
  // The text-mode output put a CR before each LF; take exactly those away.
  std::string account;
  // Only the CR directly before an LF goes, so CR CR LF becomes CR LF and a CR the launcher wrote
  // itself is still compared.
  for (std::size_t i = 0; i < launcherOutput.size(); ++i) {
    if (!(launcherOutput[i] == '\r' && i + 1 < launcherOutput.size() &&
          launcherOutput[i + 1] == '\n')) {
      account += launcherOutput[i];
    }
  }
  const std::string opening = "GetUserDefaultLocaleName=(";
  ASSERT_EQ(account.compare(0, opening.size(), opening), 0) << account;
  // With "GetUserDefaultLocaleName=(en-US)" the opening is 26 characters long and the closing
  // bracket is at 31, which leaves the 5 characters "en-US". Empty brackets select --failed-locale
  // below.
  const std::string locale = account.substr(opening.size(), account.find(")\n") - opening.size());
  std::vector<std::string> arguments = {realFolder, "--windows-path", Narrow(windowsFolder)};
  if (locale.empty()) {
    arguments.push_back("--failed-locale");
  } else {
    arguments.insert(arguments.end(), {"--locale", locale});
  }
  const std::string forwarded = "\nForwardedArguments=";
  const std::size_t forwardedAt = account.find(forwarded);
  if (forwardedAt != std::string::npos) {
    const std::size_t from = forwardedAt + forwarded.size();
    arguments.insert(arguments.end(),
                     {"--arguments", account.substr(from, account.find('\n', from) - from)});
  }
  arguments.insert(arguments.end(), previewOptions.begin(), previewOptions.end());
  int exitCode = -1;
  const std::string preview = RunPreview(arguments, exitCode, environment);
  const std::string separator = "---- launcher-preview ----\n";
  const std::size_t end = preview.find("\n" + separator);
  ASSERT_NE(end, std::string::npos) << preview;
  // The preview starts its summary on a line of its own.
  std::string previewAccount = preview.substr(0, end + 1);
  // The cut above keeps the line end before the separator. It is dropped when the launcher's own
  // account does not end in one.
  if (!account.empty() && account.back() != '\n') previewAccount.pop_back();
  // Where the launcher itself refused the start before asking Windows (a
  // working folder past the limit), the preview says the same lines, but
  // for the system's text of the error, which is this Wine's own.
  const std::size_t refused = account.find("CreateProcess error\n");
  const auto withoutSystemText = [](std::string& text) {
    const std::size_t error = text.find("CreateProcess error\nError=");
    if (error == std::string::npos) return;
    // 26 is the length of the text searched for, so the search starts at the error number.
    // "Error=2: Not found." is cut to "Error=2: ", which still compares the number.
    const std::size_t colon = text.find(": ", error + 26);
    if (colon != std::string::npos) text.erase(colon + 2, text.find('\n', colon) - colon - 2);
  };
  // When both sides report the refusal, their error numbers are compared. When only the launcher
  // does, its account is cut where the refusal begins.
  if (refused != std::string::npos &&
      previewAccount.find("CreateProcess error\n") != std::string::npos) {
    withoutSystemText(account);
    withoutSystemText(previewAccount);
  } else if (refused != std::string::npos) {
    account.erase(refused);
  }
  // What the preview says it cannot know: whether a log outside the folder
  // can be written, and the exit code a wait's last line gives.
  const std::string unwritten = "\nThe log file cannot be written (error ";
  const std::size_t unwrittenAt = account.find(unwritten);
  if (unwrittenAt != std::string::npos &&
      preview.find(" lies outside the folder: whether the player's machine has it") !=
          std::string::npos) {
    // Removes the whole line with its LF, and keeps the LF that ends the line before it.
    account.erase(unwrittenAt + 1, account.find('\n', unwrittenAt + 1) - unwrittenAt);
  }
  const std::string ended = "The program ended with exit code ";
  // Searched from the end, because a program's own output could contain the same words earlier.
  const std::size_t endedAt = account.rfind("\n" + ended);
  if (endedAt != std::string::npos && preview.find("\nLast line: unknown: ") != std::string::npos) {
    account.erase(endedAt + 1);
  }
  EXPECT_EQ(previewAccount, account);
  // A refusal the preview could not be sure of (a relative name that
  // Windows might have found elsewhere) it must at least have warned of.
  if (refused != std::string::npos && exitCode == 0) {
    EXPECT_TRUE(preview.find("[program-not-found]") != std::string::npos ||
                preview.find("[program-is-folder]") != std::string::npos ||
                preview.find("[not-a-program]") != std::string::npos)
        << preview;
  } else if (preview.find("\nWaits for the program") != std::string::npos) {
    EXPECT_EQ(exitCode, 0) << preview;  // it starts; what it ends with, only a run tells
  } else {
    EXPECT_EQ(exitCode, launcherExitCode) << preview;
  }
}

// "Not found. (error 2)" becomes "... (error 2)". An LF is put back only where the text had one,
// so a last line without an end stays that way.
std::string WithoutSystemText(const std::string& text) {
  std::string result;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    const std::size_t code = line.rfind(" (error ");
    if (code != std::string::npos && line.back() == ')') line = "..." + line.substr(code);
    result += line + (end < text.size() ? "\n" : "");
    from = end + 1;
  }
  return result;
}

std::string WithCrLf(const std::string& lines) {
  std::string result;
  for (char c : lines) {
    // Added even after an existing CR, which matches the single CR per LF that
    // ExpectPreviewMatches takes away.
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

// The reverse of the decoding in WindowsPath, likewise for code points below 0x10000: 0xE9 gives
// C3 A9. Three bytes are the longest form written.
std::string Narrow(const std::wstring& text) {
  std::string result;
  for (wchar_t c : text) {
    const unsigned long code = static_cast<unsigned long>(c);
    if (code < 0x80) {
      result += static_cast<char>(code);
    } else if (code < 0x800) {
      result += static_cast<char>(0xC0 | (code >> 6));
      result += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      result += static_cast<char>(0xE0 | (code >> 12));
      result += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      result += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return result;
}
