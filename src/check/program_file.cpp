#include "check/program_file.h"

#include <cstdio>
#include <fstream>
#include <system_error>

namespace {

// Bounds that no real program comes near, so that a hostile file costs
// little: header sizes, sections, resource entries and the manifest.
const std::size_t MaxOptionalHeader = 4096;
const std::size_t MaxSections = 96;
const std::size_t MaxResourceEntries = 4096;
const std::size_t MaxManifest = 1 << 20;
const std::size_t MaxVersionInfo = 1 << 16;

const std::uint16_t ManifestType = 24;  // RT_MANIFEST
const std::uint16_t ManifestId = 1;     // CREATEPROCESS_MANIFEST_RESOURCE_ID
const std::uint16_t VersionType = 16;   // RT_VERSION
const std::uint16_t VersionId = 1;      // VS_VERSION_INFO

std::uint32_t Little(const std::string& bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i > 0; --i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + i - 1]);
  }
  return value;
}

// A file read in checked pieces: each read gives exactly what was asked, or
// nothing.
struct Reader {
  ReadFileBytes Read;
  void* Source;
  std::uint64_t Size;

  bool Get(std::uint64_t offset, std::size_t size, std::string& bytes) const {
    bytes.clear();
    if (offset > Size || size > Size - offset) return false;
    Read(Source, offset, size, bytes);
    return bytes.size() == size;
  }
};

struct Section {
  std::uint32_t Address;
  std::uint32_t VirtualSize;
  std::uint32_t RawSize;
  std::uint32_t RawOffset;
};

// The file offset of a relative address, or false when no section's file
// bytes hold it.
bool OffsetOf(const std::string& sections, std::uint32_t address, std::uint64_t& offset) {
  for (std::size_t at = 0; at + 40 <= sections.size(); at += 40) {
    const Section section{Little(sections, at + 12, 4), Little(sections, at + 8, 4),
                          Little(sections, at + 16, 4), Little(sections, at + 20, 4)};
    if (address < section.Address) continue;
    const std::uint64_t into = address - section.Address;
    if (into < section.RawSize) {
      offset = static_cast<std::uint64_t>(section.RawOffset) + into;
      return true;
    }
  }
  return false;
}

// Whether every section's bytes lie in the file, which Windows reads as if
// it were padded to the file alignment (at least 512 bytes) at its end.
bool SectionsWhole(const std::string& sections, std::uint32_t fileAlignment,
                   std::uint64_t fileSize) {
  const std::uint64_t alignment =
      fileAlignment > 512 && fileAlignment <= 0x10000 ? fileAlignment : 512;
  const std::uint64_t padded = (fileSize + alignment - 1) / alignment * alignment;
  for (std::size_t at = 0; at + 40 <= sections.size(); at += 40) {
    const std::uint64_t rawSize = Little(sections, at + 16, 4);
    const std::uint64_t rawOffset = Little(sections, at + 20, 4);
    if (rawSize != 0 && rawOffset + rawSize > padded) return false;
  }
  return true;
}

// The entry of one resource directory with the numeric id `id`, or with
// any id when `id` is 0; gives its offset field.
bool FindResourceEntry(const Reader& file, std::uint64_t root, std::uint64_t directory,
                       std::uint32_t id, std::uint32_t& target) {
  std::string header;
  if (!file.Get(root + directory, 16, header)) return false;
  const std::size_t named = Little(header, 12, 2);
  const std::size_t count = named + Little(header, 14, 2);
  if (count == 0 || count > MaxResourceEntries) return false;
  std::string entries;
  if (!file.Get(root + directory + 16, count * 8, entries)) return false;
  // Named entries come first; an id is only among the others.
  for (std::size_t i = id == 0 ? 0 : named; i < count; ++i) {
    const std::uint32_t name = Little(entries, i * 8, 4);
    if (id != 0 && name != id) continue;
    target = Little(entries, i * 8 + 4, 4);
    return true;
  }
  return false;
}

const std::uint32_t Subdirectory = 0x80000000u;

