// The few Windows services the launcher uses, as plain functions on wide
// strings. The build picks one implementation: platform_win32.cpp calls
// Windows, platform_simulated.cpp is scripted and recorded by the tests.
// Each function keeps the calling convention of the Windows call behind it,
// so the launcher's own code decides what a result means.
#ifndef LAUNCHER_PLATFORM_PLATFORM_H
#define LAUNCHER_PLATFORM_PLATFORM_H

#include <cstddef>
#include <string>
#include <vector>

// Full path of the running executable (GetModuleFileNameW with no module).
// Returns the characters written without the terminator; 0 on failure, and
// `size` when the path was cut to fit (the buffer then holds a truncated,
// terminated path).
unsigned long QueryModuleFileName(wchar_t* buffer, unsigned long size);

// The user's default locale name (GetUserDefaultLocaleName). Returns the
// characters written including the terminator, or 0 on failure.
int QueryUserDefaultLocaleName(wchar_t* buffer, int size);

// Changes the process's current directory (_wchdir); 0 means success.
int ChangeDirectory(const wchar_t* path);

// Sets or replaces a variable in the process environment
// (SetEnvironmentVariableW); the value is never null, so nothing is removed.
bool SetEnvironmentText(const wchar_t* name, const wchar_t* value);

// Removes a variable from the process environment (SetEnvironmentVariableW
// with a null value).
void RemoveEnvironmentText(const wchar_t* name);

// The user's display languages in the user's order
// (GetUserPreferredUILanguages with MUI_LANGUAGE_NAME): each name followed
// by a NUL, the list by one more. False when Windows gives none.
bool QueryUserPreferredUILanguages(std::wstring& names);

// Creates the child process from a writable command line, with no
// application name, no inherited handles, the given creation flags, the
// process's own environment, the given current directory (null: the
// process's own) and an empty start-up record (CreateProcessW). The child's
// handles are neither waited on nor closed. Returns whether the child was
// created.
bool CreateChildProcess(wchar_t* commandLine, unsigned long creationFlags,
                        const wchar_t* currentDirectory);

// Creates the child as CreateChildProcess does, with flags that hold
// CREATE_SUSPENDED, in a new job object that ends every process in it when
// the launcher's last handle to it closes (the launcher's end) and lets a
// process ask to break away; then resumes it, so that whatever it starts is
// in the job too. Returns whether the child was created; when it was,
// `jobError` is 0, or the error code of a job that Windows refused (the
// child then runs alone). After a failure, LastErrorCode gives
// CreateProcessW's error.
bool CreateJobChildProcess(wchar_t* commandLine, unsigned long creationFlags,
                           const wchar_t* currentDirectory, unsigned long& jobError);

// Waits until the child of CreateJobChildProcess and every process in its
// job have ended, and gives the child's exit code.
unsigned long WaitForChildProcess();

// Starts a program as a double-click would, so that Windows asks the user
// for administrator rights (ShellExecuteExW, verb "runas", SHELL32 loaded
// from the system folder only now): `file` the program, `parameters` its
// argument text, `directory` its working folder. Windows makes the
// program's environment itself, and it is not the launcher's child. With
// `keepProcess`, WaitForChildProcess then waits for it (and no job). After a
// failure (the user declined: error 1223), LastErrorCode gives the error.
bool StartElevatedProcess(const wchar_t* file, const wchar_t* parameters, const wchar_t* directory,
                          bool keepProcess);

// The process's current directory, as a full path (GetCurrentDirectoryW).
std::wstring CurrentDirectoryPath();

// IsWow64Process2 for the launcher's own process, looked up at run time (it
// is missing before Windows 10): the machines as IMAGE_FILE_MACHINE_*
// numbers. False when Windows lacks it or it fails.
bool QueryWow64Process2(unsigned short& processMachine, unsigned short& nativeMachine);

// IsWow64GuestMachineSupported, looked up at run time: whether Windows runs
// programs of `machine` (x64 ones on ARM64: Windows 11 does, Windows 10
// does not). False when Windows lacks it or it fails.
bool QueryWow64GuestMachineSupported(unsigned short machine, bool& supported);

