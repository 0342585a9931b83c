/*
 * Matches the force_language setting against the table of language names and, on a match, points
 * the current language at the table's own constant.
 */
#include "language/forced_language.h"

#include <cwchar>

#include "base/diagnostics.h"
#include "language/language_names.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"

const wchar_t* LanguageNamed(const std::wstring& value) {
  std::wstring name = value;
  Trim(name);
  for (std::size_t row = 0; row < NativeNameTableSize; ++row) {
    // Returns the table's pointer, not `name`, which dies with this call; DialogRequest also
    // compares such pointers directly.
    if (name == NativeNameTable[row].Language) return NativeNameTable[row].Language;
  }
  return nullptr;
}

bool ApplyForcedLanguage(const wchar_t*& currentLanguage) {
  const std::wstring* value = FindSetting(KeyForceLanguage);
  if (value == nullptr) return false;
  const wchar_t* forced = LanguageNamed(*value);
  if (forced != nullptr) {
    Report("Forced language (%s)\n", {forced});
    currentLanguage = forced;
    return true;
  }
  Report("force_language=%s is not a language name: ignored\n", {*value});
  return false;
}

bool SameLanguage(const wchar_t* a, const wchar_t* b) {
  // wcscmp must not get a null; two nulls count as the same language.
  if (a == nullptr || b == nullptr) return a == b;
  return std::wcscmp(a, b) == 0;
}
