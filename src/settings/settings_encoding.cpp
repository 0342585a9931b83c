/*
 * Tells a settings file's encoding from its leading mark and turns UTF-8 or UTF-16 bytes into wide
 * characters. The UTF-8 decoder keeps an unfinished sequence in the caller's Utf8Decoder, so text
 * may arrive in pieces cut anywhere. Pass the pieces in order to DecodeUtf8, then call FinishUtf8
 * once to settle a sequence the text left open.
 */
#include "settings/settings_encoding.h"

static const wchar_t Replacement = 0xFFFD;

// With `complete` false, a lone EF gives Undecided, since BB BF may follow; with it true, the same
// byte gives Bytes. No bytes at all are treated alike.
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

// Leaves Replaced alone, because that count runs over the whole text.
static void ResetSequence(Utf8Decoder& decoder) {
  decoder.Code = 0;
  decoder.Needed = 0;
  decoder.Lower = 0x80;
  decoder.Upper = 0xBF;
}

// Codes from 0x10000 up become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives D83D
// and DE00.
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

// `out` needs room for count + 1 units: a sequence left open by the last call can end here in a
// surrogate pair from a single byte.
std::size_t DecodeUtf8(Utf8Decoder& decoder, const unsigned char* bytes, std::size_t count,
                       wchar_t* out) {
  wchar_t* const start = out;
  for (std::size_t i = 0; i < count;) {
    const unsigned char byte = bytes[i];
    if (decoder.Needed == 0) {
      // Runs of ASCII are most of any file.
      if (byte < 0x80) {
        *out++ = byte;
      } else {
        out += StartSequence(decoder, byte, out);
      }
      ++i;
      continue;
    }
    if (byte < decoder.Lower || byte > decoder.Upper) {
      // The sequence so far is one maximal subpart; this byte starts anew.
      ResetSequence(decoder);
      // `i` stays put, so the next pass reads this byte with Needed at 0: E2 41 gives U+FFFD, then
      // 'A'.
      ++decoder.Replaced;
      *out++ = Replacement;
      continue;
    }
    // A lead byte narrows the range for the second byte alone; later ones may be anything from 80
    // to BF.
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

// Writes at most one unit, however many bytes the open sequence had, and leaves the decoder ready
// for new text.
std::size_t FinishUtf8(Utf8Decoder& decoder, wchar_t* out) {
  if (decoder.Needed == 0) return 0;
  ResetSequence(decoder);
  ++decoder.Replaced;
  *out = Replacement;
  return 1;
}

// Surrogates pass through unpaired or not, and a last odd byte is ignored, so `out` needs count /
// 2 units.
void DecodeUtf16(const unsigned char* bytes, std::size_t count, bool bigEndian, wchar_t* out) {
  const std::size_t high = bigEndian ? 0 : 1;
  for (std::size_t i = 0; i + 1 < count; i += 2) {
    *out++ = static_cast<wchar_t>(bytes[i + high] << 8 | bytes[i + 1 - high]);
  }
}
