// The player's own choice of language under Wine: the -language= argument,
// the saved choice in a file a variable names, the game's own INI file;
// each compared with the preview, told of the saved choice and of the
// game's file where they lie outside the launcher's folder.
#include <cstdio>
#include <string>
#include <vector>

#include "launch_fixture.h"
#include "wine_run.h"

namespace {

const char Voices[] =
    "languages=English,German,French,Japanese\nlocalepath=Voices\nbinarypath=Game.exe\n";

class PlayerLanguage : public ::testing::Test {
 protected:
  void Lay(const std::string& settings) {
    folder.AddLauncher("Game/launcher.exe");
    folder.AddProbe("Game/Game.exe");
    for (const char* language : {"English", "German", "French", "Japanese"}) {
      folder.MakeDirectory(std::string("Game/Voices ") + language);
    }
    folder.MakeDirectory("Player");
    folder.Write("Game/launcher_settings.cfg", settings + Voices);
    options.Environment["PLAYER_DATA"] = Narrow(folder.WindowsPath("Player"));
  }

  // Runs it and gives the folder its program started in; the preview,
  // given `previewOptions`, must tell the same account.
  std::wstring Run(const std::vector<std::string>& previewOptions = {}) {
    result = RunUnderWine(folder.Path("Game/launcher.exe"), options);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    ExpectPreviewMatches(folder.Path("Game"), folder.WindowsPath("Game"), result.Output,
                         result.ExitCode, options.Environment, previewOptions);
    return Record(WaitForReport(folder.Path("Game/Game.report")), "directory");
  }

  std::wstring Voice(const std::string& language) const {
    return folder.WindowsPath("Game/Voices " + language);
  }

  bool Said(const std::string& lines) const {
    return result.Output.find(WithCrLf(lines)) != std::string::npos;
  }

  CaseFolder folder;
  RunOptions options;
  RunResult result;
};

TEST_F(PlayerLanguage, TheArgumentOnTheLaunchersCommandLine) {
  Lay("language_source=argument\n");
  options.Arguments = {"-Language=German"};
  EXPECT_EQ(Run({"--arguments", "-Language=German"}), Voice("German"));
  EXPECT_TRUE(
      Said("Player language (German) from the command line: -Language=German\n"
           "Chosen language (German) from the command line\n"))
      << result.Output;
}

TEST_F(PlayerLanguage, TheSavedChoiceInTheFileAVariableNames) {
  Lay("language_source=player,locale\nplayer_language_file=%PLAYER_DATA%\\language.txt\n");
  folder.Write("Player/language.txt", "ja\r\n");
  EXPECT_EQ(Run({"--player-language", "ja"}), Voice("Japanese"));
  EXPECT_TRUE(Said("Player language (Japanese) from the saved choice: ja\n")) << result.Output;
  // A file that is no saved choice: the locale's language, and a line.
  folder.Write("Player/language.txt", std::string("\xFF\xFEj\0a\0", 6));
  std::remove(folder.Path("Game/Game.report").c_str());
  result = RunUnderWine(folder.Path("Game/launcher.exe"), options);
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_TRUE(Said("\\Player\\language.txt is not UTF-8 text: ignored\n")) << result.Output;
  EXPECT_EQ(Record(WaitForReport(folder.Path("Game/Game.report")), "directory"), Voice("English"));
}

TEST_F(PlayerLanguage, TheGamesOwnIniFile) {
  Lay("language_source=game\ngame_language_file=%PLAYER_DATA%\\settings.ini\n"
      "game_language_key=Options/Language\n");
  const std::string ini =
      "; written by the game\r\n[Video]\r\nLanguage=de\r\n[Options]\r\n"
      "Language=fr\r\n";
  folder.Write("Player/settings.ini", ini);
  EXPECT_EQ(Run({"--game-language-file", folder.Path("Player/settings.ini")}), Voice("French"));
  EXPECT_TRUE(Said("Player language (French) from the game's settings: Options/Language=fr\n"))
      << result.Output;
}

TEST_F(PlayerLanguage, TheGamesIniInsideTheFolderInUtf16) {
  Lay("language_source=game\ngame_language_file=game.ini\ngame_language_key=options/LANGUAGE\n");
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("[Options]\r\nLanguage=fr\r\n")) utf16 += std::string(1, c) + '\0';
  folder.Write("Game/game.ini", utf16);
  EXPECT_EQ(Run(), Voice("French"));
}

