#ifndef LAUNCHER_LAUNCH_CHILD_PROCESS_H
#define LAUNCHER_LAUNCH_CHILD_PROCESS_H

#include <string>

// Sets BinaryPath to the `binarypath` value in double quotes, as stored.
void ReadBinaryPath();

// Sets Arguments to one blank and the `arguments` value, as stored.
void ReadArguments();

// The child's command line: BinaryPath immediately followed by Arguments.
std::wstring ComposeCommandLine();

// Starts the program as a detached child that inherits the launcher's
// directory and environment, without waiting for it. On failure shows the
// NoBinarySpecified or CreateProcess dialog and returns false.
bool StartChildProcess();

// The system's text for an error code, trailing line breaks removed; empty
// when the system has none. Valid until the next call on the same thread.
const wchar_t* SystemErrorText(unsigned long code);

#endif  // LAUNCHER_LAUNCH_CHILD_PROCESS_H
