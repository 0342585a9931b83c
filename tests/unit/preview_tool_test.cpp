// launcher-preview on real folders: its account, summary, table and errors,
// and that it changes nothing of its own process.
#include "preview/preview_tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "check/settings_check.h"
#include "language/language_rows.h"
#include "language/word_language.h"
#include "preview/finding_explanations.h"

#include "preview_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

// Wraps RunPreviewTool for the tests: a test writes its folder, calls Run, then reads the exit
// code and the two strings. Tests that use it share no output, as gtest builds a new fixture
// object for each one.
class PreviewTool : public PreviewFolder {
 protected:
  // Clears both strings before the call, so that after several runs in one test they hold the text
  // of the last run alone. Without that, a check that some text is absent could fail on what an
  // earlier run printed. The arguments begin with the folder or an option and carry no program
  // name: an empty list is the "no folder given" case.
  int Run(std::vector<std::wstring> arguments) {
    out.clear();
    err.clear();
    return RunPreviewTool(arguments, out, err);
  }

  // Replaced at the next Run, so whatever a test needs from one run it must check before it starts
  // another.
  std::string out;
  std::string err;
};

// Sets a variable of this process, or removes it for a null value.
void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
  // _putenv_s removes a variable when it is given an empty value, which is why null becomes an
  // empty string here.
  _putenv_s(name, value == nullptr ? "" : value);
#else
  if (value == nullptr) {
    unsetenv(name);
  } else {
    // The last argument 1 makes setenv replace a value the variable already has; with 0 the old
    // value would stay and the test would run with it.
    setenv(name, value, 1);
  }
#endif
}

// Two tests share these settings and differ in the folder around them: with the folders "Voices
// german" and "Voices English" the start succeeds, and without them the launcher ends in its
// locale directory dialog. The folder looked for is localepath, a blank and the language.
const char RoadSettings[] =
    "binarypath=Game.exe\r\nlanguages=English,German\r\nlocalepath=Voices\r\n"
    "environmentvars=MODE=fast\r\n";

TEST_F(PreviewTool, PrintsTheAccountThenWhatWouldStart) {
  Write("launcher_settings.cfg", RoadSettings);
  Write("game.EXE", ProgramBytes());  // Windows finds names in any case
  // The account asks for "Voices German", so the lower-case name here makes the test need a search
  // that ignores case, even on a disk that tells the two names apart.
  fs::create_directory(folder / "Voices german");
  fs::create_directory(folder / "Voices English");
  const fs::path before = fs::current_path();
  // The path ends in a backslash on purpose: BinaryDirectory and the working folder below must
  // come out without a doubled or trailing separator.
  EXPECT_EQ(Run({Folder(), L"--locale", L"de-DE", L"--windows-path", L"C:\\Games\\My Game\\"}), 0);
  // Compares the whole text, so an added, lost or moved line fails here. The order is the account,
  // the separator line, the summary and at last the check. German is in languages, hence
  // IsSupported=1 and the folder "Voices German".
  EXPECT_EQ(out,
            "GetUserDefaultLocaleName=(de-DE)\n"
            "Detected language (German)\n"
            "BinaryDirectory=C:\\Games\\My Game\n"
            "BinaryPath=\"Game.exe\"\n"
            "SupportedLanguages.emplace(English)\n"
            "SupportedLanguages.emplace(German)\n"
            "Languages=English,German\n"
            "IsSupported=1\n"
            "LocalePath=Voices German\n"
            "SetEnvironmentVariable(MODE, fast)\n"
            "---- launcher-preview ----\n"
            "Starts: \"Game.exe\"\n"
            "Working folder: C:\\Games\\My Game\\Voices German\n"
            "Variables set:\n"
            "  MODE=fast\n"
            "Exit code: 0\n"
            "Check: no findings\n");
  EXPECT_EQ(err, "");
  // It acted on nothing of its own process.
  EXPECT_EQ(fs::current_path(), before);
  // Relies on the environment the tests start in having no MODE of its own. The settings ask for
  // MODE=fast, which the preview must print without setting it.
  EXPECT_EQ(std::getenv("MODE"), nullptr);
}

// Follows expansion from the settings to the command line. A refers to the test's variable in
// lower case and still finds it, B refers to A, and an unset name stays as written with a note
// about it.
TEST_F(PreviewTool, RunsTheOptInKeysAsTheLauncherWould) {
  Write("launcher_settings.cfg",
        "binarypath=Game.exe\nforward_arguments=1\nwait_for_exit=1\nexpand_variables=1\n"
        "force_language=French\narguments=-home %PREVIEW_TEST_HOME% -%PREVIEW_TEST_UNSET%\n"
        "environmentvars=A=%preview_test_home%\\a,B=%A%\\b\n");
  Write("Game.exe", ProgramBytes());
  // Set for the first run alone and removed straight after it, before the checks, so the value
  // does not reach the second run below or later tests in this process.
  SetVariable("PREVIEW_TEST_HOME", "/home/p");
  // The value of --arguments stands for what a player's shortcut passes on. Its quotes must
  // survive, since "My Saves" has to stay one argument in the command line of the summary.
  EXPECT_EQ(Run({Folder(), L"--locale", L"de-DE", L"--windows-path", L"C:\\G", L"--arguments",
                 L"-novid \"My Saves\""}),
            0);
  SetVariable("PREVIEW_TEST_HOME", nullptr);
  // The order matters as much as the text. A is set before B is expanded, so %A%\b becomes
  // /home/p\a\b; with B first, %A% would have had no value from these settings. The settings' own
  // arguments come after both, and the forwarded ones end the command line.
  EXPECT_EQ(out,
            "GetUserDefaultLocaleName=(de-DE)\n"
            "Detected language (German)\n"
            "BinaryDirectory=C:\\G\n"
            "forward_arguments=1\n"
            "wait_for_exit=1\n"
            "expand_variables=1\n"
            "SetEnvironmentVariable(LAUNCHER_DIR, C:\\G)\n"
            "ExpandEnvironmentStrings(Game.exe)=Game.exe\n"
            "BinaryPath=\"Game.exe\"\n"
            "Forced language (French)\n"
            "No supported languages list found in launcher_settings.cfg. Continuing with "
            "language=French\n"
            "SetEnvironmentVariable(LAUNCHER_LANGUAGE, French)\n"
            "SetEnvironmentVariable(LAUNCHER_LANGUAGE_CODE, FR)\n"
            "ExpandEnvironmentStrings(%preview_test_home%\\a)=/home/p\\a\n"
            "SetEnvironmentVariable(A, /home/p\\a)\n"
            "ExpandEnvironmentStrings(%A%\\b)=/home/p\\a\\b\n"
            "SetEnvironmentVariable(B, /home/p\\a\\b)\n"
            "ExpandEnvironmentStrings(-home %PREVIEW_TEST_HOME% -%PREVIEW_TEST_UNSET%)=-home "
            "/home/p -%PREVIEW_TEST_UNSET%\n"
            "Arguments= -home /home/p -%PREVIEW_TEST_UNSET%\n"
            "ForwardedArguments=-novid \"My Saves\"\n"
            "---- launcher-preview ----\n"
            "Starts: \"Game.exe\" -home /home/p -%PREVIEW_TEST_UNSET% -novid \"My Saves\"\n"
            "Working folder: C:\\G\n"
            "Variables set:\n"
            "  LAUNCHER_DIR=C:\\G\n"
            "  LAUNCHER_LANGUAGE=French\n"
            "  LAUNCHER_LANGUAGE_CODE=FR\n"
            "  A=/home/p\\a\n"
            "  B=/home/p\\a\\b\n"
            "Note: %PREVIEW_TEST_UNSET% is not set here and stays as written; a user's machine "
            "may set it.\n"
            "Waits for the program to end, and for what it starts; the launcher's exit code is "
            "then the program's.\n"
            "Exit code: 0\n"
            "Check: no findings\n");
  // Every locale gets the forced language.
  EXPECT_EQ(Run({Folder(), L"--all-locales"}), 0);
  // The blanks in this text are the table's padding, so it depends on the widest cell of its
  // columns: a longer locale or language name in the table changes what has to be written here.
  EXPECT_NE(out.find("ja-JP          | Japanese (forced: French)            | French"),
            std::string::npos)
      << out;
  // Where the locale detects the forced language too, it is still forced.
  std::size_t rows = 0;
  // Steps from newline to newline through the rows below the heading. Where the heading is the
  // first line of out, the search finds no newline before it and gives npos; npos + 1 wraps to 0,
  // so the first step lands on the newline that ends the heading. Where a line stands before it,
  // the first step lands on that same newline.
  for (std::size_t at = out.find("\nlocale ");
       (at = out.find('\n', at + 1)) != std::string::npos;) {
    // For the last newline of out, at + 1 is the length of out, for which substr gives an empty
    // string instead of throwing; the empty row then ends the loop at the next test.
    const std::string row = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    // The first line without a column separator is past the table, where the check's own lines
    // begin.
    if (row.find(" | ") == std::string::npos) break;
    ++rows;
    EXPECT_NE(row.find("(forced: French)"), std::string::npos) << row;
  }
  // Without this, a loop that met no row at all would pass, as the check inside it would not have
  // run.
  EXPECT_GT(rows, 10u) << out;
  EXPECT_NE(out.find("fr-FR          | French (forced: French)"), std::string::npos) << out;
}

