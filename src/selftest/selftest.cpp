// launcher-selftest: proves the launcher beside it on the Windows it runs
// on. Each case of the table is a game folder under %TEMP% with a copy of
// the launcher (as launcher.exe) and a probe program of the self-test's own; the launcher is
// started as a shortcut would, and what its program received, its exit code,
// its dialog and its account are checked. Where the machine's language
// decides, the launcher's account must be what launcher-preview's engine
// predicts for this machine's locale and display languages, so the self-test
// passes on a machine in any language.
//   launcher-selftest [--launcher NAME] [--keep] [--case NAME] | --help
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "base/version.h"
#include "language/forced_language.h"
#include "language/language_names.h"
#include "launcher_version.h"
#include "platform/selftest_host.h"
#include "preview/preview_tool.h"
#include "selftest/selftest.h"
#include "selftest/selftest_cases.h"

namespace {

typedef std::multimap<std::string, std::string> Records;

bool HexUnit(const std::string& digits, unsigned long& unit) {
  unit = 0;
  for (char c : digits) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) return false;
    unit = unit * 16 + static_cast<unsigned long>(digit);
  }
  return true;
}

// A probe's report: "name=value" lines, \uXXXX for what is not printable
// ASCII (the probe writes UTF-16 units so).
Records ParseReport(const std::string& bytes) {
  Records records;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(at, end - at);
    at = end + 1;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::wstring value;
    for (std::size_t i = equals + 1; i < line.size(); ++i) {
      unsigned long unit = 0;
      if (line[i] == '\\' && i + 5 < line.size() && line[i + 1] == 'u' &&
          HexUnit(line.substr(i + 2, 4), unit)) {
        value += static_cast<wchar_t>(unit);
        i += 5;
      } else {
        value += static_cast<wchar_t>(static_cast<unsigned char>(line[i]));
      }
    }
    records.emplace(line.substr(0, equals), HostUtf8(value));
  }
  return records;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

std::string WithoutCarriageReturns(const std::string& text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
  }
  return lines;
}

// A text as the launcher's account on standard output gives it: a byte a
// character, '?' beyond U+00FF (a case folder under the temporary folder
// of a user whose name is beyond ASCII, say). The log holds the same
// account as UTF-8.
std::string AccountForm(const std::string& utf8) {
  const std::wstring text = HostWide(utf8);
  std::string bytes;
  AppendOutputBytes(text.data(), text.size(), bytes);
  return bytes;
}

std::string Hex(unsigned long code) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", code);
  return text;
}

// What launcher-preview's engine predicts for the folder on this machine:
// its account, and the working folder of its summary.
struct Prediction {
  std::string Account;
  std::string WorkingFolder;
};

Prediction Predict(const std::wstring& folder, const SelfTestCase& c,
                   const std::string& callerArguments) {
  std::vector<std::wstring> arguments = {folder,           L"--windows-path", folder,
                                         L"--locale",      HostLocaleName(),  L"--windows",
                                         HostWindowsKind()};
  const std::wstring display = HostDisplayLanguages();
  if (!display.empty()) arguments.insert(arguments.end(), {L"--display-languages", display});
  if (!callerArguments.empty())
    arguments.insert(arguments.end(), {L"--arguments", HostWide(callerArguments)});
  if (!c.LanguagePick.empty())
    arguments.insert(arguments.end(), {L"--language-dialog", HostWide(c.LanguagePick)});
  for (const auto& variable : c.Variables) {
    if (variable.first == "SteamAppId") {
      arguments.insert(arguments.end(), {L"--steam-app-id", HostWide(variable.second)});
    }
  }
  std::string out;
  std::string err;
  RunPreviewTool(arguments, out, err);
  Prediction prediction;
  const std::string separator = "---- launcher-preview ----\n";
  const std::size_t end = out.find("\n" + separator);
  if (end == std::string::npos) return prediction;
  prediction.Account = out.substr(0, end + 1);
  const std::string working = "\nWorking folder: ";
  const std::size_t at = out.find(working, end);
  if (at != std::string::npos) {
    const std::size_t from = at + working.size();
    prediction.WorkingFolder = out.substr(from, out.find('\n', from) - from);
  }
  return prediction;
}

class CaseRun {
 public:
  CaseRun(const SelfTestCase& c, const std::wstring& root, const std::wstring& launcher)
      : c_(c), launcher_(launcher) {
    caseFolder_ = root + L"\\" + HostWide(c.Name);
    folder_ = c.Home.empty() ? caseFolder_ : caseFolder_ + L"\\" + HostWide(c.Home);
    folderText_ = HostUtf8(folder_);
    const std::wstring kind = HostWindowsKind();
    runsX64_ = kind == L"x64" || kind == L"arm64-x64";
  }

