#include "launcher/launch_options.h"

#include "launcher/launch_state.h"
#include "settings/value_forms.h"

void ReadLaunchOptions() {
  ReadFlagSetting(L"forward_arguments", L"forward_arguments=%d\n", ForwardArguments);
  ReadFlagSetting(L"wait_for_exit", L"wait_for_exit=%d\n", WaitForExit);
  ReadFlagSetting(L"expand_variables", L"expand_variables=%d\n", ExpandVariables);
  ReadFlagSetting(L"allow_elevation", L"allow_elevation=%d\n", AllowElevation);
  ReadFlagSetting(L"new_console", L"new_console=%d\n", NewConsole);
  ReadFlagSetting(L"error_details", L"error_details=%d\n", ErrorDetails);
}
