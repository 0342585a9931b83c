// A real temporary folder for one preview test, removed afterwards.
#ifndef LAUNCHER_TESTS_UNIT_PREVIEW_FOLDER_H
#define LAUNCHER_TESTS_UNIT_PREVIEW_FOLDER_H

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/preview_platform.h"

// The headers of a program file as Windows reads them first, and nothing
// more: a DOS header that points at "PE\0\0", a file header for `machine`
// and an optional header of its kind (PE32, or PE32+ for 64-bit machines)
// with its sixteen data directories empty, and `subsystem` (2 graphical, 3
// console; 0 names none).
inline std::string ProgramBytes(std::uint16_t machine = 0x014C, std::uint16_t subsystem = 0) {
  const bool wide = machine != 0x014C;
  const std::size_t optional = wide ? 240 : 224;
  std::string bytes(64 + 24 + optional, '\0');
  auto put = [&bytes](std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
  };
  bytes[0] = 'M';
  bytes[1] = 'Z';
  put(0x3C, 64, 4);
  bytes.replace(64, 4, std::string("PE\0\0", 4));
  put(68, machine, 2);
  put(84, static_cast<std::uint32_t>(optional), 2);
  put(88, wide ? 0x20B : 0x10B, 2);
  put(88 + 68, subsystem, 2);
  put(88 + (wide ? 108 : 92), 16, 4);
  return bytes;
}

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
