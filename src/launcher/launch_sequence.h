#ifndef LAUNCHER_LAUNCHER_LAUNCH_SEQUENCE_H
#define LAUNCHER_LAUNCHER_LAUNCH_SEQUENCE_H

// Runs the launch once, step by step, and gives the exit code: 0 when the
// child was created, 1 when a step failed (after its dialog).
int RunLaunchSequence();

#endif  // LAUNCHER_LAUNCHER_LAUNCH_SEQUENCE_H