// A device is never read as a file: a serial port's read would wait for
// ever, and nothing would start.
TEST_F(PlayerLanguage, ADeviceNamedAsTheFilesIsNeverRead) {
  Lay("language_source=player,game\nplayer_language_file=COM1\ngame_language_file=com1.ini\n"
      "game_language_key=Language\n");
  options.TimeoutSeconds = 30;
  EXPECT_EQ(Run(), Voice("English"));
  EXPECT_TRUE(Said("\\Game\\COM1 is not read, as COM1 is a device, not a file: no choice saved\n"))
      << result.Output;
  EXPECT_TRUE(Said("\\Game\\com1.ini is not read, as com1 is a device, not a file: ignored\n"))
      << result.Output;
}

// The dialog at first start, read and answered as a player would; the next
// start takes the saved choice without it.
TEST_F(PlayerLanguage, TheDialogAtFirstStartSavesTheChoice) {
  Lay("language_source=player\nchoose_language=first\n"
      "player_language_file=%PLAYER_DATA%\\Saves\\language.txt\n");
  Report shown;
  {
    ListDialogPicker picker(folder, "Game/launcher.exe", "Deutsch");
    EXPECT_EQ(Run({"--language-dialog", "German"}), Voice("German"));
    shown = picker.Wait();
  }
  EXPECT_EQ(Record(shown, "found"), L"1");
  EXPECT_EQ(Record(shown, "caption"), L"Launcher");
  EXPECT_EQ(Record(shown, "items"), L"English|Deutsch|Fran\u00E7ais|\u65E5\u672C\u8A9E");
  EXPECT_EQ(Record(shown, "selected"), L"English");
  EXPECT_EQ(Record(shown, "buttons"), L"OK,Cancel");
  EXPECT_EQ(Record(shown, "focus"), L"list");
  EXPECT_TRUE(
      Said("Shows the language dialog: English selected\n"
           "Chosen language (German) in the language dialog\n"))
      << result.Output;
  // The folder on the way was made for it.
  EXPECT_EQ(FileBytes(folder.Path("Player/Saves/language.txt")), "German\r\n");
  std::remove(folder.Path("Game/Game.report").c_str());
  options.TimeoutSeconds = 40;
  EXPECT_EQ(Run({"--player-language", "German"}), Voice("German"));
  EXPECT_EQ(result.Output.find("language dialog"), std::string::npos) << result.Output;
}

// OK never replaces a file the launch needs or a store's: the choice is
// not saved, and the program still starts in it.
TEST_F(PlayerLanguage, TheChoiceNeverReplacesTheSettingsTheProgramOrAStoresFile) {
  for (const char* file : {"launcher_settings.cfg", "Game.exe", "goggame-1207.info"}) {
    Lay(std::string("choose_language=always\nplayer_language_file=") + file + "\n");
    folder.Write("Game/goggame-1207.info", "{\"gameId\":\"1207\",\"languages\":[\"fr-FR\"]}");
    const std::string before = FileBytes(folder.Path(std::string("Game/") + file));
    {
      ListDialogPicker picker(folder, "Game/launcher.exe", "Deutsch");
      EXPECT_EQ(Run({"--language-dialog", "German"}), Voice("German")) << file;
      EXPECT_EQ(Record(picker.Wait(), "found"), L"1") << file;
    }
    EXPECT_EQ(FileBytes(folder.Path(std::string("Game/") + file)), before) << file;
    EXPECT_TRUE(Said(std::string("\\Game\\") + file + " is not written, as it is "))
        << result.Output;
    std::remove(folder.Path("Game/Game.report").c_str());
  }
}

TEST_F(PlayerLanguage, CancelOrClosingTheDialogStartsNothing) {
  Lay("choose_language=always\nplayer_language_file=%PLAYER_DATA%\\language.txt\n");
  for (const char* answer : {"cancel", "close"}) {
    ListDialogPicker picker(folder, "Game/launcher.exe", answer);
    result = RunUnderWine(folder.Path("Game/launcher.exe"), options);
    EXPECT_EQ(Record(picker.Wait(), "found"), L"1") << answer;
    EXPECT_EQ(result.ExitCode, 0) << answer << result.Output;
    EXPECT_TRUE(Said("Language dialog cancelled: nothing is started\n")) << result.Output;
    ExpectPreviewMatches(folder.Path("Game"), folder.WindowsPath("Game"), result.Output,
                         result.ExitCode, options.Environment, {"--language-dialog", "cancel"});
  }
  EXPECT_FALSE(FileBytes(folder.Path("Game/Game.report")).size() > 0);
  EXPECT_TRUE(FileBytes(folder.Path("Player/language.txt")).empty());
}

}  // namespace
