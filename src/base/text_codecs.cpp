#include "base/text_codecs.h"

#include <cstdint>
#include <cstring>

static const wchar_t Replacement = 0xFFFD;

SettingsEncoding EncodingOfMark(const char* bytes, std::size_t count, bool complete,
                                std::size_t& markLength) {
  static const struct {
    const char* Mark;
    std::size_t Length;
    SettingsEncoding Encoding;
  } Marks[] = {{"\xEF\xBB\xBF", 3, SettingsEncoding::Utf8},
               {"\xFF\xFE", 2, SettingsEncoding::Utf16Le},
               {"\xFE\xFF", 2, SettingsEncoding::Utf16Be}};
  markLength = 0;
  for (const auto& mark : Marks) {
    std::size_t same = 0;
    while (same < count && same < mark.Length && bytes[same] == mark.Mark[same]) ++same;
    if (same == mark.Length) {
      markLength = mark.Length;
      return mark.Encoding;
    }
    // The bytes so far begin this mark, and more may complete it.
    if (same == count && !complete) return SettingsEncoding::Undecided;
  }
  return SettingsEncoding::Bytes;
}

const wchar_t* EncodingName(SettingsEncoding encoding) {
  switch (encoding) {
    case SettingsEncoding::Utf8:
      return L"UTF-8";
    case SettingsEncoding::Utf16Le:
      return L"UTF-16LE";
    case SettingsEncoding::Utf16Be:
      return L"UTF-16BE";
    default:
      return nullptr;
  }
}

static void ResetSequence(Utf8Decoder& decoder) {
  decoder.Code = 0;
  decoder.Needed = 0;
  decoder.Lower = 0x80;
  decoder.Upper = 0xBF;
}

static std::size_t PutCode(unsigned long code, wchar_t* out) {
  if (code < 0x10000) {
    out[0] = static_cast<wchar_t>(code);
    return 1;
  }
  code -= 0x10000;
  out[0] = static_cast<wchar_t>(0xD800 + (code >> 10));
  out[1] = static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
  return 2;
}

// A lead byte: opens a sequence, or gives its character or a U+FFFD. The
// second byte's range excludes overlong forms, surrogates and values above
// U+10FFFF, so that each of them ends at its first byte.
static std::size_t StartSequence(Utf8Decoder& decoder, unsigned char byte, wchar_t* out) {
  if (byte >= 0xC2 && byte <= 0xDF) {
    decoder.Needed = 1;
    decoder.Code = byte & 0x1F;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    if (byte == 0xE0) decoder.Lower = 0xA0;
    if (byte == 0xED) decoder.Upper = 0x9F;
    decoder.Needed = 2;
    decoder.Code = byte & 0x0F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    if (byte == 0xF0) decoder.Lower = 0x90;
    if (byte == 0xF4) decoder.Upper = 0x8F;
    decoder.Needed = 3;
    decoder.Code = byte & 0x07;
  } else {
    ++decoder.Replaced;
    *out = Replacement;
    return 1;
  }
  return 0;
}

static const std::uint64_t TopBits = 0x8080808080808080ull;

// Widens the run of ASCII bytes that starts at `i`, eight at a time while
// whole words of them last; gives the next place in `out`.
static wchar_t* WidenAscii(const unsigned char* bytes, std::size_t count, std::size_t& i,
                           wchar_t* out) {
  for (; i + 8 <= count; i += 8, out += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    if ((word & TopBits) != 0) break;
    for (std::size_t k = 0; k < 8; ++k) out[k] = bytes[i + k];
  }
  while (i < count && bytes[i] < 0x80) *out++ = bytes[i++];
  return out;
}

