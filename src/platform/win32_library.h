// DLLs of the system that the launcher loads only when a call needs them,
// and their functions by name. Included after <windows.h>.
#ifndef LAUNCHER_PLATFORM_WIN32_LIBRARY_H
#define LAUNCHER_PLATFORM_WIN32_LIBRARY_H

#include <cstddef>

// A system DLL loaded from the system folder only, for a call that a launch
// seldom needs; importing it would cost every launch its start-up.
HMODULE LoadSystemLibrary(const wchar_t* name);

// A function of a loaded DLL by name, or null: for what older Windows lacks
// and for DLLs loaded only when needed.
template <typename Function>
Function FunctionOf(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  // Through a plain function type, the one cast from FARPROC that compilers
  // accept without a warning.
  typedef void (*AnyFunction)();
  return reinterpret_cast<Function>(reinterpret_cast<AnyFunction>(GetProcAddress(module, name)));
}

// Copies the DLL's functions of these names (each ended by a NUL, the list
// by one more), in order, into `slots`: a struct of as many function
// pointers, in the same order. False when the DLL is missing or lacks one.
bool BindFunctions(HMODULE module, const char* names, void* slots);

#endif  // LAUNCHER_PLATFORM_WIN32_LIBRARY_H
