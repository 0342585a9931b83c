// One program of a folder's launcher at a time, with single_instance.
#ifndef LAUNCHER_LAUNCH_SINGLE_INSTANCE_H
#define LAUNCHER_LAUNCH_SINGLE_INSTANCE_H

#include <string>

// With single_instance on: when the program that this folder's launcher
// started still runs, brings its window to the front, says so and gives
// false, as nothing is to start. Otherwise this launcher takes the
// folder's mark, and the program about to start carries it too. Without
// the key it does nothing.
bool StartsThisInstance(const std::wstring& binaryDirectory);

#endif  // LAUNCHER_LAUNCH_SINGLE_INSTANCE_H