  // Empty when the case passed; "skip: ..." when this machine cannot run
  // it; otherwise what went wrong.
  std::string Run() {
    // Set for the preview's prediction as for the launcher.
    for (const auto& variable : c_.Variables) {
      SetHostVariable(HostWide(variable.first), HostWide(variable.second).c_str());
    }
    std::string why = Lay();
    if (why.empty()) why = Launch();
    if (why.empty() && c_.ComparePreview) why = ComparePreview();
    for (const auto& variable : c_.Variables) SetHostVariable(HostWide(variable.first), nullptr);
    return why;
  }

 private:
  std::wstring Path(const std::string& relative) const {
    return folder_ + L"\\" + HostWide(relative);
  }

  std::string Expected(const std::string& text) const {
    std::string expected = Replaced(WithStoreChoice(text, choice_), "{F}", folderText_);
    expected = Replaced(expected, "{PREVIEW}", prediction_.WorkingFolder);
    return Replaced(expected, "{PRODUCT}", HostUtf8(LauncherProductName));
  }

  std::string Lay() {
    RemoveHostTree(caseFolder_);
    if (!MakeHostFolder(folder_)) return "cannot make " + folderText_;
    if (!CopyHostFile(launcher_, Path("launcher.exe"))) {
      return "cannot copy " + HostUtf8(launcher_);
    }
    if (c_.HasSettings && !WriteHostFile(Path("launcher_settings.cfg"), c_.Settings)) {
      return "cannot write the settings file";
    }
    for (const auto& file : c_.Files) WriteHostFile(Path(file.first), file.second);
    for (const std::string& name : c_.Folders) MakeHostFolder(Path(name));
    for (const auto& probe : c_.Probes) {
      if (ExtractProbe(probe.second, Path(probe.first))) continue;
      // Only the x64 probe may be missing: a build without the x64 compiler.
      if (probe.second == ProbeX64 && runsX64_) return "skip: this build carries no x64 probe";
      if (probe.second != ProbeX64) return "cannot write the probe " + probe.first;
    }
    return LayStoreFile();
  }

  // What this machine gives without the store decides which of the
  // store's choices the case takes: one the store alone can give.
  std::string LayStoreFile() {
    if (!c_.StoreChoices.empty()) {
      const bool storeArgument = c_.Arguments.find("{STORE_CODE}") != std::string::npos;
      const Prediction without = Predict(folder_, c_, storeArgument ? "" : c_.Arguments);
      choice_ = ChooseStoreLanguage(c_, folderText_, without.WorkingFolder);
      if (choice_ == nullptr) return "every store choice is what this machine gives anyway";
    }
    if (!c_.StoreFile.empty() &&
        !WriteHostFile(Path(c_.StoreFile), WithStoreChoice(c_.StoreText, choice_))) {
      return "cannot write " + c_.StoreFile;
    }
    prediction_ = Predict(folder_, c_, Arguments());
    return "";
  }

  std::string Arguments() const { return WithStoreChoice(c_.Arguments, choice_); }

  // The pick as the dialog shows it: the language by its own name.
  std::wstring LanguagePickShown() const {
    const wchar_t* language = LanguageNamed(HostWide(c_.LanguagePick));
    return language == nullptr ? HostWide(c_.LanguagePick) : NativeLanguageName(language);
  }

  std::string ReportName() const {
    if (c_.Report != "{BITS}") return c_.Report;
    return runsX64_ ? "Game64.report" : "Game.report";
  }

