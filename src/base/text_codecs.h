// How the bytes of launcher_settings.cfg become characters. A file without a
// byte-order mark is one character a byte (ISO 8859-1), as stored files have
// always been read; a mark names UTF-8 or UTF-16, and the mark itself is no
// character.
#ifndef LAUNCHER_BASE_TEXT_CODECS_H
#define LAUNCHER_BASE_TEXT_CODECS_H

#include <cstddef>
#include <string>

enum class SettingsEncoding { Undecided, Bytes, Utf8, Utf16Le, Utf16Be };

// The encoding that the file's first bytes name, and the length of its mark.
// Gives Undecided while `count` bytes are too few to tell (a file's start of
// "\xEF\xBB" may still become a UTF-8 mark); `complete` says that no more
// bytes come, and then the answer is never Undecided.
SettingsEncoding EncodingOfMark(const char* bytes, std::size_t count, bool complete,
                                std::size_t& markLength);

// The name the account gives a marked file's encoding: "UTF-8", "UTF-16LE",
// "UTF-16BE"; null for a file without a mark.
const wchar_t* EncodingName(SettingsEncoding encoding);

// A UTF-8 decoder that takes its bytes in pieces: a sequence cut between two
// pieces decodes as if it were whole. Each ill-formed part (a stray
// continuation byte, an overlong form, an encoded surrogate, a value above
// U+10FFFF, a sequence cut short) gives one U+FFFD, for each maximal
// subpart, as the Unicode Standard recommends; characters above U+FFFF
// become surrogate pairs.
struct Utf8Decoder {
  unsigned long Code = 0;
  int Needed = 0;  // continuation bytes still to come
  unsigned char Lower = 0x80;
  unsigned char Upper = 0xBF;
  std::size_t Replaced = 0;  // U+FFFD given so far for ill-formed input
};

// Decodes `count` bytes into `out`, which must have room for `count` + 1
// characters (a sequence left open by the last piece may end in this one
// with two); gives the characters written. A decoder that starts a text
// writes no more characters in all than the text has bytes.
std::size_t DecodeUtf8(Utf8Decoder& decoder, const unsigned char* bytes, std::size_t count,
                       wchar_t* out);

// Ends the input: a sequence still open gives one U+FFFD. Writes at most one
// character; gives the characters written.
std::size_t FinishUtf8(Utf8Decoder& decoder, wchar_t* out);

// The characters that well-formed UTF-8 of these bytes gives: one for each
// byte that is not a continuation byte, two for a four-byte sequence.
std::size_t CountUtf8Characters(const unsigned char* bytes, std::size_t count);

// UTF-16 code units of `count` bytes (an even number), kept as they are: an
// unpaired surrogate is a character, as Windows file names allow.
void DecodeUtf16(const unsigned char* bytes, std::size_t count, bool bigEndian, wchar_t* out);

// Appends the UTF-8 bytes of one code point (at most U+10FFFF).
void AppendUtf8(unsigned long code, std::string& bytes);

// Whole texts, for the tools: the UTF-16 code units of UTF-8 bytes, decoded
// as DecodeUtf8 does (each ill-formed part one U+FFFD); and the UTF-8 of
// UTF-16 code units, where a surrogate without its other half (which a
// UTF-16 file or a Windows name may hold) becomes U+FFFD. Each code unit is
// taken from the low 16 bits of its wchar_t, whatever its width.
std::wstring Utf16OfUtf8(const std::string& bytes);
std::string Utf8OfUtf16(const std::wstring& text);

#endif  // LAUNCHER_BASE_TEXT_CODECS_H
