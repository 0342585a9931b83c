// Decodes byte strings with the settings reader's UTF-8 decoder, for
// utf8_reference_test.py to compare with Python's own decoder. Reads records
// of a 4-byte little-endian length and that many bytes from standard input;
// writes for each a 4-byte length and that many UTF-16LE code units. Each
// string is fed in pieces of 1 to 5 bytes, so that sequences are cut.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/text_codecs.h"

namespace {

bool ReadLength(std::uint32_t& length) {
  unsigned char bytes[4];
  if (std::fread(bytes, 1, 4, stdin) != 4) return false;
  length = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return true;
}

void WriteLength(std::uint32_t length) {
  const unsigned char bytes[4] = {
      static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
      static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
  std::fwrite(bytes, 1, 4, stdout);
}

}  // namespace

int main() {
  std::uint32_t length = 0;
  for (std::size_t record = 0; ReadLength(length); ++record) {
    std::vector<unsigned char> bytes(length);
    if (length != 0 && std::fread(bytes.data(), 1, length, stdin) != length) return 2;
    std::vector<wchar_t> text(length + 2);
    Utf8Decoder decoder;
    std::size_t out = 0;
    for (std::size_t at = 0, piece = 1 + record % 5; at < length; at += piece) {
      const std::size_t count = piece < length - at ? piece : length - at;
      out += DecodeUtf8(decoder, bytes.data() + at, count, &text[out]);
    }
    out += FinishUtf8(decoder, &text[out]);
    if (out > length) return 3;  // never more characters than bytes
    WriteLength(static_cast<std::uint32_t>(out));
    for (std::size_t i = 0; i < out; ++i) {
      const unsigned long unit = static_cast<unsigned long>(text[i]);
      const unsigned char pair[2] = {static_cast<unsigned char>(unit & 0xFF),
                                     static_cast<unsigned char>(unit >> 8 & 0xFF)};
      std::fwrite(pair, 1, 2, stdout);
    }
  }
  return 0;
}
