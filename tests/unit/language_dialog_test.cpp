// The launcher's language dialog on the simulated platform: when each mode
// shows it, what it lists and selects, OK with its saved choice, Cancel, and
// the table of the languages' own names it shows.
#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>

#include "language/forced_language.h"
#include "language/language_dialog.h"
#include "language/language_names.h"
#include "launcher/launch_sequence.h"
#include "launcher/launch_state.h"
#include "simulated_launch.h"

namespace {

// Where player_language_file of the common settings leads once LOCALAPPDATA is expanded. It must
// agree with the folder set in SetUp and the name written in Launch, or the tests would plant and
// look for the saved choice in another place than the launcher uses.
const wchar_t SavedFile[] = L"C:\\Users\\Player\\AppData\\Local\\My Game\\language.txt";

// Runs whole launches against the Simulated platform. Its files, command line and dialog answer
// last through a test, so a second Launch acts as the player's next start and finds what the first
// one saved.
class LanguageDialog : public SimulatedLaunch {
 protected:
  void SetUp() override {
    // The base goes first, so nothing it sets up can undo the variable added after it.
    SimulatedLaunch::SetUp();
    Simulated.Environment[L"LOCALAPPDATA"] = L"C:\\Users\\Player\\AppData\\Local";
  }

  // Launches with these settings beside the common ones; gives the language.
  std::wstring Launch(const std::string& settings, int expectedExit = 0) {
    // Only the records of the previous launch are emptied, so that each Launch is judged by its
    // own output, dialogs and processes. Files, command line, Shift and the dialog's answer are
    // left for the test to set.
    Simulated.Output.clear();
    Simulated.LanguageDialogs.clear();
    Simulated.ProcessesCreated.clear();
    // Several launches run in one process here, while real starts would each begin with fresh
    // state.
    ResetLaunchState();
    // The case's own lines first: the first of a key counts.
    WriteSettings(settings +
                  "binarypath=Game.exe\nlanguages=English,German,Klingon,Latin American Spanish\n"
                  "player_language_file=%LOCALAPPDATA%\\My Game\\language.txt\n");
    LaunchTrace trace;
    // Launches in these tests all keep the default exit code of 0, the cancelled one included. On
    // a mismatch the launcher's output is printed with the failure.
    EXPECT_EQ(RunLaunchSequence(&trace), expectedExit) << Output();
    // A wstring cannot be made from a null pointer, so a launch that ended without a language
    // gives an empty text.
    return trace.Language == nullptr ? L"" : trace.Language;
  }

