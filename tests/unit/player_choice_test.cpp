// The player's own sources of language on the simulated platform: the
// -language= argument, the saved choice, the game's settings file, each
// narrowed by `languages`, and every way one offers nothing.
#include <gtest/gtest.h>

#include <string>

#include "language/player_choice.h"
#include "launcher/launch_sequence.h"
#include "launcher/launch_state.h"
#include "simulated_launch.h"

namespace {

// Runs simulated launches and checks which language the player's own sources yield and which line
// of output explains it. Launch writes a settings file, runs the launch sequence and returns the
// language from its trace; Said then searches the output of that latest launch. The simulated
// command line, files and environment last from one launch to the next within a test, so a step
// sets just what it changes. English from the locale is the result where no listed source gives a
// language in the list. The first test needs no launch and calls the two value functions directly.
const wchar_t SavedFile[] = L"C:\\Users\\Player\\AppData\\Local\\My Game\\language.txt";
// Where the relative game_language_file=settings.ini must lead, the launcher's folder being
// C:\Games\Launcher.
const wchar_t GameFile[] = L"C:\\Games\\Launcher\\settings.ini";

class PlayerChoice : public SimulatedLaunch {
 protected:
  void SetUp() override {
    SimulatedLaunch::SetUp();
    // The start of SavedFile must equal this value: player_language_file names the file through
    // %LOCALAPPDATA%, so a different folder here would leave the saved choice unfound.
    Simulated.Environment[L"LOCALAPPDATA"] = L"C:\\Users\\Player\\AppData\\Local";
  }

  // Output is cleared first so that Said cannot match a line of an earlier launch in the same
  // test. A launch that does not return 0 is reported but still gives back its language, with an
  // empty string in place of null.
  std::wstring Launch(const std::string& settings) {
    Simulated.Output.clear();
    // Several launches run in one process here, so what one leaves in the launch state must not
    // reach the next.
    ResetLaunchState();
    WriteSettings("binarypath=Game.exe\n" + settings);
    LaunchTrace trace;
    EXPECT_EQ(RunLaunchSequence(&trace), 0) << Output();
    return trace.Language == nullptr ? L"" : trace.Language;
  }

