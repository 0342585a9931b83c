// One at a time: the names of the marks that keep one language dialog of a
// folder, and with single_instance one program of a folder's launcher.
#ifndef LAUNCHER_BASE_INSTANCE_MARKS_H
#define LAUNCHER_BASE_INSTANCE_MARKS_H

#include <string>

// The name of a mark of this session for the launcher's folder and `kind`:
// the folder case folded, as Windows compares it, and hashed, as a kernel
// object's name is short and holds no backslash.
std::wstring InstanceMarkName(const wchar_t* kind, const std::wstring& binaryDirectory);

#endif  // LAUNCHER_BASE_INSTANCE_MARKS_H