// Uses the shared settings without making a locale folder. French is not in languages, so the
// launcher falls back to English, and the missing "Voices English" gives the dialog and exit code
// 1.
TEST_F(PreviewTool, ShowsTheDialogAndTheLaunchersExitCode) {
  Write("launcher_settings.cfg", RoadSettings);
  EXPECT_EQ(Run({Folder(), L"--locale", L"fr-FR", L"--windows-path", L"C:\\G"}), 1);
  const std::string tail =
      "LocalePath=Voices English\n"
      "Error changing to locale directory\n"
      "C:\\G\\Voices English\\\n"
      "---- launcher-preview ----\n"
      "Shows the dialog: Launcher Error: ChangeLocaleDirectory\n"
      "Exit code: 1\n";
  // Looks for the tail anywhere in out, as the check's findings come after the exit code line and
  // are not what this test is about.
  EXPECT_NE(out.find(tail), std::string::npos) << out;
}

// No settings file is written at all. A failed query gives an empty locale name, for which the
// language is English, and the account still runs up to the missing program. The finding stands
// beside the dialog because it tells the packager the cause.
TEST_F(PreviewTool, WithoutSettingsShowsNoBinarySpecifiedAndAFailedQuery) {
  EXPECT_EQ(Run({Folder(), L"--failed-locale", L"--windows-path", L"D:"}), 1);
  EXPECT_EQ(out,
            "GetUserDefaultLocaleName=()\nDetected language (English)\nBinaryDirectory=D:\n"
            "No supported languages list found in launcher_settings.cfg. Continuing with "
            "language=English\n"
            "---- launcher-preview ----\n"
            "Shows the dialog: Launcher Error: NoBinarySpecified\nExit code: 1\n"
            "launcher_settings.cfg: error: there is no such file in the folder (or it is a "
            "folder): every user gets the NoBinarySpecified dialog  [no-settings]\n"
            "Check: 1 error, 0 warnings, 0 notes; launcher-preview --explain NAME explains each\n");
}

TEST_F(PreviewTool, WarnsOfAProgramWindowsWouldNotFind) {
  Write("launcher_settings.cfg", "binarypath=bin\\Missing\r\n");
  // Exit code 0 although there is a warning: without --fail-on or --strict the code is the
  // launcher's own, and Windows might still find the program on PATH. The setting has no
  // extension, yet the finding names 'bin\Missing.exe'.
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US"}), 0);
  EXPECT_NE(out.find("launcher_settings.cfg:1: warning: 'bin\\Missing.exe' is neither in the "
                     "launcher's folder nor in the working folder: Windows would look only in its "
                     "own folders and on PATH after them  [program-not-found]\n"),
            std::string::npos)
      << out;
  fs::create_directories(folder / "BIN");
  // Folder and file differ in case from the setting bin\Missing, so the second run is without the
  // warning only if both parts of the path are matched regardless of case.
  Write("BIN/missing.exe", ProgramBytes());
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US"}), 0);
  EXPECT_EQ(out.find("warning"), std::string::npos);
}

TEST_F(PreviewTool, NotesWhatItCannotCheck) {
  Write("launcher_settings.cfg", "binarypath=D:\\Other\\Game.exe\r\nlocalepath=E:\\Voices\r\n");
  // With the folder shown as C:\G, both D: and E: lie outside it. The program gets a note in the
  // check and the locale folder a note in the summary. What cannot be looked at is taken to exist,
  // so the exit code is 0.
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0);
  EXPECT_NE(out.find("launcher_settings.cfg:1: note: 'D:\\Other\\Game.exe' lies outside the folder "
                     "and is not checked here  [outside-folder]\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Note: E:\\Voices English lies outside the folder; taken to exist."),
            std::string::npos);
}

TEST_F(PreviewTool, APathTooLongForTheLauncherEndsAsItWould) {
  Write("launcher_settings.cfg", "binarypath=Game.exe\r\n");
  // The folder is 3 + 250 = 253 characters long; a backslash and launcher.exe add 13, which makes
  // 266. No program file is written, as the launcher gives up before it comes to the program.
  EXPECT_EQ(
      Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\" + std::wstring(250, L'x')}),
      1);
  EXPECT_NE(out.find("Error changing directory\n---- launcher-preview ----\nShows the dialog: "
                     "Launcher Error: ChangeDirectory\n"),
            std::string::npos);
}

// The limit is the launcher's own path: a build of it under another name
// is measured by that name, as Windows gives it; without one, as
// launcher.exe.
TEST_F(PreviewTool, TheLaunchersOwnNameDecidesWhetherItsPathIsTooLong) {
  Write("launcher_settings.cfg", "binarypath=Game.exe\r\n");
  // 249 characters: with \Play.exe 258, with \launcher.exe 261.
  const std::wstring shown = L"C:\\" + std::wstring(246, L'x');
  // The folder holds no build of the launcher yet, so the path is measured with the name
  // launcher.exe and is too long.
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", shown}), 1);
  EXPECT_NE(out.find("Error changing directory\n"), std::string::npos) << out;
  // The one change between the two runs. Play.exe is four characters shorter than launcher.exe,
  // and that alone brings the same folder within the limit.
  Write("Play.exe", LauncherBuildBytes());
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", shown}), 0) << out;
  // Copying wide characters one by one into a narrow string is right only for ASCII, which this
  // path is.
  EXPECT_NE(out.find("\nBinaryDirectory=" + std::string(shown.begin(), shown.end()) + "\n"),
            std::string::npos)
      << out;
}

