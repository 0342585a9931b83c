// GOG info files of hostile shapes for the benchmarks, each exactly as large
// as the launcher reads: nesting past the limit and at it, many tiny tokens,
// long strings. All but the first are add-ons' files (or not well-formed at
// their very end), so that the launcher reads each to its end and goes on to
// the next.
#ifndef LAUNCHER_BENCH_STORE_FILES_H
#define LAUNCHER_BENCH_STORE_FILES_H

#include <cstddef>
#include <string>

#include "stores/gog_info.h"
#include "stores/store_language.h"

// `head`, then `unit` as often as fits, blanks, and `tail`: `size` bytes.
inline std::string FilledFile(const std::string& head, const std::string& unit,
                              const std::string& tail, std::size_t size) {
  std::string bytes = head;
  bytes.reserve(size);
  while (bytes.size() + unit.size() + tail.size() <= size) bytes += unit;
  bytes.append(size - bytes.size() - tail.size(), ' ');
  return bytes + tail;
}

const int HostileGogShapes = 8;

// The shape `kind` (0 to HostileGogShapes - 1) as a file of the largest size.
inline std::string HostileGogInfo(int kind) {
  const std::string addOn = "{\"gameId\": \"2\", \"rootGameId\": 1, \"languages\": [\"de-DE\"], ";
  const std::string deepest =
      std::string(GogInfoMaxDepth - 2, '[') + std::string(GogInfoMaxDepth - 2, ']');
  const struct {
    std::string Head;
    std::string Unit;
    std::string Tail;
  } shapes[HostileGogShapes] = {
      {addOn + "\"a\": ", "[", ""},                    // nesting past the limit
      {addOn + "\"a\": [", deepest + ",", "0]}"},      // at the limit, again and again
      {addOn + "\"a\": [", "0,", "0]}"},               // tiny elements
      {addOn + "\"\": 0", ",\"\":0", "}"},             // tiny members of the root
      {addOn + "\"a\": [", "[],{},", "0]}"},           // empty containers
      {addOn + "\"a\": \"", "x", "\"}"},               // one long string
      {addOn + "\"a\": \"", "\\u00e9\\n\\\"", "\"}"},  // a long string of escapes
      {addOn + "\"a\": [", "0,", "]}"},                // tiny elements, a comma too many
  };
  const auto& shape = shapes[kind % HostileGogShapes];
  return FilledFile(shape.Head, shape.Unit, shape.Tail, StoreFileLimit);
}

#endif  // LAUNCHER_BENCH_STORE_FILES_H
