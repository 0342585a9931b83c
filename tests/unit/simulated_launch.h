// A fixture for the launcher's steps on the simulated platform: a fresh
// system and an empty launch state for every test.
#ifndef LAUNCHER_TESTS_UNIT_SIMULATED_LAUNCH_H
#define LAUNCHER_TESTS_UNIT_SIMULATED_LAUNCH_H

#include <gtest/gtest.h>

#include <string>

#include "launcher/launch_state.h"
#include "platform/simulated_platform.h"

// The account's first lines on a fresh simulated system (en-US), and the
// line of a file without a languages list.
inline const char Opening[] =
    "GetUserDefaultLocaleName=(en-US)\n"
    "Detected language (English)\n"
    "BinaryDirectory=C:\\Games\\Launcher\n";
inline const char NoList[] =
    "No supported languages list found in launcher_settings.cfg. Continuing with "
    "language=English\n";

class SimulatedLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSimulatedPlatform();
    ResetLaunchState();
  }

  // Places launcher_settings.cfg beside the simulated launcher.
  static void WriteSettings(const std::string& bytes) {
    Simulated.Files[L"C:\\Games\\Launcher\\launcher_settings.cfg"] = bytes;
  }

  // Fills the settings table as the reader would from these lines.
  static void UseSettings(const std::string& bytes);

  static const std::string& Output() { return Simulated.Output; }
};

#endif  // LAUNCHER_TESTS_UNIT_SIMULATED_LAUNCH_H
