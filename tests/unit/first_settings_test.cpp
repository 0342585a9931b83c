// launcher-preview --init on real temporary folders: the program and the
// locale folders it finds, the file it writes, and what it refuses.
#include "preview/first_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "preview/preview_tool.h"
#include "preview_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs --init on the fixture's temporary folder and reads back what it wrote. A test lays out
// files with Write and MakeFolder, calls Init, then looks at the exit code, the two texts and the
// settings file.
class FirstSettingsFolder : public PreviewFolder {
 protected:
  // Gives the tool's exit code: 0 when the file was written, 2 when it refused. The Windows path
  // passed along is what messages show in place of the temporary folder, so tests can compare a
  // whole message.
  int Init() {
    out.clear();
    err.clear();
    return RunPreviewTool({L"--init", Folder(), L"--windows-path", L"C:\\Games\\G"}, out, err);
  }
  // Binary mode keeps the line ends and a leading byte order mark as they were written. A file
  // that cannot be opened reads as an empty string, so a test that needs the file to be absent
  // asks fs::exists instead.
  std::string Settings() const {
    std::ifstream file(folder / "launcher_settings.cfg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  std::string out;
  std::string err;
};

// One folder to lay out and the settings file it must give. Programs are files with the bytes of a
// Windows program, Folders are empty folders, and Settings is the whole file, byte for byte.
struct LayoutCase {
  // Becomes the last part of the test's name, so it must be unique in its suite and hold no spaces
  // or punctuation.
  const char* Name;
  std::vector<std::string> Programs;
  std::vector<std::string> Folders;
  std::string Settings;
};

// googletest finds this overload by argument type and prints the name in a failure instead of a
// dump of the structure's bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.Name; }

class Layouts : public FirstSettingsFolder, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, GiveAFileThatTheCheckPasses) {
  const LayoutCase& c = GetParam();
  // These are plain program bytes without the launcher's version mark, so the file name alone has
  // to keep launcher.exe from being proposed or counted as a second program.
  Write("launcher.exe", ProgramBytes());
  Write("readme.txt", "not a program");
  // An .exe that begins with MZ but has no program behind it: neither the extension nor the first
  // two bytes may be enough to take it.
  Write("notes.exe", "MZ but no program");
  for (const std::string& name : c.Programs) Write(name, ProgramBytes());
  for (const std::string& name : c.Folders) MakeFolder(name);
  ASSERT_EQ(Init(), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(Settings(), c.Settings);
  // The tool checks the file it has just written, so a proposal that its own check would complain
  // about fails here.
  EXPECT_NE(out.find("\nCheck: no findings\n"), std::string::npos) << out;
  // The draft written beside the final name must be gone after a success.
  EXPECT_FALSE(fs::exists(folder / "launcher_settings.cfg.new"));
}

// Languages come out in the launcher's own order, not the folders': EN, DE, KO, JP give English,
// German, Japanese, Korean. Folders named by code add iso_language=1, and folders without a prefix
// add language_path_only=1 with an empty localepath. Of two prefixes the one with more folders
// wins, so two Voices folders beat one Text folder. The Polish name is split before its d because
// d is a hex digit and would otherwise be read as part of the escape.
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

// Tests the choice twice: first on the structure that ReadFirstSettings fills, then on the
// sentence the tool prints from the same folder.
TEST_F(FirstSettingsFolder, TakesTheProgramNearestTheFolderNameAndNamesTheOthers) {
  // The folder's name takes part in the choice, so the programs go into a subfolder with a known
  // name.
  const fs::path game = folder / "StarGame";
  fs::create_directories(game);
  for (const char* name : {"Setup.exe", "StarGame.exe", "unins000.exe"}) {
    std::ofstream(game / name, std::ios::binary) << ProgramBytes();
  }
  FirstSettings settings;
  std::string error;
  ASSERT_TRUE(ReadFirstSettings(game, settings, error));
  EXPECT_EQ(settings.Program, L"StarGame.exe");
  // The programs not taken are kept in a fixed order, and the printed sentence lists them in that
  // same order.
  EXPECT_EQ(settings.Others, (std::vector<std::wstring>{L"Setup.exe", L"unins000.exe"}));
  out.clear();
  ASSERT_EQ(RunPreviewTool({L"--init", PreviewShownPath(game)}, out, err), 0) << err;
  EXPECT_NE(out.find("StarGame.exe is the program nearest the folder's name; also there: "
                     "Setup.exe, unins000.exe"),
            std::string::npos)
      << out;
}

// Neither file counts: launcher.exe is the launcher itself and Game.exe holds only text. The
// reason goes to err, and out must stay empty.
TEST_F(FirstSettingsFolder, RefusesWithoutAProgramAndWritesNothing) {
  Write("launcher.exe", ProgramBytes());
  Write("Game.exe", "text");
  EXPECT_EQ(Init(), 2);
  EXPECT_NE(err.find("no program beside the launcher in"), std::string::npos) << err;
  EXPECT_EQ(out, "");
  EXPECT_FALSE(fs::exists(folder / "launcher_settings.cfg"));
}

TEST_F(FirstSettingsFolder, NeverWritesOverAnExistingFile) {
  // A bare line feed, a byte that is not valid UTF-8 here and a lone carriage return: reading the
  // file and writing it again in text form would change at least one of them.
  const std::string before = "binarypath=Old.exe\n\xE9\r";
  Write("launcher_settings.cfg", before);
  Write("Game.exe", ProgramBytes());
  EXPECT_EQ(Init(), 2);
  // The message is compared whole, and it names the folder by the Windows path given to Init.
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
  // What stood in the way is still there, so cleaning up after a failure may remove only a draft
  // that the tool itself made.
  EXPECT_TRUE(fs::is_directory(folder / "launcher_settings.cfg.new"));
}

// The file it writes beside the final name is made new: a file or a link
// already under that name (a packager's draft, a link to a file elsewhere)
// is neither written through nor removed, and nothing is written.
TEST_F(FirstSettingsFolder, NeverWritesThroughWhatHasTheNameOfItsDraft) {
  const std::string draft = "binarypath=Draft.exe\n";
  // The first round puts an ordinary file under the draft's name, the second a link to a file
  // outside the game folder.
  for (bool link : {false, true}) {
    // Clears what the first round left, because the link cannot be made while a file still has its
    // name. The writes below then have to bring the folders back.
    fs::remove_all(folder);
    Write("game/Game.exe", ProgramBytes());
    Write(link ? "elsewhere.cfg" : "game/launcher_settings.cfg.new", draft);
    // With an error code create_symlink reports a failure instead of throwing. In the round
    // without a link it stays clear, so that round is never skipped.
    std::error_code refused;  // a Windows without the right to make links
    if (link) {
      fs::create_symlink(folder / "elsewhere.cfg", folder / "game/launcher_settings.cfg.new",
                         refused);
    }
    if (refused) continue;
    out.clear();
    err.clear();
    // Runs on the subfolder rather than through Init, so that the link's target can lie outside
    // the folder being set up.
    EXPECT_EQ(RunPreviewTool({L"--init", PreviewShownPath(folder / "game")}, out, err), 2) << link;
    EXPECT_NE(err.find("cannot write in the folder"), std::string::npos) << err;
    EXPECT_NE(err.find("launcher_settings.cfg.new is in the way"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(folder / "game/launcher_settings.cfg")) << link;
    // Reads the file that a careless write would have reached: the link's target in the second
    // round, the draft itself in the first.
    std::ifstream file(folder / (link ? "elsewhere.cfg" : "game/launcher_settings.cfg.new"),
                       std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()),
              draft)
        << link;
    // The name must also still be what it was. A link replaced by a regular file would leave the
    // target's bytes intact and pass the comparison above.
    EXPECT_TRUE(fs::is_symlink(folder / "game/launcher_settings.cfg.new") == link);
  }
}

// --strict is a valid option when a folder is only checked, but together with --init it is refused
// with exit code 2.
TEST_F(FirstSettingsFolder, TakesNoOtherOption) {
  EXPECT_EQ(RunPreviewTool({L"--init", Folder(), L"--strict"}, out, err), 2);
  EXPECT_NE(err.find("--init writes a file and checks it"), std::string::npos) << err;
}

}  // namespace

namespace {

// A program whose version information carries the launcher's mark: what
// every build of the launcher holds, whatever its name.
std::string LauncherBuildBytes() {
  // The offsets below rely on the layout of these bytes: the PE header at 64, a 32-bit optional
  // header at 88, and the end of the data exactly where the section table begins.
  std::string bytes = ProgramBytes();
  // Writes a number with its lowest byte first: 0x409 in four bytes becomes 09 04 00 00. It
  // overwrites by index, so the string must already be long enough.
  auto put = [](std::string& to, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) to[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
  };
  // The name and its value as UTF-16 text, each closed by a two-byte zero. L, for example, becomes
  // 4C 00. None of the headers of a real version block surround them.
  std::string mark;
  for (const char* text : {"LauncherSettingsFile", "launcher_settings.cfg"}) {
    for (const char* c = text; *c != '\0'; ++c) mark += std::string(1, *c) + '\0';
    mark += std::string(2, '\0');
  }
  const std::size_t sectionTable = bytes.size();
  // The header's count of sections becomes 1, for the one section header of 40 bytes appended
  // next.
  put(bytes, 70, 1, 2);
  bytes.append(40, '\0');
  // Taken after the section header is appended: this is the file position where the resource tree
  // will start, and it goes into that header below.
  const std::size_t raw = bytes.size();
  // The section's address in memory differs from its position in the file, so a reader has to
  // translate addresses through the section header to reach the mark.
  const std::uint32_t address = 0x1000;
  // The resource entry of the data directory, the third one: two entries of 8 bytes come before
  // it.
  put(bytes, 88 + 96 + 16, address, 4);
  // Three directories of 24 bytes, each a header of 16 and one entry of 8, then a data entry of
  // 16: 3 * 24 + 16 = 88. The mark follows directly behind.
  std::string tree(88, '\0');
  put(tree, 14, 1, 2);
  put(tree, 16, 16, 4);  // RT_VERSION
  // The high bit says that the entry leads to another directory, and the remaining bits are its
  // offset from the start of the tree. The levels are type, name and language, at 0, 24 and 48.
  put(tree, 20, 0x80000000u | 24, 4);
  put(tree, 24 + 14, 1, 2);
  put(tree, 24 + 16, 1, 4);
  put(tree, 24 + 20, 0x80000000u | 48, 4);
  put(tree, 48 + 14, 1, 2);
  put(tree, 48 + 16, 0x409, 4);
  // Without the high bit the entry leads to data: the data entry at 72.
  put(tree, 48 + 20, 72, 4);
  // Unlike the offsets above, this is an address in memory: 0x1000 + 88 = 0x1058, where the mark
  // begins.
  put(tree, 72, address + 88, 4);
  put(tree, 76, static_cast<std::uint32_t>(mark.size()), 4);
  tree += mark;
  // Set only now, because the size includes the mark. The four fields are the size and address in
  // memory, then the size and position in the file.
  put(bytes, sectionTable + 8, static_cast<std::uint32_t>(tree.size()), 4);
  put(bytes, sectionTable + 12, address, 4);
  put(bytes, sectionTable + 16, static_cast<std::uint32_t>(tree.size()), 4);
  put(bytes, sectionTable + 20, static_cast<std::uint32_t>(raw), 4);
  return bytes + tree;
}

// Layouts as engines and stores ship them: the program found where the
// engine puts it, what lies beside it left out with a word, and the locale
// folders that could not be matched named with why.
struct EngineCase {
  const char* Name;
  std::vector<std::string> Programs;   // Windows programs
  std::vector<std::string> Launchers;  // builds of the launcher, under these names
  std::vector<std::string> Folders;
  // The whole file expected. Programs are laid out with forward slashes, but binarypath must come
  // out with backslashes.
  std::string Settings;
  std::vector<std::string> Reasons;  // lines of what --init prints
};

// Prints the case's name in a failure instead of the structure's bytes.
void PrintTo(const EngineCase& c, std::ostream* os) { *os << c.Name; }

class EngineLayouts : public FirstSettingsFolder,
                      public ::testing::WithParamInterface<EngineCase> {};

TEST_P(EngineLayouts, GiveTheEnginesProgramAndSayWhatWasLeftOut) {
  const EngineCase& c = GetParam();
  for (const std::string& name : c.Programs) Write(name, ProgramBytes());
  for (const std::string& name : c.Launchers) Write(name, LauncherBuildBytes());
  for (const std::string& name : c.Folders) MakeFolder(name);
  ASSERT_EQ(Init(), 0) << err;
  EXPECT_EQ(Settings(), c.Settings);
  // Each reason must be a complete line, indented by two spaces. Lines that a case does not list
  // are not looked at, so further output does not fail the test.
  for (const std::string& reason : c.Reasons) {
    EXPECT_NE(out.find("\n  " + reason + "\n"), std::string::npos) << reason << "\n" << out;
  }
  EXPECT_NE(out.find("\nCheck: no findings\n"), std::string::npos) << out;
}

// The shipping build wins over the starter in the top folder. Unity's player is known by the
// folder that has its name plus _Data, so MyGame.exe wins over Preview.exe. A renamed launcher is
// known by its version mark, although MyGame.exe looks like a game. In the last case two folders
// named by code outnumber one named by language, so Voices English is left out and the reason says
// which form was taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineLayouts,
    ::testing::Values(
        EngineCase{"UnrealWithItsStarter",
                   {"MyGame.exe", "MyGame/Binaries/Win64/MyGame-Win64-Shipping.exe",
                    "Engine/Binaries/Win64/CrashReportClient.exe", "UE4PrereqSetup_x64.exe"},
                   {"launcher.exe"},
                   {"Engine"},
                   "binarypath=MyGame\\Binaries\\Win64\\MyGame-Win64-Shipping.exe\r\n",
                   {"binarypath: MyGame\\Binaries\\Win64\\MyGame-Win64-Shipping.exe is Unreal's "
                    "shipping build of the game; also there: MyGame.exe",
                    "left out: UE4PrereqSetup_x64.exe, an installer of redistributables",
                    "left out: launcher.exe, a build of this launcher"}},
        EngineCase{"UnrealShippingBuildAlone",
                   {"Binaries/Win64/MyGame-Win64-Shipping.exe"},
                   {},
                   {},
                   "binarypath=Binaries\\Win64\\MyGame-Win64-Shipping.exe\r\n",
                   {"binarypath: Binaries\\Win64\\MyGame-Win64-Shipping.exe is Unreal's shipping "
                    "build of the game"}},
        EngineCase{"Unity",
                   {"Preview.exe", "MyGame.exe", "UnityCrashHandler64.exe", "vc_redist.x64.exe"},
                   {},
                   {"MyGame_Data", "MonoBleedingEdge"},
                   "binarypath=MyGame.exe\r\n",
                   {"binarypath: MyGame.exe is Unity's player, beside its folder MyGame_Data; "
                    "also there: Preview.exe",
                    "left out: UnityCrashHandler64.exe, a crash handler",
                    "left out: vc_redist.x64.exe, an installer of redistributables"}},
        EngineCase{"RenamedLauncher",
                   {"Game.exe"},
                   {"MyGame.exe"},
                   {},
                   "binarypath=Game.exe\r\n",
                   {"binarypath: Game.exe is the one program beside the launcher",
                    "left out: MyGame.exe, a build of this launcher"}},
        EngineCase{"FoldersThatMatchNoLanguage",
                   {"Game.exe"},
                   {},
                   {"Voices EN", "Voices DE", "Voices JA", "Voices English", "Music"},
                   "binarypath=Game.exe\r\nlanguages=English,German\r\niso_language=1\r\n"
                   "localepath=Voices\r\n",
                   {"left out: the folder Voices JA, JA is no code the launcher knows: "
                    "Japanese's code is JP",
                    "left out: the folder Voices English, named by the name of English, but the "
                    "folders taken are named 'Voices CODE'",
                    "left out: the folder Music, named after no language or its code"}}),
    [](const ::testing::TestParamInfo<EngineCase>& info) { return std::string(info.param.Name); });

// Neither name hints at the launcher, and one has its extension in capitals. Both must be
// recognised by their content, and the refusal must name each with its reason.
TEST_F(FirstSettingsFolder, NeverProposesALauncherBuildUnderAnyName) {
  Write("MyGame.exe", LauncherBuildBytes());
  Write("PLAY.EXE", LauncherBuildBytes());
  EXPECT_EQ(Init(), 2);
  EXPECT_NE(err.find("(MyGame.exe is a build of this launcher, PLAY.EXE is a build of this "
                     "launcher): put the game's .exe there first"),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(folder / "launcher_settings.cfg"));
}

TEST_F(FirstSettingsFolder, ProposesTheStoresLanguageWhereAStoreFileIsInReach) {
  // The proposal is printed only, never put into the settings file, and the line itself says so.
  const std::string proposal = "  language_source=store (not written): ";
  // GOG's base file beside the launcher.
  Write("Gog/Game.exe", ProgramBytes());
  Write("Gog/goggame-1207658924.info", "{}");
  ASSERT_EQ(RunPreviewTool({L"--init", PreviewShownPath(folder / "Gog")}, out, err), 0) << err;
  EXPECT_NE(out.find(proposal + "GOG's goggame-1207658924.info is in reach"), std::string::npos)
      << out;
  // A Steam library's manifest, two folders up.
  out.clear();
  // The manifest lies in steamapps while the game lies in steamapps/common/Game, hence two folders
  // up.
  Write("steamapps/appmanifest_480.acf", "\"AppState\" {}");
  Write("steamapps/common/Game/Game.exe", ProgramBytes());
  ASSERT_EQ(
      RunPreviewTool({L"--init", PreviewShownPath(folder / "steamapps/common/Game")}, out, err), 0)
      << err;
  EXPECT_NE(out.find(proposal + "Steam's steamapps\\appmanifest_480.acf is in reach"),
            std::string::npos)
      << out;
  // Neither: no word of it.
  out.clear();
  // Plain stands beside the Gog and steamapps folders made above, so a store's files in a
  // neighbouring folder must not count as in reach.
  Write("Plain/Game.exe", ProgramBytes());
  ASSERT_EQ(RunPreviewTool({L"--init", PreviewShownPath(folder / "Plain")}, out, err), 0) << err;
  EXPECT_EQ(out.find("language_source"), std::string::npos) << out;
}

}  // namespace

