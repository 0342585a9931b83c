#include "launch/environment_vars.h"

#include "base/diagnostics.h"
#include "launch/variable_expansion.h"
#include "platform/platform.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"

void SplitEnvironmentItem(const std::wstring& item, std::wstring& name, std::wstring& value) {
  const std::wstring::size_type equals = item.find(L'=');
  if (equals == std::wstring::npos) {
    name = item;
    value = item;
    return;
  }
  name = item.substr(0, equals);
  value = item.substr(equals + 1);
}

void ApplyEnvironmentVars() {
  const std::wstring* list = FindSetting(KeyEnvironmentVars);
  if (list == nullptr) return;
  std::wstring name;
  std::wstring value;
  for (const std::wstring& item : SplitList(*list)) {
    SplitEnvironmentItem(item, name, value);
    // Each item sees the variables that the items before it set.
    value = ExpandedSetting(value);
    // An empty value is still a string: a null one would remove the variable.
    SetEnvironmentText(name.c_str(), value.c_str());
    Report("SetEnvironmentVariable(%s, %s)\n", {name, value});
  }
}
