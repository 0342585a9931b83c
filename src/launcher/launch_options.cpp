#include "launcher/launch_options.h"

#include "launcher/launch_state.h"
#include "settings/value_forms.h"

void ReadLaunchOptions() {
  ReadFlagSetting(L"forward_arguments", "forward_arguments=%d\n", ForwardArguments);
  ReadFlagSetting(L"wait_for_exit", "wait_for_exit=%d\n", WaitForExit);
  ReadFlagSetting(L"expand_variables", "expand_variables=%d\n", ExpandVariables);
  ReadFlagSetting(L"allow_elevation", "allow_elevation=%d\n", AllowElevation);
  ReadFlagSetting(L"new_console", "new_console=%d\n", NewConsole);
  ReadFlagSetting(L"error_details", "error_details=%d\n", ErrorDetails);
  ReadFlagSetting(L"single_instance", "single_instance=%d\n", SingleInstance);
}
