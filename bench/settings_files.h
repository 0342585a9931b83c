// Settings files of a given size for the benchmarks: a few long lines, or
// many short ones, and the program's line at the end.
#ifndef LAUNCHER_BENCH_SETTINGS_FILES_H
#define LAUNCHER_BENCH_SETTINGS_FILES_H

#include <cstddef>
#include <string>

// `size` bytes of lines of `lineSize` bytes each (CR LF included), each with
// a key of its own, then binarypath=Game.exe.
inline std::string SettingsOfLines(std::size_t size, std::size_t lineSize) {
  std::string bytes;
  bytes.reserve(size + 64);
  for (std::size_t line = 0; bytes.size() < size; ++line) {
    const std::string key = "key" + std::to_string(line) + "=";
    const std::size_t length = std::min(lineSize, size - bytes.size());
    bytes += key;
    if (length > key.size() + 2) bytes.append(length - key.size() - 2, 'x');
    bytes += "\r\n";
  }
  return bytes + "binarypath=Game.exe\r\n";
}

// Four long lines, or lines of 100 bytes.
inline std::string LongLineSettings(std::size_t size) { return SettingsOfLines(size, size / 4); }
inline std::string ShortLineSettings(std::size_t size) { return SettingsOfLines(size, 100); }

#endif  // LAUNCHER_BENCH_SETTINGS_FILES_H
