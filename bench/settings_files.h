// Settings files of a given size for the benchmarks: a few long lines, or
// many short ones, and the program's line at the end.
#ifndef LAUNCHER_BENCH_SETTINGS_FILES_H
#define LAUNCHER_BENCH_SETTINGS_FILES_H

#include <algorithm>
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

// `size` bytes of a file saved "UTF-8 with BOM": four long lines of ASCII,
// or of three-byte characters (音, U+97F3).
inline std::string Utf8AsciiSettings(std::size_t size) {
  return "\xEF\xBB\xBF" + SettingsOfLines(size - 3, (size - 3) / 4);
}
inline std::string Utf8WideSettings(std::size_t size) {
  std::string bytes = "\xEF\xBB\xBF";
  bytes.reserve(size + 64);
  const std::size_t lineSize = size / 4;
  for (std::size_t line = 0; bytes.size() < size; ++line) {
    const std::size_t end = std::min(size, bytes.size() + lineSize);
    bytes += "key" + std::to_string(line) + "=";
    while (bytes.size() + 5 <= end) bytes += "\xE9\x9F\xB3";
    bytes += "\r\n";
  }
  return bytes + "binarypath=Game.exe\r\n";
}

// `size` bytes of a file saved as UTF-16 LE with its mark, in four long
// lines of ASCII characters.
inline std::string Utf16Settings(std::size_t size) {
  const std::string text = SettingsOfLines(size / 2 - 1, (size / 2 - 1) / 4);
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 * text.size() + 2);
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

#endif  // LAUNCHER_BENCH_SETTINGS_FILES_H