  // Searches the output as one text. An expected text of several lines therefore also checks that
  // those lines follow one another with nothing between them.
  bool Said(const std::string& line) const { return Output().find(line) != std::string::npos; }
};

TEST_F(LanguageDialog, AtFirstStartItListsTheLanguagesByTheirOwnNamesAndSavesTheChoice) {
  // An answer of zero or more is the index of the shown item that OK confirms: 1 is Deutsch.
  Simulated.LanguageDialogAnswer = 1;
  EXPECT_EQ(Launch("language_source=player\nchoose_language=first\n"), L"German");
  ASSERT_EQ(Simulated.LanguageDialogs.size(), 1u);
  const auto& shown = Simulated.LanguageDialogs[0];
  EXPECT_EQ(shown.Title, L"Launcher");
  // Four languages are listed in the settings but three are shown: Klingon gets no item, so Latin
  // American Spanish moves up from place 3 to index 2.
  const std::vector<std::wstring> items = {L"English", L"Deutsch",
                                           L"Espa\u00F1ol (Latinoam\u00E9rica)"};
  EXPECT_EQ(shown.Items, items);
  // Nothing is saved yet, so the player source gives no language and English, item 0, is selected.
  EXPECT_EQ(shown.Selected, 0);
  // Each item carries its own words; the English ones stand by.
  EXPECT_EQ(std::wstring(shown.Request.Items[1].Prompt), L"W\u00E4hlen Sie Ihre Sprache");
  EXPECT_EQ(std::wstring(shown.Request.Items[1].Quit), L"Beenden");
  EXPECT_EQ(std::wstring(shown.Request.English.Quit), L"Quit");
  EXPECT_EQ(std::wstring(shown.Request.Items[2].Ok), L"Aceptar");
  EXPECT_TRUE(
      Said("Shows the language dialog: English selected\n"
           "Chosen language (German) in the language dialog\n"
           "Saved choice (German) in C:\\Users\\Player\\AppData\\Local\\My Game\\"
           "language.txt\n"))
      << Output();
  // The file holds the language's English name, not the Deutsch the player saw, and ends with a
  // carriage return and line feed. Other tests plant the name with a bare line feed, which is read
  // as well.
  EXPECT_EQ(Simulated.Files[SavedFile], "German\r\n");
  EXPECT_EQ(Simulated.ProcessesCreated.size(), 1u);
  // The next start takes the saved choice, without the dialog.
  Simulated.LanguageDialogAnswer = -1;
  // The answer is now Cancel, so German can only come from the file the first launch wrote.
  EXPECT_EQ(Launch("language_source=player\nchoose_language=first\n"), L"German");
  EXPECT_TRUE(Simulated.LanguageDialogs.empty());
}

TEST_F(LanguageDialog, CancelStartsNothingAndEndsWithZeroAndAWholeLog) {
  Simulated.LanguageDialogAnswer = -1;
  // The log's folder is there before the launch, so this test does not depend on how a missing
  // folder is handled.
  Simulated.Directories.insert(L"C:\\Users\\Player\\AppData\\Local\\My Game");
  // The returned language does not matter here; Launch itself checks that a cancelled start ends
  // with exit code 0.
  Launch("choose_language=always\nlog_file=%LOCALAPPDATA%\\My Game\\launcher.log\n");
  EXPECT_TRUE(Said("Language dialog cancelled: nothing is started\n")) << Output();
  EXPECT_TRUE(Simulated.ProcessesCreated.empty());
  // Asks with count, since indexing the map would create the very entry whose absence is checked.
  EXPECT_EQ(Simulated.Files.count(SavedFile), 0u);
  // The log ends where standard output does.
  std::string log;
  // Standard output ends its lines with a line feed, the log with a carriage return and line feed.
  // Each line end is widened before comparing, so "a\nb" becomes "a\r\nb", and the equality covers
  // the log to its last byte, the cancel line included.
  for (char c : Output()) log += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(Simulated.Files.at(L"C:\\Users\\Player\\AppData\\Local\\My Game\\launcher.log"), log);
}

TEST_F(LanguageDialog, WhenEachModeShowsIt) {
  // Cases that show the dialog confirm English, which also writes SavedFile.
  Simulated.LanguageDialogAnswer = 0;
  // With nothing saved, shift asks just as first does; with a saved choice it asks only while
  // Shift is held. The -choose-language argument, in either case of letters, makes first ask
  // again, but does nothing where choose_language is not set. Even always stays silent when
  // force_language decides, or when one known language is left: the case's own languages line
  // comes before the common one and counts, and of English and Klingon only English can be shown.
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
    // The saved choice is set up anew for each case. A shown dialog writes the file, and without
    // the erase that file would turn the next unsaved case into a saved one.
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
  // The last case left -choose-language on the command line, which would bring up the dialog in
  // the launch below.
  Simulated.CommandLine = L"launcher";
  EXPECT_EQ(Launch("choose_language=first\n"), L"Latin American Spanish");
  EXPECT_TRUE(Simulated.LanguageDialogs.empty());
}

// This start's -language= beats a choice saved at an earlier one; the saved
// choice stands right after argument where language_source does not list
// player, and the account says where it stood.
TEST_F(LanguageDialog, TheArgumentBeatsTheSavedChoice) {
  // No launch in this test should ask. If one did, the dialog would be cancelled rather than
  // confirm a language by chance.
  Simulated.LanguageDialogAnswer = -1;
  // The file says German in each case and es-MX on the command line stands for Latin American
  // Spanish, so the result tells which source won. With "store,argument" and no argument given,
  // the search passes on to the saved German. With "store" alone the argument is not a listed
  // source, so es-MX is ignored. With "player,argument" the argument wins although it is listed
  // second.
  const struct {
    const char* Source;
    const wchar_t* CommandLine;
    const wchar_t* Language;
    const char* Where;
  } cases[] = {
      {"argument,store", L"launcher -language=es-MX", L"Latin American Spanish",
       "Saved choice asked after argument: language_source lists no player\n"},
      {"store,argument", L"launcher", L"German",
       "Saved choice asked after argument: language_source lists no player\n"},
      {"player,argument", L"launcher -language=es-MX", L"Latin American Spanish",
       "argument asked before player: this start's command line goes first\n"},
      {"store", L"launcher -language=es-MX", L"German",
       "Saved choice asked first: language_source lists no player\n"},
      {"display", L"launcher", L"German",
       "Saved choice asked first: language_source lists no player\n"},
  };
  for (const auto& c : cases) {
    Simulated.Files[SavedFile] = "German\n";
    Simulated.CommandLine = c.CommandLine;
    EXPECT_EQ(Launch(std::string("language_source=") + c.Source + "\nchoose_language=first\n"),
              c.Language)
        << c.Source << Output();
    EXPECT_TRUE(Said(c.Where)) << c.Source << Output();
    // A choice is saved: no dialog, whichever source won.
    EXPECT_TRUE(Simulated.LanguageDialogs.empty()) << c.Source;
  }
  // The argument's language is taken before the saved choice is read.
  Simulated.CommandLine = L"launcher -language=es-MX";
  // SavedFile still holds German from the last case, so the missing line shows that the search
  // ended at the argument, not that there was nothing to read.
  Launch("language_source=argument\nchoose_language=first\n");
  EXPECT_FALSE(Said("from the saved choice")) << Output();
  // Without choose_language, nothing is moved or added.
  Launch("language_source=player,argument\n");
  // The word " asked " stands in each of the order messages expected above, so its absence rules
  // them all out at once.
  EXPECT_FALSE(Said(" asked ")) << Output();
}

TEST_F(LanguageDialog, TheSourcesLanguageIsSelected) {
  Simulated.LanguageDialogAnswer = -3;  // OK on what is selected
  Simulated.CommandLine = L"launcher -language=es-MX";
  // The argument already names a language, yet first still asks, because no choice is saved.
  // Confirming the selected item then gives the argument's language back.
  EXPECT_EQ(Launch("language_source=argument\nchoose_language=first\n"), L"Latin American Spanish");
  ASSERT_EQ(Simulated.LanguageDialogs.size(), 1u);
  // The index counts shown items, so it is 2 although the language stands fourth in the settings:
  // Klingon is left out.
  EXPECT_EQ(Simulated.LanguageDialogs[0].Selected, 2);
}

TEST_F(LanguageDialog, AChoiceThatCannotBeSavedStillStarts) {
  Simulated.UnwritableFiles.insert(SavedFile);
  Simulated.LanguageDialogAnswer = 1;
  // The choice holds for this launch even though the write fails; only the next start would have
  // to ask again.
  EXPECT_EQ(Launch("choose_language=first\n"), L"German");
  EXPECT_TRUE(
      Said("Saved choice C:\\Users\\Player\\AppData\\Local\\My Game\\language.txt "
           "cannot be written (error 5): the choice is not saved\n"))
      << Output();
  // Checked before the next Launch, which empties this record.
  EXPECT_EQ(Simulated.ProcessesCreated.size(), 1u);
  // No dialog at all: the launch goes on with the sources' language.
  Simulated.LanguageDialogAnswer = -2;
  // An answer of -2 stands for a dialog that could not be shown. Unlike Cancel it does not end the
  // launch, and since no source names a language here, English is used.
  EXPECT_EQ(Launch("choose_language=always\n"), L"English");
  EXPECT_TRUE(Said("The language dialog cannot be shown: continuing with language=English\n"));
}

// OK replaces the file player_language_file names: never one the launch
// needs, the game's own settings, nor a device or another file's stream.
TEST_F(LanguageDialog, TheChoiceNeverReplacesAFileItMustNot) {
  // Ends in an open value that each case's Written completes. Written may carry a further line:
  // "Game.exe\nbinarypath=Game" sets the saved file to Game.exe and also gives a binarypath that
  // comes before the common one and so counts.
  const std::string settingsBytes = "choose_language=always\nplayer_language_file=";
  // File is the full path that Written leads to, with relative names taken from the launcher's
  // folder, or null where the name is refused for its form and there is no ordinary file to look
  // at. "game.EXE" is caught as Game.exe, so the comparison must not depend on case.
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
    // Emptied before Launch writes the settings, so no file from an earlier case is left. The
    // files a case may aim at are then put back, as an overwrite in one case must not carry over
    // into the next.
    Simulated.Files.clear();
    Simulated.Files[L"C:\\Games\\Launcher\\Game.exe"] = "MZ\x90";
    Simulated.Files[L"C:\\Games\\Launcher\\bin\\Game64.exe"] = "MZ\x90";
    Simulated.Files[L"C:\\Users\\Player\\AppData\\Local\\My Game\\settings.ini"] = "Language=fr\n";
    Simulated.Files[L"C:\\Games\\Launcher\\goggame-1207.info"] = "{\"gameId\":\"1207\"}";
    Simulated.LanguageDialogAnswer = 1;
    // German is expected throughout: a refused file costs only the saving, and the choice still
    // decides this launch. The game_language_file line is what makes settings.ini the game's
    // settings file.
    EXPECT_EQ(Launch(settingsBytes + c.Written +
                     "\ngame_language_file=%LOCALAPPDATA%\\My Game\\settings.ini\n"
                     "game_language_key=Language\n"),
              L"German")
        << c.Written;
    EXPECT_TRUE(Said(std::string(", as ") + c.Reason + ": the choice is not saved\n"))
        << c.Written << Output();
    // Whatever was there stays: the settings, the program, the game's INI.
    if (c.File != nullptr) {
      // Looks for the exact bytes a saved choice would leave. For launcher.exe, which the loop
      // does not put in place, the lookup gives an empty text, which differs from them too.
      EXPECT_NE(Simulated.Files[c.File], "German\r\n") << c.Written;
    }
    EXPECT_EQ(Simulated.ProcessesCreated.size(), 1u) << c.Written;
  }
}

