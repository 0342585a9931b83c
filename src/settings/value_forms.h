// The forms in which setting values are read. White space is exactly the
// codes 9-13 and 32, whatever the C locale says.
#ifndef LAUNCHER_SETTINGS_VALUE_FORMS_H
#define LAUNCHER_SETTINGS_VALUE_FORMS_H

#include <string>
#include <vector>

bool IsSettingsWhiteSpace(wchar_t c);

// Removes white space at both ends: "  a b\t" becomes "a b".
void Trim(std::wstring& text);

// On exactly for "true", "True" and "1"; every other value is off.
bool ParseFlag(const std::wstring& value);

// The pieces between commas, each trimmed, in order: "English, German,"
// gives English and German; ",English" gives an empty item and English; an
// empty value gives none. No character quotes a comma.
std::vector<std::wstring> SplitList(const std::wstring& value);

// Reads a flag key: when present, sets `flag` from its value and prints
// `line` (a "%d" format) with 1 or 0; when absent, changes and prints nothing.
void ReadFlagSetting(const wchar_t* key, const char* line, bool& flag);

#endif  // LAUNCHER_SETTINGS_VALUE_FORMS_H