  std::string Launch() {
    const std::wstring launcher = Path("launcher.exe");
    HostProcess process;
    // Started from another folder, as a shortcut may.
    if (!StartHostProcess(
            launcher,
            L"\"" + launcher + L"\"" + (Arguments().empty() ? L"" : L" " + HostWide(Arguments())),
            SelfTestFolder(), Path("account.txt"), process)) {
      return "Windows did not start launcher.exe";
    }
    unsigned long exitCode = 0;
    std::wstring text;
    std::wstring caption;
    bool dialog = false;
    bool picked = false;
    std::wstring items;
    bool ended = false;
    bool seconded = false;
    std::string second;
    for (int tick = 0; tick < 1200 && !ended; ++tick) {
      if (c_.Action == SelfTestAction::EndLauncher && HostFileExists(Path("Game.report"))) {
        EndHostProcess(process);
        break;
      }
      ended = WaitHostProcess(process, 50, exitCode);
      if (!ended && c_.Action == SelfTestAction::SecondStartWhileDialog && !seconded &&
          HostDialogShows(process)) {
        second = SecondStart("Language dialog open in another launcher: brought to the front");
        seconded = true;
      } else if (!ended && !c_.LanguagePick.empty() && !picked) {
        picked = AnswerLanguageDialog(process, LanguagePickShown(), items);
      } else if (!ended && !dialog && c_.LanguagePick.empty()) {
        dialog = AnswerDialog(process, text, caption);
      }
    }
    const bool timedOut = !ended && c_.Action != SelfTestAction::EndLauncher;
    if (timedOut) EndHostProcess(process);
    CloseHostProcess(process);
    if (timedOut) return "the launcher did not end within a minute";
    ReadHostFile(Path("account.txt"), account_);
    if (c_.Action == SelfTestAction::EndLauncher) return ProgramEndedWithLauncher();
    if (!c_.LanguagePick.empty() && !picked) return "the language dialog did not show";
    if (c_.Action == SelfTestAction::SecondStartWhileDialog && !seconded) {
      return "the language dialog did not show before its answer";
    }
    if (!second.empty()) return second;
    if (!c_.LanguageItems.empty() && HostUtf8(items) != c_.LanguageItems) {
      return "the language dialog lists '" + HostUtf8(items) + "', not '" + c_.LanguageItems + "'";
    }
    if (exitCode != c_.ExitCode) {
      return "exit code " + Hex(exitCode) + ", not " + Hex(c_.ExitCode);
    }
    const std::string first = HostUtf8(text.substr(0, text.find(L"\n\n")));
    if (c_.Dialog.empty() && dialog) return "a dialog it should not show: " + first;
    if (!c_.Dialog.empty() && (!dialog || first != c_.Dialog)) {
      return "the dialog " + (dialog ? "'" + first + "'" : "did not show") + ", not '" + c_.Dialog +
             "'";
    }
    if (!c_.Caption.empty() && HostUtf8(caption) != Expected(c_.Caption)) {
      return "the dialog's title '" + HostUtf8(caption) + "', not '" + Expected(c_.Caption) + "'";
    }
    for (const std::string& line : c_.AccountLines) {
      if (account_.find(AccountForm(Expected(line)) + "\r\n") == std::string::npos) {
        return "no account line '" + Expected(line) + "'";
      }
    }
    if (c_.Action == SelfTestAction::LogIsAccount) {
      std::string log;
      if (!ReadHostFile(Path("logs\\launcher.log"), log) || AccountForm(log) != account_) {
        return "the log is not the account";
      }
    }
    return CheckProgram();
  }

  std::string CheckProgram() {
    if (c_.Report.empty()) return "";
    std::string bytes;
    for (int tick = 0; tick < 300 && !ReadHostFile(Path(ReportName()), bytes); ++tick) {
      SleepMilliseconds(50);
    }
    if (bytes.empty()) return "the program did not start (no " + ReportName() + ")";
    const Records records = ParseReport(bytes);
    std::vector<std::pair<std::string, std::string>> wanted = c_.Records;
    if (c_.Report == "{BITS}") wanted.emplace_back("bits", runsX64_ ? "64" : "32");
    for (const auto& record : wanted) {
      const auto found = records.find(record.first);
      const std::string value = found == records.end() ? "(none)" : found->second;
      if (value != Expected(record.second)) {
        return "the program's " + record.first + " is '" + value + "', not '" +
               Expected(record.second) + "'";
      }
    }
    for (const std::string& entry : c_.Environment) {
      bool found = false;
      auto range = records.equal_range("env");
      for (auto it = range.first; it != range.second; ++it)
        found = found || it->second == Expected(entry);
      if (!found) return "the program's environment lacks " + Expected(entry);
    }
    if (c_.Action == SelfTestAction::GrandchildDone && !HostFileExists(Path("Game.grandchild"))) {
      return "the launcher ended before the program's grandchild";
    }
    if (c_.Action == SelfTestAction::SecondStartWhileRunning) {
      HostRemoveFile(Path("Game.report"));
      const std::string second = SecondStart("single_instance: the program runs");
      // A program it started would have written its report by now.
      SleepMilliseconds(1000);
      const bool started = HostFileExists(Path("Game.report"));
      WriteHostFile(Path("Game.release"), "");
      for (int tick = 0; tick < 100 && !HostFileExists(Path("Game.finished")); ++tick) {
        SleepMilliseconds(50);
      }
      if (!second.empty()) return second;
      if (started) return "the second start started the program again";
    }
    return "";
  }