// The one build of the launcher in the folder is the launcher players
// start, whatever its name ends in: Windows starts a program by its
// content, and a log of that name would replace the launcher itself, which
// the launcher refuses.
TEST_F(PreviewTool, ABuildOfTheLauncherUnderAnyNameIsTheLauncher) {
  Write("launcher_settings.cfg", "binarypath=Game.exe\r\nlog_file=Start.log\r\n");
  Write("Game.exe", ProgramBytes());
  Write("Start.log", LauncherBuildBytes());
  // The log is refused but the start goes on, so the launcher's exit code stays 0. The finding
  // would raise it only in a run that sets a threshold.
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0);
  EXPECT_NE(out.find("\nThe log file C:\\G\\Start.log is not opened, as it is this launcher: the "
                     "account goes to standard output alone\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("[log-file-refused]"), std::string::npos) << out;
}

TEST_F(PreviewTool, TablesEveryLocale) {
  // With iso_language=1 German and English appear as DE and EN, while Chinese keeps its word. The
  // folders made below follow that: "Voices DE" and "Voices Chinese" exist and "Voices EN" does
  // not, so the table holds locales that start beside locales that fail.
  Write("launcher_settings.cfg",
        "binarypath=Game.exe\r\nlanguages=English,German,Chinese\r\niso_language=1\r\n"
        "localepath=Voices\r\n");
  fs::create_directory(folder / "Voices DE");
  fs::create_directory(folder / "Voices Chinese");
  // One failing locale is enough for exit code 1: the German and Chinese rows start, while those
  // that fall back to English do not.
  EXPECT_EQ(Run({Folder(), L"--all-locales"}), 1);
  std::vector<std::string> lines;
  // Splits out at its newlines; at is the start of a line and end its newline. Text after the last
  // newline, if there were some, would be left out.
  for (std::string::size_type at = 0, end; (end = out.find('\n', at)) != std::string::npos;
       at = end + 1) {
    lines.push_back(out.substr(at, end - at));
  }
  // A heading, 14 rows of the locale table, 22 of the further languages and
  // their edges, a failed query, then the check.
  ASSERT_GE(lines.size(), 39u);
  EXPECT_EQ(lines[38].rfind("launcher_settings.cfg:", 0), 0u);
  EXPECT_EQ(lines[0].substr(0, 6), "locale");
  // The fixed indexes rest on the order of the locales: de-DE is the second row, zh-MO the last of
  // the first 14, and the failed query ends the table. A locale inserted among them moves the
  // indexes.
  EXPECT_NE(lines[2].find("de-DE"), std::string::npos);
  EXPECT_NE(lines[2].find("| DE "), std::string::npos);
  EXPECT_NE(lines[2].find("| yes "), std::string::npos);
  EXPECT_NE(lines[2].find("| starts"), std::string::npos);
  // A row whose language is not listed: the "no" column, then the English fallback with its code
  // EN, whose folder is missing, hence the dialog in the last column.
  EXPECT_NE(lines[3].find("| Voices EN"), std::string::npos);
  EXPECT_NE(lines[3].find("| no "), std::string::npos);
  EXPECT_NE(lines[3].find("Launcher Error: ChangeLocaleDirectory"), std::string::npos);
  EXPECT_NE(lines[14].find("zh-MO"), std::string::npos);
  EXPECT_NE(lines[14].find("| Chinese "), std::string::npos);
  EXPECT_NE(lines[14].find("| starts"), std::string::npos);
  EXPECT_NE(lines[37].find("(failed query)"), std::string::npos);
}

// Each language row is the language of a locale --all-locales runs, where
// `languages` lists it: a packager sees every language a player can get.
TEST(PreviewLocales, ReachEveryLanguageRowThenTheNearMisses) {
  const std::vector<const wchar_t*> locales = PreviewLocales();
  // Must hold before the last loop, which reads the near misses from index SampleLocalesSize on.
  ASSERT_EQ(locales.size(), SampleLocalesSize + NearMissLocalesSize);
  // For each row of the language table, languages is set to that one language and every preview
  // locale is tried against it. A new row without a sample locale that leads to it fails here and
  // names its language.
  for (std::size_t i = 0; i < LanguageRowsSize; ++i) {
    const std::wstring languages = LanguageRows[i].Language;
    bool reached = false;
    for (const wchar_t* locale : locales) {
      bool listed = false;
      const wchar_t* language =
          LanguageOfWord(locale, LanguageWord::LocaleName, &languages, listed);
      // Both parts are needed: listed says that the language was found in languages, and the
      // comparison that it is this row's language and not another one. A single locale that meets
      // both is enough.
      reached = reached || (listed && language == LanguageRows[i].Language);
    }
    EXPECT_TRUE(reached) << std::string(languages.begin(), languages.end());
  }
  // The near misses come after the samples, in their own order, so the table ends with them before
  // its row for the failed query.
  for (std::size_t m = 0; m < NearMissLocalesSize; ++m) {
    EXPECT_EQ(std::wstring(locales[SampleLocalesSize + m]), NearMissLocales[m]);
  }
}

TEST_F(PreviewTool, TableColumnsLineUpWithCharactersBeyondAscii) {
  // Byte 233 is the character e acute, printed in UTF-8 as two bytes.
  Write("launcher_settings.cfg", "binarypath=Game.exe\r\nlocalepath=Voix-\xE9\r\n");
  Run({Folder(), L"--all-locales"});
  // Cuts off the check's lines, which have no columns and would spoil the measurement.
  const std::string table = out.substr(0, out.find("launcher_settings.cfg:"));
  // Where each line's last column starts, counted in characters.
  std::vector<std::size_t> starts;
  for (std::string::size_type at = 0, end; (end = table.find('\n', at)) != std::string::npos;
       at = end + 1) {
    // rfind from the end of the line finds its last separator, so line is all that stands before
    // the last column. Its width is where that column begins.
    const std::string line = table.substr(at, table.rfind(" | ", end) - at);
    std::size_t characters = 0;
    // In UTF-8 the bytes after the first of a character have the form 10xxxxxx, so they give 0x80
    // under the mask 0xC0 and are not counted. For e acute, C3 counts and A9 does not: two bytes,
    // one character. Counting bytes would make rows with this folder name look one wider.
    for (unsigned char c : line) characters += (c & 0xC0) != 0x80;
    starts.push_back(characters);
  }
  // The heading and 37 rows, the same 38 table lines as in TablesEveryLocale. It also keeps
  // starts[0] below from reading an empty vector.
  ASSERT_EQ(starts.size(), 38u);
  for (std::size_t start : starts) EXPECT_EQ(start, starts[0]);
  EXPECT_NE(out.find("Voix-\xC3\xA9 English"), std::string::npos);
}

// The exit code by the threshold: none (the launcher's own), --fail-on
// error, warning and note, and --strict, which is warning: a note fails
// only a run that asks for it.
TEST_F(PreviewTool, FailOnEndsWithOneOnAFindingOfItsLevelOrAbove) {
  // The four numbers are the exit codes without a threshold and with --fail-on error, warning and
  // note. A lower threshold takes in more findings, so along a row the code can rise from 0 to 1
  // but not fall back.
  struct Case {
    const char* Settings;
    int Plain, Error, Warning, Note;
  };
  // The third row shows the difference between levels: its note passes error and warning and fails
  // at note. In the fourth and the last row the launch itself fails, so the code is 1 even without
  // a threshold.
  const Case cases[] = {
      {"binarypath=Game.exe\n", 0, 0, 0, 0},
      {"binarypath=Game.exe\nlanguage=German\n", 0, 0, 1, 1},        // a warning
      {"binarypath=Game.exe\nlocalepath=E:\\Voices\n", 0, 0, 0, 1},  // a note only
      {"binarypath=Game.exe\nlocalepath=Voices\n", 1, 1, 1, 1},      // the launcher fails too
      {"binarypath=Missing.exe\n", 0, 0, 1, 1},                      // a warning
      {"binarypath=\"Game.exe\"\n", 1, 1, 1, 1},                     // an error
  };
  Write("Game.exe", ProgramBytes());
  for (const Case& c : cases) {
    Write("launcher_settings.cfg", c.Settings);
    const std::vector<std::wstring> base = {Folder(), L"--windows-path", L"C:\\G"};
    // The same codes are expected of a single locale and of the table, so the threshold must work
    // alike in both. Only --locale takes a value, which is added below.
    for (const wchar_t* locale : {L"--locale", L"--all-locales"}) {
      std::vector<std::wstring> arguments = base;
      arguments.push_back(locale);
      if (std::wstring(locale) == L"--locale") arguments.push_back(L"en-US");
      // Built anew for each case from its numbers. --strict shares the expected code of --fail-on
      // warning, so the two cannot drift apart unnoticed.
      const struct {
        std::vector<std::wstring> Options;
        int Expected;
      } runs[] = {{{}, c.Plain},
                  {{L"--fail-on", L"error"}, c.Error},
                  {{L"--fail-on", L"warning"}, c.Warning},
                  {{L"--fail-on", L"note"}, c.Note},
                  {{L"--strict"}, c.Warning}};
      for (const auto& run : runs) {
        std::vector<std::wstring> all = arguments;
        all.insert(all.end(), run.Options.begin(), run.Options.end());
        EXPECT_EQ(Run(all), run.Expected) << c.Settings << out;
      }
    }
  }
}

// Where Windows is sure to refuse the program, the preview says so: the
// account up to where the launcher asks Windows, the failure, its dialog.
TEST_F(PreviewTool, PredictsTheStartsWindowsRefuses) {
  struct Case {
    const char* BinaryPath;
    const char* Why;
  };
  // The launcher puts quotes round the setting, so quotes inside it close an empty name at once,
  // just as an empty setting does. The other two paths begin with the shown folder C:\G and can be
  // looked up on this disk. The last gets .exe added and meets the folder bin.exe, found in
  // another case.
  const Case cases[] = {
      {"", "the program name is empty"},
      {"\"Game.exe\"", "the program name is empty"},
      {"C:\\G\\bin\\Missing.exe", "C:\\G\\bin\\Missing.exe does not exist"},
      {"c:\\g\\BIN", "c:\\g\\BIN.exe is a folder"},
  };
  Write("Game.exe", ProgramBytes());
  MakeFolder("bin.exe");
  for (const Case& c : cases) {
    Write("launcher_settings.cfg", std::string("binarypath=") + c.BinaryPath + "\n");
    EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 1);
    // The separator follows the language line directly: the account ends where the launcher would
    // ask Windows, and the reason for the failure stands in the summary.
    const std::string expected =
        "BinaryPath=\"" + std::string(c.BinaryPath) +
        "\"\n"
        "No supported languages list found in launcher_settings.cfg. Continuing with "
        "language=English\n"
        "---- launcher-preview ----\n"
        "Start fails: Windows refuses to start it: " +
        c.Why +
        "\n"
        "Shows the dialog: Launcher Error: CreateProcess\n"
        "Exit code: 1\n";
    EXPECT_NE(out.find(expected), std::string::npos) << out;
    // What the launcher prints after a refused start must not appear in the account, as no start
    // was tried.
    EXPECT_EQ(out.find("CreateProcess error"), std::string::npos) << out;
  }
  // A relative name Windows may still find in its own folders or on PATH.
  Write("launcher_settings.cfg", "binarypath=Missing.exe\n");
  // The counterpart of the cases above: the file is missing here too, but the name has no path, so
  // a failure is not certain. The result is a start with a warning.
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0);
  EXPECT_NE(out.find("Starts: \"Missing.exe\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[program-not-found]"), std::string::npos) << out;
}

