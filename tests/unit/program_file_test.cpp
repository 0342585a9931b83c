// The reader of program files: the machine and the manifest's execution
// level of whole files, and an answer, never a read out of bounds, for cut
// and hostile ones.
#include "check/program_file.h"

#include <gtest/gtest.h>

#include <string>

#include "preview_folder.h"

namespace {

void Put(std::string& bytes, std::size_t at, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

TEST(ProgramFile, GivesTheMachineOfEitherKindOfHeader) {
  for (std::uint16_t machine :
       {std::uint16_t{0x014C}, std::uint16_t{0x8664}, std::uint16_t{0xAA64}}) {
    const ProgramFile program = ReadProgramBytes(ProgramBytes(machine));
    EXPECT_TRUE(program.BeginsWithMz);
    EXPECT_TRUE(program.IsProgram) << machine;
    EXPECT_EQ(program.Machine, machine);
    EXPECT_EQ(program.ExecutionLevel, "");
  }
  EXPECT_EQ(MachineWord(0x014C), "x86");
  EXPECT_EQ(MachineWord(0x8664), "x64");
  EXPECT_EQ(MachineWord(0x01C4), "machine 0x01C4");
}

// A DLL has a program's headers, but Windows starts none.
TEST(ProgramFile, ADllIsNoProgram) {
  std::string bytes = ProgramBytes(0x014C);
  Put(bytes, 64 + 22, 0x2102, 2);  // executable image, 32-bit machine, DLL
  const ProgramFile library = ReadProgramBytes(bytes);
  EXPECT_TRUE(library.BeginsWithMz);
  EXPECT_TRUE(library.IsLibrary);
  EXPECT_FALSE(library.IsProgram);
  Put(bytes, 64 + 22, 0x0102, 2);
  EXPECT_TRUE(ReadProgramBytes(bytes).IsProgram);
  EXPECT_FALSE(ReadProgramBytes(bytes).IsLibrary);
}

TEST(ProgramFile, EveryCutOfTheHeadersIsNoProgram) {
  const std::string whole = ProgramBytes(0x8664);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const ProgramFile program = ReadProgramBytes(whole.substr(0, size));
    EXPECT_FALSE(program.IsProgram) << size;
    EXPECT_EQ(program.BeginsWithMz, size >= 2) << size;
  }
}

TEST(ProgramFile, TrustsNoOffsetOrSizeInTheFile) {
  struct Damage {
    const char* Name;
    std::size_t At;
    std::uint32_t Value;
    int Width;
    bool IsProgram;
  };
  const Damage damages[] = {
      {"PE header past the end", 0x3C, 0xFFFFFFF0u, 4, false},
      {"PE header inside the DOS header", 0x3C, 2, 4, false},
      {"no PE signature", 64, 0x00004550 + 1, 4, false},
      {"optional header larger than the file", 84, 0xFFFF, 2, false},
      {"optional header too small for its kind", 84, 90, 2, false},
      {"unknown optional header", 88, 0x107, 2, false},
      {"sections past the end", 70, 0xFFFF, 2, true},
      {"resources anywhere", 88 + 96 + 16, 0x7FFFFFFFu, 4, true},
      {"no data directories", 88 + 92, 0, 4, true},
  };
  for (const Damage& damage : damages) {
    std::string bytes = ProgramBytes(0x014C);
    Put(bytes, damage.At, damage.Value, damage.Width);
    const ProgramFile program = ReadProgramBytes(bytes);
    EXPECT_EQ(program.IsProgram, damage.IsProgram) << damage.Name;
    EXPECT_EQ(program.ExecutionLevel, "") << damage.Name;
  }
}

// A PE32 file with one section that holds a resource tree of type 24, id 1,
// one language, and `manifest` as its data; `loop` points the id directory
// back at the root.
std::string WithManifest(const std::string& manifest, bool loop = false, std::uint32_t type = 24) {
  return ProgramWithResource(manifest, type, loop);
}

TEST(ProgramFile, FindsTheManifestsExecutionLevel) {
  const std::string manifest =
      "<assembly><trustInfo><security><requestedPrivileges><requestedExecutionLevel "
      "level=\"requireAdministrator\" uiAccess=\"false\"/></requestedPrivileges></security>"
      "</trustInfo></assembly>";
  EXPECT_EQ(ReadProgramBytes(WithManifest(manifest)).ExecutionLevel, "requireAdministrator");
  // A tree that points back at itself ends where the walk does.
  EXPECT_EQ(ReadProgramBytes(WithManifest(manifest, true)).ExecutionLevel, "");
  // A manifest cut short by the file's end is none.
  const std::string whole = WithManifest(manifest);
  EXPECT_EQ(ReadProgramBytes(whole.substr(0, whole.size() - 1)).ExecutionLevel, "");
  EXPECT_TRUE(ReadProgramBytes(whole.substr(0, whole.size() - 1)).IsProgram);
}

TEST(ProgramFile, ACutInItsSectionsIsNoProgram) {
  // One section of 4,096 bytes and more, read as Windows reads it: the file
  // padded to its alignment of 512 bytes at its end.
  const std::string whole = WithManifest(std::string(4096, 'x'));
  const std::size_t raw = 64 + 24 + 224 + 40;
  const std::size_t padded = (whole.size() + 511) / 512 * 512;
  const struct {
    const char* Name;
    std::size_t Size;
    bool IsProgram;
  } cuts[] = {
      {"whole", whole.size(), true},
      {"within the last block's padding", padded - 511, true},
      {"a block short", padded - 512, false},
      {"in the middle of the section", raw + 2048, false},
      {"at the section's start", raw, false},
      {"in the section table", raw - 20, false},
  };
  for (const auto& cut : cuts) {
    const ProgramFile program = ReadProgramBytes(whole.substr(0, cut.Size));
    EXPECT_EQ(program.IsProgram, cut.IsProgram) << cut.Name;
    EXPECT_TRUE(program.BeginsWithMz) << cut.Name;
  }
  // A section with no bytes in the file (uninitialised data) asks for none.
  std::string empty = whole;
  Put(empty, raw - 40 + 16, 0, 4);
  Put(empty, raw - 40 + 20, 0x7FFFFFF0u, 4);
  EXPECT_TRUE(ReadProgramBytes(empty).IsProgram);
}

// UTF-16 LE of an ASCII text, as some tools write manifests.
std::string Utf16Le(const std::string& text) {
  std::string bytes;
  for (char c : text) bytes += std::string(1, c) + '\0';
  return bytes;
}

TEST(ManifestExecutionLevel, ReadsTheAttributeHoweverItIsWritten) {
  const struct {
    std::string Manifest;
    const char* Level;
  } cases[] = {
      {"<requestedExecutionLevel level=\"asInvoker\"/>", "asInvoker"},
      {"<requestedExecutionLevel uiAccess='false' level = 'highestAvailable' />",
       "highestAvailable"},
      {"<ms_asmv3:requestedExecutionLevel\n\tlevel=\"requireAdministrator\"/>",
       "requireAdministrator"},
      {"<requestedExecutionLevel xlevel=\"asInvoker\" level=\"requireAdministrator\"/>",
       "requireAdministrator"},
      {"<requestedExecutionLevel/><other level=\"requireAdministrator\"/>", ""},
      {"<requestedExecutionLevel level=\"unterminated/>", ""},
      {"<assembly/>", ""},
      {"", ""},
      {std::string("\xFF\xFE<\0r\0", 6), ""},
      {std::string("\xFF\xFE", 2) + Utf16Le("<requestedExecutionLevel level=\"asInvoker\"/>"),
       "asInvoker"},
      {Utf16Le("<requestedExecutionLevel level='requireAdministrator'/>"), "requireAdministrator"},
  };
  for (const auto& c : cases) EXPECT_EQ(ManifestExecutionLevel(c.Manifest), c.Level) << c.Manifest;
}

}  // namespace

