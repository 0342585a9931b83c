// The language the player chose in the store, under Wine: a Steam library
// laid out in the case folder with SteamAppId in the environment, Epic's
// argument on the launcher's command line, GOG's files beside it; each
// compared with the preview.
#include <cstdio>
#include <string>
#include <vector>

#include "launch_fixture.h"
#include "wine_run.h"

namespace {

const char Voices[] = "languages=English,German,French\nlocalepath=Voices\nbinarypath=Game.exe\n";

// A game folder of its own below the case folder, with the launcher, the
// probe and a locale folder per language.
class Store : public ::testing::Test {
 protected:
  void Lay(const std::string& game, const std::string& settings) {
    game_ = game;
    folder.AddLauncher(game + "/launcher.exe");
    folder.AddProbe(game + "/Game.exe");
    for (const char* language : {"English", "German", "French"}) {
      folder.MakeDirectory(game + "/Voices " + language);
    }
    folder.Write(game + "/launcher_settings.cfg", settings);
  }

  // Runs it and gives the folder its program started in; the preview,
  // given `previewOptions`, must tell the same account.
  std::wstring Run(RunOptions options, const std::vector<std::string>& previewOptions = {}) {
    // A report of an earlier run must not stand for this one's.
    std::remove(folder.Path(game_ + "/Game.report").c_str());
    result = RunUnderWine(folder.Path(game_ + "/launcher.exe"), options);
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    ExpectPreviewMatches(folder.Path(game_), folder.WindowsPath(game_), result.Output,
                         result.ExitCode, options.Environment, previewOptions);
    return Record(WaitForReport(folder.Path(game_ + "/Game.report")), "directory");
  }

  std::wstring Voice(const std::string& language) const {
    return folder.WindowsPath(game_ + "/Voices " + language);
  }

