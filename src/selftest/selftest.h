// launcher-selftest's run: every case of the table, one line each, then the
// count; 0 when all passed, 1 when one failed, 2 for bad arguments.
#ifndef LAUNCHER_SELFTEST_SELFTEST_H
#define LAUNCHER_SELFTEST_SELFTEST_H

#include <string>
#include <vector>

int RunSelfTest(const std::vector<std::wstring>& arguments);

#endif  // LAUNCHER_SELFTEST_SELFTEST_H
