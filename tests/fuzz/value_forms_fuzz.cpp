// Arbitrary UTF-16 text through Trim, ParseFlag and SplitList.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/value_forms.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Two bytes a code unit, so that codes above 255 occur too.
  std::wstring value;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    value += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  }

  std::wstring trimmed = value;
  Trim(trimmed);
  Check(value.find(trimmed) != std::wstring::npos);
  Check(trimmed.empty() ||
        (!IsSettingsWhiteSpace(trimmed.front()) && !IsSettingsWhiteSpace(trimmed.back())));
  std::wstring again = trimmed;
  Trim(again);
  Check(again == trimmed);

  Check(ParseFlag(value) == (value == L"true" || value == L"True" || value == L"1"));

  // The untrimmed pieces between commas, joined with commas, give the value
  // back; each item is its piece trimmed.
  std::vector<std::wstring> pieces;
  std::size_t start = 0;
  while (start < value.size()) {
    std::size_t comma = value.find(L',', start);
    if (comma == std::wstring::npos) comma = value.size();
    pieces.push_back(value.substr(start, comma - start));
    start = comma + 1;
  }
  std::wstring joined;
  for (std::size_t i = 0; i < pieces.size(); ++i) joined += (i == 0 ? L"" : L",") + pieces[i];
  if (!value.empty() && value.back() == L',') joined += L',';
  Check(joined == value);

  const std::vector<std::wstring> items = SplitList(value);
  Check(items.size() == pieces.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    Check(items[i].find(L',') == std::wstring::npos);
    std::wstring piece = pieces[i];
    Trim(piece);
    Check(items[i] == piece);
  }
  return 0;
}
