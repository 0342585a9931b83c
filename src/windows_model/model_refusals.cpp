// What the player's Windows would certainly refuse.
#include "windows_model/model_refusals.h"

#include <cwchar>
#include <filesystem>
#include <system_error>

#include "base/ascii_case.h"
#include "base/folder_paths.h"
#include "base/windows_names.h"
#include "platform/windows_answers.h"
#include "windows_model/model_paths.h"

namespace fs = std::filesystem;

bool StartsAsWindowsProgram(const std::wstring& name) {
  return !EndsWithAscii(name, L".bat") && !EndsWithAscii(name, L".cmd") &&
         !EndsWithAscii(name, L".com");
}

namespace {

// Why the program file that Windows would start cannot run, or nothing: a
// build of the launcher (which refuses to start itself), a file that is no
// Windows program whatever its name, or one for a machine this Windows does
// not run; of a file Windows starts otherwise, the model is not sure.
std::wstring RefusedProgram(WindowsModel& model, const std::wstring& name, const fs::path& found) {
  if (model.ReadProgram == nullptr || !StartsAsWindowsProgram(name)) return L"";
  const PreviewProgramFile program = model.ReadProgram(found);
  if (program.IsLauncherBuild) {
    model.StartError = 50;  // ERROR_NOT_SUPPORTED, the launcher's own answer
    return name +
           L" is a build of this launcher: launchers start one another until the fifth "
           L"in a row refuses";
  }
  if (!program.IsProgram) {
    model.StartError = 193;  // ERROR_BAD_EXE_FORMAT
    return name + L" is not a Windows program";
  }
  if (!RunsGuestMachine(program.Machine, model.NativeMachine, model.RunsAmd64OnArm)) {
    model.StartError = 216;  // ERROR_EXE_MACHINE_TYPE_MISMATCH
    return name + L" is a program for a machine this Windows does not run";
  }
  return L"";
}

// The program of a command line the launcher makes: the text between its
// quotes.
std::wstring ProgramOf(const std::wstring& commandLine) {
  const std::wstring::size_type close = commandLine.find(L'"', 1);
  return commandLine.substr(1, close == std::wstring::npos ? close : close - 1);
}

// Why Windows would refuse the command line for certain, or nothing: the
// program has no name, or is an absolute path inside the folder that names
// nothing or a folder. Whether Windows finds a relative name depends on its
// own folders and PATH.
std::wstring CertainRefusal(WindowsModel& model, const std::wstring& commandLine) {
  const std::wstring program = ProgramOf(commandLine);
  // Windows refuses an empty name as a parameter, before it looks for anything.
  model.StartError = 87;  // ERROR_INVALID_PARAMETER
  if (program.empty()) return L"the program name is empty";
  model.StartError = 2;  // ERROR_FILE_NOT_FOUND
  const std::wstring name = WindowsProgramName(program);
  fs::path found;
  std::error_code error;
  const bool fromCurrentFolder = IsFromCurrentFolder(name);
  if (!IsAbsolutePath(name) && !fromCurrentFolder) {
    // Windows looks in the launcher's folder first, then in the current
    // one: what it finds there is what it starts.
    const fs::path beside = PreviewRealPath(model, model.ShownFolder, name);
    if (beside.empty()) return L"";
    if (!PreviewFind(beside, found)) {
      const fs::path current = PreviewRealPath(model, model.CurrentDirectory, name);
      if (current.empty() || !PreviewFind(current, found)) return L"";
    }
    if (!fs::is_regular_file(found, error)) return L"";
    return RefusedProgram(model, name, found);
  }
  // A full path, or one from the current folder, is the one place Windows looks.
  const fs::path real =
      PreviewRealPath(model, fromCurrentFolder ? model.CurrentDirectory : L"", name);
  if (real.empty()) return L"";
  if (!PreviewFind(real, found)) {
    return fromCurrentFolder
               ? name + L" does not exist in the current folder " + model.CurrentDirectory
               : name + L" does not exist";
  }
  model.StartError = 5;  // ERROR_ACCESS_DENIED
  if (fs::is_directory(found, error)) return name + L" is a folder";
  return RefusedProgram(model, name, found);
}

// Whether a relative program name is found where this machine can look:
// the launcher's folder, then the current folder, as Windows looks first.
bool FoundHere(const WindowsModel& model, const std::wstring& name) {
  for (const std::wstring* base : {&model.ShownFolder, &model.CurrentDirectory}) {
    const fs::path real = PreviewRealPath(model, *base, name);
    fs::path found;
    std::error_code error;
    if (real.empty() || (PreviewFind(real, found) && !fs::is_directory(found, error))) return true;
  }
  return false;
}

// Why Windows would refuse a working folder for certain: it lies in the
// launcher's folder and is not there. Windows looks for the program first,
// so a program it does not find is what it names (error 2), not the folder.
std::wstring MissingFolder(WindowsModel& model, const std::wstring& folder,
                           const std::wstring& commandLine) {
  if (PreviewRealPath(model, L"", folder).empty()) {
    model.UncheckedPaths.push_back(folder);
    return L"";
  }
  if (FolderThere(model, L"", folder)) return L"";
  const std::wstring missing = L"the working folder " + folder + L" does not exist";
  const std::wstring name = WindowsProgramName(ProgramOf(commandLine));
  model.StartError = 267;  // ERROR_DIRECTORY
  const bool fromCurrentFolder = IsFromCurrentFolder(name);
  const bool asItStands = IsAbsolutePath(name) || fromCurrentFolder;
  if (asItStands &&
      PreviewRealPath(model, fromCurrentFolder ? model.CurrentDirectory : L"", name).empty()) {
    return missing + L" (if " + name +
           L" does not exist either, Windows names it instead (error 2): it lies outside the "
           L"folder)";
  }
  if (asItStands || FoundHere(model, name)) return missing;
  model.StartError = 2;
  return missing + L", and " + name +
         L" is in neither the launcher's folder nor the current one: Windows names the "
         L"program (error 2), unless it finds it in its own folders or on PATH (then error "
         L"267, the folder)";
}

// The folder a full path lies in, as written.
std::wstring FolderOf(const std::wstring& path) {
  std::wstring::size_type slash = path.size();
  while (slash > 0 && !IsPathSlash(path[slash - 1])) --slash;
  return slash == 0 ? std::wstring() : path.substr(0, slash - 1);
}

}  // namespace

