// Whether the processor the code runs on has SSE2: known where the compiler
// assumes it (every x64 build, and an x86 one told to), otherwise CPUID's
// feature bit. For the platforms that run on a real processor.
#ifndef LAUNCHER_PLATFORM_PROCESSOR_SSE2_H
#define LAUNCHER_PLATFORM_PROCESSOR_SSE2_H

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
inline bool ReadProcessorSse2() { return true; }
#elif defined(__GNUC__) && defined(__i386__)
// GCC's asks first whether the processor has CPUID and its first leaf.
#include <cpuid.h>
inline bool ReadProcessorSse2() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && ((edx >> 26) & 1);
}
#elif defined(_M_IX86)
#include <intrin.h>
inline bool ReadProcessorSse2() {
  int registers[4] = {};
  __cpuid(registers, 1);
  return (registers[3] >> 26) & 1;
}
#else
inline bool ReadProcessorSse2() { return false; }
#endif

// The answer, asked once.
inline bool KnownProcessorSse2() {
  static int known = -1;
  if (known < 0) known = ReadProcessorSse2() ? 1 : 0;
  return known == 1;
}

#endif  // LAUNCHER_PLATFORM_PROCESSOR_SSE2_H