// A font the dialog could not make, the account says.
TEST_F(LanguageDialog, AFontThatCannotBeMade) {
  Simulated.LanguageDialogAnswer = 1;
  Simulated.DialogFontRefused = true;
  // The refused font adds one line to the account and changes nothing else: the dialog is still
  // shown and its answer counts.
  EXPECT_EQ(Launch("choose_language=always\n"), L"German");
  EXPECT_TRUE(
      Said("Shows the language dialog: English selected\n"
           "Language dialog: a font could not be made, the message font stands in\n"
           "Chosen language (German) in the language dialog\n"))
      << Output();
  Simulated.DialogFontRefused = false;
  // The first launch saved German, so always is needed for the dialog to come up again. Without it
  // the missing font line would prove nothing.
  Launch("choose_language=always\n");
  EXPECT_FALSE(Said("font")) << Output();
}

// Each language's three words in the dialog, as its speakers read them: a
// language cannot be added to the tables without them.
TEST(DialogWords, EveryLanguageHasItsPromptAndButtons) {
  const struct {
    const wchar_t* Language;
    const wchar_t* Prompt;
    const wchar_t* Ok;
    const wchar_t* Quit;
  } words[] = {
      {L"English", L"Choose your language", L"OK", L"Quit"},
      {L"German", L"W\u00E4hlen Sie Ihre Sprache", L"OK", L"Beenden"},
      {L"French", L"Choisissez votre langue", L"OK", L"Quitter"},
      {L"Italian", L"Scegli la tua lingua", L"OK", L"Esci"},
      {L"Spanish", L"Elige tu idioma", L"Aceptar", L"Salir"},
      {L"Brazilian", L"Escolha seu idioma", L"OK", L"Sair"},
      {L"Russian", L"\u0412\u044B\u0431\u0435\u0440\u0438\u0442\u0435 \u044F\u0437\u044B\u043A",
       L"OK", L"\u0412\u044B\u0445\u043E\u0434"},
      {L"Polish", L"Wybierz j\u0119zyk", L"OK", L"Zako\u0144cz"},
      {L"Japanese", L"\u8A00\u8A9E\u3092\u9078\u629E\u3057\u3066\u304F\u3060\u3055\u3044", L"OK",
       L"\u7D42\u4E86"},
      {L"Chinese Simplified", L"\u9009\u62E9\u60A8\u7684\u8BED\u8A00", L"\u786E\u5B9A",
       L"\u9000\u51FA"},
      {L"Chinese Traditional", L"\u9078\u64C7\u60A8\u7684\u8A9E\u8A00", L"\u78BA\u5B9A",
       L"\u7D50\u675F"},
      {L"Chinese", L"\u9009\u62E9\u60A8\u7684\u8BED\u8A00", L"\u786E\u5B9A", L"\u9000\u51FA"},
      {L"Arabic", L"\u0627\u062E\u062A\u0631 \u0644\u063A\u062A\u0643",
       L"\u0645\u0648\u0627\u0641\u0642", L"\u062E\u0631\u0648\u062C"},
      {L"Bulgarian",
       L"\u0418\u0437\u0431\u0435\u0440\u0435\u0442\u0435 \u0441\u0432\u043E\u044F "
       L"\u0435\u0437\u0438\u043A",
       L"OK", L"\u0418\u0437\u0445\u043E\u0434"},
      {L"Czech", L"Vyberte sv\u016Fj jazyk", L"OK", L"Ukon\u010Dit"},
      {L"Danish", L"V\u00E6lg dit sprog", L"OK", L"Afslut"},
      {L"Dutch", L"Kies je taal", L"OK", L"Afsluiten"},
      {L"Finnish", L"Valitse kieli", L"OK", L"Lopeta"},
      {L"Greek",
       L"\u0395\u03C0\u03B9\u03BB\u03AD\u03BE\u03C4\u03B5 \u03C4\u03B7 "
       L"\u03B3\u03BB\u03CE\u03C3\u03C3\u03B1 \u03C3\u03B1\u03C2",
       L"OK", L"\u0388\u03BE\u03BF\u03B4\u03BF\u03C2"},
      {L"Hungarian", L"V\u00E1lassza ki a nyelvet", L"OK", L"Kil\u00E9p\u00E9s"},
      {L"Indonesian", L"Pilih bahasa Anda", L"OK", L"Keluar"},
      {L"Korean", L"\uC5B8\uC5B4\uB97C \uC120\uD0DD\uD558\uC138\uC694", L"\uD655\uC778",
       L"\uC885\uB8CC"},
      {L"Norwegian", L"Velg spr\u00E5k", L"OK", L"Avslutt"},
      {L"Portuguese", L"Escolha o seu idioma", L"OK", L"Sair"},
      {L"Romanian", L"Alege\u021Bi limba", L"OK", L"Ie\u0219ire"},
      {L"Latin American Spanish", L"Elige tu idioma", L"Aceptar", L"Salir"},
      {L"Swedish", L"V\u00E4lj ditt spr\u00E5k", L"OK", L"Avsluta"},
      {L"Thai",
       L"\u0E40\u0E25\u0E37\u0E2D\u0E01\u0E20\u0E32\u0E29\u0E32\u0E02\u0E2D\u0E07\u0E04\u0E38"
       L"\u0E13",
       L"\u0E15\u0E01\u0E25\u0E07", L"\u0E2D\u0E2D\u0E01"},
      {L"Turkish", L"Dilinizi se\u00E7in", L"Tamam", L"\u00C7\u0131k\u0131\u015F"},
      {L"Ukrainian", L"\u0412\u0438\u0431\u0435\u0440\u0456\u0442\u044C \u043C\u043E\u0432\u0443",
       L"OK", L"\u0412\u0438\u0445\u0456\u0434"},
      {L"Vietnamese", L"Ch\u1ECDn ng\u00F4n ng\u1EEF c\u1EE7a b\u1EA1n", L"OK", L"Tho\u00E1t"},
  };
  // The set folds repeated rows of a language in FurtherLanguageTable into one entry, so its size
  // is the number of languages.
  std::set<std::wstring> languages(LanguageNames, LanguageNames + LanguageNamesSize);
  for (std::size_t row = 0; row < FurtherLanguageTableSize; ++row) {
    languages.insert(FurtherLanguageTable[row].Language);
  }
  // Equal sizes, together with the check below that each row's language is in the set, leave no
  // language without words as long as no language is listed twice here.
  ASSERT_EQ(sizeof(words) / sizeof(words[0]), languages.size());
  ASSERT_EQ(NativeNameTableSize, languages.size());
  for (const auto& w : words) {
    EXPECT_EQ(languages.count(w.Language), 1u) << w.Language;
    const NativeNameRow* row = NativeNameRowOf(LanguageNamed(w.Language));
    // These four checks must stop the test rather than go on: the lines after them follow the row
    // pointer and build strings from its words, which a null would not survive.
    ASSERT_NE(row, nullptr) << w.Language;
    ASSERT_NE(RowWord(*row, DialogWord::Prompt), nullptr) << w.Language;
    ASSERT_NE(RowWord(*row, DialogWord::Ok), nullptr) << w.Language;
    ASSERT_NE(RowWord(*row, DialogWord::Quit), nullptr) << w.Language;
    EXPECT_EQ(std::wstring(RowWord(*row, DialogWord::Prompt)), w.Prompt) << w.Language;
    EXPECT_EQ(std::wstring(RowWord(*row, DialogWord::Ok)), w.Ok) << w.Language;
    EXPECT_EQ(std::wstring(RowWord(*row, DialogWord::Quit)), w.Quit) << w.Language;
    // The dialog checks the glyphs of at most 64 units a text.
    for (const wchar_t* text : {row->Native, RowWord(*row, DialogWord::Prompt),
                                RowWord(*row, DialogWord::Ok), RowWord(*row, DialogWord::Quit)}) {
      // The length leaves out the closing null, so the longest text allowed has 63 units, which
      // together with its null makes 64.
      EXPECT_LT(std::wcslen(text), 64u) << w.Language;
    }
    // A script with its faces and its character set.
    ASSERT_LT(row->Script, 12) << w.Language;
    // Faces begins with a null only when the script names no face at all. The bound above comes
    // first because Script is the index used here.
    EXPECT_NE(ScriptFontTable[row->Script].Faces[0], L'\0') << w.Language;
  }
  // The English row's words are what a language without a font falls back to.
  EXPECT_EQ(std::wstring(RowWord(*NativeNameRowOf(LanguageEnglish), DialogWord::Quit)), L"Quit");
  // Only where a variant may be listed beside it does a name say which.
  for (std::size_t row = 0; row < NativeNameTableSize; ++row) {
    const wchar_t* language = NativeNameTable[row].Language;
    // Spanish may stand beside Latin American Spanish, and Portuguese beside Brazilian. The
    // comparison below works both ways: these two must have a Distinct word and other languages
    // must not.
    const bool variant =
        std::wstring(language) == L"Spanish" || std::wstring(language) == L"Portuguese";
    EXPECT_EQ(RowWord(NativeNameTable[row], DialogWord::Distinct) != nullptr, variant) << language;
  }
  // Korean and Thai, which their character set alone leaves as boxes under
  // Wine, name the open faces that draw them.
  const auto names = [](const wchar_t* language, const wchar_t* face) {
    // Faces packs its names one after another, each closed by a null, with an empty name at the
    // end. For "A\0B\0\0" the step of length plus one goes from A to B and then to the null that
    // ends the loop.
    for (const wchar_t* f = ScriptFontTable[NativeNameRowOf(LanguageNamed(language))->Script].Faces;
         *f != L'\0'; f += std::wcslen(f) + 1) {
      if (std::wstring(f) == face) return true;
    }
    return false;
  };
  EXPECT_TRUE(names(L"Korean", L"Noto Sans CJK KR"));
  EXPECT_TRUE(names(L"Thai", L"Noto Sans Thai"));
  EXPECT_TRUE(names(L"Japanese", L"Yu Gothic UI"));
  EXPECT_EQ(ScriptFontTable[NativeNameRowOf(LanguageNamed(L"Japanese"))->Script].Charset, 128);
}

