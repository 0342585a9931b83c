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

bool Said(const RunResult& result, const std::string& lines) {
  return result.Output.find(WithCrLf(lines)) != std::string::npos;
}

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

// This start's -language= beats a German saved at an earlier one; the saved
// choice stands right after argument, and the account says so.
TEST_F(PlayerLanguage, TheArgumentBeatsTheSavedChoice) {
  Lay("language_source=argument,store\nchoose_language=first\n"
      "player_language_file=%PLAYER_DATA%\\language.txt\n");
  folder.Write("Player/language.txt", "German\r\n");
  options.Arguments = {"-language=French"};
  EXPECT_EQ(Run({"--arguments", "-language=French", "--player-language", "German"}),
            Voice("French"));
  EXPECT_TRUE(
      Said("Saved choice asked after argument: language_source lists no player\n"
           "Player language (French) from the command line: -language=French\n"))
      << result.Output;
  // Without the argument, the saved choice.
  options.Arguments.clear();
  std::remove(folder.Path("Game/Game.report").c_str());
  EXPECT_EQ(Run({"--player-language", "German"}), Voice("German"));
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
  EXPECT_EQ(Record(shown, "buttons"), L"OK,Quit");
  EXPECT_EQ(Record(shown, "words"), L"Choose your language|OK|Quit");
  EXPECT_EQ(Record(shown, "focus"), L"list");
  // Typed as a player would, the German words follow the selection.
  EXPECT_EQ(Record(shown, "typed"), L"Deutsch");
  EXPECT_EQ(Record(shown, "typedwords"), L"W\u00E4hlen Sie Ihre Sprache|OK|Beenden");
  // Four whole rows, as many as there are languages: no scroll bar.
  EXPECT_EQ(Record(shown, "rows"), L"4");
  EXPECT_EQ(Record(shown, "wholerows"), L"1");
  EXPECT_EQ(Record(shown, "scrollbar"), L"0");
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

// A launcher started under another name is that file: the choice is not
// written over it, and the preview, which knows the build of the launcher
// in the folder, tells the same account.
TEST_F(PlayerLanguage, TheChoiceNeverReplacesTheLauncherUnderAnotherName) {
  folder.AddLauncher("Game/Play.exe");
  folder.AddProbe("Game/Game.exe");
  folder.Write("Game/launcher_settings.cfg",
               "binarypath=Game.exe\nlanguages=English,German\nchoose_language=first\n"
               "player_language_file=Play.exe\n");
  const std::string before = FileBytes(folder.Path("Game/Play.exe"));
  {
    ListDialogPicker picker(folder, "Game/Play.exe", "Deutsch");
    result = RunUnderWine(folder.Path("Game/Play.exe"), options);
    EXPECT_EQ(Record(picker.Wait(), "found"), L"1");
  }
  EXPECT_EQ(result.ExitCode, 0) << result.Output;
  EXPECT_EQ(FileBytes(folder.Path("Game/Play.exe")), before);
  EXPECT_TRUE(Said("\\Game\\Play.exe is not written, as it is this launcher")) << result.Output;
  ExpectPreviewMatches(folder.Path("Game"), folder.WindowsPath("Game"), result.Output,
                       result.ExitCode, options.Environment, {"--language-dialog", "German"});
}

// Every language the tables know, in each of six locales: each item's name
// and the dialog's words have their glyphs in the font that draws them;
// the words are those of the language selected, and follow the selection
// as the player types; the list shows every row whole, on the screen.
TEST(LanguageDialogFonts, EveryNameAndItsWordsHaveTheirGlyphsInSixLocales) {
  const std::string languages =
      "languages=English,German,French,Italian,Spanish,Brazilian,Russian,Polish,Japanese,"
      "Chinese Simplified,Chinese Traditional,Chinese,Arabic,Bulgarian,Czech,Danish,Dutch,"
      "Finnish,Greek,Hungarian,Indonesian,Korean,Norwegian,Portuguese,Romanian,"
      "Latin American Spanish,Swedish,Thai,Turkish,Ukrainian,Vietnamese\n";
  const struct {
    const char* Locale;
    const wchar_t* Selected;
    const wchar_t* Words;
    const char* Typed;  // UTF-8, as the picker's argument
    const char* Picked;
    const wchar_t* TypedWords;
  } cases[] = {
      {"en_US.UTF-8", L"English", L"Choose your language|OK|Quit", "Deutsch", "German",
       L"W\u00E4hlen Sie Ihre Sprache|OK|Beenden"},
      {"de_DE.UTF-8", L"Deutsch", L"W\u00E4hlen Sie Ihre Sprache|OK|Beenden",
       "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "Japanese",
       L"\u8A00\u8A9E\u3092\u9078\u629E\u3057\u3066\u304F\u3060\u3055\u3044|OK|\u7D42\u4E86"},
      {"ja_JP.UTF-8", L"\u65E5\u672C\u8A9E",
       L"\u8A00\u8A9E\u3092\u9078\u629E\u3057\u3066\u304F\u3060\u3055\u3044|OK|\u7D42\u4E86",
       "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", "Korean",
       L"\uC5B8\uC5B4\uB97C \uC120\uD0DD\uD558\uC138\uC694|\uD655\uC778|\uC885\uB8CC"},
      {"ko_KR.UTF-8", L"\uD55C\uAD6D\uC5B4",
       L"\uC5B8\uC5B4\uB97C \uC120\uD0DD\uD558\uC138\uC694|\uD655\uC778|\uC885\uB8CC",
       "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2", "Thai",
       L"\u0E40\u0E25\u0E37\u0E2D\u0E01\u0E20\u0E32\u0E29\u0E32\u0E02\u0E2D\u0E07"
       L"\u0E04\u0E38\u0E13|\u0E15\u0E01\u0E25\u0E07|\u0E2D\u0E2D\u0E01"},
      {"th_TH.UTF-8", L"\u0E44\u0E17\u0E22",
       L"\u0E40\u0E25\u0E37\u0E2D\u0E01\u0E20\u0E32\u0E29\u0E32\u0E02\u0E2D\u0E07"
       L"\u0E04\u0E38\u0E13|\u0E15\u0E01\u0E25\u0E07|\u0E2D\u0E2D\u0E01",
       "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9", "Arabic",
       L"\u0627\u062E\u062A\u0631 \u0644\u063A\u062A\u0643|\u0645\u0648\u0627\u0641\u0642|"
       L"\u062E\u0631\u0648\u062C"},
      {"ar_EG.UTF-8", L"\u0627\u0644\u0639\u0631\u0628\u064A\u0629",
       L"\u0627\u062E\u062A\u0631 \u0644\u063A\u062A\u0643|\u0645\u0648\u0627\u0641\u0642|"
       L"\u062E\u0631\u0648\u062C",
       "Espa\xC3\xB1ol (Latinoam\xC3\xA9rica)", "Latin American Spanish",
       L"Elige tu idioma|Aceptar|Salir"},
  };
  for (const auto& c : cases) {
    CaseFolder folder;
    folder.AddLauncher("Game/launcher.exe");
    folder.AddProbe("Game/Game.exe");
    folder.MakeDirectory("Player");
    folder.Write("Game/launcher_settings.cfg",
                 "binarypath=Game.exe\nchoose_language=always\n"
                 "player_language_file=%PLAYER_DATA%\\language.txt\n" +
                     languages);
    RunOptions options;
    options.Locale = c.Locale;
    options.Environment["PLAYER_DATA"] = Narrow(folder.WindowsPath("Player"));
    Report shown;
    RunResult result;
    {
      ListDialogPicker picker(folder, "Game/launcher.exe", c.Typed, c.Locale);
      result = RunUnderWine(folder.Path("Game/launcher.exe"), options);
      shown = picker.Wait();
    }
    EXPECT_EQ(result.ExitCode, 0) << c.Locale << result.Output;
    ExpectPreviewMatches(folder.Path("Game"), folder.WindowsPath("Game"), result.Output,
                         result.ExitCode, options.Environment, {"--language-dialog", c.Picked});
    ASSERT_EQ(Record(shown, "found"), L"1") << c.Locale;
    EXPECT_EQ(Record(shown, "caption"), L"Launcher") << c.Locale;
    EXPECT_EQ(Record(shown, "selected"), c.Selected) << c.Locale;
    // No name drawn as boxes, and none in English for want of a font.
    EXPECT_EQ(Record(shown, "lacking"), L"") << c.Locale << Narrow(Record(shown, "fonts"));
    EXPECT_EQ(Record(shown, "english"), L"") << c.Locale;
    EXPECT_EQ(Record(shown, "words"), c.Words) << c.Locale;
    EXPECT_EQ(Record(shown, "wordsdrawn"), L"1") << c.Locale;
    EXPECT_EQ(Record(shown, "typedwords"), c.TypedWords) << c.Locale;
    EXPECT_EQ(Record(shown, "typedwordsdrawn"), L"1") << c.Locale;
    // 31 whole rows fit a screen of 1024 pixels: no scroll bar.
    EXPECT_EQ(Record(shown, "rows"), L"31") << c.Locale;
    EXPECT_EQ(Record(shown, "wholerows"), L"1") << c.Locale;
    EXPECT_EQ(Record(shown, "scrollbar"), L"0") << c.Locale;
    EXPECT_EQ(Record(shown, "onscreen"), L"1") << c.Locale;
    const std::wstring items = Record(shown, "items");
    EXPECT_NE(items.find(L"|Espa\u00F1ol (Espa\u00F1a)|"), std::wstring::npos) << c.Locale;
    EXPECT_NE(items.find(L"|Portugu\u00EAs (Portugal)|"), std::wstring::npos) << c.Locale;
    EXPECT_TRUE(
        Said(result, "Chosen language (" + std::string(c.Picked) + ") in the language dialog\n"))
        << c.Locale << result.Output;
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
