// launcher-preview on real folders: its account, summary, table and errors,
// and that it changes nothing of its own process.
#include "preview/preview_tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "check/settings_check.h"
#include "preview/finding_explanations.h"

#include "preview_folder.h"

namespace fs = std::filesystem;

namespace {

class PreviewTool : public PreviewFolder {
 protected:
  int Run(std::vector<std::wstring> arguments) {
    out.clear();
    err.clear();
    return RunPreviewTool(arguments, out, err);
  }

  std::string out;
  std::string err;
};

// Sets a variable of this process, or removes it for a null value.
void SetVariable(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value == nullptr ? "" : value);
#else
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
#endif
}

const char RoadSettings[] =
    "binarypath=Game.exe\r\nlanguages=English,German\r\nlocalepath=Voices\r\n"
    "environmentvars=MODE=fast\r\n";

TEST_F(PreviewTool, PrintsTheAccountThenWhatWouldStart) {
  Write("launcher_settings.cfg", RoadSettings);
  Write("game.EXE", ProgramBytes());  // Windows finds names in any case
  fs::create_directory(folder / "Voices german");
  fs::create_directory(folder / "Voices English");
  const fs::path before = fs::current_path();
  EXPECT_EQ(Run({Folder(), L"--locale", L"de-DE", L"--windows-path", L"C:\\Games\\My Game\\"}), 0);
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
  EXPECT_EQ(std::getenv("MODE"), nullptr);
}

TEST_F(PreviewTool, RunsTheOptInKeysAsTheLauncherWould) {
  Write("launcher_settings.cfg",
        "binarypath=Game.exe\nforward_arguments=1\nwait_for_exit=1\nexpand_variables=1\n"
        "force_language=French\narguments=-home %PREVIEW_TEST_HOME% -%PREVIEW_TEST_UNSET%\n"
        "environmentvars=A=%preview_test_home%\\a,B=%A%\\b\n");
  Write("Game.exe", ProgramBytes());
  SetVariable("PREVIEW_TEST_HOME", "/home/p");
  EXPECT_EQ(Run({Folder(), L"--locale", L"de-DE", L"--windows-path", L"C:\\G", L"--arguments",
                 L"-novid \"My Saves\""}),
            0);
  SetVariable("PREVIEW_TEST_HOME", nullptr);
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
  EXPECT_NE(out.find("ja-JP          | Japanese (forced: French)            | French"),
            std::string::npos)
      << out;
  // Where the locale detects the forced language too, it is still forced.
  std::size_t rows = 0;
  for (std::size_t at = out.find("\nlocale ");
       (at = out.find('\n', at + 1)) != std::string::npos;) {
    const std::string row = out.substr(at + 1, out.find('\n', at + 1) - at - 1);
    if (row.find(" | ") == std::string::npos) break;
    ++rows;
    EXPECT_NE(row.find("(forced: French)"), std::string::npos) << row;
  }
  EXPECT_GT(rows, 10u) << out;
  EXPECT_NE(out.find("fr-FR          | French (forced: French)"), std::string::npos) << out;
}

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
  EXPECT_NE(out.find(tail), std::string::npos) << out;
}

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
            "Check: 1 error, 0 warnings; launcher-preview --explain NAME explains each\n");
}

TEST_F(PreviewTool, WarnsOfAProgramWindowsWouldNotFind) {
  Write("launcher_settings.cfg", "binarypath=bin\\Missing\r\n");
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US"}), 0);
  EXPECT_NE(out.find("launcher_settings.cfg:1: warning: 'bin\\Missing.exe' is neither in the "
                     "launcher's folder nor in the working folder: Windows would look only in its "
                     "own folders and on PATH after them  [program-not-found]\n"),
            std::string::npos)
      << out;
  fs::create_directories(folder / "BIN");
  Write("BIN/missing.exe", ProgramBytes());
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US"}), 0);
  EXPECT_EQ(out.find("warning"), std::string::npos);
}

TEST_F(PreviewTool, NotesWhatItCannotCheck) {
  Write("launcher_settings.cfg", "binarypath=D:\\Other\\Game.exe\r\nlocalepath=E:\\Voices\r\n");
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
  EXPECT_EQ(
      Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\" + std::wstring(250, L'x')}),
      1);
  EXPECT_NE(out.find("Error changing directory\n---- launcher-preview ----\nShows the dialog: "
                     "Launcher Error: ChangeDirectory\n"),
            std::string::npos);
}

