// The launcher's only window: the modal error dialog of a failed step.
#ifndef LAUNCHER_LAUNCHER_LAUNCHER_ERROR_H
#define LAUNCHER_LAUNCHER_LAUNCHER_ERROR_H

extern const wchar_t ErrorChangeDirectory[];
extern const wchar_t ErrorChangeLocaleDirectory[];
extern const wchar_t ErrorNoBinarySpecified[];
extern const wchar_t ErrorCreateProcess[];

// Shows one of the four error texts in a message box with the error icon, an
// OK button and an empty caption, and returns when the user closes it.
void ShowLauncherError(const wchar_t* text);

#endif  // LAUNCHER_LAUNCHER_LAUNCHER_ERROR_H