  // The text may span several lines, and then it also proves that they follow each other directly
  // and in that order.
  bool Said(const std::string& line) const { return Output().find(line) != std::string::npos; }
};

TEST(PlayerValue, NamesAndTagsByWholeSubtags) {
  const std::wstring list = L"English,German,Brazilian,Portuguese,Chinese Traditional,Korean";
  // Languages is the list that limits the choice, and null sets no limit. Matching takes whole
  // subtags: "kok-IN" begins with the letters of "ko" but is not Korean, and "deutsch" is not
  // "de".
  const struct {
    const wchar_t* Value;
    const std::wstring* Languages;
    // The language the value names even where the list lacks it: "fr" gives French here, while
    // Taken is false. Null means that the value names no language.
    const wchar_t* Language;
    bool Taken;
  } cases[] = {
      {L"German", &list, L"German", true},
      {L"german", &list, L"German", true},
      {L"chinese traditional", &list, L"Chinese Traditional", true},
      {L"de", &list, L"German", true},
      {L"DE-at", &list, L"German", true},
      {L"pt-BR", &list, L"Brazilian", true},
      {L"pt-PT", &list, L"Portuguese", true},
      {L"zh-Hant", &list, L"Chinese Traditional", true},
      {L"ko", &list, L"Korean", true},
      {L"ko", nullptr, L"Korean", true},
      {L"fr", &list, L"French", false},
      {L"French", &list, L"French", false},
      {L"deutsch", &list, nullptr, false},
      {L"dsb", &list, nullptr, false},
      {L"kok-IN", &list, nullptr, false},
      {L"../de", &list, nullptr, false},
      {L"", &list, nullptr, false},
  };
  for (const auto& c : cases) {
    const wchar_t* language = LanguageOfPlayerValue(c.Value, c.Languages);
    // Null becomes "-" on both sides, since a std::wstring cannot be built from a null pointer.
    EXPECT_EQ(language == nullptr ? std::wstring(L"-") : std::wstring(language),
              c.Language == nullptr ? std::wstring(L"-") : std::wstring(c.Language))
        << c.Value;
    EXPECT_EQ(TakesPlayerValue(c.Value, c.Languages), c.Taken) << c.Value;
  }
}

TEST_F(PlayerChoice, TheArgumentByWindowsRulesInAnyCase) {
  const std::string settings = "language_source=argument\nlanguages=English,German,French\n";
  // The quotes enclose the whole argument and are gone from the account, while the capitals of the
  // option's name are repeated as typed.
  Simulated.CommandLine = L"launcher \"-LANGUAGE=German\" -other";
  EXPECT_EQ(Launch(settings), L"German");
  EXPECT_TRUE(
      Said("language_source=argument\n"
           "Player language (German) from the command line: -LANGUAGE=German\n"
           "Chosen language (German) from the command line\n"))
      << Output();
  // The list has no Canadian French, so the tag falls back to French by its first subtag.
  Simulated.CommandLine = L"launcher -language=fr-CA";
  EXPECT_EQ(Launch(settings), L"French");
  // Outside the list or no language at all: the next source, the locale.
  Simulated.CommandLine = L"launcher -language=ja";
  // Japanese is understood and named in the account, but the list lacks it, so the locale decides.
  EXPECT_EQ(Launch(settings), L"English");
  EXPECT_TRUE(Said("Player language (Japanese) from the command line: -language=ja\n"));
  Simulated.CommandLine = L"launcher -language=..\\..\\Windows";
  EXPECT_EQ(Launch(settings), L"English");
  EXPECT_TRUE(Said("the command line: ..\\..\\Windows names no language: ignored\n")) << Output();
  // An empty value is no answer: a later one counts, as for -epiclocale=.
  Simulated.CommandLine = L"launcher -language= \"-language= \" -language=German";
  EXPECT_EQ(Launch(settings), L"German");
  EXPECT_FALSE(Said("names no language")) << Output();
  // Without the item the argument counts for nothing.
  Simulated.CommandLine = L"launcher -language=German";
  // The source list names just store, so -language=German is not even mentioned in the output.
  EXPECT_EQ(Launch("language_source=store\nlanguages=English,German\n"), L"English");
  EXPECT_FALSE(Said("Player language")) << Output();
}

TEST_F(PlayerChoice, TheSavedChoiceWithItsVariableExpanded) {
  // The argument stands second and names German, so a German result below shows that the saved
  // choice was passed over and the next source asked.
  const std::string settings =
      "language_source=player,argument\nlanguages=English,German,Japanese\n"
      "player_language_file=%LOCALAPPDATA%\\My Game\\language.txt\n";
  // The line end is not part of the value: the account shows plain "ja".
  Simulated.Files[SavedFile] = "ja\r\n";
  Simulated.CommandLine = L"launcher -language=German";
  EXPECT_EQ(Launch(settings), L"Japanese");
  EXPECT_TRUE(
      Said("Player language (Japanese) from the saved choice: ja\n"
           "Chosen language (Japanese) from the saved choice\n"))
      << Output();
  // The UTF-16LE bytes need their length of 6 given, or the first zero would end the string. The
  // 4097 letters are one byte more than the 4096 allowed.
  const struct {
    std::string Bytes;
    std::string Line;
  } refused[] = {
      {"ja\nde\n", "is more than one line: ignored\n"},
      {"", "is empty: ignored\n"},
      {std::string("\xFF\xFEj\0a\0", 6), "is not UTF-8 text: ignored\n"},
      {std::string(4097, 'a'), "is larger than 4 KiB: ignored\n"},
      {"Klingon\n", "the saved choice: Klingon names no language: ignored\n"},
  };
  for (const auto& c : refused) {
    Simulated.Files[SavedFile] = c.Bytes;
    EXPECT_EQ(Launch(settings), L"German") << c.Line;
    EXPECT_TRUE(Said(c.Line)) << Output();
  }
  // A missing file is an ordinary state, reported as no choice saved, and the argument is asked
  // next.
  Simulated.Files.erase(SavedFile);
  EXPECT_EQ(Launch(settings), L"German");
  EXPECT_TRUE(
      Said("Saved choice C:\\Users\\Player\\AppData\\Local\\My Game\\language.txt "
           "cannot be read: no choice saved\n"))
      << Output();
  // The command line still says German, but argument is no longer a listed source, so the result
  // is English.
  EXPECT_EQ(Launch("language_source=player\nlanguages=English,German\n"), L"English");
  EXPECT_TRUE(Said("language_source item player needs player_language_file: ignored\n"));
}

TEST_F(PlayerChoice, TheGamesOwnSettingsFile) {
  const std::string ini =
      "language_source=game\nlanguages=English,German,French\n"
      "game_language_file=settings.ini\ngame_language_key=Options/Language\n";
  // [Video] has the same key and comes first, so a search that overlooked sections would give
  // German. Section and key match in any case, and the blanks around the equals sign are dropped.
  Simulated.Files[GameFile] = "; the game's\n[Video]\nLanguage=de\n[OPTIONS]\nlanguage = fr\n";
  EXPECT_EQ(Launch(ini), L"French");
  EXPECT_TRUE(Said("Player language (French) from the game's settings: Options/Language=fr\n"))
      << Output();
  Simulated.Files[GameFile] = "Language=German\n";
  // A key without a slash is looked up in the lines before the first section.
  EXPECT_EQ(Launch("language_source=game\nlanguages=English,German\n"
                   "game_language_file=settings.ini\ngame_language_key=Language\n"),
            L"German");
  // Every row falls through to English, as game is the only source listed. The four bytes with
  // zeros are UTF-16LE without its mark, and the last row is one byte over 1 MiB.
  const struct {
    std::string Bytes;
    std::string Line;
  } refused[] = {
      {"[Options]\nLanguage=\n", "settings.ini: Options/Language has no value: ignored\n"},
      {"[Options\nLanguage=fr\n", "settings.ini has a section that never ends: ignored\n"},
      {"[Options]\nLang=fr\n", "settings.ini has no Options/Language: ignored\n"},
      {std::string("[\0O\0", 4), "settings.ini is not UTF-8 or marked UTF-16LE text: ignored\n"},
      {std::string(1024 * 1024 + 1, ';'), "settings.ini is larger than 1 MiB: ignored\n"},
  };
  for (const auto& c : refused) {
    Simulated.Files[GameFile] = c.Bytes;
    EXPECT_EQ(Launch(ini), L"English") << c.Line;
    EXPECT_TRUE(Said(c.Line)) << Output();
  }
  EXPECT_EQ(Launch("language_source=game\nlanguages=English,German\n"), L"English");
  EXPECT_TRUE(
      Said("language_source item game needs game_language_file and game_language_key: "
           "ignored\n"));
}

// A device is never opened to read a choice: a serial port's read waits
// for it forever, and the launch with it. One that a name does not show (a
// pipe, a port under a file's name) is let go once opened, before a read.
TEST_F(PlayerChoice, ADeviceOrAPipeIsNeverReadAsAFile) {
  const struct {
    const char* Name;
    const char* Reason;
    // True where the name looks like a plain file, so the kind shows only after opening. The path
    // is then opened twice, once for each key, which with the settings file makes 3.
    bool Opened;
  } cases[] = {
      {"COM1", "COM1 is a device, not a file", false},
      {"C:\\Games\\Launcher\\com2.txt", "com2 is a device, not a file", false},
      {"lpt1.ini", "lpt1 is a device, not a file", false},
      {"\\\\.\\COM3", "a path in the \\\\.\\, \\\\?\\ or \\??\\ form can reach a device", false},
      {"\\??\\pipe\\game", "a path in the \\\\.\\, \\\\?\\ or \\??\\ form can reach a device",
       false},
      {"C:\\Games\\Launcher\\language.pipe", "it is a pipe, not a file", true},
      {"C:\\Games\\Launcher\\port.txt", "it is a device, not a file", true},
  };
  for (const auto& c : cases) {
    // Launch clears the output but not this list, so the count would otherwise add up over the
    // cases.
    Simulated.FilesOpened.clear();
    Simulated.NonDiskFiles[L"C:\\Games\\Launcher\\language.pipe"] = FileKind::Pipe;
    Simulated.NonDiskFiles[L"C:\\Games\\Launcher\\port.txt"] = FileKind::Device;
    // Both keys name the same path, so each reader has to refuse it by itself.
    EXPECT_EQ(Launch(std::string("languages=English,German\nlanguage_source=player,game\n"
                                 "player_language_file=") +
                     c.Name + "\ngame_language_file=" + c.Name + "\ngame_language_key=Language\n"),
              L"English")
        << c.Name;
    // Beside the settings file, only what no name gave away was opened.
    EXPECT_EQ(Simulated.FilesOpened.size(), c.Opened ? 3u : 1u) << c.Name;
    EXPECT_EQ(Simulated.FilesOpened[0], L"C:\\Games\\Launcher\\launcher_settings.cfg");
    // The account names the full path: a name with a drive or a leading backslash stands as it is,
    // and others are joined to the launcher's folder, as COM1 becomes C:\Games\Launcher\COM1.
    const std::string full = c.Name[1] == ':' || c.Name[0] == '\\'
                                 ? c.Name
                                 : std::string("C:\\Games\\Launcher\\") + c.Name;
    EXPECT_TRUE(
        Said("Saved choice " + full + " is not read, as " + c.Reason + ": no choice saved\n"))
        << Output();
    EXPECT_TRUE(Said("Game settings " + full + " is not read, as " + c.Reason + ": ignored\n"))
        << Output();
  }
}

}  // namespace