TEST_F(PreviewTool, TablesEveryLocale) {
  Write("launcher_settings.cfg",
        "binarypath=Game.exe\r\nlanguages=English,German,Chinese\r\niso_language=1\r\n"
        "localepath=Voices\r\n");
  fs::create_directory(folder / "Voices DE");
  fs::create_directory(folder / "Voices Chinese");
  EXPECT_EQ(Run({Folder(), L"--all-locales"}), 1);
  std::vector<std::string> lines;
  for (std::string::size_type at = 0, end; (end = out.find('\n', at)) != std::string::npos;
       at = end + 1) {
    lines.push_back(out.substr(at, end - at));
  }
  // A heading, 14 rows of the locale table, 22 of the further languages and
  // their edges, a failed query, then the check.
  ASSERT_GE(lines.size(), 39u);
  EXPECT_EQ(lines[38].rfind("launcher_settings.cfg:", 0), 0u);
  EXPECT_EQ(lines[0].substr(0, 6), "locale");
  EXPECT_NE(lines[2].find("de-DE"), std::string::npos);
  EXPECT_NE(lines[2].find("| DE "), std::string::npos);
  EXPECT_NE(lines[2].find("| yes "), std::string::npos);
  EXPECT_NE(lines[2].find("| starts"), std::string::npos);
  EXPECT_NE(lines[3].find("| Voices EN"), std::string::npos);
  EXPECT_NE(lines[3].find("| no "), std::string::npos);
  EXPECT_NE(lines[3].find("Launcher Error: ChangeLocaleDirectory"), std::string::npos);
  EXPECT_NE(lines[14].find("zh-MO"), std::string::npos);
  EXPECT_NE(lines[14].find("| Chinese "), std::string::npos);
  EXPECT_NE(lines[14].find("| starts"), std::string::npos);
  EXPECT_NE(lines[37].find("(failed query)"), std::string::npos);
}

TEST_F(PreviewTool, TableColumnsLineUpWithCharactersBeyondAscii) {
  // Byte 233 is the character e acute, printed in UTF-8 as two bytes.
  Write("launcher_settings.cfg", "binarypath=Game.exe\r\nlocalepath=Voix-\xE9\r\n");
  Run({Folder(), L"--all-locales"});
  const std::string table = out.substr(0, out.find("launcher_settings.cfg:"));
  // Where each line's last column starts, counted in characters.
  std::vector<std::size_t> starts;
  for (std::string::size_type at = 0, end; (end = table.find('\n', at)) != std::string::npos;
       at = end + 1) {
    const std::string line = table.substr(at, table.rfind(" | ", end) - at);
    std::size_t characters = 0;
    for (unsigned char c : line) characters += (c & 0xC0) != 0x80;
    starts.push_back(characters);
  }
  ASSERT_EQ(starts.size(), 38u);
  for (std::size_t start : starts) EXPECT_EQ(start, starts[0]);
  EXPECT_NE(out.find("Voix-\xC3\xA9 English"), std::string::npos);
}

TEST_F(PreviewTool, StrictEndsWithOneOnAnyFindingAndNotOnANote) {
  struct Case {
    const char* Settings;
    int Plain;
    int Strict;
  };
  const Case cases[] = {
      {"binarypath=Game.exe\n", 0, 0},
      {"binarypath=Game.exe\nlanguage=German\n", 0, 1},        // a warning
      {"binarypath=Game.exe\nlocalepath=E:\\Voices\n", 0, 0},  // a note only
      {"binarypath=Game.exe\nlocalepath=Voices\n", 1, 1},      // the launcher fails too
  };
  Write("Game.exe", ProgramBytes());
  for (const Case& c : cases) {
    Write("launcher_settings.cfg", c.Settings);
    EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), c.Plain)
        << c.Settings << out;
    EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G", L"--strict"}),
              c.Strict)
        << c.Settings << out;
    EXPECT_EQ(Run({Folder(), L"--all-locales", L"--windows-path", L"C:\\G", L"--strict"}), c.Strict)
        << c.Settings << out;
  }
}

// Where Windows is sure to refuse the program, the preview says so: the
// account up to where the launcher asks Windows, the failure, its dialog.
TEST_F(PreviewTool, PredictsTheStartsWindowsRefuses) {
  struct Case {
    const char* BinaryPath;
    const char* Why;
  };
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
    EXPECT_EQ(out.find("CreateProcess error"), std::string::npos) << out;
  }
  // A relative name Windows may still find in its own folders or on PATH.
  Write("launcher_settings.cfg", "binarypath=Missing.exe\n");
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0);
  EXPECT_NE(out.find("Starts: \"Missing.exe\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[program-not-found]"), std::string::npos) << out;
}

