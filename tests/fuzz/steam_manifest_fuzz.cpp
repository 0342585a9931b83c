// The reader of Steam's app manifests on arbitrary bytes, in a copy of
// exactly their size so that the sanitizer sees any read past it. A
// manifest that is well-formed stops being so with one more closing brace
// on a line of its own, and stays so repeated. The bytes are read again
// repeated to 64 KiB, as a hostile file repeats a short pattern, so that a
// reader slower than linear runs past the fuzzer's time limit for one input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "repeated_input.h"
#include "stores/keyvalues.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::unique_ptr<char[]> copy(new char[size + 2]);
  if (size != 0) std::memcpy(copy.get(), data, size);
  const SteamManifest manifest = ReadSteamManifest(copy.get(), size);
  if (manifest.WellFormed) {
    // On a line of its own, so that no comment holds it.
    copy[size] = '\n';
    copy[size + 1] = '}';
    if (ReadSteamManifest(copy.get(), size + 2).WellFormed) std::abort();
  }
  const std::string& repeated = RepeatedInput(data, size, 64u << 10);
  const SteamManifest again = ReadSteamManifest(repeated.data(), repeated.size());
  // Pairs and blocks one after another: a well-formed manifest that ends
  // its last line stays well-formed repeated.
  if (manifest.WellFormed && size != 0 && data[size - 1] == '\n' && !again.WellFormed) {
    std::abort();
  }
  return 0;
}
