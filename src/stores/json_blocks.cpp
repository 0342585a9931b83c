// Built with SSE2 allowed, so nothing here but the scans themselves: the
// check whether the processor has it lives apart, as does every function
// that runs on a processor without it. Nothing here calls an inline
// function of the library's headers either, so that no copy of one is made
// with SSE2 for the whole program to take.
#include "stores/json_blocks.h"

// GCC and Clang only with SSE2 allowed (mingw defines _M_IX86 too).
#if defined(__SSE2__) || (defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86)))
#include <emmintrin.h>

namespace {

__m128i BlockAt(const char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }

unsigned BitsOf(__m128i bytes) { return static_cast<unsigned>(_mm_movemask_epi8(bytes)); }

// Set in each byte that is a quote, a backslash, a control character or
// beyond ASCII: bytes below 0x20 as signed ones, which those from 0x80 on
// are too, as negative numbers.
__m128i SpecialBytes(__m128i block) {
  const __m128i others = _mm_cmplt_epi8(block, _mm_set1_epi8(0x20));
  return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('"')),
                                   _mm_cmpeq_epi8(block, _mm_set1_epi8('\\'))),
                      others);
}

// One bit a byte, set where the byte is a digit.
unsigned DigitBits(__m128i block) {
  const __m128i offset = _mm_sub_epi8(block, _mm_set1_epi8('0'));
  return BitsOf(_mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset));
}

// The place of the only bit set in `bit`, up to 31.
unsigned PlaceOf(unsigned bit) {
  static const unsigned char places[32] = {0,  1,  28, 2,  29, 14, 24, 3,  30, 22, 20,
                                           15, 25, 17, 4,  8,  31, 27, 13, 23, 21, 19,
                                           16, 7,  26, 12, 18, 6,  11, 5,  10, 9};
  return places[((bit * 0x077CB531u) & 0xFFFFFFFFu) >> 27];
}

// How many of a block's bytes lead before the first whose bit is clear:
// 16 when all are set.
unsigned LeadingSet(unsigned bits) { return PlaceOf(~bits & (bits + 1)); }

}  // namespace

const char* SkipPlainBlocks(const char* at, const char* stop) {
  while (stop - at >= 32) {
    const __m128i special = _mm_or_si128(SpecialBytes(BlockAt(at)), SpecialBytes(BlockAt(at + 16)));
    if (BitsOf(special) != 0) break;
    at += 32;
  }
  while (stop - at >= 16) {
    const unsigned special = BitsOf(SpecialBytes(BlockAt(at)));
    if (special != 0) return at + PlaceOf(special & (0u - special));
    at += 16;
  }
  return at;
}

const char* SkipRunBlocks(const char* at, const char* stop, char c, std::size_t most) {
  const char* const start = at;
  while (stop - at >= 16 && static_cast<std::size_t>(at - start) < most) {
    const unsigned same = BitsOf(_mm_cmpeq_epi8(BlockAt(at), _mm_set1_epi8(c)));
    // A whole block without waiting for its count, which only the run's
    // last block needs.
    if (same == 0xFFFFu) {
      at += 16;
      continue;
    }
    at += LeadingSet(same);
    break;
  }
  return static_cast<std::size_t>(at - start) > most ? start + most : at;
}

const char* SkipDigitBlocks(const char* at, const char* stop) {
  while (stop - at >= 16) {
    const __m128i block = BlockAt(at);
    const unsigned comma = BitsOf(_mm_cmpeq_epi8(block, _mm_set1_epi8(',')));
    // Commas at the even places, digits at the odd ones.
    if (((comma & 0x5555u) | (DigitBits(block) & 0xAAAAu)) != 0xFFFFu) break;
    at += 16;
  }
  return at;
}

const char* SkipEmptyContainerBlocks(const char* at, const char* stop) {
  while (stop - at >= 16) {
    const __m128i block = BlockAt(at);
    const unsigned comma = BitsOf(_mm_cmpeq_epi8(block, _mm_set1_epi8(',')));
    const unsigned opening = BitsOf(_mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('[')),
                                                 _mm_cmpeq_epi8(block, _mm_set1_epi8('{'))));
    // Each byte against the one before it: "]" is "[" and 2, "}" is "{" and 2.
    const __m128i closers = _mm_slli_si128(_mm_add_epi8(block, _mm_set1_epi8(2)), 1);
    const unsigned closing = BitsOf(_mm_cmpeq_epi8(block, closers));
    if (((comma & 0x1249u) | (opening & 0x2492u) | (closing & 0x4924u)) != 0x7FFFu) break;
    at += 15;
  }
  return at;
}

const char* SkipEmptyKeyBlocks(const char* at, const char* stop) {
  const __m128i members =
      _mm_setr_epi8(',', '"', '"', ':', 0, ',', '"', '"', ':', 0, ',', '"', '"', ':', 0, ',');
  while (stop - at >= 16) {
    const __m128i block = BlockAt(at);
    const unsigned same = BitsOf(_mm_cmpeq_epi8(block, members));
    const unsigned brace = BitsOf(_mm_cmpeq_epi8(block, _mm_set1_epi8('}')));
    // The digits at 4, 9 and 14; at 15 the next member's comma or the
    // object's end.
    if (((same & 0xBDEFu) | (DigitBits(block) & 0x4210u) | (brace & 0x8000u)) != 0xFFFFu) break;
    at += 15;
  }
  return at;
}

#else

// No SSE2 here: the byte-wise scans do it all.
const char* SkipPlainBlocks(const char* at, const char*) { return at; }
const char* SkipRunBlocks(const char* at, const char*, char, std::size_t) { return at; }
const char* SkipDigitBlocks(const char* at, const char*) { return at; }
const char* SkipEmptyContainerBlocks(const char* at, const char*) { return at; }
const char* SkipEmptyKeyBlocks(const char* at, const char*) { return at; }

#endif