namespace {

// One code that several languages share gives each of them, and the
// launcher then takes the one folder for each: zh-CN and zh-TW both start.
TEST_F(FirstSettingsFolder, ASharedCodeGivesEveryLanguageThatHasIt) {
  Write("Game.exe", ProgramBytes());
  for (const char* name : {"EN", "DE", "FR", "ZH"}) MakeFolder(name);
  ASSERT_EQ(Init(), 0) << err;
  // Four folders give five languages, because ZH stands for both kinds of Chinese. The folders
  // have no prefix, which is why localepath is empty.
  EXPECT_EQ(Settings(),
            "binarypath=Game.exe\r\nlanguages=English,German,French,Chinese Simplified,Chinese "
            "Traditional\r\niso_language=1\r\nlanguage_path_only=1\r\nlocalepath=\r\n");
  EXPECT_NE(out.find("  languages, iso_language, language_path_only, localepath: the folders EN, "
                     "DE, FR, ZH\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  the folder ZH: ZH is the code of Chinese Simplified and Chinese "
                     "Traditional alike: each is listed, and the players of each get this "
                     "folder\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\nCheck: no findings\n"), std::string::npos) << out;
  // Runs the tool again without --init, on the file just written, to see what players of each
  // locale would get.
  ASSERT_EQ(RunPreviewTool({Folder(), L"--all-locales", L"--strict"}, out, err), 0) << out << err;
  // Each row is matched from line start to line end, so the language, its code, the folder and the
  // result must all agree.
  for (const char* row :
       {"\nzh-CN          | Chinese Simplified  | ZH       | ZH            | yes    | starts\n",
        "\nzh-TW          | Chinese Traditional | ZH       | ZH            | yes    | starts\n"}) {
    EXPECT_NE(out.find(row), std::string::npos) << out;
  }
}

// The same for every code the tables share, with a prefix: PT and ES.
TEST_F(FirstSettingsFolder, EverySharedCodeGivesItsLanguages) {
  // Three folders give five languages: Spanish and Brazilian come with the first languages, while
  // Portuguese and Latin American Spanish, which share their codes, follow after them.
  Write("Game.exe", ProgramBytes());
  for (const char* name : {"Audio EN", "Audio PT", "Audio ES"}) MakeFolder(name);
  ASSERT_EQ(Init(), 0) << err;
  EXPECT_EQ(Settings(),
            "binarypath=Game.exe\r\nlanguages=English,Spanish,Brazilian,Portuguese,Latin American "
            "Spanish\r\niso_language=1\r\nlocalepath=Audio\r\n");
  EXPECT_NE(out.find("  the folder Audio PT: PT is the code of Brazilian and Portuguese alike"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  the folder Audio ES: ES is the code of Spanish and Latin American Spanish "
                     "alike"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\nCheck: no findings\n"), std::string::npos) << out;
}

}  // namespace
