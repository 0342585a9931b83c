// The simulated platform for native builds: tests script what the system
// would answer and read back every call the launcher made.
#ifndef LAUNCHER_PLATFORM_SIMULATED_PLATFORM_H
#define LAUNCHER_PLATFORM_SIMULATED_PLATFORM_H

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

struct SimulatedProcess {
  std::wstring CommandLine;
  unsigned long CreationFlags;
  std::wstring CurrentDirectory;
  std::map<std::wstring, std::wstring> Environment;
  bool InJob = false;
  bool DirectoryGiven = false;  // a current directory was passed, not inherited
};

struct SimulatedDialog {
  std::wstring Text;
  std::wstring Caption;
  unsigned int Type;
  std::size_t FlushedOutputBytes;  // how much of the output was flushed by then
};

struct SimulatedPlatform {
  // What the system answers.
  std::wstring ModulePath = L"C:\\Games\\Launcher\\Launcher.exe";
  bool ModuleQueryFails = false;
  std::wstring LocaleName = L"en-US";
  bool LocaleQueryFails = false;
  std::vector<std::wstring> DisplayLanguages;  // in the user's order; none: the query fails
  std::set<std::wstring> Directories;          // full paths of existing folders
  bool EveryDirectoryExists = false;
  std::map<std::wstring, std::string> Files;                  // full path to contents
  std::set<std::wstring> LockedFiles;                         // held exclusively by another process
  std::size_t ReadErrorAfter = static_cast<std::size_t>(-1);  // bytes before a read error
  std::size_t ReadChunkLimit = static_cast<std::size_t>(-1);  // most bytes one read gives
  bool CreateProcessSucceeds = true;
  unsigned long CreateProcessError = 2;
  std::map<unsigned long, std::wstring> SystemMessages;
  std::wstring CommandLine = L"\"C:\\Games\\Launcher\\Launcher.exe\"";  // the launcher's own
  unsigned long JobError = 0;       // non-zero: the job is refused with this code
  unsigned long ChildExitCode = 0;  // what a waited-for child ends with
  // The machine: IsWow64Process2 where it exists, else IsWow64Process and
  // GetNativeSystemInfo; an x86 launcher on x64 Windows 10 by default.
  bool HasWow64Process2 = true;
  unsigned short NativeMachine = 0x8664;
  bool HasGuestMachineQuery = true;
  bool RunsAmd64OnArm = false;
  bool Wow64 = true;
  unsigned short ProcessorArchitecture = 9;
  unsigned long ElevationError = 0;        // non-zero: the start through the shell fails so
  std::set<std::wstring> UnwritableFiles;  // full paths of files or folders Windows refuses
  // Other names of files (short 8.3 names, hard links): each full path leads
  // to the file of Files, or to the launcher's ModulePath, it maps to.
  std::map<std::wstring, std::wstring> FileAliases;
  // Names that open as a pipe or a device, not a file on a disk.
  std::map<std::wstring, FileKind> NonDiskFiles;
  // What GetTickCount gives, and how far it moves on at each call: launches
  // of one test are a minute apart unless the test says otherwise.
  unsigned long TickCount = 5000000;
  unsigned long TickStep = 60000;
  int LanguageDialogAnswer = -3;   // -3: the item selected; else what it gives
  bool DialogFontRefused = false;  // a font of the dialog cannot be made
  // One at a time: the marks other processes hold (by name, their process
  // ids) and the processes that have a window.
  std::map<std::wstring, unsigned long> RunningMarks;
  std::set<unsigned long> WindowedProcesses;
  bool ShiftHeld = false;

  // What the launcher did.
  std::wstring CurrentDirectory = L"C:\\Users\\Player";
  std::vector<std::wstring> DirectoryChanges;  // paths as passed
  std::map<std::wstring, std::wstring> Environment;
  std::vector<std::pair<std::wstring, std::wstring>> VariablesSet;
  std::vector<std::wstring> VariablesRemoved;
  bool DisplayLanguagesAsked = false;
  bool MachineAsked = false;
  struct Elevated {
    std::wstring File;
    std::wstring Parameters;
    std::wstring Directory;
    std::map<std::wstring, std::wstring> Environment;  // the launcher's, which it does not get
    bool Kept;
  };
  std::vector<Elevated> ElevatedStarts;
  unsigned long LastError = 0;
  std::vector<SimulatedProcess> ProcessesCreated;
  std::vector<SimulatedDialog> Dialogs;
  struct LanguageDialog {
    std::wstring Title;
    std::vector<std::wstring> Items;
    int Selected;
    LanguageDialogRequest Request;
  };
  std::vector<LanguageDialog> LanguageDialogs;
  std::vector<std::wstring> MarksHeld;             // each asked
  std::vector<std::wstring> MarksLetGo;            // the last held, each time
  std::wstring ChildMark;                          // what the next child carries
  std::vector<unsigned long> BroughtToFront;       // process ids
  std::vector<std::wstring> FilesOpened;           // full paths
  std::vector<std::wstring> FilesOpenedToReplace;  // full paths, each try
  std::vector<std::wstring> FilesEmptied;          // the files so replaced, as Files names them
  std::vector<std::wstring> FoldersMade;           // full paths, each try
  std::vector<std::size_t> LogWrites;              // the output's size at each write to a log
  std::vector<std::wstring> FoldersListed;         // full patterns
  std::vector<std::wstring> IdentitiesAsked;       // full paths
  std::size_t OpenFiles = 0;
  std::string Output;
  std::size_t FlushedOutputBytes = 0;
  bool Waited = false;
  std::size_t FlushedBeforeWait = 0;  // how much of the output was flushed by the wait
};

extern SimulatedPlatform Simulated;

// A fresh simulated system: the launcher in C:\Games\Launcher, which exists.
void ResetSimulatedPlatform();

// The full path the simulated system gives a name in the current directory.
std::wstring SimulatedFullPath(const std::wstring& path);

#endif  // LAUNCHER_PLATFORM_SIMULATED_PLATFORM_H
