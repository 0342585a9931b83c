// The platform services of the preview: real reads, recorded actions.
#include "windows_model/model_platform.h"

#include <algorithm>
#include <cwchar>
#include <sstream>
#include <system_error>

#include "base/name_case.h"
#include "base/windows_names.h"
#include "platform/platform.h"
#include "platform/preview_host.h"
#include "platform/processor_sse2.h"
#include "platform/windows_answers.h"
#include "windows_model/model_paths.h"
#include "windows_model/model_refusals.h"

namespace fs = std::filesystem;

namespace {

WindowsModel Model;

}  // namespace

void PreviewLaunchIn(const WindowsModel& model) { Model = model; }

const WindowsModel& PreviewedWindows() { return Model; }

const WindowsModel& PreviewFreshFolder(const fs::path& realFolder,
                                       const std::wstring& shownFolder) {
  Model = ModelOfFolder(realFolder, shownFolder);
  return Model;
}

unsigned long QueryModuleFileName(wchar_t* buffer, unsigned long size) {
  return CopyModulePath(Model.ShownFolder + L"\\" + Model.LauncherName, buffer, size);
}

int QueryUserDefaultLocaleName(wchar_t* buffer, int size) {
  return Model.LocaleQueryFails ? 0 : CopyLocaleName(Model.LocaleName, buffer, size);
}

int ChangeDirectory(const wchar_t* path) {
  const std::wstring full = PreviewFullPath(Model.CurrentDirectory, path);
  if (PreviewRealPath(Model, Model.CurrentDirectory, path).empty()) {
    // Outside the launcher's folder this machine cannot tell.
    Model.UncheckedPaths.push_back(full);
  } else if (!FolderThere(Model, Model.CurrentDirectory, path)) {
    return -1;
  }
  Model.CurrentDirectory = full;
  return 0;
}

bool SetEnvironmentText(const wchar_t* name, const wchar_t* value) {
  Model.VariablesSet.emplace_back(name, value);
  return *name != L'\0' && std::wcschr(name, L'=') == nullptr;
}

void RemoveEnvironmentText(const wchar_t* name) { Model.VariablesRemoved.push_back(name); }

bool QueryUserPreferredUILanguages(std::wstring& names) {
  if (Model.DisplayLanguages.empty()) return false;
  names.clear();
  for (const std::wstring& language : Model.DisplayLanguages) names += language + L'\0';
  names += L'\0';
  return true;
}

bool CreateChildProcess(wchar_t* commandLine, unsigned long creationFlags,
                        const wchar_t* currentDirectory) {
  Model.ProcessCreated = true;
  Model.CommandLine = commandLine;
  Model.CreationFlags = creationFlags;
  Model.ProcessDirectory =
      currentDirectory == nullptr ? Model.CurrentDirectory : std::wstring(currentDirectory);
  Model.AccountBeforeStart = Model.Output.size();
  Model.StartRefused = StartRefusal(Model, commandLine, currentDirectory);
  Model.LastError = Model.StartRefused.empty() ? 0 : Model.StartError;
  return Model.StartRefused.empty();
}

bool CreateJobChildProcess(wchar_t* commandLine, unsigned long creationFlags,
                           const wchar_t* currentDirectory, unsigned long& jobError) {
  jobError = 0;
  Model.Waits = true;
  return CreateChildProcess(commandLine, creationFlags, currentDirectory);
}

// What the program will end with only a run can tell: what the launcher
// writes after the wait is not the preview's to say.
unsigned long WaitForChildProcess() {
  Model.AccountBeforeWait = Model.Output.size();
  return 0;
}

const wchar_t* LauncherCommandLine() {
  // As a shortcut starts it: its full path in quotes, then the arguments.
  Model.LauncherCommandLine = L"\"" + Model.ShownFolder + L"\\" + Model.LauncherName + L"\"";
  if (!Model.CallerArguments.empty()) Model.LauncherCommandLine += L" " + Model.CallerArguments;
  return Model.LauncherCommandLine.c_str();
}

std::wstring ExpandEnvironmentText(const std::wstring& text) {
  return ExpandWithWindowsRules(text, [](const std::wstring& name) -> const std::wstring* {
    // What the launcher set before this value, the last item winning, then
    // what this machine has.
    for (auto it = Model.VariablesSet.rbegin(); it != Model.VariablesSet.rend(); ++it) {
      if (!it->first.empty() && SameVariableName(it->first, name)) return &it->second;
    }
    for (const std::wstring& removed : Model.VariablesRemoved) {
      if (SameVariableName(removed, name)) return nullptr;
    }
    static std::wstring value;
    HostText hostValue;
    if (!name.empty() && HostVariable(HostOfWide(name), hostValue)) {
      value = WideOfHost(hostValue);
      return &value;
    }
    if (std::find(Model.UnsetVariables.begin(), Model.UnsetVariables.end(), name) ==
        Model.UnsetVariables.end()) {
      Model.UnsetVariables.push_back(name);
    }
    return nullptr;
  });
}

