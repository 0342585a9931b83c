/*
 * Takes the opt-in flags from the settings into the launch state, so it must run after
 * LoadLauncherSettings and before the steps that test a flag, such as StartsThisInstance and
 * ExpandedSetting.
 */
#include "launcher/launch_options.h"

#include "launcher/launch_state.h"
#include "settings/settings_keys.h"
#include "settings/value_forms.h"

void ReadLaunchOptions() {
  ReadFlagSetting(KeyForwardArguments, "forward_arguments=%d\n", ForwardArguments);
  ReadFlagSetting(KeyWaitForExit, "wait_for_exit=%d\n", WaitForExit);
  ReadFlagSetting(KeyExpandVariables, "expand_variables=%d\n", ExpandVariables);
  ReadFlagSetting(KeyAllowElevation, "allow_elevation=%d\n", AllowElevation);
  ReadFlagSetting(KeyNewConsole, "new_console=%d\n", NewConsole);
  ReadFlagSetting(KeyErrorDetails, "error_details=%d\n", ErrorDetails);
  ReadFlagSetting(KeySingleInstance, "single_instance=%d\n", SingleInstance);
}
