// The readers of a game's settings file and of the saved choice on arbitrary
// bytes, in a copy of exactly their size so that the sanitizer sees any read
// past it. A value found is never empty, holds no line end and no blank at
// either end; the same bytes read again give the same answer, and a key asked
// in another case finds the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "stores/ini_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckValue(const TextAnswer& answer) {
  if (answer.Status != TextRead::Found) {
    Check(answer.Value.empty());
    return;
  }
  Check(!answer.Value.empty());
  Check(answer.Value.find_first_of(L"\r\n") == std::wstring::npos);
  Check(answer.Value.front() != L' ' && answer.Value.back() != L' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::unique_ptr<char[]> copy(new char[size]);
  if (size != 0) std::memcpy(copy.get(), data, size);
  const TextAnswer ini = ReadIniValue(copy.get(), size, L"Options", L"Language");
  CheckValue(ini);
  const TextAnswer again = ReadIniValue(copy.get(), size, L"OPTIONS", L"language");
  Check(again.Status == ini.Status && again.Value == ini.Value);
  CheckValue(ReadIniValue(copy.get(), size, L"", L"Language"));
  const TextAnswer saved = ReadSavedChoice(copy.get(), size);
  CheckValue(saved);
  return 0;
}