// Where a language and its variant are both listed, each says which; the
// whole list of languages gives names none of which begins another.
TEST(DialogNames, ALanguageAndItsVariantEachSayWhich) {
  const wchar_t* spanish[] = {LanguageSpanish, LanguageLatinAmericanSpanish};
  EXPECT_EQ(std::wstring(DialogName(LanguageSpanish, spanish, 2)), L"Espa\u00F1ol (Espa\u00F1a)");
  EXPECT_EQ(std::wstring(DialogName(LanguageLatinAmericanSpanish, spanish, 2)),
            L"Espa\u00F1ol (Latinoam\u00E9rica)");
  // With a count of 1 the list holds Spanish alone, so the variant behind it is not seen and the
  // plain name is enough.
  EXPECT_EQ(std::wstring(DialogName(LanguageSpanish, spanish, 1)), L"Espa\u00F1ol");
  const wchar_t* portuguese[] = {LanguagePortuguese, LanguageBrazilian};
  EXPECT_EQ(std::wstring(DialogName(LanguagePortuguese, portuguese, 2)),
            L"Portugu\u00EAs (Portugal)");
  EXPECT_EQ(std::wstring(DialogName(LanguageBrazilian, portuguese, 2)), L"Portugu\u00EAs (Brasil)");
  EXPECT_EQ(std::wstring(DialogName(LanguagePortuguese, portuguese, 1)), L"Portugu\u00EAs");
  std::vector<const wchar_t*> all;
  // Taking the table's own pointers lets the loop below skip a language paired with itself by
  // comparing addresses.
  for (std::size_t i = 0; i < NativeNameTableSize; ++i) all.push_back(NativeNameTable[i].Language);
  for (const wchar_t* a : all) {
    for (const wchar_t* b : all) {
      if (a == b) continue;
      const wchar_t* nameA = DialogName(a, all.data(), all.size());
      const wchar_t* nameB = DialogName(b, all.data(), all.size());
      // Both orders of a pair come up, as a prefix test looks one way only. Equal names would fail
      // too. The plain "Español" would begin "Español (Latinoamérica)", which is why the name
      // depends on the whole list.
      EXPECT_FALSE(StartsWith(nameA, nameB)) << a << " " << b;
    }
  }
}

