#include "base/version.h"

#include "launcher_version.h"

const wchar_t LauncherVersion[] = LAUNCHER_VERSION_WIDE;
// L"" widens the build's narrow text, as the version information holds it.
const wchar_t LauncherProductName[] = L"" LAUNCHER_PRODUCT_NAME;