// IsWow64Process for the launcher's own process: whether a 64-bit Windows
// runs it. False when it fails.
bool QueryWow64Process(bool& wow64);

// GetNativeSystemInfo's processor architecture (PROCESSOR_ARCHITECTURE_*).
unsigned short QueryNativeProcessorArchitecture();

// Whether the processor runs SSE2 instructions (CPUID's feature bit, asked
// once; no Windows call).
bool ProcessorHasSse2();

// The launcher's own command line, as the system keeps it (GetCommandLineW).
const wchar_t* LauncherCommandLine();

// `text` with each %NAME% of a variable that is set replaced by its value,
// by the system's rules (ExpandEnvironmentStringsW): a name that is not set
// stays as written, percent signs included. The text as it stands when the
// system cannot expand it.
std::wstring ExpandEnvironmentText(const std::wstring& text);

// The calling thread's last error code (GetLastError).
unsigned long LastErrorCode();

// System message text for an error code in the user's default language
// (FormatMessageW from the system, inserts ignored). Returns the characters
// written, 0 on failure.
unsigned long FormatSystemMessage(unsigned long code, wchar_t* buffer, unsigned long size);

// A zero-filled buffer of `SystemMessageCapacity` characters that belongs to
// the calling thread, for the system's message texts.
const unsigned long SystemMessageCapacity = 256;
wchar_t* ThreadMessageBuffer();

// Modal message box with no owner window (MessageBoxW).
void ShowMessageBox(const wchar_t* text, const wchar_t* caption, unsigned int type);

// One language of the language dialog: its name in the list, the dialog's
// words in it, and the fonts to try for it (the dialog's own first, then
// `Faces` in order, then `Charset` with no face).
struct DialogLanguage {
  const wchar_t* Language;  // its English name, drawn where no font has Name's glyphs
  const wchar_t* Name;
  const wchar_t* Prompt;
  const wchar_t* Ok;
  const wchar_t* Quit;
  const wchar_t* Faces;  // each ended by a NUL, the list by one more
  unsigned char Charset;
};

// The item among the `count` items whose name begins with what the player
// typed, from `from` on and round; -1 when none does.
typedef int (*DialogTypeAhead)(const DialogLanguage* items, std::size_t count, const wchar_t* typed,
                               int from);

// The language dialog lists fewer languages than the tables hold.
const std::size_t DialogItemsMost = 64;

struct LanguageDialogRequest {
  const wchar_t* Title;
  DialogLanguage Items[DialogItemsMost];
  std::size_t Count;
  int Selected;
  DialogLanguage English;  // the words where no font has a language's
  DialogTypeAhead TypeAhead;
  bool FontRefused;  // told back: a font could not be created
};

// The launcher's language dialog, USER32 and GDI32 loaded only now: a
// prompt, a list box of the items with `Selected` chosen, OK and Quit, the
// words those of the language selected as the selection moves, titled
// `Title`; each item drawn in the first font that has its glyphs (checked
// with GetGlyphIndicesW), aware of each monitor's DPI; the list as tall as
// its items, up to what fits the screen. Gives the index of the item chosen
// with OK (or a double click), -1 for Quit, Esc or closing it, -2 when no
// dialog could be shown.
int ShowLanguageDialog(LanguageDialogRequest& request);

// One at a time. Holds the mark `name` for the rest of this process, or
// until LetLastInstanceMarkGo: a section of this session that holds this
// process's id (CreateFileMappingW); false when another process holds it.
bool HoldInstanceMark(const wchar_t* name);

// Lets go of the mark HoldInstanceMark took last, before this process ends
// (CloseHandle).
void LetLastInstanceMarkGo();

// The next child started carries the mark `name`, with its process id: the
// child is given its handle, so that it lasts as long as the child
// (DuplicateHandle).
void MarkNextChild(const wchar_t* name);

// The process id a mark holds while its process runs (OpenFileMappingW); 0
// when none runs.
unsigned long MarkedProcessId(const wchar_t* name);

// Brings a visible window of its own of that process to the front, waiting
// up to `milliseconds` for one to show (USER32 loaded only now); false when
// none shows.
bool BringProcessWindowToFront(unsigned long processId, unsigned long milliseconds);