std::wstring StartRefusal(WindowsModel& model, const std::wstring& commandLine,
                          const wchar_t* currentDirectory) {
  const std::wstring refused = CertainRefusal(model, commandLine);
  if (!refused.empty() || currentDirectory == nullptr) return refused;
  return MissingFolder(model, currentDirectory, commandLine);
}

unsigned long ReplaceRefusal(const WindowsModel& model, const std::wstring& path) {
  for (wchar_t c : path) {
    if (c < 32 || std::wcschr(L"<>\"|?*", c) != nullptr) {
      return 123;  // ERROR_INVALID_NAME, on every drive and share
    }
  }
  const fs::path real = PreviewRealPath(model, L"", path);
  // Outside the folder (another drive, a share) only the player's machine
  // can tell whether it is there and may be written.
  if (real.empty()) return 0;
  fs::path found;
  std::error_code error;
  if (PreviewFind(real, found) && fs::is_directory(found, error)) {
    return 5;  // ERROR_ACCESS_DENIED
  }
  if (FolderThere(model, L"", FolderOf(path))) return 0;
  // The nearest of the folders on the way that is there decides: a file
  // there leaves no way on, a folder a way the launcher makes.
  // A few names up are enough: a path of many names is refused by its
  // length, and its folders are not looked for one by one.
  fs::path up = real.parent_path();
  for (int names = 0; names < 64 && up.has_relative_path(); ++names) {
    up = up.parent_path();
    if (fs::exists(up, error)) return 3;  // ERROR_PATH_NOT_FOUND
  }
  return 0;
}

bool MakesFolder(const WindowsModel& model, const std::wstring& path) {
  const fs::path real = PreviewRealPath(model, L"", path);
  fs::path found;
  return !real.empty() && !PreviewFind(real, found) && !FolderThere(model, L"", path) &&
         FolderThere(model, L"", FolderOf(path));
}