unsigned long LastErrorCode() { return Model.LastError; }

// A program that asks for administrator is a finding of the check: the
// preview's Windows never refuses one with error 740.
bool StartElevatedProcess(const wchar_t*, const wchar_t*, const wchar_t*, bool) { return false; }

std::wstring CurrentDirectoryPath() { return Model.CurrentDirectory; }

bool QueryWow64Process2(unsigned short& processMachine, unsigned short& nativeMachine) {
  processMachine = Model.NativeMachine == 0x014C ? 0 : 0x014C;
  nativeMachine = Model.NativeMachine;
  return true;
}

bool QueryWow64GuestMachineSupported(unsigned short machine, bool& supported) {
  supported = RunsGuestMachine(machine, Model.NativeMachine, Model.RunsAmd64OnArm);
  return true;
}

bool QueryWow64Process(bool& wow64) {
  wow64 = Model.NativeMachine != 0x014C;
  return true;
}

unsigned short QueryNativeProcessorArchitecture() {
  return Model.NativeMachine == 0x8664 ? 9 : Model.NativeMachine == 0xAA64 ? 12 : 0;
}

// The processor that runs the preview: what it reads is the same either
// way, only how fast.
bool ProcessorHasSse2() { return KnownProcessorSse2(); }

// The English texts of the refusals the preview is sure of; a player's
// Windows gives them in the player's language.
unsigned long FormatSystemMessage(unsigned long code, wchar_t* buffer, unsigned long size) {
  const wchar_t* text = code == 2     ? L"The system cannot find the file specified."
                        : code == 5   ? L"Access is denied."
                        : code == 50  ? L"The request is not supported."
                        : code == 87  ? L"The parameter is incorrect."
                        : code == 267 ? L"The directory name is invalid."
                                      : L"";
  const std::size_t length = std::wcslen(text);
  if (length == 0 || length + 1 > size) return 0;
  std::wcscpy(buffer, text);
  return static_cast<unsigned long>(length);
}

wchar_t* ThreadMessageBuffer() {
  static thread_local wchar_t buffer[SystemMessageCapacity];
  return buffer;
}

void ShowMessageBox(const wchar_t* text, const wchar_t*, unsigned int) { Model.Dialog = text; }

int ShowLanguageDialog(LanguageDialogRequest& request) {
  Model.LanguageDialogShown = true;
  if (Model.LanguageDialogPick.empty()) return request.Selected;
  if (Model.LanguageDialogPick == L"cancel") return -1;
  for (std::size_t i = 0; i < request.Count; ++i) {
    if (request.Items[i].Language == Model.LanguageDialogPick) return static_cast<int>(i);
  }
  return request.Selected;
}

bool ShiftKeyHeld() { return Model.ShiftHeld; }

// The preview sees one launch: no other holds a mark, and no marked
// program runs.
bool HoldInstanceMark(const wchar_t*) { return true; }
void LetLastInstanceMarkGo() {}
void MarkNextChild(const wchar_t*) {}
unsigned long MarkedProcessId(const wchar_t*) { return 0; }
bool BringProcessWindowToFront(unsigned long, unsigned long) { return false; }

void WriteStandardOutput(const char* bytes, std::size_t count) {
  Model.Output.append(bytes, count);
}

void FlushStandardOutput() {}

namespace {

// A file the launcher reads: one of this machine's, or a store's file that
// exists only in the preview.
struct SharedFile {
  std::istringstream Stored;
  void* Host = nullptr;
};

const std::string* StoreFileAt(const std::wstring& path) {
  for (const auto& file : Model.StoreFiles) {
    if (SamePathName(file.first, path)) return &file.second;
  }
  return nullptr;
}

}  // namespace

void* OpenSharedFile(const wchar_t* name, FileKind* kind) {
  // This machine's files that are no regular file are not opened at all:
  // they read as missing.
  if (kind != nullptr) *kind = FileKind::Disk;
  const std::wstring full = PreviewFullPath(Model.CurrentDirectory, name);
  const std::string* stored = StoreFileAt(full);
  if (stored != nullptr) {
    SharedFile* file = new SharedFile;
    file->Stored.str(*stored);
    return file;
  }
  fs::path found;
  fs::path real = PreviewRealPath(Model, Model.CurrentDirectory, name);
  if (real.empty()) real = PreviewStoreFilePath(Model, full);
  if (real.empty() || !PreviewFind(real, found)) return nullptr;
  void* host = OpenPreviewFile(found, kind);
  if (host == nullptr) return nullptr;
  SharedFile* file = new SharedFile;
  file->Host = host;
  return file;
}

