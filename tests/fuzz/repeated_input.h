// An input repeated to many times its size, for the readers of other
// programs' files: a hostile file is mostly a short pattern over and over
// (brackets, tiny tokens, one long string), and a reader that is slower
// than linear shows it only at such sizes.
#ifndef LAUNCHER_FUZZ_REPEATED_INPUT_H
#define LAUNCHER_FUZZ_REPEATED_INPUT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

// 64 times the input, at most 256 KiB (a quarter of the largest store file).
inline std::string RepeatedInput(const uint8_t* data, std::size_t size) {
  std::string repeated;
  if (size == 0) return repeated;
  const std::size_t times = std::min<std::size_t>(64, (256u << 10) / size);
  repeated.reserve(times * size);
  for (std::size_t i = 0; i < times; ++i) repeated.append(reinterpret_cast<const char*>(data), size);
  return repeated;
}

#endif  // LAUNCHER_FUZZ_REPEATED_INPUT_H
