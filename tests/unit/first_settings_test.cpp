// launcher-preview --init on real temporary folders: the program and the
// locale folders it finds, the file it writes, and what it refuses.
#include "preview/first_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "preview/preview_tool.h"
#include "preview_folder.h"

namespace fs = std::filesystem;

namespace {

class FirstSettingsFolder : public PreviewFolder {
 protected:
  int Init() {
    out.clear();
    err.clear();
    return RunPreviewTool({L"--init", Folder(), L"--windows-path", L"C:\\Games\\G"}, out, err);
  }
  std::string Settings() const {
    std::ifstream file(folder / "launcher_settings.cfg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  std::string out;
  std::string err;
};

struct LayoutCase {
  const char* Name;
  std::vector<std::string> Programs;
  std::vector<std::string> Folders;
  std::string Settings;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.Name; }

class Layouts : public FirstSettingsFolder, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, GiveAFileThatTheCheckPasses) {
  const LayoutCase& c = GetParam();
  Write("launcher.exe", ProgramBytes());
  Write("readme.txt", "not a program");
  Write("notes.exe", "MZ but no program");
  for (const std::string& name : c.Programs) Write(name, ProgramBytes());
  for (const std::string& name : c.Folders) MakeFolder(name);
  ASSERT_EQ(Init(), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(Settings(), c.Settings);
  EXPECT_NE(out.find("\nCheck: no findings\n"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(folder / "launcher_settings.cfg.new"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Layouts,
    ::testing::Values(
        LayoutCase{"OneProgram", {"Game.exe"}, {"Saves"}, "binarypath=Game.exe\r\n"},
        LayoutCase{"NameFolders",
                   {"Game.exe"},
                   {"Voices German", "Voices English", "Voices Latin American Spanish",
                    "Voices Chinese Simplified", "Music"},
                   "binarypath=Game.exe\r\nlanguages=English,German,Chinese Simplified,Latin "
                   "American Spanish\r\nlocalepath=Voices\r\n"},
        LayoutCase{"CodeFolders",
                   {"Game.exe"},
                   {"Audio EN", "Audio DE", "Audio KO", "Audio JP"},
                   "binarypath=Game.exe\r\nlanguages=English,German,Japanese,Korean\r\n"
                   "iso_language=1\r\nlocalepath=Audio\r\n"},
        LayoutCase{"LanguagesAlone",
                   {"Game.exe"},
                   {"English", "French"},
                   "binarypath=Game.exe\r\nlanguages=English,French\r\nlanguage_path_only=1\r\n"
                   "localepath=\r\n"},
        LayoutCase{"CodesAlone",
                   {"Game.exe"},
                   {"EN", "RU", "data"},
                   "binarypath=Game.exe\r\nlanguages=English,Russian\r\niso_language=1\r\n"
                   "language_path_only=1\r\nlocalepath=\r\n"},
        LayoutCase{"TheLargestGroupWins",
                   {"Game.exe"},
                   {"Voices English", "Voices German", "Text English"},
                   "binarypath=Game.exe\r\nlanguages=English,German\r\nlocalepath=Voices\r\n"},
        LayoutCase{"NamesBeyondAsciiTakeTheMark",
                   {"Gra\xC5\x82\xC3\xB3"
                    "d\xC5\xBA.exe"},
                   {},
                   "\xEF\xBB\xBF"
                   "binarypath=Gra\xC5\x82\xC3\xB3"
                   "d\xC5\xBA.exe\r\n"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.Name); });

TEST_F(FirstSettingsFolder, TakesTheProgramNearestTheFolderNameAndNamesTheOthers) {
  const fs::path game = folder / "StarGame";
  fs::create_directories(game);
  for (const char* name : {"Setup.exe", "StarGame.exe", "unins000.exe"}) {
    std::ofstream(game / name, std::ios::binary) << ProgramBytes();
  }
  FirstSettings settings;
  std::string error;
  ASSERT_TRUE(ReadFirstSettings(game, settings, error));
  EXPECT_EQ(settings.Program, L"StarGame.exe");
  EXPECT_EQ(settings.Others, (std::vector<std::wstring>{L"Setup.exe", L"unins000.exe"}));
  out.clear();
  ASSERT_EQ(RunPreviewTool({L"--init", PreviewShownPath(game)}, out, err), 0) << err;
  EXPECT_NE(out.find("StarGame.exe is the program nearest the folder's name; also there: "
                     "Setup.exe, unins000.exe"),
            std::string::npos)
      << out;
}

TEST_F(FirstSettingsFolder, RefusesWithoutAProgramAndWritesNothing) {
  Write("launcher.exe", ProgramBytes());
  Write("Game.exe", "text");
  EXPECT_EQ(Init(), 2);
  EXPECT_NE(err.find("no program beside the launcher in"), std::string::npos) << err;
  EXPECT_EQ(out, "");
  EXPECT_FALSE(fs::exists(folder / "launcher_settings.cfg"));
}

TEST_F(FirstSettingsFolder, NeverWritesOverAnExistingFile) {
  const std::string before = "binarypath=Old.exe\n\xE9\r";
  Write("launcher_settings.cfg", before);
  Write("Game.exe", ProgramBytes());
  EXPECT_EQ(Init(), 2);
  EXPECT_EQ(
      err,
      "launcher-preview: C:\\Games\\G already has launcher_settings.cfg: it is left as it is\n");
  EXPECT_EQ(Settings(), before);
}

TEST_F(FirstSettingsFolder, AFolderThatCannotBeWrittenKeepsNothingHalfWritten) {
  Write("Game.exe", ProgramBytes());
  // The file beside the final name cannot be made: writing fails as in a
  // read-only folder (which root, who runs the tests, could still write).
  MakeFolder("launcher_settings.cfg.new");
  EXPECT_EQ(Init(), 2);
  EXPECT_NE(err.find("cannot write in the folder"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(folder / "launcher_settings.cfg"));
  EXPECT_TRUE(fs::is_directory(folder / "launcher_settings.cfg.new"));
}

// The file it writes beside the final name is made new: a file or a link
// already under that name (a packager's draft, a link to a file elsewhere)
// is neither written through nor removed, and nothing is written.
TEST_F(FirstSettingsFolder, NeverWritesThroughWhatHasTheNameOfItsDraft) {
  const std::string draft = "binarypath=Draft.exe\n";
  for (bool link : {false, true}) {
    fs::remove_all(folder);
    Write("game/Game.exe", ProgramBytes());
    Write(link ? "elsewhere.cfg" : "game/launcher_settings.cfg.new", draft);
    std::error_code refused;  // a Windows without the right to make links
    if (link) {
      fs::create_symlink(folder / "elsewhere.cfg", folder / "game/launcher_settings.cfg.new",
                         refused);
    }
    if (refused) continue;
    out.clear();
    err.clear();
    EXPECT_EQ(RunPreviewTool({L"--init", PreviewShownPath(folder / "game")}, out, err), 2) << link;
    EXPECT_NE(err.find("cannot write in the folder"), std::string::npos) << err;
    EXPECT_NE(err.find("launcher_settings.cfg.new is in the way"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(folder / "game/launcher_settings.cfg")) << link;
    std::ifstream file(folder / (link ? "elsewhere.cfg" : "game/launcher_settings.cfg.new"),
                       std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()),
              draft)
        << link;
    EXPECT_TRUE(fs::is_symlink(folder / "game/launcher_settings.cfg.new") == link);
  }
}

TEST_F(FirstSettingsFolder, TakesNoOtherOption) {
  EXPECT_EQ(RunPreviewTool({L"--init", Folder(), L"--strict"}, out, err), 2);
  EXPECT_NE(err.find("--init writes a file and checks it"), std::string::npos) << err;
}

}  // namespace