// The launcher's own lines for a log it refuses, a check error that makes
// --strict fail, and no invented end after a wait.
TEST_F(PreviewTool, ARefusedLogIsTheLaunchersLineAndAnErrorAndAWaitsEndIsUnknown) {
  Write("Game.exe", ProgramBytes());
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
    EXPECT_NE(out.find(std::string("BinaryPath=\"Game.exe\"\n") + c.Line), std::string::npos)
        << out;
    EXPECT_EQ(out.find("LogFile="), std::string::npos) << out;
    EXPECT_EQ(out.find("Log: written"), std::string::npos) << out;
    EXPECT_NE(out.find("error: log_file '" + std::string(c.Log) + "' "), std::string::npos) << out;
    EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G", L"--strict"}), 1);
    EXPECT_NE(out.find("[log-file-refused]"), std::string::npos) << out;
  }
  Write("launcher_settings.cfg", "binarypath=Game.exe\nlog_file=launcher.log\nwait_for_exit=1\n");
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0);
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
    EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0);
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

TEST_F(PreviewTool, ShowsTheWorkingFolderConsoleLogAndDetailedDialog) {
  Write("bin/Server.exe", ProgramBytes(0x014C, 3));
  Write("launcher_settings.cfg",
        "binarypath=bin\\Server.exe\nworking_folder=program\nnew_console=1\n"
        "log_file=%LOCALAPPDATA%\\Game\\launcher.log\n");
  SetVariable("LOCALAPPDATA", "C:\\Users\\P\\AppData\\Local");
  EXPECT_EQ(Run({Folder(), L"--locale", L"en-US", L"--windows-path", L"C:\\G"}), 0);
  SetVariable("LOCALAPPDATA", nullptr);
  EXPECT_NE(out.find("LogFile=C:\\Users\\P\\AppData\\Local\\Game\\launcher.log\n"),
            std::string::npos)
      << out;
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

TEST(FindingExplanations, EveryFindingHasItsSectionAndEverySectionAFinding) {
  std::set<std::string> rules;
  for (std::size_t i = 0; i < FindingRuleCount; ++i) rules.insert(FindingRules[i].Name);
  const std::vector<std::string> names = ExplainedFindingNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), rules);
  EXPECT_EQ(names.size(), rules.size()) << "a finding explained twice";
  for (const std::string& name : names) {
    const std::string section = FindingExplanation(name);
    EXPECT_EQ(section.rfind("## `" + name + "`\n", 0), 0u) << section;
    for (const char* part :
         {"**Level:**", "**Example:**", "**What the launcher does", "**Fix:**"}) {
      EXPECT_NE(section.find(part), std::string::npos) << name << " lacks " << part;
    }
    // A section ends where the next begins.
    EXPECT_EQ(section.find("\n## "), std::string::npos) << section;
  }
}

TEST_F(PreviewTool, ExplainsAFindingByItsName) {
  EXPECT_EQ(Run({L"--explain", L"key-blank"}), 0);
  EXPECT_EQ(out, FindingExplanation("key-blank"));
  EXPECT_NE(out.find("`languages =English`"), std::string::npos) << out;
  EXPECT_TRUE(err.empty());
  for (const std::vector<std::wstring>& wrong :
       {std::vector<std::wstring>{L"--explain", L"key-blanks"},
        std::vector<std::wstring>{L"--explain"},
        std::vector<std::wstring>{L"--explain", L"key-blank", L"utf16"}}) {
    EXPECT_EQ(Run(wrong), 2);
    EXPECT_TRUE(out.empty()) << out;
    EXPECT_NE(err.find("the names are:\n  no-settings\n"), std::string::npos) << err;
  }
  EXPECT_EQ(Run({L"--explain", L"key-blanks"}), 2);
  EXPECT_EQ(err.rfind("launcher-preview: no finding is named 'key-blanks'", 0), 0u) << err;
}

TEST_F(PreviewTool, RejectsItsOwnBadInputWithExitCodeTwo) {
  struct Case {
    std::vector<std::wstring> Arguments;
    const char* Message;
  };
  const Case cases[] = {
      {{}, "no folder given"},
      {{Folder() + L"/missing"}, "no such folder"},
      {{Folder(), L"--bogus"}, "unknown option"},
      {{Folder(), L"--locale"}, "missing value"},
      {{Folder(), L"--all-locales", L"--locale", L"de-DE"}, "--all-locales"},
      {{Folder(), Folder()}, "more than one folder"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.Arguments), 2) << c.Message;
    EXPECT_NE(err.find(c.Message), std::string::npos) << err;
    EXPECT_EQ(out, "");
  }
}

}  // namespace
