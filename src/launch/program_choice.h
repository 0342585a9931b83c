// Which of the two programs a 64-bit-aware folder names is started: the
// x64 one where Windows runs x64 programs, the 32-bit one elsewhere.
#ifndef LAUNCHER_LAUNCH_PROGRAM_CHOICE_H
#define LAUNCHER_LAUNCH_PROGRAM_CHOICE_H

// IMAGE_FILE_MACHINE_* numbers.
const unsigned short MachineI386 = 0x014C;
const unsigned short MachineAmd64 = 0x8664;
const unsigned short MachineArm64 = 0xAA64;

// Whether this Windows runs x64 programs, and the name of its native machine
// ("AMD64", "ARM64", "x86"). IsWow64Process2 decides where Windows has it
// (on ARM64 with IsWow64GuestMachineSupported); before Windows 10,
// IsWow64Process and GetNativeSystemInfo.
bool WindowsRunsX64Programs(const wchar_t*& machineName);

// With binarypath64 present, whether its value takes the place of
// binarypath's, with a line that says which is used and why. Asks Windows
// nothing without the key.
bool UsesX64Program();

#endif  // LAUNCHER_LAUNCH_PROGRAM_CHOICE_H
