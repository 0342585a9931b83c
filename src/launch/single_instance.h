// One at a time: one language dialog for a folder, and, with
// single_instance, one program of a folder's launcher.
#ifndef LAUNCHER_LAUNCH_SINGLE_INSTANCE_H
#define LAUNCHER_LAUNCH_SINGLE_INSTANCE_H

#include <string>

// The name of a mark of this session for the launcher's folder and `kind`:
// the folder case folded, as Windows compares it, and hashed, as a kernel
// object's name is short and holds no backslash.
std::wstring InstanceMarkName(const wchar_t* kind, const std::wstring& binaryDirectory);

// With single_instance on: when the program that this folder's launcher
// started still runs, brings its window to the front, says so and gives
// false, as nothing is to start. Otherwise this launcher takes the
// folder's mark, and the program about to start carries it too. Without
// the key it does nothing.
bool StartsThisInstance(const std::wstring& binaryDirectory);

#endif  // LAUNCHER_LAUNCH_SINGLE_INSTANCE_H