  // Starts the launcher again, as the first start was, while the first's
  // dialog shows or its program runs: it must end with 0, start nothing
  // and say why in its last line, which begins with `line` (whether a
  // program that is still starting shows its window yet is its own affair).
  std::string SecondStart(const std::string& line) {
    const std::wstring launcher = Path("launcher.exe");
    HostProcess process;
    if (!StartHostProcess(
            launcher,
            L"\"" + launcher + L"\"" + (Arguments().empty() ? L"" : L" " + HostWide(Arguments())),
            SelfTestFolder(), Path("second.txt"), process)) {
      return "Windows did not start launcher.exe a second time";
    }
    unsigned long exitCode = 0;
    const bool ended = WaitHostProcess(process, 30000, exitCode);
    if (!ended) EndHostProcess(process);
    CloseHostProcess(process);
    if (!ended) return "the second start did not end within 30 seconds";
    std::string account;
    ReadHostFile(Path("second.txt"), account);
    if (exitCode != 0) return "the second start's exit code " + Hex(exitCode) + ", not 0";
    // Its last line begins so.
    const std::size_t last = account.size() < 3 ? 0 : account.rfind('\n', account.size() - 3) + 1;
    if (account.size() < 2 || account.compare(account.size() - 2, 2, "\r\n") != 0 ||
        account.compare(last, line.size(), line) != 0) {
      return "the second start's account does not end with '" + line + "...'";
    }
    return "";
  }

  std::string ProgramEndedWithLauncher() {
    // The job ends its processes with the launcher; a program still there
    // would write Game.finished once released.
    WriteHostFile(Path("Game.release"), "");
    SleepMilliseconds(3000);
    return HostFileExists(Path("Game.finished")) ? "the program outlived the ended launcher" : "";
  }

  std::string ComparePreview() const {
    std::string account = WithoutCarriageReturns(account_);
    // What Windows answers to a refused start only Windows can tell.
    const std::size_t refused = account.find("CreateProcess error\n");
    if (refused != std::string::npos) account.erase(refused);
    if (prediction_.Account.empty()) return "the preview predicted nothing";
    // The preview starts its summary on a line of its own; the launcher's
    // account may end without one (the folder sought).
    std::string predicted = prediction_.Account;
    if (!account.empty() && account.back() != '\n') predicted.pop_back();
    if (account != predicted) {
      return "the account is not what the preview predicts:\n--- launcher\n" + account +
             "--- preview\n" + predicted;
    }
    return "";
  }

  const SelfTestCase& c_;
  const std::wstring launcher_;  // the launcher under test, copied into the case folder
  const StoreChoice* choice_ = nullptr;
  std::wstring caseFolder_;
  std::wstring folder_;  // the launcher's
  std::string folderText_;
  bool runsX64_ = false;
  Prediction prediction_;
  std::string account_;
};

// A launcher build is known by its version information, which a renamed
// file keeps: the internal and product names this build gives the launcher
// (a packager's build names both; the self-test of that build knows them).
bool IsLauncherBuild(const std::wstring& path) {
  std::wstring internal;
  std::wstring product;
  return HostVersionText(path, L"InternalName", internal) &&
         HostVersionText(path, L"ProductName", product) &&
         internal == HostWide(LAUNCHER_OUTPUT_NAME) && product == LauncherProductName;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    wchar_t x = a[i];
    wchar_t y = b[i];
    if (x >= L'a' && x <= L'z') x = static_cast<wchar_t>(x - 32);
    if (y >= L'a' && y <= L'z') y = static_cast<wchar_t>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// The launcher to test: the one named, beside the self-test unless the name
// is a path; without a name, the one launcher build beside the self-test.
bool FindLauncher(const std::wstring& name, std::wstring& launcher, std::string& why) {
  const std::wstring folder = SelfTestFolder();
  if (!name.empty()) {
    const bool path = name.find_first_of(L"\\/:") != std::wstring::npos;
    launcher = path ? name : folder + L"\\" + name;
    if (!HostFileExists(launcher)) {
      why = "no launcher " + HostUtf8(launcher) + " (--launcher)";
      return false;
    }
    if (!IsLauncherBuild(launcher)) {
      why = HostUtf8(launcher) + " is not a build of the launcher (its version information " +
            "does not name " + LAUNCHER_OUTPUT_NAME + " of " + HostUtf8(LauncherProductName) + ")";
      return false;
    }
    return true;
  }
  const std::wstring self = SelfTestPath();
  std::vector<std::wstring> found;
  for (const std::wstring& program : HostProgramNames(folder)) {
    const std::wstring path = folder + L"\\" + program;
    if (!SameText(path, self) && IsLauncherBuild(path)) found.push_back(program);
  }
  std::sort(found.begin(), found.end());
  if (found.size() == 1) {
    launcher = folder + L"\\" + found[0];
    return true;
  }
  std::string names;
  for (const std::wstring& program : found)
    names += (names.empty() ? "" : ", ") + HostUtf8(program);
  why = found.empty() ? "no launcher build beside the self-test in " + HostUtf8(folder) +
                            "; put one there or name it with --launcher NAME"
                      : "several launcher builds beside the self-test (" + names +
                            "); name the one to test with --launcher NAME";
  return false;
}

const char Usage[] =
    "usage: launcher-selftest [--launcher NAME] [--keep] [--case NAME]\n"
    "  --launcher NAME  the launcher to test, a file beside the self-test under any\n"
    "                   name (or a path); without it, the one launcher build beside it\n"
    "  --keep           leave the case folders under %TEMP% for a look\n"
    "  --case NAME      run only this case\n"
    "  --version        print the self-test's version\n"
    "  --help           print this text\n";

}  // namespace

