// The opt-in keys of the settings file, which change how the launch goes:
// each is off unless the file turns it on, and says nothing when absent.
#ifndef LAUNCHER_LAUNCHER_LAUNCH_OPTIONS_H
#define LAUNCHER_LAUNCHER_LAUNCH_OPTIONS_H

// Reads forward_arguments, wait_for_exit, expand_variables,
// allow_elevation, new_console, error_details and single_instance into the
// launch state, each with its line when present.
void ReadLaunchOptions();

#endif  // LAUNCHER_LAUNCHER_LAUNCH_OPTIONS_H
