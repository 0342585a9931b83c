// A real temporary folder for one preview test, removed afterwards.
#ifndef LAUNCHER_TESTS_UNIT_PREVIEW_FOLDER_H
#define LAUNCHER_TESTS_UNIT_PREVIEW_FOLDER_H

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/preview_platform.h"

class PreviewFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("preview-") + info->test_suite_name() + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Writes a file (its folders made as needed); names are UTF-8 and use '/'.
  void Write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path path = folder / std::filesystem::u8path(name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void MakeFolder(const std::string& name) const {
    std::filesystem::create_directories(folder / std::filesystem::u8path(name));
  }
  std::wstring Folder() const { return PreviewShownPath(folder); }

  std::filesystem::path folder;
};

#endif  // LAUNCHER_TESTS_UNIT_PREVIEW_FOLDER_H