// The bytes of the resource of type `wanted` and id `id` (its first
// language), or an empty text when the program has none or it is larger
// than `limit`.
std::string ResourceOf(const Reader& file, const std::string& sections, std::uint32_t address,
                       std::uint32_t wanted, std::uint32_t id, std::size_t limit) {
  std::uint64_t root = 0;
  if (address == 0 || !OffsetOf(sections, address, root)) return "";
  std::uint32_t type = 0;
  std::uint32_t name = 0;
  std::uint32_t language = 0;
  if (!FindResourceEntry(file, root, 0, wanted, type) || (type & Subdirectory) == 0 ||
      !FindResourceEntry(file, root, type & ~Subdirectory, id, name) ||
      (name & Subdirectory) == 0 ||
      !FindResourceEntry(file, root, name & ~Subdirectory, 0, language) ||
      (language & Subdirectory) != 0) {
    return "";
  }
  std::string entry;
  std::uint64_t data = 0;
  if (!file.Get(root + language, 16, entry) || !OffsetOf(sections, Little(entry, 0, 4), data)) {
    return "";
  }
  const std::size_t size = Little(entry, 4, 4);
  std::string bytes;
  if (size > limit || !file.Get(data, size, bytes)) return "";
  return bytes;
}

// UTF-16 LE code units of an ASCII text, its terminator included.
std::string Utf16Bytes(const char* text) {
  std::string bytes;
  for (const char* c = text; *c != '\0'; ++c) bytes += std::string(1, *c) + '\0';
  return bytes + std::string(2, '\0');
}

// Whether version information holds the launcher's mark: the key, then
// within the padding after it the value.
bool HasLauncherMark(const std::string& versionInfo) {
  static const std::string key = Utf16Bytes("LauncherSettingsFile");
  static const std::string value = Utf16Bytes("launcher_settings.cfg");
  const std::string::size_type at = versionInfo.find(key);
  if (at == std::string::npos) return false;
  const std::string::size_type found = versionInfo.find(value, at + key.size());
  return found != std::string::npos && found <= at + key.size() + 2;
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void ReadFromString(void* source, std::uint64_t offset, std::size_t size, std::string& bytes) {
  const std::string& text = *static_cast<const std::string*>(source);
  bytes = text.substr(static_cast<std::size_t>(offset), size);
}

void ReadFromStream(void* source, std::uint64_t offset, std::size_t size, std::string& bytes) {
  std::ifstream& file = *static_cast<std::ifstream*>(source);
  file.clear();
  file.seekg(static_cast<std::streamoff>(offset));
  bytes.assign(size, '\0');
  file.read(&bytes[0], static_cast<std::streamsize>(size));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
}

}  // namespace