int RunSelfTest(const std::vector<std::wstring>& arguments) {
  bool keep = false;
  std::string only;  // one case, by name
  std::wstring launcherName;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == L"--help") {
      std::printf("%s", Usage);
      return 0;
    } else if (arguments[i] == L"--version") {
      std::printf("launcher-selftest %s\n", HostUtf8(LauncherVersion).c_str());
      return 0;
    } else if (arguments[i] == L"--keep") {
      keep = true;
    } else if (arguments[i] == L"--case" && i + 1 < arguments.size() && !arguments[i + 1].empty()) {
      // An empty name would pick no case and so run them all.
      only = HostUtf8(arguments[++i]);
    } else if (arguments[i] == L"--launcher" && i + 1 < arguments.size() &&
               !arguments[i + 1].empty()) {
      launcherName = arguments[++i];
    } else {
      std::fprintf(stderr, "launcher-selftest: unknown option or missing value: %s\n%s",
                   HostUtf8(arguments[i]).c_str(), Usage);
      return 2;
    }
  }
  bool known = only.empty();
  std::string names;
  for (const SelfTestCase& c : SelfTestCases()) {
    known = known || only == c.Name;
    names += std::string("\n  ") + c.Name;
  }
  if (!known) {
    std::fprintf(stderr, "launcher-selftest: no case is named %s; the cases are:%s\n", only.c_str(),
                 names.c_str());
    return 2;
  }
  std::wstring launcher;
  std::string why;
  if (!FindLauncher(launcherName, launcher, why)) {
    std::fprintf(stderr, "launcher-selftest: %s\n", why.c_str());
    return 2;
  }
  // A folder of this run's own, so that two runs never meet; never one at
  // the top of the drive, for want of a temporary folder.
  const std::wstring temp = HostTempFolder();
  if (temp.empty()) {
    std::fprintf(stderr,
                 "launcher-selftest: Windows gives no temporary folder (TEMP, TMP) "
                 "to lay the cases in\n");
    return 2;
  }
  const std::wstring root = temp + L"\\launcher-selftest-" + std::to_wstring(HostProcessId());
  RemoveHostTree(root);
  // Steam names the game it started in SteamAppId, and then Steam alone
  // answers for the store: a self-test started from Steam must not carry it
  // into the cases that are no Steam start. The Steam case sets its own.
  SetHostVariable(L"SteamAppId", nullptr);
  std::printf("launcher-selftest %s on %s Windows, locale %s, display languages %s\n",
              HostUtf8(LauncherVersion).c_str(), HostUtf8(HostWindowsKind()).c_str(),
              HostUtf8(HostLocaleName()).c_str(), HostUtf8(HostDisplayLanguages()).c_str());
  std::printf("testing %s\n", HostUtf8(launcher).c_str());
  int passed = 0;
  int failed = 0;
  for (const SelfTestCase& c : SelfTestCases()) {
    if (!only.empty() && only != c.Name) continue;
    CaseRun run(c, root, launcher);
    const std::string why = run.Run();
    if (why.compare(0, 5, "skip:") == 0) {
      std::printf("skip %s: %s\n", c.Name, why.c_str() + 6);
    } else if (why.empty()) {
      std::printf("pass %s\n", c.Name);
      ++passed;
    } else {
      std::printf("FAIL %s: %s\n", c.Name, why.c_str());
      ++failed;
    }
    std::fflush(stdout);
  }
  if (keep) {
    std::printf("the case folders are kept in %s\n", HostUtf8(root).c_str());
  } else {
    RemoveHostTree(root);
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
