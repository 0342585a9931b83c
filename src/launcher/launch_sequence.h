#ifndef LAUNCHER_LAUNCHER_LAUNCH_SEQUENCE_H
#define LAUNCHER_LAUNCHER_LAUNCH_SEQUENCE_H

// The languages of a run, for a caller that wants to show them.
struct LaunchTrace {
  const wchar_t* DetectedLanguage = nullptr;
  const wchar_t* ForcedLanguage = nullptr;   // what force_language gave, if anything
  const wchar_t* SourcedLanguage = nullptr;  // a listed further or display language taken
  const wchar_t* Language = nullptr;         // after the supported list and the code
};

// Runs the launch once, step by step, and gives the exit code: 0 when the
// child was created, 1 when a step failed (after its dialog).
int RunLaunchSequence(LaunchTrace* trace = nullptr);

#endif  // LAUNCHER_LAUNCHER_LAUNCH_SEQUENCE_H