// A name from ".\" or "..\" Windows takes in the current folder alone, the
// locale folder once one is entered: there it is certain, and nowhere else.
TEST_F(PreviewTool, TakesANameFromTheCurrentFolderInTheLocaleFolder) {
  Write("Game.exe", ProgramBytes());
  MakeFolder("V English");
  // The current folder is C:\G\V English by the time the program is started. From there .\Game.exe
  // is missing, though the file lies beside the launcher, and ..\Game.exe leads back to it. The
  // second case shows that a forward slash is treated the same and that .exe is added.
  const struct {
    const char* BinaryPath;
    int ExitCode;
    std::string Summary;  // from the account's last line on
  } cases[] = {
      {".\\Game.exe", 1,
       "LocalePath=V English\n---- launcher-preview ----\n"
       "Start fails: Windows refuses to start it: .\\Game.exe does not exist in the current "
       "folder C:\\G\\V English\n"
       "Shows the dialog: Launcher Error: CreateProcess\n"},
      {"./Game", 1,
       "LocalePath=V English\n---- launcher-preview ----\n"
       "Start fails: Windows refuses to start it: ./Game.exe does not exist in the current "
       "folder C:\\G\\V English\n"},
      {"..\\Game.exe", 0,
       "LocalePath=V English\n---- launcher-preview ----\nStarts: \"..\\Game.exe\"\n"},
  };
  for (const auto& c : cases) {
    Write("launcher_settings.cfg",
          std::string("binarypath=") + c.BinaryPath + "\nlanguages=English\nlocalepath=V\n");
    EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), c.ExitCode)
        << out;
    EXPECT_NE(out.find(c.Summary), std::string::npos) << out;
    // ..\Game.exe must not be taken for a path out of the folder: it climbs from the locale folder
    // and so ends in C:\G itself.
    EXPECT_EQ(out.find("outside"), std::string::npos) << out;
  }
}

// Not beside the launcher, Windows takes the program from the current
// folder: a copy there that is no program is refused for certain.
TEST_F(PreviewTool, ReadsTheProgramWindowsFindsInTheLocaleFolder) {
  // An empty file, so the name is found but its content is no program. Nothing named Game.exe lies
  // beside the launcher, which is why the copy in the locale folder is the one that counts.
  Write("V English/Game.exe", "");
  Write("launcher_settings.cfg", "binarypath=Game.exe\nlanguages=English\nlocalepath=V\n");
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 1) << out;
  EXPECT_NE(out.find("---- launcher-preview ----\n"
                     "Start fails: Windows refuses to start it: Game.exe is not a Windows "
                     "program\n"),
            std::string::npos)
      << out;
  // The same name with a program's content: only the bytes change between the runs, so the refusal
  // before must have come from reading the file.
  Write("V English/Game.exe", ProgramBytes());
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0) << out;
}

// The launcher's own lines for a log it refuses, a check error that makes
// --strict fail, and no invented end after a wait.
TEST_F(PreviewTool, ARefusedLogIsTheLaunchersLineAndAnErrorAndAWaitsEndIsUnknown) {
  Write("Game.exe", ProgramBytes());
  // Names that would overwrite the settings or the program, a device and a folder. COM1 has no
  // extension either, yet the line gives the device as the reason, so that test must come before
  // the one for the ending.
  const struct {
    const char* Log;
    const char* Line;
  } cases[] = {
      {"launcher_settings.cfg",
       "The log file C:\\G\\launcher_settings.cfg is not opened, as its name ends in neither "
       ".log nor .txt: the account goes to standard output alone\n"},
      {"Game.exe",
       "The log file C:\\G\\Game.exe is not opened, as its name ends in neither .log nor .txt: "
       "the account goes to standard output alone\n"},
      {"COM1",
       "The log file C:\\G\\COM1 is not opened, as COM1 is a device, not a file: the "
       "account goes to standard output alone\n"},
      {"Logs\\",
       "The log file C:\\G\\Logs\\ is not opened, as its name ends in neither .log "
       "nor .txt: the account goes to standard output alone\n"},
  };
  for (const auto& c : cases) {
    Write("launcher_settings.cfg", std::string("binarypath=Game.exe\nlog_file=") + c.Log + "\n");
    EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0);
    // The refusal stands right after BinaryPath, where a log that is accepted has its LogFile
    // line. The two checks after it make sure that no log is claimed, neither in the account nor
    // in the summary.
    EXPECT_NE(out.find(std::string("BinaryPath=\"Game.exe\"\n") + c.Line), std::string::npos)
        << out;
    EXPECT_EQ(out.find("LogFile="), std::string::npos) << out;
    EXPECT_EQ(out.find("Log: written"), std::string::npos) << out;
    EXPECT_NE(out.find("error: log_file '" + std::string(c.Log) + "' "), std::string::npos) << out;
    // The same folder as just before, with the threshold added: the code goes from 0 to 1 through
    // the check's error alone, as the launch still succeeds.
    EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G", L"--strict"}), 1);
    EXPECT_NE(out.find("[log-file-refused]"), std::string::npos) << out;
  }
  Write("launcher_settings.cfg", "binarypath=Game.exe\nlog_file=launcher.log\nwait_for_exit=1\n");
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0);
  // The program's exit code is not known without running it. The preview's own "Exit code: 0" must
  // not be turned into a line that says how the program ended.
  EXPECT_EQ(out.find("The program ended with exit code 0"), std::string::npos) << out;
  EXPECT_NE(out.find("LogFile=C:\\G\\launcher.log\nNo supported languages list found in "
                     "launcher_settings.cfg. Continuing with language=English\n---- "),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Last line: unknown: the account ends with \"The program ended with exit "
                     "code\" and the program's own code, which only a run tells.\n"),
            std::string::npos)
      << out;
  // Without a log nothing follows the wait, and nothing is said of it.
  Write("launcher_settings.cfg", "binarypath=Game.exe\nwait_for_exit=1\n");
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0);
  EXPECT_EQ(out.find("Last line"), std::string::npos) << out;
}

// Logs Windows cannot create: a file where a folder of the path should be
// (no such path, and no folder is made through a file), a character no
// name may hold. The launcher then writes no log, and says why.
TEST_F(PreviewTool, ALogWindowsCannotCreateIsUnwrittenAsTheLauncherSays) {
  Write("Game.exe", ProgramBytes());
  // Error 3 stands for the paths that lead through a file and 123 for the names with a forbidden
  // character. The third path climbs out of Game.exe and enters it again, so it still ends in a
  // file. The one on D: can be judged without that disk, as its name alone rules it out.
  const struct {
    const char* Log;
    const char* Error;
  } cases[] = {
      {"Game.exe\\launcher.log", "3"},
      {"launcher_settings.cfg\\Logs\\launcher.log", "3"},
      {"Game.exe\\..\\Game.exe\\launcher.log", "3"},
      {"launcher?.log", "123"},
      {"Logs*\\launcher.log", "123"},
      {"D:\\Logs\\<launcher>.log", "123"},
      {"a|b.txt", "123"},
  };
  for (const auto& c : cases) {
    Write("launcher_settings.cfg", std::string("binarypath=Game.exe\nlog_file=") + c.Log + "\n");
    // A log that cannot be created does not stop the launch, so the exit code stays 0. Unlike a
    // refused log, it does get its LogFile line, with the error below it.
    EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0);
    // A colon as the second character marks a path with a drive, which is printed as it stands;
    // others are joined to the launcher's folder. So "a|b.txt" is expected as C:\G\a|b.txt and
    // D:\Logs\<launcher>.log unchanged.
    const std::string path = c.Log[1] == ':' ? c.Log : "C:\\G\\" + std::string(c.Log);
    EXPECT_NE(out.find("LogFile=" + path + "\nThe log file cannot be written (error " + c.Error +
                       "): the account goes to standard output alone\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Log: written"), std::string::npos) << out;
  }
  // A folder missing below the launcher's is made, so that log is written.
  Write("launcher_settings.cfg", "binarypath=Game.exe\nlog_file=Logs\\Today\\launcher.log\n");
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0);
  EXPECT_NE(out.find("Log: written to C:\\G\\Logs\\Today\\launcher.log as well\n"),
            std::string::npos)
      << out;
}

