// The language the player chose in the store, on the simulated platform:
// Epic's argument, Steam's manifest, GOG's info files, and the order in which
// language_source asks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/name_case.h"
#include "language/language_source.h"
#include "launcher/launch_sequence.h"
#include "simulated_launch.h"
#include "stores/store_language.h"

namespace {

// Exactly one folder below steamapps\common, so two steps up from it reach steamapps, where the
// manifest lies.
const wchar_t SteamGame[] = L"C:\\Steam\\steamapps\\common\\My Game";
// Spelled with its ..\.. left in, just as SteamManifestPath builds it. Opened compares whole
// strings, so a normalised path to the same file would not be found.
const wchar_t SteamManifestFile[] =
    L"C:\\Steam\\steamapps\\common\\My Game\\..\\..\\appmanifest_4242.acf";

// The language goes under UserConfig. Both values are put between the quotes unescaped, so a quote
// in either would change the structure of the file, not just the value.
std::string Manifest(const std::string& installDir, const std::string& language) {
  return "\"AppState\"\n{\n\t\"appid\"\t\t\"4242\"\n\t\"installdir\"\t\t\"" + installDir +
         "\"\n\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"" + language + "\"\n\t}\n}\n";
}

// A test sets up the simulated platform first, then calls Settings, then Launch, and last reads
// Output() and the lists of what was opened. Settings derives its folder from ModulePath, so the
// launcher has to be in its place before that call.
class StoreLanguage : public SimulatedLaunch {
 protected:
  // Tests that loop over a table call this again by hand, so that each row starts from the same
  // state. The en-US locale makes English the visible sign that no store answered.
  void SetUp() override {
    SimulatedLaunch::SetUp();
    Simulated.LocaleName = L"en-US";
  }

  // A launcher in a Steam library, started by Steam for app 4242.
  void InSteamLibrary(const std::string& manifest) {
    // Moving the launcher here also moves the folder Settings writes to.
    Simulated.ModulePath = std::wstring(SteamGame) + L"\\launcher.exe";
    Simulated.Directories.insert(SteamGame);
    Simulated.Environment[L"SteamAppId"] = L"4242";
    Simulated.Files[SteamManifestFile] = manifest;
  }

  // Writes the whole file anew next to the launcher, so a second call replaces the first one's
  // settings instead of adding to them.
  void Settings(const std::string& settings) {
    // Everything before the last backslash: C:\Games\Launcher\Launcher.exe gives
    // C:\Games\Launcher, which is why the file name below begins with a backslash.
    const std::wstring folder = Simulated.ModulePath.substr(0, Simulated.ModulePath.rfind(L'\\'));
    Simulated.Files[folder + L"\\launcher_settings.cfg"] = "binarypath=Game.exe\n" + settings;
  }

  // Returns a copy of the language, so an answer stays valid whatever a later launch does to the
  // trace. The exit code is checked with EXPECT because gtest's ASSERT macros need a function
  // returning void.
  std::wstring Launch() {
    EXPECT_EQ(RunLaunchSequence(&trace), 0) << Output();
    // A wstring must not be built from a null pointer. As an empty string, a missing language
    // fails the caller's comparison in a readable way.
    return trace.Language == nullptr ? L"" : trace.Language;
  }

  // Tells a store that was never asked from one that was asked and had no usable answer, which the
  // chosen language alone often cannot show.
  bool Opened(const std::wstring& path) const {
    return std::find(Simulated.FilesOpened.begin(), Simulated.FilesOpened.end(), path) !=
           Simulated.FilesOpened.end();
  }

