// An input repeated over and over, for the readers of other programs'
// files: a hostile file is mostly a short pattern many times (brackets,
// tiny tokens), and a reader that is slower than linear shows it only at
// such sizes. Most repetitions stop being well-formed at once, where the
// copies meet, so reading them costs little.
#ifndef LAUNCHER_FUZZ_REPEATED_INPUT_H
#define LAUNCHER_FUZZ_REPEATED_INPUT_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

// `text` made `copies` copies of itself, doubling as far as it can.
inline void RepeatText(std::string& text, std::size_t copies) {
  const std::size_t size = text.size();
  text.reserve(size * copies);
  std::size_t made = 1;
  for (; made * 2 <= copies; made *= 2) text.append(text.data(), text.size());
  text.append(text.data(), (copies - made) * size);
}

// Whole copies of the input to fill `fill` bytes, at least one, in one
// buffer kept from input to input.
inline const std::string& RepeatedInput(const uint8_t* data, std::size_t size, std::size_t fill) {
  static std::string repeated;
  repeated.assign(reinterpret_cast<const char*>(data), size);
  const std::size_t copies = size == 0 ? 1 : std::max<std::size_t>(1, fill / size);
  RepeatText(repeated, copies);
  return repeated;
}

#endif  // LAUNCHER_FUZZ_REPEATED_INPUT_H
