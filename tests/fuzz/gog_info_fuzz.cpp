// The reader of GOG's info files on arbitrary bytes, in a copy of exactly
// their size so that the sanitizer sees any read past it. A file that the
// reader calls well-formed JSON must be JSON to nlohmann/json too (where its
// text is UTF-8 and names no lone surrogate or a number beyond a double,
// which JSON's grammar allows and nlohmann refuses); repeated, it is not.
// Bytes that are not UTF-8 throughout are never well-formed JSON; an object
// that nlohmann/json takes, nested no deeper than the reader's limit,
// without a byte-order mark (which nlohmann skips) and without a NUL byte
// (where nlohmann ends its input), is.
// The bytes are read again repeated to 256 KiB, as a hostile file repeats a
// short pattern, and so again with the brackets that close them, so that a
// reader slower than linear runs past the fuzzer's time limit for one input.
// Each is read both as processors with SSE2 read it and as those without.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/text_codecs.h"
#include "repeated_input.h"
#include "stores/gog_info.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Whether the bytes are UTF-8 throughout, by the settings reader's strict
// decoder.
bool IsUtf8(const std::string& bytes) {
  Utf8Decoder decoder;
  std::vector<wchar_t> out(bytes.size() + 2);
  const std::size_t written = DecodeUtf8(
      decoder, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out.data());
  FinishUtf8(decoder, out.data() + written);
  return decoder.Replaced == 0;
}

bool NamesSurrogate(const std::string& bytes) {
  for (std::size_t i = 0; i + 3 < bytes.size(); ++i) {
    if (bytes[i] == '\\' && bytes[i + 1] == 'u' && (bytes[i + 2] | 0x20) == 'd' &&
        std::strchr("89abcdefABCDEF", bytes[i + 3]) != nullptr) {
      return true;
    }
  }
  return false;
}

// Whether a number may be beyond a double's range, which JSON's grammar
// allows and nlohmann refuses: a long run of digits, or a long exponent.
bool MayOverflow(const std::string& bytes) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool digit = bytes[i] >= '0' && bytes[i] <= '9';
    run = digit ? run + 1 : 0;
    if (run > 15) return true;
    if ((bytes[i] == 'e' || bytes[i] == 'E') && i + 3 < bytes.size()) {
      std::size_t at = i + 1;
      if (bytes[at] == '+' || bytes[at] == '-') ++at;
      std::size_t digits = 0;
      while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && digits < 3)
        ++at, ++digits;
      if (digits == 3) return true;
    }
  }
  return false;
}

// The brackets that close what the bytes leave open, innermost first; false
// when they close a bracket they did not open or end inside a string, so
// that copies of them one after another do not simply nest.
bool Closing(const uint8_t* data, std::size_t size, std::string& closing) {
  bool inString = false;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (inString) {
      if (c == '\\') ++i;
      if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      closing += c == '[' ? ']' : '}';
    } else if (c == ']' || c == '}') {
      if (closing.empty() || closing.back() != c) return false;
      closing.pop_back();
    }
  }
  closing.assign(closing.rbegin(), closing.rend());
  return !inString;
}

// How deep brackets nest outside strings at the most.
std::size_t Deepest(const std::string& bytes) {
  std::size_t depth = 0;
  std::size_t deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (inString) {
      if (c == '\\') ++i;
      if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

// Whether the first byte that is no blank opens an object.
bool OpensObject(const std::string& bytes) {
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string::npos && bytes[first] == '{';
}

// The file read in 16-byte blocks and byte-wise alone, as processors with
// and without SSE2 read it: the same answer.
GogInfo Read(const char* bytes, std::size_t size) {
  const GogInfo blocks = ReadGogInfo(bytes, size, true);
  const GogInfo bytewise = ReadGogInfo(bytes, size, false);
  Check(blocks.WellFormed == bytewise.WellFormed && blocks.BaseGame == bytewise.BaseGame &&
        blocks.HasLanguage == bytewise.HasLanguage && blocks.Language == bytewise.Language);
  return blocks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::unique_ptr<char[]> copy(new char[size]);
  if (size != 0) std::memcpy(copy.get(), data, size);
  const GogInfo info = Read(copy.get(), size);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool utf8 = IsUtf8(bytes);
  Check(utf8 || !info.WellFormed);
  if (info.WellFormed && utf8 && !NamesSurrogate(bytes) && !MayOverflow(bytes)) {
    Check(nlohmann::json::accept(bytes));
  }
  if (!info.WellFormed && OpensObject(bytes) && bytes.find('\0') == std::string::npos &&
      Deepest(bytes) <= GogInfoMaxDepth) {
    Check(!nlohmann::json::accept(bytes));
  }
  Check(info.WellFormed || (!info.BaseGame && !info.HasLanguage));
  const std::string& repeated = RepeatedInput(data, size, 256u << 10);
  const GogInfo again = Read(repeated.data(), repeated.size());
  // Repeated, a file holds more than one root value.
  Check(!again.WellFormed || repeated.size() == size);
  // A pattern of opening brackets repeated, then closed: one deep, balanced
  // nesting.
  std::string closing;
  if (Closing(data, size, closing) && !closing.empty()) {
    RepeatText(closing, repeated.size() / size);
    const std::string nested = repeated + closing;
    const GogInfo deep = Read(nested.data(), nested.size());
    Check(deep.WellFormed || (!deep.BaseGame && !deep.HasLanguage));
  }
  return 0;
}
