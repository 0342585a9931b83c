// The reader of program files on arbitrary bytes, whole and read in pieces
// through its reader callback: it must answer without reading out of
// bounds, give the same answer both ways, and call nothing a program that
// does not begin with "MZ".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "check/program_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Gives each read from a copy of just the bytes asked for, so that the
// sanitizer sees any read past them.
void ReadExactly(void* source, std::uint64_t offset, std::size_t size, std::string& bytes) {
  const std::string& file = *static_cast<const std::string*>(source);
  Check(offset <= file.size() && size <= file.size() - offset);
  bytes.assign(file, static_cast<std::size_t>(offset), size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const ProgramFile whole = ReadProgramBytes(bytes);
  const ProgramFile pieces = ReadProgramFile(ReadExactly, const_cast<std::string*>(&bytes), size);
  Check(whole.BeginsWithMz == pieces.BeginsWithMz && whole.IsProgram == pieces.IsProgram &&
        whole.Machine == pieces.Machine && whole.ExecutionLevel == pieces.ExecutionLevel);
  Check(whole.BeginsWithMz == (size >= 2 && bytes.compare(0, 2, "MZ") == 0));
  Check(!whole.IsProgram ? whole.ExecutionLevel.empty() && whole.Machine == 0 : whole.BeginsWithMz);
  // The manifest reader on the same bytes, taken as a manifest.
  Check(ManifestExecutionLevel(bytes).size() <= size);
  return 0;
}
