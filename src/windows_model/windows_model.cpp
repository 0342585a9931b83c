/*
 * Copies both folder paths into a new model, leaving every other field at its default.
 */
#include "windows_model/windows_model.h"

WindowsModel ModelOfFolder(const std::filesystem::path& realFolder,
                           const std::wstring& shownFolder) {
  WindowsModel model;
  model.RealFolder = realFolder;
  model.ShownFolder = shownFolder;
  return model;
}
