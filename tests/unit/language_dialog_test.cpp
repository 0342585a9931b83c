// The launcher's language dialog on the simulated platform: when each mode
// shows it, what it lists and selects, OK with its saved choice, Cancel, and
// the table of the languages' own names it shows.
#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>

#include "language/language_names.h"
#include "launcher/launch_sequence.h"
#include "launcher/launch_state.h"
#include "simulated_launch.h"

namespace {

const wchar_t SavedFile[] = L"C:\\Users\\Player\\AppData\\Local\\My Game\\language.txt";

class LanguageDialog : public SimulatedLaunch {
 protected:
  void SetUp() override {
    SimulatedLaunch::SetUp();
    Simulated.Environment[L"LOCALAPPDATA"] = L"C:\\Users\\Player\\AppData\\Local";
  }

  // Launches with these settings beside the common ones; gives the language.
  std::wstring Launch(const std::string& settings, int expectedExit = 0) {
    Simulated.Output.clear();
    Simulated.LanguageDialogs.clear();
    Simulated.ProcessesCreated.clear();
    ResetLaunchState();
    // The case's own lines first: the first of a key counts.
    WriteSettings(settings +
                  "binarypath=Game.exe\nlanguages=English,German,Klingon,Latin American Spanish\n"
                  "player_language_file=%LOCALAPPDATA%\\My Game\\language.txt\n");
    LaunchTrace trace;
    EXPECT_EQ(RunLaunchSequence(&trace), expectedExit) << Output();
    return trace.Language == nullptr ? L"" : trace.Language;
  }

