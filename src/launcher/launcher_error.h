// The launcher's only window: the modal error dialog of a failed step.
#ifndef LAUNCHER_LAUNCHER_LAUNCHER_ERROR_H
#define LAUNCHER_LAUNCHER_LAUNCHER_ERROR_H

#include <string>

extern const wchar_t ErrorChangeDirectory[];
extern const wchar_t ErrorChangeLocaleDirectory[];
extern const wchar_t ErrorNoBinarySpecified[];
extern const wchar_t ErrorCreateProcess[];

// Shows one of the four error texts in a message box with the error icon and
// an OK button, and returns when the user closes it. The caption is empty;
// with error_details on, the product name, and the text is followed by a
// blank line, `details` and, with a log, where the log is.
void ShowLauncherError(const wchar_t* text, const std::wstring& details = std::wstring());

// The dialog's text: `text` alone, or with error_details on, as above.
std::wstring LauncherErrorText(const wchar_t* text, const std::wstring& details);

#endif  // LAUNCHER_LAUNCHER_LAUNCHER_ERROR_H
