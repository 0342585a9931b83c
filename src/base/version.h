#ifndef LAUNCHER_BASE_VERSION_H
#define LAUNCHER_BASE_VERSION_H

// The launcher's version, as its file's version information gives it:
// "1.0.0.0", say.
extern const wchar_t LauncherVersion[];

// The product name of the version information: "Launcher" unless the
// packager's build names it.
extern const wchar_t LauncherProductName[];

#endif  // LAUNCHER_BASE_VERSION_H
