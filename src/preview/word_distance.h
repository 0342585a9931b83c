// How far apart two words are, for the near misses the tool suggests.
#ifndef LAUNCHER_PREVIEW_WORD_DISTANCE_H
#define LAUNCHER_PREVIEW_WORD_DISTANCE_H

#include <cstddef>
#include <string>

// Letters added, dropped or changed to turn one word into the other.
std::size_t WordDistance(const std::wstring& a, const std::wstring& b);

#endif  // LAUNCHER_PREVIEW_WORD_DISTANCE_H
