// %NAME% in setting values, when expand_variables is on.
#ifndef LAUNCHER_LAUNCH_VARIABLE_EXPANSION_H
#define LAUNCHER_LAUNCH_VARIABLE_EXPANSION_H

#include <string>

// The value with each %NAME% of a set variable replaced, by the system's
// rules, from the environment as it is now, and a line that shows it as
// written and as expanded; the value itself when expand_variables is off.
std::wstring ExpandedSetting(const std::wstring& value);

#endif  // LAUNCHER_LAUNCH_VARIABLE_EXPANSION_H
