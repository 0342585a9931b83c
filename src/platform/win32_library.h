// DLLs of the system that the launcher loads only when a call needs them,
// and their functions by name. Included after <windows.h>.
#ifndef LAUNCHER_PLATFORM_WIN32_LIBRARY_H
#define LAUNCHER_PLATFORM_WIN32_LIBRARY_H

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

// Sets `function` to the DLL's function of that name; false when it lacks it.
template <typename Function>
bool Bind(Function& function, HMODULE module, const char* name) {
  function = FunctionOf<Function>(module, name);
  return function != nullptr;
}

#endif  // LAUNCHER_PLATFORM_WIN32_LIBRARY_H