  LaunchTrace trace;
};

// The last two rows repeat known codes in other cases: GERMAN and SChinese must find the same tags
// as german and schinese.
TEST(SteamLanguageTag, EveryCodeSteamUses) {
  const struct {
    const wchar_t* Code;
    const wchar_t* Tag;
  } cases[] = {
      {L"english", L"en"},      {L"german", L"de"},        {L"french", L"fr"},
      {L"italian", L"it"},      {L"spanish", L"es-ES"},    {L"latam", L"es-419"},
      {L"brazilian", L"pt-BR"}, {L"portuguese", L"pt-PT"}, {L"russian", L"ru"},
      {L"polish", L"pl"},       {L"japanese", L"ja"},      {L"schinese", L"zh-CN"},
      {L"tchinese", L"zh-TW"},  {L"thai", L"th"},          {L"ukrainian", L"uk"},
      {L"koreana", L"ko"},      {L"arabic", L"ar"},        {L"bulgarian", L"bg"},
      {L"czech", L"cs"},        {L"danish", L"da"},        {L"dutch", L"nl"},
      {L"finnish", L"fi"},      {L"greek", L"el"},         {L"hungarian", L"hu"},
      {L"indonesian", L"id"},   {L"norwegian", L"no"},     {L"romanian", L"ro"},
      {L"swedish", L"sv"},      {L"turkish", L"tr"},       {L"vietnamese", L"vi"},
      {L"GERMAN", L"de"},       {L"SChinese", L"zh-CN"},
  };
  for (const auto& c : cases) {
    ASSERT_NE(SteamLanguageTag(c.Code), nullptr) << c.Code;
    EXPECT_STREQ(SteamLanguageTag(c.Code), c.Tag) << c.Code;
  }
  // Near misses, since a code has to match as a whole: Steam's word for Korean is koreana, a
  // trailing blank counts, and a known code with one more character after it is unknown. The
  // answer for these is null, not an empty tag.
  for (const wchar_t* code : {L"korean", L"deutsch", L"", L"german ", L"english\u0130"}) {
    EXPECT_EQ(SteamLanguageTag(code), nullptr) << code;
  }
}

// Regions come out in capitals, scripts with one capital, and an underscore counts as a hyphen, so
// pt_br becomes pt-BR. Chinese is reduced to two tags by its script, and a region after the script
// is dropped: zh-Hant-HK gives zh-TW. Other scripts stay, as in sr-Latn-RS.
TEST(CanonicalLanguageTag, ReadsTagsWithoutRegardToCase) {
  const struct {
    const wchar_t* Tag;
    const wchar_t* Canonical;
  } cases[] = {
      {L"de", L"de"},
      {L"en-us", L"en-US"},
      {L"EN-US", L"en-US"},
      {L"pt_br", L"pt-BR"},
      {L"es-419", L"es-419"},
      {L"zh-Hans", L"zh-CN"},
      {L"ZH-HANS", L"zh-CN"},
      {L"zh-hant", L"zh-TW"},
      {L"zh-Hant-HK", L"zh-TW"},
      {L"zh-Hans-SG", L"zh-CN"},
      {L"sr-latn-rs", L"sr-Latn-RS"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(CanonicalLanguageTag(c.Tag), c.Canonical) << c.Tag;
}

// Backslashes count only before a quote: each pair there gives one, and an odd one left over makes
// the quote literal. So a\\"b c" is a\b c, with the quote opening a quoted part, and a\"b is a"b.
// The program name has no such escapes, so "C:\a\" ends at its second quote.
TEST(CommandLineArguments, FollowWindowsRules) {
  const struct {
    const wchar_t* CommandLine;
    std::vector<std::wstring> Arguments;
  } cases[] = {
      {L"\"C:\\My Games\\launcher.exe\" -epiclocale=de -x",
       {L"C:\\My Games\\launcher.exe", L"-epiclocale=de", L"-x"}},
      {L"launcher.exe \"-epiclocale=pt-BR\"\t-AUTH_TYPE=exchangecode",
       {L"launcher.exe", L"-epiclocale=pt-BR", L"-AUTH_TYPE=exchangecode"}},
      {L"l a\\\\\"b c\" d", {L"l", L"a\\b c", L"d"}},
      {L"l a\\\"b \\\\c", {L"l", L"a\"b", L"\\\\c"}},
      {L"l \"a\"\"b\" \"\"", {L"l", L"a\"b", L""}},
      {L"\"C:\\a\\\" b", {L"C:\\a\\", L"b"}},
      {L"l   ", {L"l"}},
      // Backslashes before a blank are themselves, and the blank still ends
      // the argument.
      {L"l -dir=C:\\Games\\ -epiclocale=fr", {L"l", L"-dir=C:\\Games\\", L"-epiclocale=fr"}},
      {L"l \\\t-epiclocale=fr \\\\", {L"l", L"\\", L"-epiclocale=fr", L"\\\\"}},
  };
  // The program name is the first element of the result. Blanks at the end add no argument, while
  // an empty pair of quotes adds an empty one.
  for (const auto& c : cases)
    EXPECT_EQ(CommandLineArguments(c.CommandLine), c.Arguments) << c.CommandLine;
}

// The path climbs one level for each folder from the launcher's up to common. From G\bin\x64 that
// is x64, bin, G and Common, hence four steps. The installdir is the folder right below common,
// and where steamapps\common occurs twice, the last one counts, giving B and not A.
TEST(SteamManifestPath, OnlyInsideALibrarysCommonFolder) {
  const struct {
    const wchar_t* Folder;
    bool Found;
    const wchar_t* Path;
    const wchar_t* InstallDir;
  } cases[] = {
      {L"C:\\Steam\\steamapps\\common\\My Game", true,
       L"C:\\Steam\\steamapps\\common\\My Game\\..\\..\\appmanifest_7.acf", L"My Game"},
      {L"D:\\Lib\\SteamApps\\Common\\G\\bin\\x64", true,
       L"D:\\Lib\\SteamApps\\Common\\G\\bin\\x64\\..\\..\\..\\..\\appmanifest_7.acf", L"G"},
      {L"C:\\Steam\\steamapps\\common", false, L"", L""},
      {L"C:\\Steam\\steamapps\\My Game", false, L"", L""},
      {L"C:\\Games\\My Game", false, L"", L""},
      {L"C:\\steamapps\\common\\A\\steamapps\\common\\B", true,
       L"C:\\steamapps\\common\\A\\steamapps\\common\\B\\..\\..\\appmanifest_7.acf", L"B"},
  };
  for (const auto& c : cases) {
    // Declared anew for each row, so the rows that find nothing show that both outputs stay empty.
    std::wstring path;
    std::wstring installDir;
    EXPECT_EQ(SteamManifestPath(c.Folder, L"7", path, installDir), c.Found) << c.Folder;
    EXPECT_EQ(path, c.Path) << c.Folder;
    EXPECT_EQ(installDir, c.InstallDir) << c.Folder;
  }
}

// The manifest says "my game" and the folder is My Game, so this also passes through the
// comparison without regard to case. The account lines are searched as one string, which proves
// that they follow one another directly.
TEST_F(StoreLanguage, SteamsChoiceIsTakenWhereLanguagesListsIt) {
  InSteamLibrary(Manifest("my game", "german"));
  Settings("language_source=store\nlanguages=English,German\n");
  EXPECT_EQ(Launch(), L"German");
  EXPECT_NE(Output().find("language_source=store\n"
                          "Store language (German) from Steam app 4242: german\n"
                          "Chosen language (German) from Steam app 4242\n"),
            std::string::npos)
      << Output();
  EXPECT_TRUE(Opened(SteamManifestFile));
}

// There is no UserConfig block at all here. The code latam has to get through the tag es-419 to
// the name that languages lists.
TEST_F(StoreLanguage, MountedConfigWhenUserConfigSaysNothing) {
  InSteamLibrary(
      "\"AppState\"\n{\n\t\"installdir\"\t\t\"My Game\"\n\t\"MountedConfig\"\n\t{\n"
      "\t\t\"language\"\t\t\"latam\"\n\t}\n}\n");
  Settings("language_source=store\nlanguages=English,Latin American Spanish\n");
  EXPECT_EQ(Launch(), L"Latin American Spanish");
}

// The cut at 60 bytes falls inside the key UserConfig, after a complete installdir, so only the
// check of the form can refuse that file. The oversized one is a good manifest followed by blanks,
// refused for its length alone. The last row is a good file with an unknown code, for which no
// refusal is reported.
TEST_F(StoreLanguage, RefusedSteamFilesChangeNothing) {
  const struct {
    std::string Manifest;
    std::string Line;  // empty: none
  } cases[] = {
      {Manifest("Other Game", "german"),
       "Steam app 4242: appmanifest_4242.acf is for the folder Other Game, not My Game: ignored\n"},
      {Manifest("My Game", "german").substr(0, 60),
       "Steam app 4242: appmanifest_4242.acf is not well-formed: ignored\n"},
      {Manifest("My Game", "german") + "}\n",
       "Steam app 4242: appmanifest_4242.acf is not well-formed: ignored\n"},
      {Manifest("My Game", "german") + std::string(StoreFileLimit, ' '),
       "Steam app 4242: appmanifest_4242.acf is larger than 1 MiB: ignored\n"},
      {"\"AppState\"\n{\n\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\"german\"\n\t}\n}\n",
       "Steam app 4242: appmanifest_4242.acf names no installdir: ignored\n"},
      {Manifest("My Game", "deutsch"), ""},
  };
  for (const auto& c : cases) {
    SetUp();
    InSteamLibrary(c.Manifest);
    Settings("language_source=store\nlanguages=English,German\n");
    EXPECT_EQ(Launch(), L"English");
    // Searching for an empty string succeeds in any output, so the row without a line is left out
    // of this check.
    if (!c.Line.empty()) {
      EXPECT_NE(Output().find(c.Line), std::string::npos) << Output();
    }
    // This line would mean that a store had answered, even if the final choice were still English.
    EXPECT_EQ(Output().find("Store language"), std::string::npos) << Output();
    EXPECT_NE(Output().find("Chosen language (English) for locale en-US\n"), std::string::npos);
  }
}

// Steam's folder and manifest are in place for 4242, so each of these ids has to fail by its form:
// a letter, a path, eleven digits, nothing, a leading blank. No manifest lies under such names, so
// English alone would not prove the refusal; the count of opened files does.
TEST_F(StoreLanguage, TheAppIdMustBeDigitsAndTheFolderInALibrary) {
  for (const wchar_t* id : {L"42a", L"..\\1", L"12345678901", L"", L" 4242"}) {
    SetUp();
    InSteamLibrary(Manifest("My Game", "german"));
    Simulated.Environment[L"SteamAppId"] = id;
    Settings("language_source=store\nlanguages=English,German\n");
    EXPECT_EQ(Launch(), L"English") << id;
    // Only the settings file was opened.
    EXPECT_EQ(Simulated.FilesOpened.size(), 1u) << id;
  }
  // The reverse case: a good id, but the launcher stays in its default folder outside any Steam
  // library.
  SetUp();
  Simulated.Environment[L"SteamAppId"] = L"4242";
  Settings("language_source=store\nlanguages=English,German\n");
  EXPECT_EQ(Launch(), L"English");
  EXPECT_EQ(Simulated.FilesOpened.size(), 1u);
}

// The option is quoted as a whole and written in another case than -epiclocale, and its tag is in
// lower case. The account still quotes it as it stood on the command line.
TEST_F(StoreLanguage, EpicsArgumentIsReadWithoutForwarding) {
  Simulated.CommandLine =
      L"\"C:\\Games\\Launcher\\Launcher.exe\" -AUTH_TYPE=exchangecode "
      L"\"-EpicLocale=pt-br\"";
  Settings("language_source=store\nlanguages=English,Brazilian\n");
  EXPECT_EQ(Launch(), L"Brazilian");
  EXPECT_NE(Output().find("Store language (Brazilian) from Epic: -EpicLocale=pt-br\n"),
            std::string::npos)
      << Output();
  // The index below needs an element, so the test has to end here if no process was created.
  ASSERT_EQ(Simulated.ProcessesCreated.size(), 1u);
  EXPECT_EQ(Simulated.ProcessesCreated[0].CommandLine, L"\"Game.exe\"");
}

// A tag leads to more than one acceptable name, in order of preference: es-MX takes Latin American
// Spanish where it is listed and falls back to Spanish, and pt-PT likewise to Brazilian. Where no
// name is listed, as for ko with only English and German, the locale decides.
TEST_F(StoreLanguage, EpicsTagsGoThroughBothTables) {
  const struct {
    const wchar_t* Tag;
    std::string Languages;
    const wchar_t* Language;
  } cases[] = {
      {L"es-MX", "English,Latin American Spanish,Spanish", L"Latin American Spanish"},
      {L"es-MX", "English,Spanish", L"Spanish"},
      {L"pt-PT", "English,Portuguese,Brazilian", L"Portuguese"},
      {L"pt-PT", "English,Brazilian", L"Brazilian"},
      {L"zh-Hant", "English,Chinese Traditional", L"Chinese Traditional"},
      {L"zh-hans-sg", "English,Chinese Simplified", L"Chinese Simplified"},
      {L"ko", "English,Korean", L"Korean"},
      {L"ko", "English,German", L"English"},
      {L"xx", "English,German", L"English"},
  };
  for (const auto& c : cases) {
    SetUp();
    Simulated.CommandLine = std::wstring(L"launcher -epiclocale=") + c.Tag;
    Settings("language_source=store\nlanguages=" + c.Languages + "\n");
    EXPECT_EQ(Launch(), c.Language) << c.Tag << " " << c.Languages;
  }
}

// File 0 is broken by its trailing comma and is passed over with a line in the account. File 1 has
// equal gameId and rootGameId, which marks the base game, and its first language wins. File 2 is
// an add-on's, and the .txt file does not fit the name pattern.
TEST_F(StoreLanguage, TheBaseGamesGogFileInNameOrder) {
  const std::wstring folder = L"C:\\Games\\Launcher\\";
  Simulated.Files[folder + L"goggame-2.info"] =
      "{\"gameId\": \"2\", \"rootGameId\": \"1\", \"languages\": [\"fr-FR\"]}";
  Simulated.Files[folder + L"goggame-1.info"] =
      "{\"gameId\": \"1\", \"rootGameId\": \"1\", \"languages\": [\"de-DE\", \"en-US\"]}";
  Simulated.Files[folder + L"goggame-0.info"] = "{\"gameId\": \"0\",}";
  Simulated.Files[folder + L"goggame-x.txt"] = "{\"languages\": [\"ja-JP\"]}";
  Settings("language_source=store\nlanguages=English,German,French\n");
  EXPECT_EQ(Launch(), L"German");
  EXPECT_NE(Output().find("GOG: goggame-0.info is not well-formed JSON: ignored\n"
                          "Store language (German) from GOG (goggame-1.info): de-DE\n"),
            std::string::npos)
      << Output();
  // Reading stops at the first base game file that answers.
  EXPECT_FALSE(Opened(folder + L"goggame-2.info"));
}

// Epic when its argument is there, else Steam when SteamAppId is set, else
// GOG; a store that started the launch and says nothing listed hands the
// choice to the next source, never to another store's file.
TEST_F(StoreLanguage, OnlyTheStoreThatStartedTheLaunchAnswers) {
  const struct {
    const char* Name;
    const wchar_t* CommandLine;
    bool Steam;          // SteamAppId set, in a library with a manifest
    const char* Steams;  // the manifest's language
    bool InLibrary;      // the launcher lies in the library's common folder
    const wchar_t* Language;
    const char* Line;  // a line the account holds
  } cases[] = {
      {"EpicListed", L"launcher -epiclocale=ja", true, "german", true, L"Japanese",
       "Chosen language (Japanese) from Epic\n"},
      {"EpicNotListed", L"launcher -epiclocale=fr", true, "german", true, L"English",
       "Store language (French) from Epic: -epiclocale=fr\n"
       "Store language (French) is not listed in languages: asking the next source\n"
       "Chosen language (English) for locale en-US\n"},
      {"EpicEmpty", L"launcher -epiclocale=", true, "german", true, L"English",
       "Epic: -epiclocale= names no language: no answer\n"},
      {"Steam", L"launcher", true, "german", true, L"German",
       "Chosen language (German) from Steam app 4242\n"},
      {"SteamNotListedBesideAStrayGogFile", L"launcher", true, "french", true, L"English",
       "Store language (French) is not listed in languages: asking the next source\n"
       "Chosen language (English) for locale en-US\n"},
      {"SteamOutsideALibrary", L"launcher", true, "german", false, L"English",
       "Chosen language (English) for locale en-US\n"},
      {"Gog", L"launcher", false, "german", true, L"Japanese",
       "Chosen language (Japanese) from GOG (goggame-1.info)\n"},
  };
  // A GOG file naming Japanese lies beside the launcher in each row, so a launch that wrongly went
  // on to GOG would end in Japanese. In the Epic row Japanese is the right answer too, and the
  // account line tells the two apart.
  for (const auto& c : cases) {
    SetUp();
    InSteamLibrary(Manifest("My Game", c.Steams));
    // Only the launcher moves. The manifest stays where it was, so the Steam answer is lost
    // through the folder check and not through a missing file.
    if (!c.InLibrary) Simulated.ModulePath = L"C:\\Games\\My Game\\launcher.exe";
    if (!c.Steam) Simulated.Environment.erase(L"SteamAppId");
    const std::wstring folder = Simulated.ModulePath.substr(0, Simulated.ModulePath.rfind(L'\\'));
    Simulated.Directories.insert(folder);
    Simulated.Files[folder + L"\\goggame-1.info"] =
        "{\"gameId\": \"1\", \"languages\": [\"ja-JP\"]}";
    Simulated.CommandLine = c.CommandLine;
    Settings("language_source=store\nlanguages=English,German,Japanese\n");
    EXPECT_EQ(Launch(), c.Language) << c.Name;
    EXPECT_NE(Output().find(c.Line), std::string::npos) << c.Name << "\n" << Output();
    // True for the last row alone: no SteamAppId and no Epic argument. An Epic argument that is
    // empty or not listed still counts as Epic's launch.
    const bool gogAsked = !c.Steam && Simulated.CommandLine == L"launcher";
    EXPECT_EQ(Opened(folder + L"\\goggame-1.info"), gogAsked) << c.Name;
    EXPECT_EQ(Simulated.FoldersListed.empty(), !gogAsked) << c.Name;
  }
  // Without a list, the starting store's table language.
  SetUp();
  // Steam's German is available as well, so French shows that Epic is asked first, and the
  // manifest must not even be opened.
  InSteamLibrary(Manifest("My Game", "german"));
  Simulated.CommandLine = L"launcher -epiclocale=fr";
  Settings("language_source=store\n");
  EXPECT_EQ(Launch(), L"French");
  EXPECT_FALSE(Opened(SteamManifestFile));
}

// Epic's and GOG's tags name a language by whole subtags, any case; an
// empty or unknown tag is no answer, with a list or without one.
TEST_F(StoreLanguage, TagsAreMatchedByWholeSubtags) {
  // The locale is Japanese in this test, so Japanese means no answer. With an English locale, enx
  // wrongly read as en could not be told from a refusal. The words frog and itself begin with the
  // tags fr and it. An empty argument does not hide a later one that names a language.
  const struct {
    const wchar_t* Arguments;
    const char* Languages;  // null: no languages line
    const wchar_t* Language;
  } cases[] = {
      {L"-epiclocale=frog", "English,French,Italian,Japanese", L"Japanese"},
      {L"-epiclocale=itself", "English,French,Italian,Japanese", L"Japanese"},
      {L"-epiclocale=de", "English,German", L"German"},
      {L"-epiclocale=DE-at", "English,German", L"German"},
      {L"-epiclocale=zh-Hant-TW", "English,Chinese Traditional", L"Chinese Traditional"},
      {L"-epiclocale=zh-HK", "English,Chinese Traditional", L"Chinese Traditional"},
      {L"-epiclocale= -epiclocale=de", "English,German", L"German"},
      {L"-epiclocale=frog", nullptr, L"Japanese"},
      {L"-epiclocale=xx", nullptr, L"Japanese"},
      {L"-epiclocale=", nullptr, L"Japanese"},
      {L"-epiclocale=DE-at", nullptr, L"German"},
      {L"-epiclocale=enx", nullptr, L"Japanese"},
  };
  for (const auto& c : cases) {
    SetUp();
    Simulated.LocaleName = L"ja-JP";
    Simulated.CommandLine = std::wstring(L"launcher ") + c.Arguments;
    // A null list leaves the languages line out altogether, which is not the same as writing an
    // empty one.
    Settings(std::string("language_source=store\n") +
             (c.Languages == nullptr ? "" : std::string("languages=") + c.Languages + "\n"));
    EXPECT_EQ(Launch(), c.Language) << c.Arguments << "\n" << Output();
  }
  // The same rule for GOG's tags, which come from the file instead of the command line.
  const struct {
    const char* Tag;
    const wchar_t* Language;
  } gog[] = {{"frog", L"Japanese"}, {"DE-at", L"German"}, {"", L"Japanese"}};
  for (const auto& c : gog) {
    SetUp();
    Simulated.LocaleName = L"ja-JP";
    Simulated.Files[L"C:\\Games\\Launcher\\goggame-1.info"] =
        std::string("{\"gameId\": \"1\", \"languages\": [\"") + c.Tag + "\"]}";
    Settings("language_source=store\n");
    EXPECT_EQ(Launch(), c.Language) << c.Tag << "\n" << Output();
  }
  // This reads the output of the last row, the one with the empty tag, so that row has to stay
  // last.
  EXPECT_NE(Output().find("GOG: goggame-1.info names an empty language: no answer\n"),
            std::string::npos)
      << Output();
}

// The unknown code stands in UserConfig, which normally goes first. The account has to name both
// codes, as the language used is not the one a player would find there.
TEST_F(StoreLanguage, AnUnknownUserConfigCodeFallsBackToMountedConfig) {
  InSteamLibrary(
      "\"AppState\"\n{\n\t\"installdir\"\t\t\"My Game\"\n\t\"UserConfig\"\n\t{\n"
      "\t\t\"language\"\t\t\"klingon\"\n\t}\n\t\"MountedConfig\"\n\t{\n"
      "\t\t\"language\"\t\t\"german\"\n\t}\n}\n");
  Settings("language_source=store\nlanguages=English,German\n");
  EXPECT_EQ(Launch(), L"German");
  EXPECT_NE(Output().find("Steam app 4242: UserConfig's language klingon is not a Steam "
                          "language: MountedConfig's (german) instead\n"
                          "Store language (German) from Steam app 4242: german\n"),
            std::string::npos)
      << Output();
  // The rule on its own: a known user code wins, an empty one gives way to the mounted one, and an
  // unknown one is returned unchanged when there is no mounted code to replace it.
  EXPECT_EQ(SteamManifestLanguage(L"klingon", L""), L"klingon");
  EXPECT_EQ(SteamManifestLanguage(L"french", L"german"), L"french");
  EXPECT_EQ(SteamManifestLanguage(L"", L"german"), L"german");
}

// installdir names the folder as Windows compares names: case folded beyond
// ASCII, one UTF-16 unit at a time, with no expansion.
TEST_F(StoreLanguage, InstallDirIsComparedAsWindowsComparesFileNames) {
  const struct {
    const wchar_t* Folder;
    const char* InstallDir;  // UTF-8
    bool Same;
  } cases[] = {
      {L"Spiele \u00fc", "SPIELE \xc3\x9c", true},
      {L"\u0418\u0433\u0440\u0430", "\xd0\x98\xd0\x93\xd0\xa0\xd0\x90", true},
      {L"\u00ff", "\xc5\xb8", true},
      {L"Stra\u00dfe", "STRASSE", false},
      {L"Spiele u", "SPIELE \xc3\x9c", false},
  };
  for (const auto& c : cases) {
    SetUp();
    // InSteamLibrary is tied to one folder name, so its steps are repeated here for the folder of
    // each row.
    const std::wstring game = std::wstring(L"C:\\Steam\\steamapps\\common\\") + c.Folder;
    Simulated.ModulePath = game + L"\\launcher.exe";
    Simulated.Directories.insert(game);
    Simulated.Environment[L"SteamAppId"] = L"4242";
    Simulated.Files[game + L"\\..\\..\\appmanifest_4242.acf"] = Manifest(c.InstallDir, "german");
    Settings("language_source=store\nlanguages=English,German\n");
    EXPECT_EQ(Launch(), c.Same ? L"German" : L"English") << c.InstallDir << "\n" << Output();
  }
}

// Many rows are units that must stay as they are although Unicode gives them a capital: the
// dotless i (U+0131), the micro sign (U+00B5), the long s (U+017F) and the final sigma (U+03C2).
// The ordinary sigma U+03C3 does change, to U+03A3. Half of a surrogate pair is left alone.
TEST(NameCase, FoldsEachUnitAsWindowsDoes) {
  const struct {
    wchar_t Unit;
    wchar_t Upper;
  } cases[] = {
      {L'a', L'A'},     {L'z', L'Z'},     {L'A', L'A'},     {L'{', L'{'},     {0x00E0, 0x00C0},
      {0x00F7, 0x00F7}, {0x00FE, 0x00DE}, {0x00FF, 0x0178}, {0x00DF, 0x00DF}, {0x0101, 0x0100},
      {0x0100, 0x0100}, {0x0131, 0x0131}, {0x00B5, 0x00B5}, {0x017F, 0x017F}, {0x01C5, 0x01C5},
      {0x01C6, 0x01C4}, {0x03C3, 0x03A3}, {0x03C2, 0x03C2}, {0x0430, 0x0410}, {0x0450, 0x0400},
      {0x1F80, 0x1F88}, {0x1F88, 0x1F88}, {0xFF41, 0xFF21}, {0xD801, 0xD801}, {0xFFFF, 0xFFFF},
  };
  for (const auto& c : cases) {
    // Compared as integers, so that a failure shows code values instead of characters that may not
    // print.
    EXPECT_EQ(static_cast<int>(NameCaseUpper(c.Unit)), static_cast<int>(c.Upper))
        << std::hex << static_cast<int>(c.Unit);
  }
  EXPECT_TRUE(SameFileName(L"Spiele \u00fc", L"SPIELE \u00dc"));
  EXPECT_FALSE(SameFileName(L"Stra\u00dfe", L"STRASSE"));
  // A name that is only the beginning of the other is a different name.
  EXPECT_FALSE(SameFileName(L"ab", L"abc"));
}

TEST_F(StoreLanguage, GogFilesBeyondTheLimitAreCounted) {
  const std::wstring folder = L"C:\\Games\\Launcher\\";
  // The ids run from 100 to 169, all of three digits, so the order by name is also the order by
  // number. Only goggame-169 equals the rootGameId, and it is the 70th file.
  for (int i = 0; i < 70; ++i) {
    // Every file is an add-on's but the last in name order.
    const std::string id = std::to_string(100 + i);
    Simulated.Files[folder + L"goggame-" + std::wstring(id.begin(), id.end()) + L".info"] =
        "{\"gameId\": \"" + id + "\", \"rootGameId\": \"169\", \"languages\": [\"de-DE\"]}";
  }
  Settings("language_source=store\nlanguages=English,German\n");
  // The first 64 files are all add-ons' and the base game's is among the 6 left over (70 - 64), so
  // its German is never seen and the locale decides.
  EXPECT_EQ(Launch(), L"English");
  EXPECT_NE(Output().find("GOG: 6 goggame-*.info files beyond the first 64 are left unread\n"),
            std::string::npos)
      << Output();
}

// Each source has its own language here: German from Steam, French from the display languages,
// Japanese from the locale. The result therefore tells which source decided. Writing locale first
// does not put it first, and a repeated or unknown item changes nothing.
TEST_F(StoreLanguage, SourcesInTheOrderWrittenAndTheLocaleLast) {
  InSteamLibrary(Manifest("My Game", "german"));
  Simulated.DisplayLanguages = {L"fr-FR"};
  Simulated.LocaleName = L"ja-JP";
  const struct {
    std::string Source;
    const wchar_t* Language;
  } cases[] = {
      {"store,display", L"German"},
      {"display, store", L"French"},
      {"locale,store", L"German"},
      {"store,store,klingon,display", L"German"},
  };
  // SetUp is not called between these rows, as the manifest and the languages set above have to
  // last. Only the output, the launch state and the current directory are put back, and Settings
  // replaces the file of the row before.
  for (const auto& c : cases) {
    Simulated.Output.clear();
    ResetLaunchState();
    Simulated.CurrentDirectory = L"C:\\Users\\Player";
    Settings("language_source=" + c.Source + "\nlanguages=English,German,French,Japanese\n");
    EXPECT_EQ(Launch(), c.Language) << c.Source;
  }
  // The output is that of the last row: the account shows the order with the repeated and the
  // unknown item already taken out.
  EXPECT_NE(Output().find("language_source=store,display\n"
                          "language_source item klingon is not store, display or locale: "
                          "ignored\n"),
            std::string::npos)
      << Output();
  // Nothing listed but the locale's language: the locale decides, last.
  Simulated.Output.clear();
  ResetLaunchState();
  Settings("language_source=store,display\nlanguages=English,Japanese\n");
  EXPECT_EQ(Launch(), L"Japanese");
  EXPECT_NE(Output().find("Chosen language (Japanese) for locale ja-JP\n"), std::string::npos);
  Simulated.Output.clear();
  ResetLaunchState();
  // None of German, French and Japanese is in this list. The launch still succeeds, with English,
  // and the account names the locale's Japanese.
  Settings("language_source=store,display\nlanguages=English,Korean\n");
  EXPECT_EQ(Launch(), L"English");
  EXPECT_NE(Output().find("No language of language_source is listed in languages: continuing "
                          "with language=Japanese\n"),
            std::string::npos)
      << Output();
}

// Without force_language the manifest would give German, which is listed too, so French can only
// come from the setting. The empty folder list shows that no search for GOG files was made either.
TEST_F(StoreLanguage, AForcedLanguageAsksNoStore) {
  InSteamLibrary(Manifest("My Game", "german"));
  Settings("language_source=store\nforce_language=French\nlanguages=English,German,French\n");
  EXPECT_EQ(Launch(), L"French");
  EXPECT_FALSE(Opened(SteamManifestFile));
  EXPECT_TRUE(Simulated.FoldersListed.empty());
}

// Both Epic's argument and a valid Steam manifest are present, and each would give a listed
// language other than English. The item "stores" shows that a source has to match as a whole word.
TEST_F(StoreLanguage, WithoutStoreNoStoreIsAsked) {
  InSteamLibrary(Manifest("My Game", "german"));
  Simulated.CommandLine = L"launcher -epiclocale=fr";
  for (const std::string source : {"display", "locale", "display,locale", "stores"}) {
    Simulated.Output.clear();
    ResetLaunchState();
    // The list grows with each launch, and the count of one below, the settings file, is meant for
    // a single launch.
    Simulated.FilesOpened.clear();
    Settings("language_source=" + source + "\nlanguages=English,German,French\n");
    EXPECT_EQ(Launch(), L"English") << source;
    EXPECT_EQ(Simulated.FilesOpened.size(), 1u) << source;
    EXPECT_TRUE(Simulated.FoldersListed.empty()) << source;
  }
}

}  // namespace