namespace {

// Version information of a build of the launcher: its mark, whatever else
// the branding put there, is what tells it, never the file's name.
TEST(ProgramFile, KnowsABuildOfTheLauncherByTheMarkInItsVersionInformation) {
  struct MarkCase {
    const char* Name;
    std::string Data;
    std::uint32_t Type;
    bool IsLauncher;
  };
  const std::string key = Utf16Le(std::string("LauncherSettingsFile") + '\0');
  const std::string value = Utf16Le(std::string("launcher_settings.cfg") + '\0');
  const std::string product = Utf16Le(std::string("ProductName\0My Game\0", 20));
  const MarkCase cases[] = {
      {"the mark", product + key + value, 16, true},
      {"the mark after padding", key + std::string(2, '\0') + value, 16, true},
      {"another value", key + Utf16Le(std::string("game.cfg") + '\0'), 16, false},
      {"the value far from the key", key + std::string(16, '\0') + value, 16, false},
      {"the key cut short", key.substr(0, key.size() - 4), 16, false},
      {"the mark in another resource", key + value, 24, false},
      {"no mark", product, 16, false},
  };
  for (const MarkCase& c : cases) {
    const ProgramFile program = ReadProgramBytes(WithManifest(c.Data, false, c.Type));
    EXPECT_TRUE(program.IsProgram) << c.Name;
    EXPECT_EQ(program.IsLauncherBuild, c.IsLauncher) << c.Name;
  }
  // A program without version information is none.
  EXPECT_FALSE(ReadProgramBytes(ProgramBytes(0x014C)).IsLauncherBuild);
}

}  // namespace
