/*
 * Parses a test's settings text straight into LauncherSettings, without a simulated file.
 */
#include "simulated_launch.h"

#include "settings/settings_reader.h"

void SimulatedLaunch::UseSettings(const std::string& bytes) {
  ParseSettings(bytes, LauncherSettings);
}