std::size_t ReadFileChunk(void* handle, char* buffer, std::size_t size) {
  SharedFile* file = static_cast<SharedFile*>(handle);
  if (file->Host != nullptr) return ReadPreviewFile(file->Host, buffer, size);
  file->Stored.read(buffer, static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(file->Stored.gcount());
}

void CloseFile(void* handle) {
  SharedFile* file = static_cast<SharedFile*>(handle);
  if (file->Host != nullptr) ClosePreviewFile(file->Host);
  delete file;
}

void* OpenSavedChoiceFile(const wchar_t* name, FileKind* kind) {
  if (!Model.SavedChoiceGiven) return OpenSharedFile(name, kind);
  SharedFile* file = new SharedFile;
  file->Stored.str(Utf8FromUtf16(Model.SavedChoice) + "\n");
  return file;
}

void* OpenGameSettingsFile(const wchar_t* name, FileKind* kind) {
  if (Model.GameSettingsFile.empty()) return OpenSharedFile(name, kind);
  void* host = OpenPreviewFile(Model.GameSettingsFile, kind);
  if (host == nullptr) return nullptr;
  SharedFile* file = new SharedFile;
  file->Host = host;
  return file;
}

// The preview writes no file: it notes each file the launcher would write
// (the log, the saved choice) where Windows would let it, and what it found
// there.
void* OpenFileToReplace(const wchar_t* name, OpenedFile& opened) {
  const unsigned long refused = ReplaceRefusal(Model, name);
  if (refused != 0) {
    Model.LastError = refused;
    return nullptr;
  }
  const fs::path real = PreviewRealPath(Model, L"", name);
  fs::path found;
  std::error_code error;
  opened.Kind = FileKind::Disk;
  opened.Existed = !real.empty() && PreviewFind(real, found);
  // What Windows makes of this machine's other kinds of file.
  const fs::file_type type = opened.Existed ? fs::status(found, error).type() : fs::file_type::none;
  if (type == fs::file_type::fifo || type == fs::file_type::socket) opened.Kind = FileKind::Pipe;
  if (type == fs::file_type::character || type == fs::file_type::block)
    opened.Kind = FileKind::Device;
  opened.Known = opened.Existed && QueryFileIdentity(name, opened.Identity);
  Model.FilesReplaced.push_back({name, real.empty()});
  return &Model.FilesReplaced.back();
}

bool EmptyOpenedFile(void*) { return true; }

bool WriteOpenedFile(void*, const char*, std::size_t) { return true; }

void CloseOpenedFile(void*) {}

bool MakeFolder(const wchar_t* path) {
  if (!MakesFolder(Model, path)) return false;
  Model.MadeFolders.push_back(path);
  return true;
}

// A packager's disk has no short 8.3 names.
std::wstring LongPathName(const wchar_t* path) { return path; }

bool QueryFileIdentity(const wchar_t* path, FileIdentity& identity) {
  return ModelFileIdentity(Model, path, identity);
}

bool QueryEnvironmentText(const wchar_t* name, std::wstring& value) {
  for (const auto& variable : Model.StoreVariables) {
    if (SameVariableName(variable.first, name)) {
      value = variable.second;
      return true;
    }
  }
  return false;
}

void ListFolderFiles(const wchar_t* pattern, FolderFileVisitor visit, void* context) {
  const std::wstring text = pattern;
  const std::wstring::size_type slash = text.find_last_of(L"\\/");
  const std::wstring::size_type star = text.find(L'*');
  if (slash == std::wstring::npos || star == std::wstring::npos || star < slash) return;
  const std::wstring before = text.substr(slash + 1, star - slash - 1);
  const std::wstring after = text.substr(star + 1);
  const auto matches = [&before, &after](const std::wstring& name) {
    return name.size() >= before.size() + after.size() &&
           SameFileName(name.substr(0, before.size()), before) &&
           SameFileName(name.substr(name.size() - after.size()), after);
  };
  const std::wstring folder = text.substr(0, slash);
  for (const auto& file : Model.StoreFiles) {
    const std::wstring plain = ResolvedPath(file.first);
    const std::wstring::size_type last = plain.rfind(L'\\');
    if (last != std::wstring::npos && SamePathName(plain.substr(0, last), folder) &&
        matches(plain.substr(last + 1))) {
      visit(plain.substr(last + 1), context);
    }
  }
  const fs::path real = PreviewRealPath(Model, L"", folder);
  fs::path found;
  if (real.empty() || !PreviewFind(real, found)) return;
  std::error_code error;
  for (fs::directory_iterator it(found, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error)) continue;
    const std::wstring name = PreviewShownPath(it->path().filename());
    if (matches(name)) visit(name, context);
  }
}

// No launcher started the preview's launch: its chain begins with it.
unsigned long SystemTickCount() { return 0; }
