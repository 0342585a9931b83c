// What Windows reads of a program file before it starts it: the machine in
// the PE file header, its subsystem (graphical or console), and the execution level its manifest
// (resource type 24, id 1) asks for; and whether it is a build of this launcher (its version
// information, resource type 16, id 1). No size or offset in the file is trusted: a cut or hostile
// file is an answer ("not a program"), never a read out of bounds.
#ifndef LAUNCHER_CHECK_PROGRAM_FILE_H
#define LAUNCHER_CHECK_PROGRAM_FILE_H

#include <cstdint>
#include <filesystem>
#include <string>

#include "windows_model/windows_model.h"

struct ProgramFile {
  bool BeginsWithMz = false;
  bool IsProgram = false;       // "MZ", a PE signature, a whole file and optional header,
                                // every section's bytes in the file
  bool IsLibrary = false;       // a DLL (IMAGE_FILE_DLL), which Windows loads but never starts
  std::uint16_t Machine = 0;    // IMAGE_FILE_MACHINE_*
  std::uint16_t Subsystem = 0;  // IMAGE_SUBSYSTEM_*: 2 graphical, 3 console
  std::string ExecutionLevel;   // "asInvoker", "requireAdministrator", ...; empty: none asked
  // A build of the launcher, by the mark its version information carries in
  // every build: the value "LauncherSettingsFile" of "launcher_settings.cfg".
  bool IsLauncherBuild = false;
};

// Reads up to `size` bytes at `offset` into `bytes`; fewer at the file's end.
typedef void (*ReadFileBytes)(void* source, std::uint64_t offset, std::size_t size,
                              std::string& bytes);

// Reads a program file through `read`, of `fileSize` bytes.
ProgramFile ReadProgramFile(ReadFileBytes read, void* source, std::uint64_t fileSize);

// The same for a file's bytes in memory, and for a file on the disk (an
// unreadable one is no program).
ProgramFile ReadProgramBytes(const std::string& bytes);
ProgramFile ReadProgramPath(const std::filesystem::path& path);

// What the preview needs of the program file it would start, read as above.
PreviewProgramFile ReadProgramForPreview(const std::filesystem::path& path);

// The level of the requestedExecutionLevel element of a manifest (UTF-8, or
// UTF-16 LE with or without its mark); empty when it has none.
std::string ManifestExecutionLevel(const std::string& manifest);

// "x86", "x64", "ARM64", or the machine's number.
std::string MachineWord(std::uint16_t machine);

#endif  // LAUNCHER_CHECK_PROGRAM_FILE_H
