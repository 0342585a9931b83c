// A reader of the few parts of a 32-bit PE file that the checks look at:
// the headers, the import table and the resource tree.
#ifndef LAUNCHER_TESTS_EXE_PE_IMAGE_H
#define LAUNCHER_TESTS_EXE_PE_IMAGE_H

#include <cstdint>
#include <string>
#include <vector>

struct PeImage {
  std::string Bytes;
  std::uint32_t Headers = 0;  // offset of "PE\0\0"

  std::uint16_t U16(std::size_t at) const;
  std::uint32_t U32(std::size_t at) const;
  bool Valid() const;
  std::uint16_t Machine() const { return U16(Headers + 4); }
  std::uint16_t Magic() const { return U16(Headers + 24); }
  std::uint16_t Subsystem() const { return U16(Headers + 24 + 68); }
  // A data directory's address and size: 1 imports, 2 resources.
  std::uint32_t DirectoryAddress(int index) const { return U32(Headers + 24 + 96 + 8 * index); }
  // The file offset of a relative virtual address, or 0 when no section has it.
  std::size_t OffsetOf(std::uint32_t address) const;
  std::vector<std::string> ImportedDlls() const;
  // The data of resource TYPE/ID (numeric ids, first language); empty if none.
  std::string Resource(std::uint32_t type, std::uint32_t id) const;
};

PeImage ReadPeImage(const std::string& path);

// The UTF-16LE bytes of a UTF-8 text, for searching resources.
std::string Utf16(const std::string& text);

#endif  // LAUNCHER_TESTS_EXE_PE_IMAGE_H