  bool Said(const std::string& line) const { return Output().find(line) != std::string::npos; }
};

TEST_F(LanguageDialog, AtFirstStartItListsTheLanguagesByTheirOwnNamesAndSavesTheChoice) {
  Simulated.LanguageDialogAnswer = 1;
  EXPECT_EQ(Launch("language_source=player\nchoose_language=first\n"), L"German");
  ASSERT_EQ(Simulated.LanguageDialogs.size(), 1u);
  const auto& shown = Simulated.LanguageDialogs[0];
  EXPECT_EQ(shown.Title, L"Launcher");
  const std::vector<std::wstring> items = {L"English", L"Deutsch",
                                           L"Espa\u00F1ol (Latinoam\u00E9rica)"};
  EXPECT_EQ(shown.Items, items);
  EXPECT_EQ(shown.Selected, 0);
  EXPECT_TRUE(
      Said("Shows the language dialog: English selected\n"
           "Chosen language (German) in the language dialog\n"
           "Saved choice (German) in C:\\Users\\Player\\AppData\\Local\\My Game\\"
           "language.txt\n"))
      << Output();
  EXPECT_EQ(Simulated.Files[SavedFile], "German\r\n");
  EXPECT_EQ(Simulated.ProcessesCreated.size(), 1u);
  // The next start takes the saved choice, without the dialog.
  Simulated.LanguageDialogAnswer = -1;
  EXPECT_EQ(Launch("language_source=player\nchoose_language=first\n"), L"German");
  EXPECT_TRUE(Simulated.LanguageDialogs.empty());
}

TEST_F(LanguageDialog, CancelStartsNothingAndEndsWithZeroAndAWholeLog) {
  Simulated.LanguageDialogAnswer = -1;
  Simulated.Directories.insert(L"C:\\Users\\Player\\AppData\\Local\\My Game");
  Launch("choose_language=always\nlog_file=%LOCALAPPDATA%\\My Game\\launcher.log\n");
  EXPECT_TRUE(Said("Language dialog cancelled: nothing is started\n")) << Output();
  EXPECT_TRUE(Simulated.ProcessesCreated.empty());
  EXPECT_EQ(Simulated.Files.count(SavedFile), 0u);
  // The log ends where standard output does.
  std::string log;
  for (char c : Output()) log += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(Simulated.Files.at(L"C:\\Users\\Player\\AppData\\Local\\My Game\\launcher.log"), log);
}

TEST_F(LanguageDialog, WhenEachModeShowsIt) {
  Simulated.LanguageDialogAnswer = 0;
  const struct {
    std::string Settings;
    bool Saved;
    bool Shift;
    const wchar_t* CommandLine;
    bool Shown;
  } cases[] = {
      {"choose_language=first\n", false, false, L"launcher", true},
      {"choose_language=first\n", true, false, L"launcher", false},
      {"choose_language=first\n", true, false, L"launcher -Choose-Language", true},
      {"choose_language=shift\n", true, false, L"launcher", false},
      {"choose_language=shift\n", true, true, L"launcher", true},
      {"choose_language=shift\n", false, false, L"launcher", true},
      {"choose_language=always\n", true, false, L"launcher", true},
      {"choose_language=never\n", false, false, L"launcher", false},
      {"choose_language=always\nforce_language=German\n", false, false, L"launcher", false},
      {"choose_language=always\nlanguages=English,Klingon\n", false, false, L"launcher", false},
      {"", false, false, L"launcher -choose-language", false},
  };
  for (const auto& c : cases) {
    if (c.Saved) {
      Simulated.Files[SavedFile] = "Latin American Spanish\n";
    } else {
      Simulated.Files.erase(SavedFile);
    }
    Simulated.ShiftHeld = c.Shift;
    Simulated.CommandLine = c.CommandLine;
    Launch(c.Settings);
    EXPECT_EQ(Simulated.LanguageDialogs.size(), c.Shown ? 1u : 0u)
        << c.Settings << " saved " << c.Saved << Output();
  }
  // Without player in language_source, a saved choice still counts.
  Simulated.Files[SavedFile] = "Latin American Spanish\n";
  Simulated.CommandLine = L"launcher";
  EXPECT_EQ(Launch("choose_language=first\n"), L"Latin American Spanish");
  EXPECT_TRUE(Simulated.LanguageDialogs.empty());
}

TEST_F(LanguageDialog, TheSourcesLanguageIsSelected) {
  Simulated.LanguageDialogAnswer = -3;  // OK on what is selected
  Simulated.CommandLine = L"launcher -language=es-MX";
  EXPECT_EQ(Launch("language_source=argument\nchoose_language=first\n"), L"Latin American Spanish");
  ASSERT_EQ(Simulated.LanguageDialogs.size(), 1u);
  EXPECT_EQ(Simulated.LanguageDialogs[0].Selected, 2);
}

TEST_F(LanguageDialog, AChoiceThatCannotBeSavedStillStarts) {
  Simulated.UnwritableFiles.insert(SavedFile);
  Simulated.LanguageDialogAnswer = 1;
  EXPECT_EQ(Launch("choose_language=first\n"), L"German");
  EXPECT_TRUE(
      Said("Saved choice C:\\Users\\Player\\AppData\\Local\\My Game\\language.txt "
           "cannot be written (error 5): the choice is not saved\n"))
      << Output();
  EXPECT_EQ(Simulated.ProcessesCreated.size(), 1u);
  // No dialog at all: the launch goes on with the sources' language.
  Simulated.LanguageDialogAnswer = -2;
  EXPECT_EQ(Launch("choose_language=always\n"), L"English");
  EXPECT_TRUE(Said("The language dialog cannot be shown: continuing with language=English\n"));
}

// OK replaces the file player_language_file names: never one the launch
// needs, the game's own settings, nor a device or another file's stream.
TEST_F(LanguageDialog, TheChoiceNeverReplacesAFileItMustNot) {
  const std::string settingsBytes = "choose_language=always\nplayer_language_file=";
  const struct {
    const char* Written;
    const wchar_t* File;
    const char* Reason;
  } cases[] = {
      {"launcher_settings.cfg", L"C:\\Games\\Launcher\\launcher_settings.cfg",
       "it is the settings file"},
      {"game.EXE", L"C:\\Games\\Launcher\\Game.exe", "it is the program binarypath names"},
      // A program named without its extension is the .exe Windows adds.
      {"Game.exe\nbinarypath=Game", L"C:\\Games\\Launcher\\Game.exe",
       "it is the program binarypath names"},
      {"bin\\Game64.exe\nbinarypath64=bin\\Game64", L"C:\\Games\\Launcher\\bin\\Game64.exe",
       "it is the program binarypath64 names"},
      {"launcher.exe", L"C:\\Games\\Launcher\\launcher.exe", "it is this launcher"},
      {"%LOCALAPPDATA%\\My Game\\settings.ini",
       L"C:\\Users\\Player\\AppData\\Local\\My Game\\settings.ini",
       "it is the game's settings file"},
      {"goggame-1207.info", L"C:\\Games\\Launcher\\goggame-1207.info", "it is a store's file"},
      {"COM1.txt", nullptr, "COM1 is a device, not a file"},
      {"\\??\\pipe\\x", nullptr,
       "a path in the \\\\.\\, \\\\?\\ or \\??\\ form can reach a device"},
      {"\\\\.\\pipe\\x", nullptr,
       "a path in the \\\\.\\, \\\\?\\ or \\??\\ form can reach a device"},
      {"language.txt:hidden", nullptr, "a colon in its name names a stream of another file"},
  };
  for (const auto& c : cases) {
    Simulated.Files.clear();
    Simulated.Files[L"C:\\Games\\Launcher\\Game.exe"] = "MZ\x90";
    Simulated.Files[L"C:\\Games\\Launcher\\bin\\Game64.exe"] = "MZ\x90";
    Simulated.Files[L"C:\\Users\\Player\\AppData\\Local\\My Game\\settings.ini"] = "Language=fr\n";
    Simulated.Files[L"C:\\Games\\Launcher\\goggame-1207.info"] = "{\"gameId\":\"1207\"}";
    Simulated.LanguageDialogAnswer = 1;
    EXPECT_EQ(Launch(settingsBytes + c.Written +
                     "\ngame_language_file=%LOCALAPPDATA%\\My Game\\settings.ini\n"
                     "game_language_key=Language\n"),
              L"German")
        << c.Written;
    EXPECT_TRUE(Said(std::string(", as ") + c.Reason + ": the choice is not saved\n"))
        << c.Written << Output();
    // Whatever was there stays: the settings, the program, the game's INI.
    if (c.File != nullptr) {
      EXPECT_NE(Simulated.Files[c.File], "German\r\n") << c.Written;
    }
    EXPECT_EQ(Simulated.ProcessesCreated.size(), 1u) << c.Written;
  }
}

TEST(NativeLanguageNames, EveryLanguageByItsOwnName) {
  std::set<std::wstring> natives;
  std::size_t languages = LanguageNamesSize;
  for (const wchar_t* language : LanguageNames) natives.insert(NativeLanguageName(language));
  for (std::size_t row = 0; row < FurtherLanguageTableSize; ++row) {
    const wchar_t* language = FurtherLanguageTable[row].Language;
    bool earlier = false;
    for (std::size_t before = 0; before < row; ++before) {
      earlier = earlier || FurtherLanguageTable[before].Language == language;
    }
    if (earlier) continue;
    ++languages;
    // A language without a row would show its English name.
    EXPECT_NE(std::wstring(NativeLanguageName(language)), std::wstring(language));
    natives.insert(NativeLanguageName(language));
  }
  // One name each, none shared, and each language has its row.
  EXPECT_EQ(natives.size(), languages);
  EXPECT_EQ(NativeNameTableSize, languages);
  const struct {
    const wchar_t* Language;
    const wchar_t* Native;
  } known[] = {{L"German", L"Deutsch"},
               {L"French", L"Fran\u00E7ais"},
               {L"Japanese", L"\u65E5\u672C\u8A9E"},
               {L"Latin American Spanish", L"Espa\u00F1ol (Latinoam\u00E9rica)"},
               {L"Chinese Simplified", L"\u7B80\u4F53\u4E2D\u6587"},
               {L"Chinese Traditional", L"\u7E41\u9AD4\u4E2D\u6587"},
               {L"Korean", L"\uD55C\uAD6D\uC5B4"},
               {L"English", L"English"},
               {L"Klingon", L"Klingon"}};
  for (const auto& k : known) EXPECT_EQ(std::wstring(NativeLanguageName(k.Language)), k.Native);
}

}  // namespace
