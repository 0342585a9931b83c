// The table the settings file is read into.
#ifndef LAUNCHER_SETTINGS_SETTINGS_TABLE_H
#define LAUNCHER_SETTINGS_SETTINGS_TABLE_H

#include <map>
#include <string>

// Settings table: lower-cased key to value, ordered by code unit.
typedef std::map<std::wstring, std::wstring> SettingsTable;

#endif  // LAUNCHER_SETTINGS_SETTINGS_TABLE_H