  CaseFolder folder;
  RunResult result;
  std::string game_;
};

std::string Manifest(const std::string& installDir, const std::string& language) {
  return "\"AppState\"\n{\n\t\"appid\"\t\t\"4242\"\n\t\"installdir\"\t\t\"" + installDir +
         "\"\n\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"" + language + "\"\n\t}\n}\n";
}

TEST_F(Store, SteamsLanguageFromTheManifestOfItsLibrary) {
  Lay("steamapps/common/My Game", std::string("language_source=store\n") + Voices);
  folder.Write("steamapps/appmanifest_4242.acf", Manifest("My Game", "german"));
  RunOptions options;
  options.Environment["SteamAppId"] = "4242";
  EXPECT_EQ(Run(options, {"--steam-app-id", "4242"}), Voice("German"));
  EXPECT_NE(result.Output.find("Store language (German) from Steam app 4242: german\r\n"),
            std::string::npos)
      << result.Output;
}

TEST_F(Store, AnotherGamesManifestOrAnotherAppChangesNothing) {
  Lay("steamapps/common/My Game", std::string("language_source=store\n") + Voices);
  folder.Write("steamapps/appmanifest_4242.acf", Manifest("Other Game", "german"));
  RunOptions options;
  options.Environment["SteamAppId"] = "4242";
  EXPECT_EQ(Run(options, {"--steam-app-id", "4242"}), Voice("English"));
  EXPECT_NE(result.Output.find("Steam app 4242: appmanifest_4242.acf is for the folder Other "
                               "Game, not My Game: ignored\r\n"),
            std::string::npos)
      << result.Output;
  options.Environment["SteamAppId"] = "..\\4242";
  EXPECT_EQ(Run(options, {"--steam-app-id", "..\\4242"}), Voice("English"));
  EXPECT_EQ(result.Output.find("Steam app"), std::string::npos) << result.Output;
}

// Steam started the game: a GOG file left in its folder decides nothing,
// and Steam's unlisted choice hands over to the locale.
TEST_F(Store, ASteamPlayersStrayGogFileIsNotAsked) {
  Lay("steamapps/common/My Game", std::string("language_source=store\n") + Voices);
  folder.Write("steamapps/appmanifest_4242.acf", Manifest("My Game", "japanese"));
  folder.Write("steamapps/common/My Game/goggame-1.info",
               "{\"gameId\": \"1\", \"languages\": [\"de-DE\"]}");
  RunOptions options;
  options.Environment["SteamAppId"] = "4242";
  options.Locale = "fr_FR.UTF-8";
  EXPECT_EQ(Run(options, {"--steam-app-id", "4242"}), Voice("French"));
  EXPECT_NE(result.Output.find("Store language (Japanese) from Steam app 4242: japanese\r\n"
                               "Store language (Japanese) is not listed in languages: asking "
                               "the next source\r\n"
                               "Chosen language (French) for locale fr-FR\r\n"),
            std::string::npos)
      << result.Output;
  EXPECT_EQ(result.Output.find("GOG"), std::string::npos) << result.Output;
}

// One folder for Windows, whatever the case of letters beyond ASCII.
TEST_F(Store, InstallDirInAnotherCaseBeyondAscii) {
  Lay("steamapps/common/Spiele \xc3\xbc", std::string("language_source=store\n") + Voices);
  folder.Write("steamapps/appmanifest_4242.acf", Manifest("SPIELE \xc3\x9c", "german"));
  RunOptions options;
  options.Environment["SteamAppId"] = "4242";
  EXPECT_EQ(Run(options, {"--steam-app-id", "4242"}), Voice("German"));
}

// The fold that compares installdir, unit by unit against Windows' own.
TEST(NameCaseUnderWine, IsWindowsFoldForEveryUnit) {
  CaseFolder folder;
  const pid_t helper =
      StartUnderWine(WINTEST_EXE, {"fold", Narrow(folder.WindowsPath("fold.report"))});
  ASSERT_EQ(WaitForProgram(helper, 120), 0);
  const Report report = WaitForReport(folder.Path("fold.report"), 5);
  EXPECT_EQ(Record(report, "differ"), L"0") << Narrow(Record(report, "first"));
}

TEST_F(Store, EpicsTagByWholeSubtagsAndNotHiddenByAnEmptyOne) {
  Lay("Epic Game", std::string("language_source=store\n") + Voices);
  RunOptions options;
  options.Locale = "de_DE.UTF-8";
  options.Arguments = {"-epiclocale=frog"};
  EXPECT_EQ(Run(options, {"--arguments", "-epiclocale=frog"}), Voice("German"));
  options.Arguments = {"-epiclocale=", "-epiclocale=FR-ca"};
  EXPECT_EQ(Run(options, {"--arguments", "-epiclocale= -epiclocale=FR-ca"}), Voice("French"));
}

TEST_F(Store, EpicsArgumentOnTheLaunchersCommandLine) {
  Lay("Epic Game", std::string("language_source=store\n") + Voices);
  RunOptions options;
  options.Arguments = {"-AUTH_TYPE=exchangecode", "-epiclocale=fr"};
  EXPECT_EQ(Run(options, {"--arguments", "-AUTH_TYPE=exchangecode -epiclocale=fr"}),
            Voice("French"));
  EXPECT_NE(result.Output.find("Store language (French) from Epic: -epiclocale=fr\r\n"),
            std::string::npos)
      << result.Output;
  // A backslash that ends the argument before it leaves the blank a blank.
  options.Arguments = {"-dir=C:\\Games\\", "-epiclocale=de"};
  EXPECT_EQ(Run(options, {"--arguments", "-dir=C:\\Games\\ -epiclocale=de"}), Voice("German"));
}

TEST_F(Store, GogsFileOfTheBaseGameBesideTheLauncher) {
  Lay("GOG Game", std::string("language_source=display,store\n") + Voices);
  folder.Write("GOG Game/goggame-1207658924.info",
               "{\n  \"gameId\": \"1207658924\",\n  \"rootGameId\": \"1207658924\",\n"
               "  \"languages\": [\"de-DE\", \"en-US\"],\n  \"name\": \"G\\u00e4me\"\n}\n");
  folder.Write("GOG Game/goggame-1207658925.info",
               "{\"gameId\": \"1207658925\", \"rootGameId\": \"1207658924\", \"languages\": "
               "[\"fr-FR\"]}");
  folder.Write("GOG Game/goggame-1000.info", "{\"gameId\": 1000,}");
  RunOptions options;
  options.Locale = "ja_JP.UTF-8";
  EXPECT_EQ(Run(options), Voice("German"));
  EXPECT_NE(result.Output.find("GOG: goggame-1000.info is not well-formed JSON: ignored\r\n"
                               "Store language (German) from GOG (goggame-1207658924.info): "
                               "de-DE\r\n"),
            std::string::npos)
      << result.Output;
}

// A hostile info file as large as the launcher reads, nested far past the
// depth it takes: refused at once, and the base game's file still answers.
TEST_F(Store, AMebibyteOfNestingIsRefusedAtOnce) {
  Lay("GOG Game", std::string("language_source=store\n") + Voices);
  folder.Write("GOG Game/goggame-1000.info", std::string(1024 * 1024, '['));
  folder.Write("GOG Game/goggame-1207658924.info",
               "{\"gameId\": \"1207658924\", \"languages\": [\"de-DE\"]}");
  RunOptions options;
  options.TimeoutSeconds = 60;
  EXPECT_EQ(Run(options), Voice("German"));
  EXPECT_NE(result.Output.find("GOG: goggame-1000.info is not well-formed JSON: ignored\r\n"),
            std::string::npos)
      << result.Output;
}

// An object whose first byte inside opens an array is not JSON, however
// well the rest reads: refused, and the next base game's file answers.
TEST_F(Store, AnArrayAsAnObjectsKeyIsNotJson) {
  Lay("GOG Game", std::string("language_source=store\n") + Voices);
  folder.Write("GOG Game/goggame-1000.info",
               "{\"gameId\": \"1000\", \"x\": {[[]]}, \"languages\": [\"fr-FR\"]}");
  folder.Write("GOG Game/goggame-1207658924.info",
               "{\"gameId\": \"1207658924\", \"languages\": [\"de-DE\"]}");
  EXPECT_EQ(Run(RunOptions()), Voice("German"));
  EXPECT_NE(result.Output.find("GOG: goggame-1000.info is not well-formed JSON: ignored\r\n"),
            std::string::npos)
      << result.Output;
}

// A base game's file with a string that is not UTF-8 (ISO 8859-1's e with
// an acute accent, and a byte no UTF-8 holds) is not JSON, however well the
// rest reads: refused, and the next base game's file answers, whose name is
// UTF-8.
TEST_F(Store, AStringThatIsNotUtf8IsNotJson) {
  Lay("GOG Game", std::string("language_source=store\n") + Voices);
  folder.Write("GOG Game/goggame-1000.info",
               "{\"gameId\": \"1000\", \"name\": \"Caf\xe9 \xff\", \"languages\": [\"fr-FR\"]}");
  folder.Write(
      "GOG Game/goggame-1207658924.info",
      "{\"gameId\": \"1207658924\", \"name\": \"Caf\xc3\xa9\", \"languages\": [\"de-DE\"]}");
  EXPECT_EQ(Run(RunOptions()), Voice("German"));
  EXPECT_NE(result.Output.find("GOG: goggame-1000.info is not well-formed JSON: ignored\r\n"
                               "Store language (German) from GOG (goggame-1207658924.info): "
                               "de-DE\r\n"),
            std::string::npos)
      << result.Output;
}

// Far more files than a game holds, listed in whatever order the file
// system keeps: the base game's, first in name order, is still read, every
// other counted.
TEST_F(Store, GogsFirstFilesByNameAmongThousands) {
  Lay("GOG Game", std::string("language_source=store\n") + Voices);
  for (int i = 0; i < 1100; ++i) {
    const std::string id = std::to_string(2000 + i);
    folder.Write("GOG Game/goggame-" + id + ".info",
                 "{\"gameId\": \"" + id + "\", \"rootGameId\": \"1\", \"languages\": [\"fr\"]}");
  }
  folder.Write("GOG Game/goggame-1.info", "{\"gameId\": \"1\", \"languages\": [\"de-DE\"]}");
  EXPECT_EQ(Run(RunOptions()), Voice("German"));
  EXPECT_NE(result.Output.find("GOG: 1037 goggame-*.info files beyond the first 64 are left "
                               "unread\r\nStore language (German) from GOG (goggame-1.info): "
                               "de-DE\r\n"),
            std::string::npos)
      << result.Output;
}

}  // namespace
