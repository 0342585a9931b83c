// What launcher-selftest asks of the Windows it runs on: files and folders
// under its temporary folder, the probes it carries, starting the launcher
// with its output in a file, and the launcher's error dialog, read from the
// real window and closed.
#ifndef LAUNCHER_PLATFORM_SELFTEST_HOST_H
#define LAUNCHER_PLATFORM_SELFTEST_HOST_H

#include <string>
#include <vector>

// The folder of the running self-test (launcher.exe lies beside it), and
// the user's temporary folder (empty when Windows gives none), both without
// a closing backslash.
std::wstring SelfTestFolder();
std::wstring HostTempFolder();
std::wstring SelfTestPath();  // the self-test's own file

// The names of the .exe files in a folder, in the order Windows lists them.
std::vector<std::wstring> HostProgramNames(const std::wstring& folder);

// A text of a program's version information ("ProductName", say), from its
// first translation; false when it has none. Read as data: nothing of the
// program runs.
bool HostVersionText(const std::wstring& path, const wchar_t* name, std::wstring& value);

bool MakeHostFolder(const std::wstring& path);  // the folders on the way too
bool WriteHostFile(const std::wstring& path, const std::string& bytes);
bool ReadHostFile(const std::wstring& path, std::string& bytes);
bool CopyHostFile(const std::wstring& from, const std::wstring& to);
bool HostFileExists(const std::wstring& path);
void HostRemoveFile(const std::wstring& path);
void RemoveHostTree(const std::wstring& path);
void SleepMilliseconds(unsigned long milliseconds);
unsigned long HostProcessId();

// Writes the program the self-test carries as resource `id` to `path`;
// false when this build carries none of that id.
bool ExtractProbe(int id, const std::wstring& path);

// The user's locale name, the display languages in order ("de-DE,en-US"),
// and the Windows machine as launcher-preview's --windows names it.
std::wstring HostLocaleName();
std::wstring HostDisplayLanguages();
std::wstring HostWindowsKind();

// A launcher started by the self-test.
struct HostProcess {
  void* Process = nullptr;
  unsigned long Id = 0;
};

// Sets a variable of the self-test's own environment, which what it starts
// inherits; removes it for a null value.
void SetHostVariable(const std::wstring& name, const wchar_t* value);

// Starts `program` with exactly `commandLine`, in `directory`, with the
// self-test's environment, its standard output in the file `output`. False
// when Windows refused.
bool StartHostProcess(const std::wstring& program, const std::wstring& commandLine,
                      const std::wstring& directory, const std::wstring& output,
                      HostProcess& process);
// Whether it ended within `milliseconds`; its whole exit code when it did.
bool WaitHostProcess(const HostProcess& process, unsigned long milliseconds,
                     unsigned long& exitCode);
void EndHostProcess(HostProcess& process);  // ends it, as Task Manager would
void CloseHostProcess(HostProcess& process);

// The text and title of a message box that `process` shows, and presses its
// OK; false when none is shown.
bool AnswerDialog(const HostProcess& process, std::wstring& text, std::wstring& caption);

// Answers the language dialog that `process` shows: selects the item shown
// as `pick` and presses OK, or presses Cancel for "cancel"; gives the items
// it listed, joined by |. False when none is shown, or it lists no such item.
bool AnswerLanguageDialog(const HostProcess& process, const std::wstring& pick,
                          std::wstring& items);

// Whether `process` shows a dialog (a language dialog or a message box).
bool HostDialogShows(const HostProcess& process);

// UTF-8 of a text and back, for reports and the account.
std::string HostUtf8(const std::wstring& text);
std::wstring HostWide(const std::string& utf8);

#endif  // LAUNCHER_PLATFORM_SELFTEST_HOST_H