// The folders on the way to the log that the launcher makes as it opens it
// are there from then on: a working folder or a locale folder that is one
// of them is no refusal, and the check finds nothing wrong with it. The
// preview makes none of them itself.
TEST_F(PreviewTool, TheFoldersTheLogMakesAreThereForTheStart) {
  Write("Game.exe", ProgramBytes());
  // Each case names as its working or locale folder one that exists only because the log's path
  // runs through it. The second spells it in another case than log_file does, and the third gets
  // it from localepath and the language: "log" and "English" make "log English".
  const struct {
    const char* Settings;
    const char* Folder;
  } cases[] = {
      {"working_folder=logs\nlog_file=logs\\a.txt\n", "C:\\G\\logs"},
      {"working_folder=Logs\\Today\nlog_file=logs\\today\\a.txt\n", "C:\\G\\Logs\\Today"},
      {"languages=English\nlocalepath=log\nlog_file=log English\\x.txt\n", "C:\\G\\log English"},
  };
  for (const auto& c : cases) {
    Write("launcher_settings.cfg", std::string("binarypath=Game.exe\n") + c.Settings);
    // --strict makes the check answer too: exit code 0 needs both a start that succeeds and no
    // warning about a missing folder.
    EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G", L"--strict"}), 0)
        << c.Settings << out;
    EXPECT_NE(out.find("Starts: \"Game.exe\"\nWorking folder: " + std::string(c.Folder) + "\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("does not exist"), std::string::npos) << out;
    EXPECT_EQ(out.find(": error:"), std::string::npos) << out;
  }
  // The log's folders were taken as there without being made: after the three runs the test folder
  // must hold no directory at all.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    EXPECT_FALSE(entry.is_directory()) << entry.path();
  }
  // A log elsewhere makes no folder the start could use.
  Write("launcher_settings.cfg",
        "binarypath=Game.exe\nworking_folder=logs\nlog_file=other\\a.txt\n");
  // Shows that the cases above passed because of the log's path: here it makes "other", so "logs"
  // stays missing and the start is refused.
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G", L"--strict"}), 1);
  EXPECT_NE(out.find("Start fails: Windows refuses to start it: the working folder C:\\G\\logs "
                     "does not exist\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("[working-folder]"), std::string::npos) << out;
}

// single_instance: the account's line and what it means for a second start.
TEST_F(PreviewTool, KnowsSingleInstance) {
  Write("bin/Server.exe", ProgramBytes(0x014C, 2));
  const std::string meaning =
      "One at a time: while the program this folder's launcher started runs, another start "
      "brings its window to the front and starts nothing (single_instance)\n";
  // Both values print their line in the account, but the sentence about a second start belongs to
  // 1 alone.
  for (const char* value : {"1", "0"}) {
    Write("launcher_settings.cfg",
          std::string("binarypath=bin\\Server.exe\nsingle_instance=") + value + "\n");
    EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0);
    EXPECT_NE(out.find(std::string("single_instance=") + value + "\n"), std::string::npos) << out;
    // Compares two truths, so it fails both when the sentence is missing for 1 and when it appears
    // for 0.
    EXPECT_EQ(out.find(meaning) != std::string::npos, value[0] == '1') << out;
    EXPECT_NE(out.find("Check: no findings"), std::string::npos) << out;
  }
}

TEST_F(PreviewTool, ShowsTheWorkingFolderConsoleLogAndDetailedDialog) {
  Write("bin/Server.exe", ProgramBytes(0x014C, 3));
  // working_folder=program stands for the folder of the program, here C:\G\bin, and not for a
  // folder of that name. new_console goes with a console program, so the check has nothing to
  // find.
  Write("launcher_settings.cfg",
        "binarypath=bin\\Server.exe\nworking_folder=program\nnew_console=1\n"
        "log_file=%LOCALAPPDATA%\\Game\\launcher.log\n");
  // The log's path is expanded from this process's environment, so the variable is set to a
  // Windows path for the run; otherwise the result would depend on the machine the tests run on.
  SetVariable("LOCALAPPDATA", "C:\\Users\\P\\AppData\\Local");
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0);
  SetVariable("LOCALAPPDATA", nullptr);
  EXPECT_NE(out.find("LogFile=C:\\Users\\P\\AppData\\Local\\Game\\launcher.log\n"),
            std::string::npos)
      << out;
  // Runs from the last line of the account across the separator into the summary, so it also
  // proves that nothing comes between WorkingFolder and the start.
  EXPECT_NE(out.find("WorkingFolder=C:\\G\\bin\n---- launcher-preview ----\n"
                     "Starts: \"bin\\Server.exe\"\n"
                     "Working folder: C:\\G\\bin\n"
                     "Console: a console window of its own (new_console)\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Log: written to C:\\Users\\P\\AppData\\Local\\Game\\launcher.log as "
                     "well\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Note: C:\\Users\\P\\AppData\\Local\\Game\\launcher.log lies outside "
                     "the folder: whether the player's machine has it and lets the launcher "
                     "write it is unknown here"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Check: no findings"), std::string::npos) << out;
  // A working folder that is not there: Windows' refusal, and the whole
  // dialog that error_details gives.
  Write("launcher_settings.cfg",
        "binarypath=bin\\Server.exe\nworking_folder=Data\nnew_console=1\nerror_details=1\n");
  // The program exists and the folder does not, so Windows' reason is the folder: error 267. With
  // error_details=1 the dialog's text carries on below its title with the program, the folder and
  // that reason.
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 1);
  EXPECT_NE(out.find("Start fails: Windows refuses to start it: the working folder C:\\G\\Data "
                     "does not exist\n"
                     "Shows the dialog: Launcher Error: CreateProcess\n\n"
                     "Windows could not start bin\\Server.exe in the folder C:\\G\\Data:\n"
                     "The directory name is invalid. (error 267)\n"
                     "Exit code: 1\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("[working-folder]"), std::string::npos) << out;
}

TEST_F(PreviewTool, NamesWhatWindowsRefusesFirstAndWhatItCannotKnow) {
  Write("Game.exe", ProgramBytes());
  // The cases differ in what is known of the program while the working folder is missing: not
  // found but perhaps on PATH, certainly missing, present, or on another drive. The message must
  // name the error Windows gives first and admit the other where it cannot be ruled out. In the
  // last case the folder is there and the empty name is at fault.
  const struct {
    std::string Settings;
    std::string Expected;  // the summary's lines from "Start fails"
  } cases[] = {
      // Windows looks for the program before the folder.
      {"binarypath=bin\\Server.exe\nworking_folder=Data\n",
       "Start fails: Windows refuses to start it: the working folder C:\\G\\Data does not exist, "
       "and bin\\Server.exe is in neither the launcher's folder nor the current one: Windows "
       "names the program (error 2), unless it finds it in its own folders or on PATH (then "
       "error 267, the folder)\n"
       "Shows the dialog: Launcher Error: CreateProcess\n\n"
       "Windows could not start bin\\Server.exe in the folder C:\\G\\Data:\n"
       "The system cannot find the file specified. (error 2)\n"},
      {"binarypath=C:\\G\\Server.exe\nworking_folder=Data\n",
       "Start fails: Windows refuses to start it: C:\\G\\Server.exe does not exist\n"
       "Shows the dialog: Launcher Error: CreateProcess\n\n"
       "Windows could not start C:\\G\\Server.exe in the folder C:\\G\\Data:\n"
       "The system cannot find the file specified. (error 2)\n"},
      {"binarypath=Game.exe\nworking_folder=Data\n",
       "Start fails: Windows refuses to start it: the working folder C:\\G\\Data does not "
       "exist\n"
       "Shows the dialog: Launcher Error: CreateProcess\n\n"
       "Windows could not start Game.exe in the folder C:\\G\\Data:\n"
       "The directory name is invalid. (error 267)\n"},
      {"binarypath=D:\\Server.exe\nworking_folder=Data\n",
       "Start fails: Windows refuses to start it: the working folder C:\\G\\Data does not exist "
       "(if D:\\Server.exe does not exist either, Windows names it instead (error 2): it lies "
       "outside the folder)\n"},
      // Quotes of its own leave an empty name, which Windows takes for a
      // wrong parameter; the dialog shows the command line.
      {"binarypath=\"Game.exe\" -w\nworking_folder=program\n",
       "Start fails: Windows refuses to start it: the program name is empty\n"
       "Shows the dialog: Launcher Error: CreateProcess\n\n"
       "Windows could not start \"\"Game.exe\" -w\" in the folder C:\\G:\n"
       "The parameter is incorrect. (error 87)\n"},
  };
  for (const auto& c : cases) {
    // error_details is added to each case here, as the expected dialogs hold the longer text that
    // this key gives.
    Write("launcher_settings.cfg", c.Settings + "error_details=1\n");
    EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 1) << out;
    // Joined to the separator line, so that the refusal must be the first line of the summary.
    EXPECT_NE(out.find("---- launcher-preview ----\n" + c.Expected), std::string::npos) << out;
  }
  // Above the launcher's folder lies what this machine does not have.
  Write("launcher_settings.cfg", "binarypath=..\\Game.exe\nworking_folder=..\\G\\..\\Data\n");
  // C:\G\..\G\..\Data climbs out of the launcher's folder, enters it and climbs out again, so it
  // ends in C:\Data. Neither that folder nor the program can be looked at, so both are only noted
  // and the exit code is 0.
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0) << out;
  EXPECT_NE(out.find("Note: C:\\G\\..\\G\\..\\Data lies outside the folder; taken to exist.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("'C:\\G\\..\\Game.exe' lies outside the folder"), std::string::npos) << out;
}

// Where the Windows path puts the folder in a Steam library and this
// machine's path does not, the launch and the check both read the manifest
// as many folders up as that path climbs.
TEST_F(PreviewTool, TheLaunchAndTheCheckFindOneSteamLibrary) {
  Write("lib/Game/Game.exe", ProgramBytes());
  // The launcher's folder is two levels below the test folder, so it is passed in place of
  // Folder(). Two levels up from it lies the manifest, just as steamapps lies two levels above
  // Game in the Windows path given below.
  const std::wstring game = PreviewShownPath(folder / "lib" / "Game");
  // german is a language the settings list and koreana one they do not. Both must be read from the
  // manifest, the first to be chosen and the second to be reported.
  for (const char* language : {"german", "koreana"}) {
    Write("appmanifest_42.acf",
          std::string("\"AppState\"\n{\n\t\"installdir\"\t\"Game\"\n\t\"UserConfig\"\n\t{\n"
                      "\t\t\"language\"\t\"") +
              language + "\"\n\t}\n}\n");
    Write("lib/Game/launcher_settings.cfg",
          "binarypath=Game.exe\nlanguage_source=store\nlanguages=English,German\n");
    EXPECT_EQ(
        Run({game, L"--locale", L"en-US", L"--windows-path",
             L"C:\\Program Files (x86)\\Steam\\steamapps\\common\\Game", L"--steam-app-id", L"42"}),
        0)
        << out;
    const bool german = std::string(language) == "german";
    // The launch's side: the manifest was read and its language chosen exactly when languages
    // lists it.
    EXPECT_EQ(out.find("Chosen language (German) from Steam app 42\n") != std::string::npos, german)
        << out;
    // The check's side: it must not say that it had no store file to look at, and it must complain
    // of the language in the same run in which the launch could not choose it.
    EXPECT_EQ(out.find("[store-unchecked]"), std::string::npos) << out;
    EXPECT_EQ(out.find("[store-language]") != std::string::npos, !german) << out;
  }
}

// A player of each store, without the store's files on this disk: what the
// launcher reads of that store is given to it, and the check weighs the
// language against languages.
TEST_F(PreviewTool, PreviewsAPlayerOfEachStoreWithoutItsLibrary) {
  Write("Game.exe", ProgramBytes());
  MakeFolder("Voices English");
  MakeFolder("Voices German");
  // The numbers 0 in the account lines take the place of a real app or game id, as no store file
  // is there to give one. For Steam a folder in its library is made up as well; the other two are
  // given C:\G.
  const struct {
    const wchar_t* Store;
    const char* Account;  // the account's lines of the store
    const char* Folder;   // where the launcher is, as it prints it
  } cases[] = {
      {L"steam:german",
       "Store language (German) from Steam app 0: german\nChosen language (German) from Steam "
       "app 0\n",
       "C:\\Program Files (x86)\\Steam\\steamapps\\common\\"},
      {L"epic:de-DE",
       "Store language (German) from Epic: -epiclocale=de-DE\nChosen language (German) from "
       "Epic\n",
       "C:\\G"},
      {L"gog:de-DE",
       "Store language (German) from GOG (goggame-0.info): de-DE\nChosen language (German) from "
       "GOG (goggame-0.info)\n",
       "C:\\G"},
  };
  for (const auto& c : cases) {
    // The same player twice: once with German listed, where it is chosen, and once without it,
    // where --strict fails with the finding on the store's language.
    for (const char* languages : {"English,German", "English"}) {
      Write("launcher_settings.cfg", std::string("binarypath=Game.exe\nlanguage_source=store\n"
                                                 "localepath=Voices\nlanguages=") +
                                         languages + "\n");
      std::vector<std::wstring> arguments = {Folder(),   L"--locale", L"en-US",
                                             L"--store", c.Store,     L"--strict"};
      // rfind with position 0 compares only the start, so this holds for the stores other than
      // Steam. A Steam player is left without --windows-path because C:\G lies in no Steam library
      // and is rejected, as the last check of this test shows.
      if (std::wstring(c.Store).rfind(L"steam", 0) != 0) {
        arguments.insert(arguments.end(), {L"--windows-path", L"C:\\G"});
      }
      const bool listed = std::string(languages) == "English,German";
      EXPECT_EQ(Run(arguments), listed ? 0 : 1) << out;
      EXPECT_NE(out.find(std::string("BinaryDirectory=") + c.Folder), std::string::npos) << out;
      if (listed) {
        EXPECT_NE(out.find(c.Account), std::string::npos) << out;
        EXPECT_NE(out.find("LocalePath=Voices German\n"), std::string::npos) << out;
      } else {
        EXPECT_NE(out.find("[store-language]"), std::string::npos) << out;
      }
    }
    // Every locale's player of that store gets German.
    Write("launcher_settings.cfg",
          "binarypath=Game.exe\nlanguage_source=store\nlocalepath=Voices\nlanguages=English,"
          "German\n");
    std::vector<std::wstring> arguments = {Folder(), L"--all-locales", L"--store", c.Store};
    EXPECT_EQ(Run(arguments), 0) << out;
    // A language cell that reads English would mean that a locale had kept its own language over
    // the store's choice.
    EXPECT_EQ(out.find("| English  |"), std::string::npos) << out;
  }
  // An unknown language word, a store without a value, an unknown store, a value with a quote in
  // it and an empty value. They end as bad input before an account is printed, and the message
  // names the option.
  for (const wchar_t* wrong : {L"steam:klingon", L"steam", L"origin:de", L"gog:de\"DE", L"epic:"}) {
    EXPECT_EQ(Run({Folder(), L"--store", wrong}), 2) << wrong;
    EXPECT_NE(err.find("--store"), std::string::npos) << err;
    EXPECT_EQ(out, "");
  }
  // --strict names a level as --fail-on does: both are bad input, in
  // either order.
  for (const std::vector<std::wstring>& both :
       {std::vector<std::wstring>{Folder(), L"--strict", L"--fail-on", L"warning"},
        std::vector<std::wstring>{Folder(), L"--fail-on", L"note", L"--strict"},
        std::vector<std::wstring>{Folder(), L"--all-locales", L"--fail-on", L"error", L"--format",
                                  L"json", L"--strict"}}) {
    EXPECT_EQ(Run(both), 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err.rfind("launcher-preview: --strict and --fail-on cannot be given together: "
                        "--strict is --fail-on warning\n",
                        0),
              0u)
        << err;
  }
  // The value for --store is right here; it is the folder that does not fit, as a Steam player's
  // launcher is looked for in a Steam library.
  EXPECT_EQ(Run({Folder(), L"--store", L"steam:german", L"--windows-path", L"C:\\G"}), 2);
  EXPECT_NE(err.find("C:\\G lies in no Steam library"), std::string::npos) << err;
}

// On each kind of Windows the check judges the program the launch starts,
// as the launch decides it: the console program of the key it starts, and
// a machine that Windows refuses exactly where the preview's start fails.
TEST_F(PreviewTool, TheCheckJudgesTheProgramTheLaunchStarts) {
  const std::uint16_t Console = 3;  // IMAGE_SUBSYSTEM_WINDOWS_CUI
  // The first argument of ProgramBytes is the machine and the second the subsystem. The two
  // console programs let the check's warning show which of them it judged; the third is no console
  // program, so that its machine alone is at issue.
  Write("Game32.exe", ProgramBytes(0x014C, Console));
  Write("Game64.exe", ProgramBytes(0x8664, Console));
  Write("GameArm.exe", ProgramBytes(0xAA64, 2));
  for (const wchar_t* windows : {L"x86", L"x64", L"arm64", L"arm64-x64"}) {
    const std::wstring kind = windows;
    Write("launcher_settings.cfg", "binarypath=Game32.exe\nbinarypath64=Game64.exe\n");
    EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows", windows}), 0) << out;
    // Read from the account, then compared with the kinds of Windows expected to run x64 programs.
    // The checks after it use this value, so the check is measured against what the launch really
    // decided.
    const bool x64 = out.find("x64 programs: starting binarypath64\n") != std::string::npos;
    EXPECT_EQ(x64, kind == L"x64" || kind == L"arm64-x64") << out;
    EXPECT_EQ(out.find("runs no x64 programs: starting binarypath\n") == std::string::npos, x64)
        << out;
    EXPECT_NE(out.find(x64 ? "launcher_settings.cfg:2: warning: 'Game64.exe' is a console program"
                           : "launcher_settings.cfg:1: warning: 'Game32.exe' is a console program"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find(x64 ? "'Game32.exe' is a console" : "'Game64.exe' is a console"),
              std::string::npos)
        << out;
    for (const char* program : {"Game64.exe", "GameArm.exe"}) {
      Write("launcher_settings.cfg", std::string("binarypath=") + program + "\n");
      const int exitCode = Run({Folder(), L"--locale", L"en-US", L"--windows", windows});
      // Which kinds of Windows refuse which program is not written down here. The test asks that
      // the exit code, the failed start and the program-machine finding agree, so a change in one
      // of them alone fails.
      const bool refused = out.find("\nStart fails: ") != std::string::npos;
      EXPECT_EQ(exitCode, refused ? 1 : 0) << out;
      EXPECT_EQ(out.find("[program-machine]") != std::string::npos, refused) << program << out;
    }
  }
}

// The check reads language_source as the launch reads it: as a list of
// sources exactly where the launch does, each item it ignores with a
// finding, and any other value that is neither locale nor display.
TEST_F(PreviewTool, TheCheckReadsLanguageSourceAsTheLaunchDoes) {
  Write("Game.exe", ProgramBytes());
  // Lists with a misspelt or foreign item, single words that are no source, and values that are
  // right, some with blanks or capitals. They probe where a value begins to count as a list.
  for (const char* value :
       {"store,displya", "argument,foo", "player,locale,x", "game, display", "Store,display",
        "displya,locale", "stores", "display", " locale ", "locale,display", "Player"}) {
    Write("launcher_settings.cfg",
          std::string("binarypath=Game.exe\nlanguages=English,German\nlanguage_source=") + value +
              "\nplayer_language_file=%APPDATA%\\G\\l.txt\ngame_language_file=%APPDATA%\\G\\g."
              "ini\ngame_language_key=Language\n");
    // The exit code is left unchecked. What counts are the two lines the account may print about
    // ignored text, each of which must have its finding in the check, and no finding without its
    // line.
    Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"});
    const bool ignoresItem = out.find("language_source item ") != std::string::npos;
    const bool ignoresValue = out.find("is not locale or display: ignored\n") != std::string::npos;
    EXPECT_EQ(out.find("in language_source is not store, display or locale") != std::string::npos,
              ignoresItem)
        << value << out;
    EXPECT_EQ(out.find("in language_source is neither locale nor display") != std::string::npos,
              ignoresValue)
        << value << out;
  }
}

// Each new finding fails --strict, and the folder put right passes it.
TEST_F(PreviewTool, StrictFailsOnEachFindingAndPassesTheFolderPutRight) {
  // The opening of a play task up to its path; a case adds the program's name and the closing
  // brackets. Game.exe there starts the game past the launcher, and launcher.exe is the folder put
  // right.
  const std::string Task =
      "{\"gameId\": \"1\", \"playTasks\": [{\"isPrimary\": true, \"type\": "
      "\"FileTask\", \"path\": \"";
  const struct {
    const char* Name;
    std::string Settings;
    std::string Gog;  // the base goggame-1.info; empty: none
    std::string Right;
    std::string RightGog;
  } cases[] = {
      {"locale-folders-missing", "binarypath=Game.exe\nlanguages=English,German\nlocalepath=W\n",
       "", "binarypath=Game.exe\nlanguages=English,German\nlocalepath=V\n", ""},
      {"env-semicolon", "binarypath=Game.exe\nenvironmentvars=A=1;B=2\n", "",
       "binarypath=Game.exe\nenvironmentvars=A=1,B=2\n", ""},
      {"gog-play-task", "binarypath=Game.exe\n", Task + "Game.exe\"}]}", "binarypath=Game.exe\n",
       Task + "launcher.exe\"}]}"},
  };
  Write("Game.exe", ProgramBytes());
  Write("launcher.exe", LauncherBuildBytes());
  MakeFolder("V English");
  MakeFolder("V German");
  for (const auto& c : cases) {
    // The faulty folder first, then the corrected one. The pair proves that the finding named is
    // what fails --strict, as the rest of the folder stays the same.
    for (const bool right : {false, true}) {
      Write("launcher_settings.cfg", right ? c.Right : c.Settings);
      // Takes away the file of the round before, which would otherwise bring its play task into a
      // case that has none. fs::remove gives false for a file that is not there, so the first
      // round passes too.
      fs::remove(folder / "goggame-1.info");
      const std::string& gog = right ? c.RightGog : c.Gog;
      if (!gog.empty()) Write("goggame-1.info", gog);
      EXPECT_EQ(Run({Folder(), L"--all-locales", L"--strict"}), right ? 0 : 1) << c.Name << out;
      // True on both sides only if the finding is present in the faulty folder and absent from the
      // corrected one.
      EXPECT_EQ(out.find(std::string("[") + c.Name + "]") == std::string::npos, right)
          << c.Name << out;
    }
  }
}

// Without --windows-path the folder is shown as Windows would have it: one
// separator throughout.
TEST_F(PreviewTool, ShowsPathsWithOneSeparator) {
  Write("Game.exe", ProgramBytes());
  Write("launcher_settings.cfg", "binarypath=Game.exe\nlocalepath=V\nforce_language=German\n");
  MakeFolder("V German");
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US"}), 0) << out;
  const std::string::size_type at = out.find("Working folder: ");
  ASSERT_NE(at, std::string::npos) << out;
  // The line from its label to before the newline, so that slashes elsewhere in out do not count.
  const std::string shown = out.substr(at, out.find('\n', at) - at);
  EXPECT_EQ(shown.find('/'), std::string::npos) << shown;
  // "\V German" is 9 characters long: the separator, V, a blank and German. The label before it
  // keeps shown longer than that, so the subtraction cannot go below zero.
  EXPECT_EQ(shown.substr(shown.size() - 9), "\\V German") << shown;
}

TEST(FindingExplanations, EveryFindingHasItsSectionAndEverySectionAFinding) {
  std::set<std::string> rules;
  for (std::size_t i = 0; i < FindingRuleCount; ++i) rules.insert(FindingRules[i].Name);
  const std::vector<std::string> names = ExplainedFindingNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), rules);
  // The comparison of sets above cannot see a name that is listed twice, as a set keeps it once;
  // the count can.
  EXPECT_EQ(names.size(), rules.size()) << "a finding explained twice";
  for (const std::string& name : names) {
    const std::string section = FindingExplanation(name);
    // rfind with position 0 asks that the section begin with its heading, not merely contain it.
    EXPECT_EQ(section.rfind("## `" + name + "`\n", 0), 0u) << section;
    for (const char* part :
         {"**Level:**", "**Example:**", "**What the launcher does", "**Fix:**"}) {
      EXPECT_NE(section.find(part), std::string::npos) << name << " lacks " << part;
    }
    // A section ends where the next begins.
    EXPECT_EQ(section.find("\n## "), std::string::npos) << section;
  }
}

TEST(FindingRules, EachRowIsItsEnumAndItsSectionOfTheManual) {
  // Rests on ShortName being the last value of the enum: a rule added after it has to be named
  // here, and one without a row makes the counts differ.
  ASSERT_EQ(FindingRuleCount, static_cast<std::size_t>(Rule::ShortName) + 1);
  for (std::size_t i = 0; i < FindingRuleCount; ++i) {
    const FindingRule& rule = FindingRules[i];
    EXPECT_EQ(static_cast<std::size_t>(rule.Id), i) << rule.Name;
    // Compares addresses: the lookups by id and by name must both give the row in the table
    // itself, not an equal copy.
    EXPECT_EQ(&RuleOf(rule.Id), &rule) << rule.Name;
    EXPECT_EQ(RuleNamed(rule.Name), &rule) << rule.Name;
    const std::string section = FindingExplanation(rule.Name);
    ASSERT_FALSE(section.empty()) << rule.Name;
    // The heading, a blank line, then the summary as a sentence.
    const std::string heading = std::string("## `") + rule.Name + "`\n\n";
    // Takes the one line after the heading and its blank line. The table's summary has no full
    // stop and the manual's sentence has one, so it is added here.
    EXPECT_EQ(section.substr(heading.size(), section.find('\n', heading.size()) - heading.size()),
              std::string(rule.Summary) + ".")
        << rule.Name;
    // The row's level is the first the section gives.
    const std::vector<std::string> levels = FindingLevels(rule.Name);
    // Must hold before levels[0] is read below.
    ASSERT_FALSE(levels.empty()) << rule.Name;
    EXPECT_EQ(levels[0], FindingLevelWord(rule.Level)) << rule.Name;
    EXPECT_EQ(std::string(rule.Page), std::string("findings.md#") + rule.Name);
  }
  // One letter more than a real name: the lookup wants the whole name and does not take the
  // nearest. Suggestions are left to --explain.
  EXPECT_EQ(RuleNamed("key-blanks"), nullptr);
}

TEST_F(PreviewTool, ExplainsAFindingByItsName) {
  // --explain takes no folder and prints the section unchanged, so out can be compared with the
  // manual's text directly.
  EXPECT_EQ(Run({L"--explain", L"key-blank"}), 0);
  EXPECT_EQ(out, FindingExplanation("key-blank"));
  EXPECT_NE(out.find("`languages =English`"), std::string::npos) << out;
  EXPECT_TRUE(err.empty());
  // An unknown name, no name and a name too many. They end alike, with nothing on out and the list
  // of names on err, which begins with no-settings.
  for (const std::vector<std::wstring>& wrong :
       {std::vector<std::wstring>{L"--explain", L"key-blanks"},
        std::vector<std::wstring>{L"--explain"},
        std::vector<std::wstring>{L"--explain", L"key-blank", L"utf16"}}) {
    EXPECT_EQ(Run(wrong), 2);
    EXPECT_TRUE(out.empty()) << out;
    EXPECT_NE(err.find("the names are:\n  no-settings\n"), std::string::npos) << err;
  }
  EXPECT_EQ(Run({L"--explain", L"key-blanks"}), 2);
  EXPECT_EQ(err.rfind("launcher-preview: no finding is named 'key-blanks'; did you mean "
                      "'key-blank'?; the names are:",
                      0),
            0u)
      << err;
  // As the check prints it, in brackets.
  EXPECT_EQ(Run({L"--explain", L"[locale-folder]"}), 0);
  EXPECT_EQ(out, FindingExplanation("locale-folder"));
  // Near misses of several kinds: a letter too many, inside the brackets of the check's output, a
  // letter left out, and a hyphen added. The last one is near to nothing, and then no suggestion
  // may be made.
  const struct {
    const wchar_t* Written;
    const char* Meant;  // empty: nothing near
  } typos[] = {{L"[locale-folders]", "locale-folder"},
               {L"locale-foldr", "locale-folder"},
               {L"program-mising", "program-missing"},
               {L"utf-16", "utf16"},
               {L"everything", ""}};
  for (const auto& typo : typos) {
    EXPECT_EQ(Run({L"--explain", typo.Written}), 2);
    const std::string::size_type at = err.find("did you mean '");
    // "did you mean '" is 14 characters long, so the name begins at at + 14 and runs to the next
    // quote. Without a suggestion the empty string is compared, and the npos in at is not used for
    // reckoning.
    EXPECT_EQ(at == std::string::npos ? "" : err.substr(at + 14, err.find('\'', at + 14) - at - 14),
              typo.Meant)
        << err;
  }
}

TEST_F(PreviewTool, RejectsItsOwnBadInputWithExitCodeTwo) {
  struct Case {
    std::vector<std::wstring> Arguments;
    const char* Message;
  };
  // Each case holds a part of the message that tells it from the others. The folder named in them
  // exists, so what fails is the argument and not the test's surroundings.
  const Case cases[] = {
      {{}, "no folder given"},
      {{Folder() + L"/missing"}, "no such folder"},
      {{Folder(), L"--bogus"}, "unknown option"},
      // As a pipeline's unset variable gives it.
      {{L""}, "an empty argument, where a folder or an option goes"},
      {{Folder(), L""}, "an empty argument, where a folder or an option goes"},
      {{Folder(), L"--locale"}, "missing value"},
      {{Folder(), L"--all-locales", L"--locale", L"de-DE"}, "--all-locales"},
      {{Folder() + L"/file.txt"}, "not a folder: "},
  };
  // Has to be there before the loop runs the case that gives a file in place of a folder; the list
  // above only holds its path.
  Write("file.txt", "x");
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.Arguments), 2) << c.Message;
    EXPECT_NE(err.find(c.Message), std::string::npos) << err;
    // Bad input of the tool itself must print no account, or a script could take half an output
    // for a result.
    EXPECT_EQ(out, "");
  }
#ifndef _WIN32
  // A pipe where the settings file should be would hang a read: named, not
  // read. A pipe as a store's file is passed over.
  ASSERT_EQ(mkfifo((folder / "Launcher_Settings.cfg").c_str(), 0600), 0);
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US"}), 2);
  EXPECT_NE(err.find("Launcher_Settings.cfg is not a file (a pipe or a device)"), std::string::npos)
      << err;
  EXPECT_EQ(out, "");
  // Where the disk tells cases apart, the file written next would lie beside the pipe instead of
  // replacing it, and the folder would have two settings files.
  fs::remove(folder / "Launcher_Settings.cfg");
  Write("launcher_settings.cfg", "binarypath=Game.exe\nlanguage_source=store\nlanguages=English\n");
  Write("Game.exe", ProgramBytes());
  ASSERT_EQ(mkfifo((folder / "goggame-1.info").c_str(), 0600), 0);
  // --strict asks for more than a run that does not hang: the pipe under a GOG file's name must
  // not lead to a warning or an error either.
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--strict"}), 0) << out << err;
#endif
}

}  // namespace

