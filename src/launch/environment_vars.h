#ifndef LAUNCHER_LAUNCH_ENVIRONMENT_VARS_H
#define LAUNCHER_LAUNCH_ENVIRONMENT_VARS_H

#include <string>

// One `environmentvars` item split at its first '=': "OPTS=a=b" gives OPTS
// and a=b; an item without '=' is both name and value. Nothing is trimmed.
void SplitEnvironmentItem(const std::wstring& item, std::wstring& name, std::wstring& value);

// Sets each NAME=VALUE item of `environmentvars` in the launcher's own
// environment, which the child inherits. Nothing is expanded; a variable the
// system rejects is not detected.
void ApplyEnvironmentVars();

#endif  // LAUNCHER_LAUNCH_ENVIRONMENT_VARS_H