ProgramFile ReadProgramFile(ReadFileBytes read, void* source, std::uint64_t fileSize) {
  const Reader file{read, source, fileSize};
  ProgramFile program;
  std::string dos;
  if (!file.Get(0, 2, dos) || dos != "MZ") return program;
  program.BeginsWithMz = true;
  if (!file.Get(0, 64, dos)) return program;
  const std::uint64_t headers = Little(dos, 0x3C, 4);
  std::string fileHeader;
  if (!file.Get(headers, 24, fileHeader) || fileHeader.compare(0, 4, "PE\0\0", 4) != 0) {
    return program;
  }
  const std::size_t sectionCount = Little(fileHeader, 6, 2);
  const std::size_t optionalSize = Little(fileHeader, 20, 2);
  std::string optional;
  if (optionalSize < 2 || optionalSize > MaxOptionalHeader ||
      !file.Get(headers + 24, optionalSize, optional)) {
    return program;
  }
  // PE32 or PE32+, each with its fixed part whole.
  const std::uint32_t magic = Little(optional, 0, 2);
  const std::size_t directories = magic == 0x10B ? 96 : magic == 0x20B ? 112 : 0;
  if (directories == 0 || optionalSize < directories) return program;
  // A DLL is an image for a program to load: CreateProcess refuses it.
  if ((Little(fileHeader, 22, 2) & 0x2000) != 0) {
    program.IsLibrary = true;
    return program;
  }
  program.IsProgram = true;
  program.Machine = static_cast<std::uint16_t>(Little(fileHeader, 4, 2));
  // Within the fixed part of both forms.
  program.Subsystem = static_cast<std::uint16_t>(Little(optional, 68, 2));
  // The resource directory is the third data directory.
  const std::uint32_t directoryCount = Little(optional, directories - 4, 4);
  if (directoryCount < 3 || optionalSize < directories + 3 * 8) return program;
  const std::uint32_t resources = Little(optional, directories + 2 * 8, 4);
  std::string sections;
  if (sectionCount > MaxSections) return program;
  if (!file.Get(headers + 24 + optionalSize, sectionCount * 40, sections) ||
      !SectionsWhole(sections, Little(optional, 36, 4), fileSize)) {
    // Windows maps every section's bytes from the file: it refuses one cut
    // short, as a download that stopped early is (error 193). What is no
    // program has no machine either.
    program.IsProgram = false;
    program.Machine = 0;
    program.Subsystem = 0;
    return program;
  }
  program.ExecutionLevel = ManifestExecutionLevel(
      ResourceOf(file, sections, resources, ManifestType, ManifestId, MaxManifest));
  program.IsLauncherBuild = HasLauncherMark(
      ResourceOf(file, sections, resources, VersionType, VersionId, MaxVersionInfo));
  return program;
}

ProgramFile ReadProgramBytes(const std::string& bytes) {
  return ReadProgramFile(ReadFromString, const_cast<std::string*>(&bytes), bytes.size());
}

ProgramFile ReadProgramPath(const std::filesystem::path& path) {
  std::error_code error;
  // A regular file only: opening a FIFO of the program's name would wait
  // for a writer that never comes.
  if (!std::filesystem::is_regular_file(path, error)) return ProgramFile();
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream file(path, std::ios::binary);
  if (error || !file) return ProgramFile();
  return ReadProgramFile(ReadFromStream, &file, size);
}

PreviewProgramFile ReadProgramForPreview(const std::filesystem::path& path) {
  const ProgramFile program = ReadProgramPath(path);
  PreviewProgramFile read;
  read.IsProgram = program.IsProgram;
  read.Machine = program.Machine;
  read.IsLauncherBuild = program.IsLauncherBuild;
  return read;
}

std::string ManifestExecutionLevel(const std::string& manifest) {
  // UTF-16 LE, as some tools write manifests, narrowed to its ASCII.
  std::string text = manifest;
  const bool utf16 = text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') ||
                                          (text[0] == '<' && text[1] == '\0'));
  if (utf16) {
    text.clear();
    for (std::size_t i = 0; i + 1 < manifest.size(); i += 2) {
      if (manifest[i + 1] == '\0') text += manifest[i];
    }
  }
  const std::string::size_type element = text.find("requestedExecutionLevel");
  if (element == std::string::npos) return "";
  const std::string::size_type end = text.find('>', element);
  const std::string tag = text.substr(element, end == std::string::npos ? end : end - element);
  for (std::string::size_type at = tag.find("level"); at != std::string::npos;
       at = tag.find("level", at + 1)) {
    // The attribute, not a longer name that ends in it ("uiAccesslevel").
    if (at > 0 && !IsXmlSpace(tag[at - 1])) continue;
    std::string::size_type i = at + 5;
    while (i < tag.size() && IsXmlSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && IsXmlSpace(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const std::string::size_type close = tag.find(tag[i], i + 1);
    if (close == std::string::npos) return "";
    return tag.substr(i + 1, close - i - 1);
  }
  return "";
}

std::string MachineWord(std::uint16_t machine) {
  if (machine == 0x014C) return "x86";
  if (machine == 0x8664) return "x64";
  if (machine == 0xAA64) return "ARM64";
  char number[16];
  std::snprintf(number, sizeof(number), "0x%04X", static_cast<unsigned>(machine));
  return std::string("machine ") + number;
}
