/*
 * Loads a whole PE file into memory and reads header fields, imported DLL names and resource data
 * from it by offset. ReadPeImage fills Bytes and Headers, and the PeImage methods work from these
 * two without changing them. Imports and resources are found through a data directory address,
 * which OffsetOf turns into a file offset. Utf16 stands apart and builds byte strings to search
 * for in resource data.
 */
#include "pe_image.h"

#include <fstream>
#include <sstream>

PeImage ReadPeImage(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  PeImage image;
  image.Bytes = bytes.str();
  // The field at 0x3C ends at 0x40, so a shorter file keeps Headers at 0.
  if (image.Bytes.size() >= 0x40) image.Headers = image.U32(0x3C);
  return image;
}

std::uint16_t PeImage::U16(std::size_t at) const {
  // Past the end reads as 0, which also ends the walks over tables in a cut file.
  if (at + 2 > Bytes.size()) return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(Bytes[at]) |
                                    static_cast<unsigned char>(Bytes[at + 1]) << 8);
}

std::uint32_t PeImage::U32(std::size_t at) const {
  return U16(at) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
}

bool PeImage::Valid() const {
  // 248 bytes from Headers cover signature, file header and optional header with 16 directories.
  // The explicit length 4 keeps the two NULs in the compared text.
  return Bytes.compare(0, 2, "MZ") == 0 && Headers + 24 + 96 + 16 * 8 <= Bytes.size() &&
         Bytes.compare(Headers, 4, std::string("PE\0\0", 4)) == 0;
}

std::size_t PeImage::OffsetOf(std::uint32_t address) const {
  const std::uint16_t sections = U16(Headers + 6);
  // The section table follows the optional header, whose size is read here: 224 puts it at Headers
  // + 248.
  const std::size_t table = Headers + 24 + U16(Headers + 20);
  for (std::uint16_t i = 0; i < sections; ++i) {
    const std::size_t section = table + 40 * i;
    const std::uint32_t start = U32(section + 12);
    const std::uint32_t size = std::max(U32(section + 8), U32(section + 16));
    // With start 0x1000 and file position 0x400, address 0x1010 gives 0x410.
    if (address >= start && address < start + size) return U32(section + 20) + (address - start);
  }
  return 0;
}

std::vector<std::string> PeImage::ImportedDlls() const {
  std::vector<std::string> names;
  std::size_t descriptor = OffsetOf(DirectoryAddress(1));
  // A descriptor without a name address ends the list.
  for (; descriptor != 0 && U32(descriptor + 12) != 0; descriptor += 20) {
    const std::size_t name = OffsetOf(U32(descriptor + 12));
    names.push_back(Bytes.substr(name, Bytes.find('\0', name) - name));
  }
  return names;
}

std::string PeImage::Resource(std::uint32_t type, std::uint32_t id) const {
  const std::uint32_t rootAddress = DirectoryAddress(2);
  const std::size_t root = OffsetOf(rootAddress);
  if (root == 0) return "";
  // Walks one level: the entry with this numeric id, or the first when id is 0.
  auto find = [&](std::size_t directory, std::uint32_t wanted) -> std::uint32_t {
    const std::size_t count = U16(directory + 12) + U16(directory + 14);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t entry = directory + 16 + 8 * i;
      const std::uint32_t name = U32(entry);
      if (wanted == 0 || name == wanted) return U32(entry + 4);
    }
    return 0xFFFFFFFF;
  };
  std::uint32_t next = find(root, type);
  // The high bit marks a subdirectory. Not-found has that bit set too, so it needs its own test.
  if (next == 0xFFFFFFFF || (next & 0x80000000) == 0) return "";
  next = find(root + (next & 0x7FFFFFFF), id);
  if (next == 0xFFFFFFFF || (next & 0x80000000) == 0) return "";
  next = find(root + (next & 0x7FFFFFFF), 0);
  if (next == 0xFFFFFFFF || (next & 0x80000000) != 0) return "";
  const std::size_t data = root + next;
  // Tree offsets count from root, but the data's own address is relative to the image.
  const std::size_t at = OffsetOf(U32(data));
  return at == 0 ? "" : Bytes.substr(at, U32(data + 4));
}

std::string Utf16(const std::string& text) {
  std::string wide;
  const auto unit = [&wide](unsigned long code) {
    wide += static_cast<char>(code & 0xFF);
    wide += static_cast<char>(code >> 8 & 0xFF);
  };
  for (std::size_t i = 0; i < text.size();) {
    // Well-formed UTF-8 only: the test's own expected texts.
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    unsigned long code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600, giving the pair D83D DE00.
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
  }
  return wide;
}
