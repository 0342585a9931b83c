#include "stores/limited_read.h"

#include "platform/platform.h"

FileRead ReadLimited(void* file, std::size_t limit, std::size_t chunkSize, std::string& bytes) {
  if (file == nullptr) return FileRead::Missing;
  char chunk[LargestReadChunk];
  std::size_t count = 0;
  // Room for the largest file taken at once, so that no byte is copied
  // again as the text grows.
  bytes.reserve(limit + 1);
  while (bytes.size() <= limit && (count = ReadFileChunk(file, chunk, chunkSize)) != 0) {
    bytes.append(chunk, count);
  }
  CloseFile(file);
  return bytes.size() > limit ? FileRead::TooLarge : FileRead::Read;
}
