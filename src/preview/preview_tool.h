// launcher-preview: what launcher.exe would do in a folder for a locale,
// found by running the launcher's own sequence on the preview platform.
#ifndef LAUNCHER_PREVIEW_PREVIEW_TOOL_H
#define LAUNCHER_PREVIEW_PREVIEW_TOOL_H

#include <string>
#include <vector>

#include "preview/preview_report.h"

// Runs the tool on its arguments (without the program name), appending what
// it prints to `out` and `err`. Gives the exit code: the launcher's (0 or 1),
// or 2 for the tool's own bad input.
int RunPreviewTool(const std::vector<std::wstring>& arguments, std::string& out, std::string& err);

// The locales a preview runs, in order, before a failed query: the sample
// locales of the language rows, then the near misses.
std::vector<const wchar_t*> PreviewLocales();

#endif  // LAUNCHER_PREVIEW_PREVIEW_TOOL_H
