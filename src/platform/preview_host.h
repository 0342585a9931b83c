// What launcher-preview asks of the machine it runs on: its arguments, its
// environment, its locale and its regular files. The texts are this
// machine's own: UTF-16 on Windows, the bytes of its names elsewhere.
#ifndef LAUNCHER_PLATFORM_PREVIEW_HOST_H
#define LAUNCHER_PLATFORM_PREVIEW_HOST_H

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

typedef std::filesystem::path::string_type HostText;

// The tool's arguments.
std::vector<HostText> HostArguments(int argc, char** argv);

// The value of a variable in the host's environment, found by the Windows
// rule (the case of A-Z aside); false when it is not set.
bool HostVariable(const HostText& name, HostText& value);

// The host's own locale name, as Windows would report it ("de-DE").
HostText SystemLocaleName();

// A regular file of this machine opened for reading, decided on the open
// file itself; null for anything else: a FIFO or a device would hold the
// reader (or never end), a folder gives no bytes. `kind`, when given, says
// which (Disk for a folder, a file that is not there, or one that opened).
// Reads give 0 at the end or on an error.
void* OpenPreviewFile(const std::filesystem::path& path, FileKind* kind = nullptr);
std::size_t ReadPreviewFile(void* file, char* buffer, std::size_t size);
void ClosePreviewFile(void* file);

// Makes a new regular file at `path` holding `bytes`. Taken when anything
// has that name already (a file, a link, a FIFO: none is opened, followed or
// changed); Failed when it cannot be made or written, and then nothing of it
// is left.
enum class NewPreviewFile { Written, Taken, Failed };
NewPreviewFile WriteNewPreviewFile(const std::filesystem::path& path, const std::string& bytes);

#endif  // LAUNCHER_PLATFORM_PREVIEW_HOST_H