// Typing the first letters of a name finds it, over the whole name and
// without regard to case; a first letter moves on from where the list is.
TEST(DialogTypeAhead, TheFirstLettersOfTheWholeName) {
  std::vector<DialogLanguage> items;
  for (const wchar_t* name : {L"English", L"Deutsch", L"Espa\u00F1ol (Espa\u00F1a)",
                              L"Espa\u00F1ol (Latinoam\u00E9rica)", L"\u65E5\u672C\u8A9E"}) {
    // Only the name is filled in; the other members stay zero, as the search is tested on names
    // alone.
    DialogLanguage item = {};
    item.Name = name;
    items.push_back(item);
  }
  // From is the item the list is on. "e" from 1 goes on to 2, and from 4 it wraps round to English
  // at 0. The longer "ESPAÑOL (E" from 3 finds 2, so an item before the current one is reached as
  // well. Ñ matches ñ, so folding case covers more than ASCII, and the space and bracket count as
  // typed. "Englishman" runs past the end of English and finds nothing, and an empty text gives -1
  // instead of matching every item.
  const struct {
    const wchar_t* Typed;
    int From;
    int Found;
  } cases[] = {
      {L"e", 1, 2},
      {L"e", 4, 0},
      {L"espa\u00D1ol (l", 0, 3},
      {L"ESPA\u00F1OL (E", 3, 2},
      {L"deu", 0, 1},
      {L"\u65E5", 0, 4},
      {L"x", 0, -1},
      {L"Englishman", 0, -1},
      {L"", 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TypeAheadItem(items.data(), items.size(), c.Typed, c.From), c.Found)
        << c.Typed << " from " << c.From;
  }
}

TEST(NativeLanguageNames, EveryLanguageByItsOwnName) {
  // A name shared by two languages goes in once, so the set would end up smaller than the count of
  // languages.
  std::set<std::wstring> natives;
  std::size_t languages = LanguageNamesSize;
  // These names are not compared with the English ones as those below are, since a language such
  // as English may rightly have the same name in both.
  for (const wchar_t* language : LanguageNames) natives.insert(NativeLanguageName(language));
  for (std::size_t row = 0; row < FurtherLanguageTableSize; ++row) {
    const wchar_t* language = FurtherLanguageTable[row].Language;
    bool earlier = false;
    for (std::size_t before = 0; before < row; ++before) {
      // A language may have several rows, which share one pointer, so comparing addresses is
      // enough. It is counted at its first row and skipped at later ones; otherwise the count
      // would exceed the names in the set.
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
  // Spot checks against names written out here. Klingon has no row and comes back unchanged, which
  // is the fallback the check above rules out for the languages of FurtherLanguageTable.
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