// Whether Shift is held now (GetAsyncKeyState, USER32 loaded only now).
bool ShiftKeyHeld();

// Appends bytes to standard output in the C runtime's text mode.
void WriteStandardOutput(const char* bytes, std::size_t count);
void FlushStandardOutput();

// What makes a file itself, whatever names lead to it: the serial number of
// its volume and its index there (GetFileInformationByHandle).
struct FileIdentity {
  unsigned long Volume;
  unsigned long long Index;
};

// What an opened handle leads to (GetFileType): only a file on a disk can
// be read to its end or replaced; a pipe or a device may never answer.
enum class FileKind { Disk, Pipe, Device, Unknown };

// Opens a file for reading without denying others read or write access,
// then asks what it is; only a file on a disk is kept. Null when it cannot
// be opened (missing, no access, locked, a directory) or is no disk file
// (`kind`, when given, then says what it is; Disk otherwise).
void* OpenSharedFile(const wchar_t* name, FileKind* kind = nullptr);
// Reads up to `size` bytes; 0 at the end of the file or on a read error.
std::size_t ReadFileChunk(void* file, char* buffer, std::size_t size);
void CloseFile(void* file);

// Opens the player's saved choice of language, as OpenSharedFile does; the
// preview gives the choice it was told of instead.
void* OpenSavedChoiceFile(const wchar_t* name, FileKind* kind);
// Opens the game's own settings file, as OpenSharedFile does; the preview
// reads the file it was given in its place, when it was given one.
void* OpenGameSettingsFile(const wchar_t* name, FileKind* kind);

// A file opened to be replaced, as it was found.
struct OpenedFile {
  FileKind Kind = FileKind::Unknown;
  bool Existed = false;  // it was there before it was opened
  bool Known = false;    // `Identity` holds its identity (a disk file)
  FileIdentity Identity = {0, 0};
};

// Opens a file for writing, creating it when it is missing and emptying
// nothing, that others may read meanwhile (CreateFileW, OPEN_ALWAYS), and
// says what it is (GetFileType, and GetFileInformationByHandle for a disk
// file). Null when it cannot, and LastErrorCode then says why (3: a folder
// on the way is missing).
void* OpenFileToReplace(const wchar_t* name, OpenedFile& opened);
// Empties a file opened to be replaced (SetEndOfFile at its start); false
// when Windows did not.
bool EmptyOpenedFile(void* file);
// Writes all of `count` bytes (WriteFile); false when Windows did not.
bool WriteOpenedFile(void* file, const char* bytes, std::size_t count);
void CloseOpenedFile(void* file);

// `path` with each short 8.3 name of a file or folder that is there as the
// long name it stands for (GetLongPathNameW); `path` as it is otherwise.
std::wstring LongPathName(const wchar_t* path);

// The identity of the file or folder at `path`, opened only to read its
// attributes, sharing everything (CreateFileW with FILE_READ_ATTRIBUTES and
// FILE_FLAG_BACKUP_SEMANTICS); false when nothing is there or it cannot be
// opened so.
bool QueryFileIdentity(const wchar_t* path, FileIdentity& identity);

// Makes a folder (CreateDirectoryW); false when it cannot or exists.
bool MakeFolder(const wchar_t* path);

// The value of a variable of the process environment
// (GetEnvironmentVariableW); false when it is not set.
bool QueryEnvironmentText(const wchar_t* name, std::wstring& value);

// Gives `visit` the name of each file (not folder) that a pattern with one
// '*' matches, "C:\Game\goggame-*.info" say (FindFirstFileExW), in the order
// Windows gives them, every one: the caller keeps what it needs, so that
// which names it keeps never depends on that order.
typedef void (*FolderFileVisitor)(const std::wstring& name, void* context);
void ListFolderFiles(const wchar_t* pattern, FolderFileVisitor visit, void* context);

// Milliseconds since the system started (GetTickCount); it wraps every 49
// days.
unsigned long SystemTickCount();

#endif  // LAUNCHER_PLATFORM_PLATFORM_H
