// A chain of launchers that start each other (a launcher whose program is a
// batch file that starts it again, two copies that name each other) would
// run without end. Each launcher leaves its place in the chain, and when it
// started, in the environment its program inherits; a launcher started
// within a few seconds of the one before it counts one more, and past a
// few such starts in a row it starts nothing. A program that starts the
// launcher again once (a restart after an update or a change of language)
// is one start more, far from the end; one started again later begins a
// new chain.
#ifndef LAUNCHER_LAUNCH_START_CHAIN_H
#define LAUNCHER_LAUNCH_START_CHAIN_H

#include <string>

// The variable, "PLACE TICKS": this start's place and the system's tick
// count in milliseconds when it started its program.
extern const wchar_t StartChainVariable[];
// How close two starts must be to count as one chain, and how many starts
// in a row a chain may have.
constexpr unsigned long StartChainWindow = 10000;
constexpr unsigned long StartChainLongest = 4;

// This start's place in its chain: one more than the inherited value's
// when that start was at most StartChainWindow milliseconds before `now`
// (the tick count wraps every 49 days; the difference does not care), else
// 1. A value of another form starts a new chain.
unsigned long PlaceInChain(const std::wstring* inherited, unsigned long now);

// The variable's value for a place and a time.
std::wstring StartChainValue(unsigned long place, unsigned long now);

// Asks the environment for this start's place and marks it for the
// program; false, with nothing marked, when the chain is longer than
// StartChainLongest starts and this one must start nothing. `place` is
// given either way.
bool MarkStartInChain(unsigned long& place);

#endif  // LAUNCHER_LAUNCH_START_CHAIN_H
