/*
 * Expands a setting's variables only when the launch state asks for it, so ReadLaunchOptions must
 * run first.
 */
#include "launch/variable_expansion.h"

#include "base/diagnostics.h"
#include "launcher/launch_state.h"
#include "platform/platform.h"

std::wstring ExpandedSetting(const std::wstring& value) {
  if (!ExpandVariables) return value;
  const std::wstring expanded = ExpandEnvironmentText(value);
  Report("ExpandEnvironmentStrings(%s)=%s\n", {value, expanded});
  return expanded;
}
