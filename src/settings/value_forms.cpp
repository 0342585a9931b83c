#include "settings/value_forms.h"

#include "base/diagnostics.h"
#include "settings/settings_reader.h"

bool IsSettingsWhiteSpace(wchar_t c) { return (c >= 9 && c <= 13) || c == 32; }

void Trim(std::wstring& text) {
  std::wstring::size_type end = text.size();
  while (end > 0 && IsSettingsWhiteSpace(text[end - 1])) --end;
  std::wstring::size_type begin = 0;
  while (begin < end && IsSettingsWhiteSpace(text[begin])) ++begin;
  // The tail goes first, while `end` still counts from the old start; all-blank text has `end` 0
  // and is emptied here.
  text.erase(end);
  text.erase(0, begin);
}

bool ParseFlag(const std::wstring& value) {
  static const wchar_t* const OffValues[] = {L"false", L"False", L"0"};
  static const wchar_t* const OnValues[] = {L"true", L"True", L"1"};
  for (const wchar_t* off : OffValues) {
    if (value == off) return false;
  }
  for (const wchar_t* on : OnValues) {
    if (value == on) return true;
  }
  // " true" and "TRUE" end here too, since nothing is trimmed or lowered first.
  return false;
}

std::vector<std::wstring> SplitList(const std::wstring& value) {
  std::vector<std::wstring> items;
  std::wstring::size_type start = 0;
  while (start < value.size()) {
    std::wstring::size_type comma = value.find(L',', start);
    if (comma == std::wstring::npos) comma = value.size();
    items.push_back(value.substr(start, comma - start));
    Trim(items.back());
    // For "a," this gives 2, the size, so no empty item follows a last comma.
    start = comma + 1;
  }
  return items;
}

void ReadFlagSetting(const wchar_t* key, const char* line, bool& flag) {
  const std::wstring* value = FindSetting(key);
  if (value == nullptr) return;
  // A key present with an empty or unknown value clears a flag that was set.
  flag = ParseFlag(*value);
  Report(line, {flag ? 1 : 0});
}
