// The preview's platform: the launcher's calls of platform/platform.h
// answered from a model of the player's Windows. It reads the real disk
// (the settings file, which folders exist) but records instead of acting:
// it changes no directory of its own process, sets no variable, starts
// nothing and shows no dialog. One launch at a time.
#ifndef LAUNCHER_WINDOWS_MODEL_MODEL_PLATFORM_H
#define LAUNCHER_WINDOWS_MODEL_MODEL_PLATFORM_H

#include <filesystem>
#include <string>

#include "windows_model/windows_model.h"

// From now on the platform answers as `model` says, and records there.
void PreviewLaunchIn(const WindowsModel& model);

// The model the platform answers from, with what the launcher did so far.
const WindowsModel& PreviewedWindows();

// The platform made to answer for the launcher in `realFolder`, shown as
// `shownFolder`, before it has done anything there: for a check of a folder
// that no launch was previewed in. Gives the model.
const WindowsModel& PreviewFreshFolder(const std::filesystem::path& realFolder,
                                       const std::wstring& shownFolder);

#endif  // LAUNCHER_WINDOWS_MODEL_MODEL_PLATFORM_H
