#include "launch/single_instance.h"

#include "base/diagnostics.h"
#include "base/instance_marks.h"
#include "launcher/launch_state.h"
#include "platform/platform.h"

bool StartsThisInstance(const std::wstring& binaryDirectory) {
  if (!SingleInstance) return true;
  const std::wstring name = InstanceMarkName(L"program", binaryDirectory);
  // Taken as it is asked, in one step: of two starts at once only one
  // finds it free. This launcher holds it until the program does.
  if (HoldInstanceMark(name.c_str())) {
    MarkNextChild(name.c_str());
    return true;
  }
  // A program still starting may show its window a moment later.
  Report(BringProcessWindowToFront(MarkedProcessId(name.c_str()), 3000)
             ? "single_instance: the program runs: brought to the front\n"
             : "single_instance: the program runs, windowless\n");
  return false;
}