std::size_t DecodeUtf8(Utf8Decoder& decoder, const unsigned char* bytes, std::size_t count,
                       wchar_t* out) {
  wchar_t* const start = out;
  for (std::size_t i = 0; i < count;) {
    const unsigned char byte = bytes[i];
    if (decoder.Needed == 0) {
      // Runs of ASCII are most of any file; a whole two- or three-byte
      // character within the piece is taken at once.
      if (byte < 0x80) {
        out = WidenAscii(bytes, count, i, out);
        continue;
      }
      if (byte >= 0xC2 && byte <= 0xDF && i + 1 < count && (bytes[i + 1] & 0xC0) == 0x80) {
        *out++ = static_cast<wchar_t>((byte & 0x1F) << 6 | (bytes[i + 1] & 0x3F));
        i += 2;
        continue;
      }
      // E0 and ED allow a narrower second byte: the slow way below.
      if (byte >= 0xE1 && byte <= 0xEF && byte != 0xED && i + 2 < count &&
          (bytes[i + 1] & 0xC0) == 0x80 && (bytes[i + 2] & 0xC0) == 0x80) {
        *out++ = static_cast<wchar_t>((byte & 0x0F) << 12 | (bytes[i + 1] & 0x3F) << 6 |
                                      (bytes[i + 2] & 0x3F));
        i += 3;
        continue;
      }
      out += StartSequence(decoder, byte, out);
      ++i;
      continue;
    }
    if (byte < decoder.Lower || byte > decoder.Upper) {
      // The sequence so far is one maximal subpart; this byte starts anew.
      ResetSequence(decoder);
      ++decoder.Replaced;
      *out++ = Replacement;
      continue;
    }
    decoder.Lower = 0x80;
    decoder.Upper = 0xBF;
    decoder.Code = decoder.Code << 6 | (byte & 0x3F);
    ++i;
    if (--decoder.Needed == 0) {
      out += PutCode(decoder.Code, out);
      decoder.Code = 0;
    }
  }
  return static_cast<std::size_t>(out - start);
}

std::size_t FinishUtf8(Utf8Decoder& decoder, wchar_t* out) {
  if (decoder.Needed == 0) return 0;
  ResetSequence(decoder);
  ++decoder.Replaced;
  *out = Replacement;
  return 1;
}

// The number of bytes of a word whose top bit is set, for a word that has
// no other bits set.
static std::size_t TopBitsSet(std::uint64_t bits) {
  return static_cast<std::size_t>(((bits >> 7) * 0x0101010101010101ull) >> 56);
}

std::size_t CountUtf8Characters(const unsigned char* bytes, std::size_t count) {
  std::size_t characters = 0;
  std::size_t i = 0;
  // Eight bytes at a time: a continuation byte is 10xxxxxx (its bit 7 set,
  // bit 6 not), a four-byte lead 11110xxx (bits 7 to 4 set).
  for (; i + 8 <= count; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    const std::uint64_t continuation = word & ~(word << 1) & TopBits;
    const std::uint64_t fourByteLead = word & (word << 1) & (word << 2) & (word << 3) & TopBits;
    characters += 8 - TopBitsSet(continuation) + TopBitsSet(fourByteLead);
  }
  for (; i < count; ++i) {
    characters += (bytes[i] & 0xC0) != 0x80;
    characters += bytes[i] >= 0xF0;
  }
  return characters;
}

void DecodeUtf16(const unsigned char* bytes, std::size_t count, bool bigEndian, wchar_t* out) {
  const std::size_t high = bigEndian ? 0 : 1;
  for (std::size_t i = 0; i + 1 < count; i += 2) {
    *out++ = static_cast<wchar_t>(bytes[i + high] << 8 | bytes[i + 1 - high]);
  }
}

void AppendUtf8(unsigned long code, std::string& bytes) {
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    bytes += static_cast<char>(0xC0 | code >> 6);
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    bytes += static_cast<char>(0xE0 | code >> 12);
    bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | code >> 18);
    bytes += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::wstring Utf16OfUtf8(const std::string& bytes) {
  std::wstring text(bytes.size() + 1, L'\0');
  Utf8Decoder decoder;
  std::size_t length = DecodeUtf8(decoder, reinterpret_cast<const unsigned char*>(bytes.data()),
                                  bytes.size(), &text[0]);
  length += FinishUtf8(decoder, &text[length]);
  text.resize(length);
  return text;
}

std::string Utf8OfUtf16(const std::wstring& text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned long code = static_cast<unsigned long>(text[i]) & 0xFFFF;
    const unsigned long next =
        i + 1 < text.size() ? static_cast<unsigned long>(text[i + 1]) & 0xFFFF : 0;
    if (code >= 0xD800 && code < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (next - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;  // half a pair is no character
    }
    AppendUtf8(code, bytes);
  }
  return bytes;
}
