// Running the real launcher.exe under Wine: a fresh folder per test, the
// launcher and its helpers copied in, runs with a time limit, and the
// reports that the Windows-side helpers write.
#ifndef LAUNCHER_TESTS_E2E_WINE_RUN_H
#define LAUNCHER_TESTS_E2E_WINE_RUN_H

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

// A report of a Windows helper: records by name, in file order.
typedef std::multimap<std::string, std::wstring> Report;

// A file's bytes; empty when it cannot be read.
std::string FileBytes(const std::string& path);

// The one value of a record, or a note that it is missing or repeated.
std::wstring Record(const Report& report, const std::string& name);

// A folder of its own for one test, inside the run's Wine session.
class CaseFolder {
 public:
  CaseFolder();  // named after the running test
  std::string Path(const std::string& relative = "") const;
  std::wstring WindowsPath(const std::string& relative = "") const;
  void Write(const std::string& relative, const std::string& bytes) const;
  void MakeDirectory(const std::string& relative) const;
  // Copies launcher.exe, or the probe child under the given name.
  void AddLauncher(const std::string& relative = "launcher.exe") const;
  void AddProbe(const std::string& relative = "Game.exe") const;
  void AddProbe64(const std::string& relative) const;       // the probe built for x64
  void AddConsoleProbe(const std::string& relative) const;  // of the console subsystem

 private:
  void CopyIn(const char* program, const std::string& relative) const;  // a built program
  std::string root_;
};

struct RunOptions {
  std::string Locale = "en_US.UTF-8";              // LC_ALL of the Wine process
  std::string WorkingDirectory;                    // the case folder when empty
  std::vector<std::string> Arguments;              // the launcher's own arguments
  std::map<std::string, std::string> Environment;  // added to the launcher's
  int TimeoutSeconds = 120;                        // a dialog the test does not answer ends it
  bool Prefix64 = false;                           // in the 64-bit prefix, under WoW64
  std::vector<std::string> PreviewOptions;         // for the preview it is compared with
};

struct RunResult {
  int ExitCode = -1;
  bool TimedOut = false;
  std::string Output;     // standard output, byte for byte
  long PeakMemoryKb = 0;  // the largest resident size the process reached
};

// Runs a Windows program under Wine and waits for it. A program still
// running after the time limit (a dialog nobody expected, say) is killed.
RunResult RunUnderWine(const std::string& program, const RunOptions& options);

// A Windows program started under Wine in the background, its standard
// output going to `output`.
pid_t StartUnderWine(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& output = "/dev/null",
                     const RunOptions& options = RunOptions());
// Waits for it; its exit code, or -1 when it had to be killed.
int WaitForProgram(pid_t process, int timeoutSeconds);

// Watches for the message box of one launcher exe and presses its OK.
class DialogWatcher {
 public:
  DialogWatcher(const CaseFolder& folder, const std::string& launcher, bool checkIcon = false);
  ~DialogWatcher();
  // What the dialog showed; "found" is 0 when none came in time.
  Report Wait();

 private:
  std::string reportPath_;
  pid_t process_;
};

// Watches for the language dialog of one launcher exe and answers it:
// selects the item shown as `pick` and presses OK, or presses Cancel
// ("cancel"), or closes it ("close").
class ListDialogPicker {
 public:
  // Under the launcher's own locale, which decides the system's fonts.
  ListDialogPicker(const CaseFolder& folder, const std::string& launcher, const std::string& pick,
                   const std::string& locale = "en_US.UTF-8");
  ~ListDialogPicker();
  // What the dialog showed (caption, items joined by |, selected, buttons,
  // focus); "found" is 0 when none came in time.
  Report Wait();

 private:
  std::string reportPath_;
  pid_t process_;
};

// Waits for a helper's report file and reads it; empty after the time limit.
Report WaitForReport(const std::string& path, int timeoutSeconds = 30);

// A report without the variable that marks each start in its chain of
// launchers, whose value holds the moment of the start: for comparing what
// two launches gave their programs.
Report WithoutStartChain(Report report);

// Runs the native launcher-preview with these arguments, and these
// variables added to its environment; gives what it printed on standard
// output, and its exit code in `exitCode`.
std::string RunPreview(const std::vector<std::string>& arguments, int& exitCode,
                       const std::map<std::string, std::string>& environment = {});

// Checks that launcher-preview, asked about the launcher in `realFolder`,
// known to Windows as `windowsFolder`, for the locale the launcher reported,
// prints the same account that the launcher wrote, line ends aside, and
// ends with the same exit code. A launch that Windows refused is compared up
// to its CreateProcess lines, which only Windows can give; where the preview
// could not be sure of the refusal, it must have warned of the program.
// The preview is given the arguments that the launcher reported forwarding
// and the variables the launcher was started with; for a launcher that
// waited, whose exit code is the program's, it must say that it waits.
void ExpectPreviewMatches(const std::string& realFolder, const std::wstring& windowsFolder,
                          const std::string& launcherOutput, int launcherExitCode,
                          const std::map<std::string, std::string>& environment = {},
                          const std::vector<std::string>& previewOptions = {});

// A dialog's text without Windows' own words for the error, which Wine
// words differently: every line that ends in "(error N)" keeps only that end.
std::string WithoutSystemText(const std::string& text);

// The output that a launcher writes for these lines: each LF as CR LF.
std::string WithCrLf(const std::string& lines);

// UTF-8 of a wide text, for messages.
std::string Narrow(const std::wstring& text);

#endif  // LAUNCHER_TESTS_E2E_WINE_RUN_H
