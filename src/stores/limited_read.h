// Another program's file read whole up to a limit, as the stores' readers
// and the player's sources do, each in the chunks it asks Windows for.
#ifndef LAUNCHER_STORES_LIMITED_READ_H
#define LAUNCHER_STORES_LIMITED_READ_H

#include <cstddef>
#include <string>

// What reading a file gave.
enum class FileRead { Missing, TooLarge, Read };

// The largest chunk a reader asks for.
constexpr std::size_t LargestReadChunk = 16384;

// Appends an opened file's bytes (null: none opened) in chunks of
// chunkSize, up to LargestReadChunk, until its end or past limit, and closes
// it.
FileRead ReadLimited(void* file, std::size_t limit, std::size_t chunkSize, std::string& bytes);

#endif  // LAUNCHER_STORES_LIMITED_READ_H
