// File names compared as Windows compares them: each UTF-16 code unit
// through its simple uppercase, without regard to the user's language, as
// the file system and an ordinal comparison that ignores case do. "SPIELE Ü"
// and "Spiele ü" name one folder; "STRASSE" and "Straße" two. Only an
// uppercase that lowers back to the unit counts: "ı" and "I" differ.
#ifndef LAUNCHER_BASE_NAME_CASE_H
#define LAUNCHER_BASE_NAME_CASE_H

#include <cstddef>
#include <string>

// Units from First to First + Span, every Stride-th, whose uppercase lies
// Distance further on (modulo 0x10000). Six bytes a row: no run spans more
// than 255 units.
struct NameCaseRun {
  unsigned short First;
  unsigned short Distance;
  unsigned char Span;
  unsigned char Stride;
};

// In ascending order of First, none overlapping.
extern const NameCaseRun NameCaseRuns[];
extern const std::size_t NameCaseRunCount;

// The uppercase of one UTF-16 code unit; itself when it has none (or lies
// beyond the Basic Multilingual Plane).
wchar_t NameCaseUpper(wchar_t unit);

// Whether two names are the same file name for Windows.
bool SameFileName(const std::wstring& a, const std::wstring& b);

#endif  // LAUNCHER_BASE_NAME_CASE_H
