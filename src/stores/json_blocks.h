// The JSON reader's runs of like bytes passed sixteen at a time, for
// processors with SSE2 (every x64 one, and the x86 ones of this century):
// called only where ProcessorHasSse2 says so. Each stops where fewer than
// sixteen bytes are left or the run ends, and the byte-wise scan goes on
// from there exactly as without it. Where the build has no SSE2 at all they
// pass nothing.
#ifndef LAUNCHER_STORES_JSON_BLOCKS_H
#define LAUNCHER_STORES_JSON_BLOCKS_H

#include <cstddef>

// Past the ASCII bytes that stand for themselves inside a string: at the
// first quote, backslash, control character or byte beyond ASCII, which
// the byte-wise scan checks as UTF-8.
const char* SkipPlainBlocks(const char* at, const char* stop);

// Past a run of `c`, at most `most` of them.
const char* SkipRunBlocks(const char* at, const char* stop, char c, std::size_t most);

// Past one-digit elements, each after its comma (",0,1,2,3,4,5,6,7"), eight
// at a time.
const char* SkipDigitBlocks(const char* at, const char* stop);

// Past empty arrays and objects, each after its comma (",[],{},[],{},[]"),
// five at a time: fifteen bytes of a block whose last byte follows them.
const char* SkipEmptyContainerBlocks(const char* at, const char* stop);

// Past members of an empty key and one digit (",\"\":0,\"\":1,\"\":2"), three at
// a time while a comma or a closing brace follows them.
const char* SkipEmptyKeyBlocks(const char* at, const char* stop);

#endif  // LAUNCHER_STORES_JSON_BLOCKS_H
