#include "launch/program_choice.h"

#include "base/diagnostics.h"
#include "platform/platform.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"

// These number machines differently from MachineAmd64 and MachineArm64, so they are compared only
// with QueryNativeProcessorArchitecture's answer and never passed to MachineName.
static const unsigned short ProcessorAmd64 = 9;   // PROCESSOR_ARCHITECTURE_AMD64
static const unsigned short ProcessorArm64 = 12;  // PROCESSOR_ARCHITECTURE_ARM64

static const wchar_t* MachineName(unsigned short machine) {
  return machine == MachineAmd64   ? L"AMD64"
         : machine == MachineArm64 ? L"ARM64"
         : machine == MachineI386  ? L"x86"
                                   : L"another machine";
}

bool WindowsRunsX64Programs(const wchar_t*& machineName) {
  unsigned short processMachine = 0;
  unsigned short nativeMachine = 0;
  if (QueryWow64Process2(processMachine, nativeMachine)) {
    machineName = MachineName(nativeMachine);
    if (nativeMachine == MachineAmd64) return true;
    // Windows 11 runs x64 programs on ARM; Windows 10 runs only x86 ones.
    bool supported = false;
    // The guest query runs only on ARM64, and a failed one counts as no support, which leaves the
    // 32-bit program.
    return nativeMachine == MachineArm64 &&
           QueryWow64GuestMachineSupported(MachineAmd64, supported) && supported;
  }
  // Before Windows 10: a 32-bit launcher outside WOW64 runs on 32-bit
  // Windows, and no Windows of then ran x64 programs on ARM.
  bool wow64 = false;
  // A failed query is treated like a launcher outside WOW64: the answer is x86 and no x64 program.
  if (!QueryWow64Process(wow64) || !wow64) {
    machineName = L"x86";
    return false;
  }
  const unsigned short architecture = QueryNativeProcessorArchitecture();
  machineName = architecture == ProcessorAmd64   ? L"AMD64"
                : architecture == ProcessorArm64 ? L"ARM64"
                                                 : L"another machine";
  return architecture == ProcessorAmd64;
}

bool UsesX64Program() {
  if (FindSetting(KeyBinaryPath64) == nullptr) return false;
  const wchar_t* machine = L"";
  if (WindowsRunsX64Programs(machine)) {
    Report("Windows on %s runs x64 programs: starting binarypath64\n", {machine});
    return true;
  }
  Report("Windows on %s runs no x64 programs: starting binarypath\n", {machine});
  return false;
}
