// Checks of the built launcher.exe as a file: what Windows and the packagers
// see before it ever runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pe_image.h"

namespace {

// What is checked: the default build, or a branded one that the environment
// names (LAUNCHER_EXE_CHECKED, and the expected version, name and product).
std::string Expected(const char* variable, const char* otherwise) {
  const char* value = std::getenv(variable);
  return value != nullptr ? value : otherwise;
}

class Executable : public ::testing::Test {
 protected:
  void SetUp() override {
    path = Expected("LAUNCHER_EXE_CHECKED", LAUNCHER_EXE);
    image = ReadPeImage(path);
    ASSERT_TRUE(image.Valid()) << path << " is not a PE file";
  }
  std::string path;
  PeImage image;
};

TEST_F(Executable, IsA32BitGuiProgram) {
  EXPECT_EQ(image.Machine(), 0x14C);  // i386
  EXPECT_EQ(image.Magic(), 0x10B);    // PE32
  EXPECT_EQ(image.Subsystem(), 2);    // Windows GUI
}

TEST_F(Executable, ImportsOnlySystemDlls) {
  const std::vector<std::string> dlls = image.ImportedDlls();
  EXPECT_FALSE(dlls.empty());
  for (std::string dll : dlls) {
    std::transform(dll.begin(), dll.end(), dll.begin(), ::toupper);
    EXPECT_TRUE(dll == "KERNEL32.DLL" || dll == "USER32.DLL" || dll == "MSVCRT.DLL") << dll;
  }
}

TEST_F(Executable, CarriesTheManifestAsType24Id1) {
  const std::string manifest = image.Resource(24, 1);
  ASSERT_FALSE(manifest.empty());
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos);
  for (const char* os :
       {"35138b9a-5d96-4fbd-8e2d-a2440225f93a", "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38",
        "1f676c76-80e1-4239-95bb-83d0f6d0da78", "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"}) {
    EXPECT_NE(manifest.find(os), std::string::npos) << os;
  }
  // Nothing that would change how paths or code pages are handled.
  EXPECT_EQ(manifest.find("longPathAware"), std::string::npos);
  EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos);
}

TEST_F(Executable, CarriesTheVersionInformation) {
  const std::string version = image.Resource(16, 1);
  ASSERT_FALSE(version.empty());
  // VS_FIXEDFILEINFO: its signature, then the file version as two numbers.
  const std::size_t fixed = version.find(std::string("\xBD\x04\xEF\xFE", 4));
  ASSERT_NE(fixed, std::string::npos);
  const PeImage view{version.substr(fixed), 0};
  unsigned major = 0, minor = 0, patch = 0, tweak = 0;
  const std::string expected = Expected("LAUNCHER_EXPECTED_VERSION", LAUNCHER_VERSION);
  ASSERT_EQ(std::sscanf(expected.c_str(), "%u.%u.%u.%u", &major, &minor, &patch, &tweak), 4);
  EXPECT_EQ(view.U32(8), major << 16 | minor);
  EXPECT_EQ(view.U32(12), patch << 16 | tweak);
  for (const std::string& text :
       {std::string("FileVersion"), expected, std::string("ProductVersion"),
        std::string("FileDescription"), Expected("LAUNCHER_EXPECTED_DESCRIPTION", ""),
        std::string("ProductName"), Expected("LAUNCHER_EXPECTED_PRODUCT", "Launcher"),
        std::string("OriginalFilename"), Expected("LAUNCHER_EXPECTED_FILE", "launcher.exe")}) {
    EXPECT_NE(version.find(Utf16(text)), std::string::npos) << text;
  }
}

// The default build within its budget of 96 KB; a branded one carries the
// studio's texts and icon beside it.
TEST_F(Executable, TheDefaultBuildStaysWithin96KB) {
  if (std::getenv("LAUNCHER_EXE_CHECKED") != nullptr) GTEST_SKIP() << "a branded build";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr) << path;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  EXPECT_LE(size, 96 * 1024) << path;
}

TEST_F(Executable, CarriesTheIconWhenTheBuildNamesOne) {
  // RT_GROUP_ICON 14: present exactly when the build was given an icon.
  EXPECT_EQ(!image.Resource(14, 1).empty(), Expected("LAUNCHER_EXPECTED_ICON", "0") == "1");
}

}  // namespace
