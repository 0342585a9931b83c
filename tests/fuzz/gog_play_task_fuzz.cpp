// The check's reader of GOG's play tasks on arbitrary bytes, in a copy of
// exactly their size so that the sanitizer sees any read past it: it must
// answer, however deep or cut the text, and a path it gives is no longer
// than the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "check/gog_play_task.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::unique_ptr<char[]> copy(new char[size == 0 ? 1 : size]);
  if (size != 0) std::memcpy(copy.get(), data, size);
  std::string path;
  if (GogPrimaryPlayTask(copy.get(), size, path) && path.size() > size) std::abort();
  return 0;
}
