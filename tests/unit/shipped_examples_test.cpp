// What the project shows packagers finds nothing wrong: the example game as
// it ships, and every settings file in the manual (the README and docs/).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "preview/preview_tool.h"
#include "preview_folder.h"

namespace fs = std::filesystem;

namespace {

// Builds a game folder on disk, runs the preview tool over it in-process and requires a clean
// strict result. One test copies the example game; the other gathers the cfg blocks from the
// manual's pages and looks each up by its exact text in ReadmeExamples, whose row says which
// programs, folders and other files must stand beside those settings. Both tests fill the
// fixture's folder first and call ExpectClean last, since the tool judges what is in the folder at
// that moment. A new or edited block in the manual therefore needs its row here changed too.
class ShippedExamples : public PreviewFolder {
 protected:
  // The whole check, for every locale, strict: exit code 0 and no finding.
  void ExpectClean(const std::string& what, const std::string& accepted = "") {
    std::string out;
    std::string err;
    EXPECT_EQ(RunPreviewTool({Folder(), L"--all-locales", L"--strict"}, out, err), 0) << what;
    // The newlines at both ends make this match a whole line: with accepted as ", 1 accepted" the
    // output must hold "Check: no findings, 1 accepted", and with the empty default a line that
    // goes on to count accepted findings fails.
    EXPECT_NE(out.find("\nCheck: no findings" + accepted + "\n"), std::string::npos) << what << "\n"
                                                                                     << out;
  }
};

TEST_F(ShippedExamples, TheExampleGameWithItsProgram) {
  // Copies what is inside example/game, subfolders included, straight into the fixture's folder,
  // with no "game" level between.
  fs::copy(fs::path(LAUNCHER_SOURCE_DIR) / "example/game", folder, fs::copy_options::recursive);
  Write("Demo.exe", ProgramBytes());  // the example program, built beside it
  ExpectClean("example/game");
}

// Rows fill these members by position, so their order matters; a row that stops after Folders gets
// no x64 programs, no other files and an empty Accepted. Settings must equal the block character
// for character, comment lines and the final newline included.
struct ReadmeExample {
  std::string Settings;
  std::vector<std::string> Files;  // x86 programs
  std::vector<std::string> Folders;
  std::vector<std::string> Files64 = {};                        // x64 programs
  std::vector<std::pair<std::string, std::string>> Other = {};  // other files and their bytes
  const char* Accepted = "";  // what the check line adds for findings accepted
};

// Every settings file the manual shows (its ```cfg blocks), with the folder
// it is written for.
const ReadmeExample ReadmeExamples[] = {
    {"binarypath=Game.exe\nlanguage_source=store,display\n"
     "languages=English,German,French,Latin American Spanish,Spanish\nlocalepath=Voices\n",
     {"Game.exe"},
     {"Voices English", "Voices German", "Voices French", "Voices Latin American Spanish",
      "Voices Spanish"}},
    {"binarypath=Game.exe\nlanguages=English,German,French\nlocalepath=Voices\n",
     {"Game.exe"},
     {"Voices English", "Voices German", "Voices French"}},
    {"binarypath=bin\\Game.exe\narguments=-windowed -quality high\n"
     "languages=English,German,French,Japanese\niso_language=1\nlocalepath=Voices\n"
     "environmentvars=GAME_MODE=release, GAME_DATA=..\\data\n",
     {"bin/Game.exe"},
     {"Voices EN", "Voices DE", "Voices FR", "Voices JP"}},
    {"# Shipped with My Game\nbinarypath=Game.exe\nlanguages=English,German\nlocalepath=Voices\n",
     {"Game.exe"},
     {"Voices English", "Voices German"}},
    {"binarypath=Game.exe\narguments=-windowed\nforward_arguments=1\nwait_for_exit=1\n"
     "expand_variables=1\nenvironmentvars=PATH=.\\bin;%PATH%, SAVES=%APPDATA%\\MyGame\n",
     {"Game.exe"},
     {}},
    {"binarypath=Game.exe\nlanguages=English,German,Korean,Latin American Spanish\n"
     "expand_variables=1\narguments=-culture=%LAUNCHER_LANGUAGE_CODE% -language "
     "%LAUNCHER_LANGUAGE%\nenvironmentvars=GAME_DATA=%LAUNCHER_DIR%\\data\n",
     {"Game.exe"},
     {}},
    {"binarypath=Binaries\\Win64\\Game.exe\nworking_folder=program\nlanguages=English,German\n"
     "localepath=Voices\nexpand_variables=1\narguments=-voices \"%LAUNCHER_LOCALE_DIR%\"\n",
     {"Binaries/Win64/Game.exe"},
     {"Voices English", "Voices German"}},
    {"binarypath=Game.exe\nlog_file=%LOCALAPPDATA%\\MyGame\\launcher.log\nerror_details=1\n",
     {"Game.exe"},
     {}},
    {"binarypath=Game.exe\nlanguage_source=argument,player,game,store,display\n"
     "languages=English,German,French,Japanese\nlocalepath=Voices\n"
     "player_language_file=%LOCALAPPDATA%\\My Game\\language.txt\n"
     "game_language_file=%APPDATA%\\My Game\\settings.ini\ngame_language_key=Options/Language\n"
     "choose_language=first\n",
     {"Game.exe"},
     {"Voices English", "Voices German", "Voices French", "Voices Japanese"}},
    {"binarypath=Game.exe\nsingle_instance=1\n", {"Game.exe"}, {}},
    {"binarypath=bin32\\Game.exe\nbinarypath64=bin64\\Game.exe\n",
     {"bin32/Game.exe"},
     {},
     {"bin64/Game.exe"}},
    // A finding accepted: a store gives some players a language not shipped.
    {"binarypath=Game.exe\n# launcher-preview: ignore store-language\nlanguages=English,German\n"
     "localepath=Voices\nlanguage_source=store\n",
     {"Game.exe"},
     {"Voices English", "Voices German"},
     {},
     {{"goggame-1.info", "{\"gameId\": \"1\", \"languages\": [\"ja-JP\"]}"}},
     ", 1 accepted"},
};

// The manual's pages: the README and every page in docs/.
std::vector<fs::path> ManualPages() {
  std::vector<fs::path> pages = {fs::path(LAUNCHER_SOURCE_DIR) / "README.md"};
  for (const auto& entry : fs::directory_iterator(fs::path(LAUNCHER_SOURCE_DIR) / "docs")) {
    // The iterator doesn't descend, so a page in a subfolder of docs/ is not collected.
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  }
  return pages;
}

// Reads each page line by line and keeps the text between a cfg fence and the next bare fence,
// without the fences. The opening fence's indent is taken off each line: after a fence indented by
// three spaces, "   binarypath=Game.exe" is stored as "binarypath=Game.exe". A line indented less,
// such as an empty one, is kept whole.
std::vector<std::string> ReadmeSettingsBlocks() {
  std::vector<std::string> blocks;
  for (const fs::path& page : ManualPages()) {
    std::ifstream file(page);
    std::string line;
    bool inside = false;
    std::string indent;
    while (std::getline(file, line)) {
      // A block may stand indented in a list item.
      const std::size_t start = line.find_first_not_of(' ');
      // A blank line has no first non-space character, and substr would throw on npos.
      const std::string text = start == std::string::npos ? "" : line.substr(start);
      if (!inside && text == "```cfg") {
        inside = true;
        indent.assign(start, ' ');
        blocks.emplace_back();
      } else if (inside && text == "```") {
        inside = false;
      } else if (inside) {
        blocks.back() +=
            (line.compare(0, indent.size(), indent) == 0 ? line.substr(indent.size()) : line) +
            "\n";
      }
    }
  }
  return blocks;
}

TEST_F(ShippedExamples, EverySettingsFileInTheReadme) {
  const std::vector<std::string> blocks = ReadmeSettingsBlocks();
  // With no blocks found, the loop below would check nothing and the test would pass.
  ASSERT_FALSE(blocks.empty());
  for (const std::string& block : blocks) {
    const ReadmeExample* example = nullptr;
    for (const ReadmeExample& known : ReadmeExamples) {
      if (known.Settings == block) example = &known;
    }
    ASSERT_NE(example, nullptr) << "a manual example this test does not know:\n" << block;
    // Each block starts from an empty folder, so that programs, voice folders or a goggame file of
    // the block before can't influence its check.
    fs::remove_all(folder);
    fs::create_directories(folder);
    Write("launcher_settings.cfg", block);
    for (const std::string& file : example->Files) Write(file, ProgramBytes());
    for (const std::string& file : example->Files64) Write(file, ProgramBytes(0x8664));
    for (const std::string& name : example->Folders) MakeFolder(name);
    for (const auto& file : example->Other) Write(file.first, file.second);
    ExpectClean(block, example->Accepted);
  }
}

}  // namespace
