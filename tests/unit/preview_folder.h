// A real temporary folder for one preview test, removed afterwards.
#ifndef LAUNCHER_TESTS_UNIT_PREVIEW_FOLDER_H
#define LAUNCHER_TESTS_UNIT_PREVIEW_FOLDER_H

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "windows_model/model_paths.h"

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

// A PE32 file with one section that holds a resource tree of `type`, id 1,
// one language, and `manifest` as its data; `loop` points the id directory
// back at the root.
inline std::string ProgramWithResource(const std::string& manifest, std::uint32_t type,
                                       bool loop = false) {
  auto Put = [](std::string& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
  };
  std::string bytes = ProgramBytes(0x014C);
  const std::size_t sectionTable = bytes.size();
  Put(bytes, 70, 1, 2);  // one section
  bytes.append(40, '\0');
  const std::size_t raw = bytes.size();
  const std::uint32_t address = 0x1000;
  Put(bytes, 88 + 96 + 16, address, 4);  // the resource directory
  std::string tree(16 + 8 + 16 + 8 + 16 + 8 + 16, '\0');
  Put(tree, 14, 1, 2);
  Put(tree, 16, type, 4);
  Put(tree, 20, 0x80000000u | 24, 4);
  Put(tree, 24 + 14, 1, 2);
  Put(tree, 24 + 16, 1, 4);
  Put(tree, 24 + 20, loop ? 0x80000000u : 0x80000000u | 48, 4);
  Put(tree, 48 + 14, 1, 2);
  Put(tree, 48 + 16, 0x409, 4);
  Put(tree, 48 + 20, 72, 4);
  Put(tree, 72, address + static_cast<std::uint32_t>(tree.size()), 4);
  Put(tree, 76, static_cast<std::uint32_t>(manifest.size()), 4);
  tree += manifest;
  Put(bytes, sectionTable + 8, static_cast<std::uint32_t>(tree.size()), 4);
  Put(bytes, sectionTable + 12, address, 4);
  Put(bytes, sectionTable + 16, static_cast<std::uint32_t>(tree.size()), 4);
  Put(bytes, sectionTable + 20, static_cast<std::uint32_t>(raw), 4);
  return bytes + tree;
}

// A program with the mark that every build of the launcher carries in its
// version information.
inline std::string LauncherBuildBytes() {
  std::string mark;
  for (const char* text : {"LauncherSettingsFile", "launcher_settings.cfg"}) {
    for (const char* c = text; *c != '\0'; ++c) mark += std::string(1, *c) + '\0';
    mark += std::string(2, '\0');
  }
  return ProgramWithResource(mark, 16);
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
