/*
 * Looks up a unit's uppercase in a sorted table of runs, and compares names of equal length unit
 * by unit through it.
 */
#include "base/name_case.h"

wchar_t NameCaseUpper(wchar_t unit) {
  const unsigned long value = static_cast<unsigned long>(unit);
  if (value > 0xFFFF) return unit;
  // A binary search for the last run that begins at or before the unit.
  std::size_t low = 0;
  std::size_t high = NameCaseRunCount;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (NameCaseRuns[middle].First <= value) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // Here low counts the runs that begin at or before the unit.
  if (low == 0) return unit;
  const NameCaseRun& run = NameCaseRuns[low - 1];
  if (value - run.First > run.Span || (value - run.First) % run.Stride != 0) return unit;
  // The sum wraps, so a capital that lies lower is reached too: 0x61 with a Distance of 0xFFE0
  // gives 0x41.
  return static_cast<wchar_t>((value + run.Distance) & 0xFFFF);
}

bool SameFileName(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && NameCaseUpper(a[i]) != NameCaseUpper(b[i])) return false;
  }
  return true;
}