namespace {

TEST_F(PreviewTool, ThePlayersChoiceAndTheLanguageDialog) {
  // The sources are asked in the order given: the player's saved choice, then the game's own file.
  // No choice is saved here, so the game's "ja" decides what the dialog has selected.
  // Options/Language is the section and the key in game.ini.
  Write("launcher_settings.cfg",
        "binarypath=Game.exe\nlanguages=English,German,Japanese\nlanguage_source=player,game\n"
        "player_language_file=%LOCALAPPDATA%\\G\\language.txt\nchoose_language=first\n"
        "game_language_file=game.ini\ngame_language_key=Options/Language\n");
  Write("game.ini", "[Options]\nLanguage=ja\n");
  const std::vector<std::wstring> base = {Folder(), L"--locale", L"en-US", L"--windows-path",
                                          L"C:\\G"};
  // Gives the common arguments with more added at the end and leaves base as it is, so that the
  // runs do not gather each other's options.
  auto with = [&](std::vector<std::wstring> more) {
    std::vector<std::wstring> all = base;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // No choice saved: the dialog, with the game's language selected.
  EXPECT_EQ(Run(with({L"--language-dialog", L"German"})), 0);
  EXPECT_NE(out.find("Player language (Japanese) from the game's settings: Options/Language=ja\n"
                     "Chosen language (Japanese) from the game's settings\n"
                     "Shows the language dialog: Japanese selected\n"
                     "Chosen language (German) in the language dialog\n"),
            std::string::npos)
      << out;
  // Cancelling is the player's wish and no failure, so the exit code is 0 although nothing is
  // started.
  EXPECT_EQ(Run(with({L"--language-dialog", L"cancel"})), 0);
  EXPECT_NE(out.find("Language dialog cancelled: nothing is started\n"), std::string::npos) << out;
  // The summary says the same: no program, no command line.
  EXPECT_NE(out.find("\n---- launcher-preview ----\nStarts nothing\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Starts: "), std::string::npos) << out;
  EXPECT_EQ(Run(with({L"--language-dialog", L"cancel", L"--format", L"json"})), 0);
  EXPECT_NE(out.find("\"program\": null"), std::string::npos) << out;
  EXPECT_EQ(Run({Folder(), L"--all-locales", L"--language-dialog", L"cancel"}), 0);
  EXPECT_NE(out.find("| starts nothing\n"), std::string::npos) << out;
  // The newline in the text matters: "starts nothing" begins with the same word, and only a cell
  // that ends after "starts" would be a start.
  EXPECT_EQ(out.find("| starts\n"), std::string::npos) << out;
  // A saved choice: no dialog, the choice itself.
  EXPECT_EQ(Run(with({L"--player-language", L"de"})), 0);
  EXPECT_NE(out.find("Chosen language (German) from the saved choice\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Shows the language dialog"), std::string::npos) << out;
  // The game's file of this machine in place of the folder's.
  Write("elsewhere.ini", "[options]\nlanguage = German\n");
  EXPECT_EQ(Run(with({L"--language-dialog", L"cancel", L"--game-language-file",
                      Folder() + L"/elsewhere.ini"})),
            0);
  EXPECT_NE(out.find("Player language (German) from the game's settings"), std::string::npos)
      << out;
  // A language the dialog could not offer and a game file that is not there. Both are bad input to
  // the tool and not a launcher's failure, hence exit code 2 with nothing on out.
  for (const std::vector<std::wstring>& wrong :
       {with({L"--language-dialog", L"Klingon"}),
        with({L"--game-language-file", Folder() + L"/missing.ini"})}) {
    EXPECT_EQ(Run(wrong), 2);
    EXPECT_TRUE(out.empty()) << out;
    EXPECT_NE(err.find("--"), std::string::npos) << err;
  }
}

}  // namespace
