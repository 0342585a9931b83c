/*
 * Fixes the launcher's version text at compile time, from a macro.
 */
#include "launcher/version.h"

#include "launcher_version.h"

const wchar_t LauncherVersion[] = LAUNCHER_VERSION_WIDE;
