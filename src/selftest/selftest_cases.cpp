#include "selftest/selftest_cases.h"

namespace {

const char Road[] =
    "binarypath=Game.exe\r\nlanguages=English,German\r\nlocalepath=Voices\r\n"
    "environmentvars=MODE=fast\r\n";

// A case whose program is the graphical probe as Game.exe, which starts in
// the case folder and ends with exit code 0.
SelfTestCase Starts(const char* name, const std::string& settings) {
  // Value-initialized, so a field no builder sets is empty or zero. An empty Dialog is a check
  // too: the runner fails the case if a dialog shows.
  SelfTestCase c = {};
  c.Name = name;
  c.HasSettings = true;
  c.Settings = settings;
  c.Probes = {{"Game.exe", ProbeGraphical}};
  c.Report = "Game.report";
  // A caller that assigns Records replaces this list and does not add to it, so it must repeat the
  // directory record to keep that check.
  c.Records = {{"directory", "{F}"}};
  c.ComparePreview = true;
  return c;
}

// A case that ends with one of the launcher's dialogs and exit code 1.
SelfTestCase Fails(const char* name, bool hasSettings, const std::string& settings,
                   const char* dialog) {
  // With no Probes and no Report, nothing is laid as a program and the runner looks for no report.
  SelfTestCase c = {};
  c.Name = name;
  c.HasSettings = hasSettings;
  c.Settings = settings;
  c.ExitCode = 1;
  c.Dialog = dialog;
  c.ComparePreview = true;
  return c;
}

// The machine's own language decides these; the preview says how.
SelfTestCase FurtherLanguages(const char* name, const std::string& source) {
  SelfTestCase c = Starts(name,
                          "binarypath=Game.exe\nlanguages=English,German,French,Japanese,Korean,"
                          "Spanish,Brazilian,Portuguese,Chinese Simplified\nlocalepath=Voices\n" +
                              source);
  const char* voices[] = {"English", "German",    "French",     "Japanese",          "Korean",
                          "Spanish", "Brazilian", "Portuguese", "Chinese Simplified"};
  // Each listed language gets its folder, so the machine's language alone decides and a missing
  // folder cannot end the case in a dialog.
  for (const char* language : voices) c.Folders.push_back(std::string("Voices ") + language);
  c.Records = {{"directory", "{PREVIEW}"}};
  return c;
}

// The report takes the program's name, so Server.exe is read from Server.report. The console
// argument is the expected record, "1" with a console and "0" without.
SelfTestCase ConsoleProgram(const char* name, const std::string& settings, const char* console) {
  SelfTestCase c = Starts(name, "binarypath=Server.exe\n" + settings);
  c.Probes = {{"Server.exe", ProbeConsole}};
  c.Report = "Server.report";
  c.Records = {{"console", console}};
  return c;
}

// A store's case: only that store can give the language (see StoreChoice);
// the case names the store's own argument, variable or file, and no other.
SelfTestCase StoreCase(const char* name) {
  // The caller must give StoreChoices; without a choice {STORE_LANGUAGE} stays unreplaced and the
  // directory can never match.
  SelfTestCase c = Starts(name,
                          "binarypath=Game.exe\nlanguage_source=store\n"
                          "languages=English,German,French\nlocalepath=Voices\n");
  c.Folders = {"Voices English", "Voices German", "Voices French"};
  c.Records = {{"directory", "{F}\\Voices {STORE_LANGUAGE}"}};
  return c;
}

std::vector<SelfTestCase> Make() {
  std::vector<SelfTestCase> cases;
  SelfTestCase c = Starts("road-of-one-launch", Road);
  c.Folders = {"Voices English", "Voices German"};
  c.Records = {{"commandline", "\"Game.exe\""},
               {"directory", "{PREVIEW}"},
               {"injob", "0"},
               {"console", "0"}};
  c.Environment = {"MODE=fast"};
  cases.push_back(c);

  c = Starts("quoting-and-arguments", "binarypath=My Game.exe\narguments=-a \"b c\"  d\n");
  c.Probes = {{"My Game.exe", ProbeGraphical}};
  c.Report = "My Game.report";
  c.Records = {{"commandline", "\"My Game.exe\" -a \"b c\"  d"}, {"directory", "{F}"}};
  cases.push_back(c);

  c = Starts("forwarded-arguments",
             "binarypath=Game.exe\narguments=-windowed\nforward_arguments=1\n");
  c.Arguments = "-novid \"My Saves\\slot 1\"";
  c.Records = {{"commandline", "\"Game.exe\" -windowed -novid \"My Saves\\slot 1\""}};
  cases.push_back(c);

  c = Starts("own-arguments-ignored", "binarypath=Game.exe\n");
  c.Arguments = "-novid";
  c.Records = {{"commandline", "\"Game.exe\""}};
  cases.push_back(c);

  cases.push_back(Fails("no-settings-file", false, "", "Launcher Error: NoBinarySpecified"));
  cases.push_back(Fails("missing-locale-folder", true,
                        "binarypath=Game.exe\nlanguages=English\nlocalepath=Voices\n",
                        "Launcher Error: ChangeLocaleDirectory"));
  c = Fails("missing-program", true, "binarypath=Missing.exe\n", "Launcher Error: CreateProcess");
  c.AccountLines = {"CreateProcess error", "Executable=\"Missing.exe\"", "LocalePath="};
  cases.push_back(c);

  c = Starts(
      "utf8-marked-file",
      "\xEF\xBB\xBF"
      "binarypath=\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.exe\nenvironmentvars=NAME=Caf\xC3\xA9\n");
  c.Probes = {{"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.exe", ProbeGraphical}};
  c.Report = "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.report";
  c.Records = {{"commandline", "\"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.exe\""}};
  c.Environment = {"NAME=Caf\xC3\xA9"};
  c.AccountLines = {"SettingsEncoding=UTF-8"};
  cases.push_back(c);

  std::string utf16 = "\xFF\xFE";
  for (char ch : std::string("binarypath=Game.exe\r\narguments=-x\r\n")) utf16 += {ch, '\0'};
  c = Starts("utf16-marked-file", utf16);
  c.Records = {{"commandline", "\"Game.exe\" -x"}};
  c.AccountLines = {"SettingsEncoding=UTF-16LE"};
  cases.push_back(c);

  c = Starts("wait-exit-code", "binarypath=Game.exe\narguments=--exit 7\nwait_for_exit=1\n");
  c.ExitCode = 7;
  c.Records = {{"injob", "1"}};
  cases.push_back(c);

  c = Starts("wait-crash-code",
             "binarypath=Game.exe\narguments=--exit 0xC0000005\nwait_for_exit=1\n");
  c.ExitCode = 0xC0000005;
  cases.push_back(c);

  c = Starts("wait-for-grandchild",
             "binarypath=Game.exe\narguments=--grandchild 1500\nwait_for_exit=1\n");
  c.Action = SelfTestAction::GrandchildDone;
  cases.push_back(c);

  c = Starts("breakaway-from-job", "binarypath=Game.exe\narguments=--breakaway\nwait_for_exit=1\n");
  c.Records = {{"breakaway", "1"}, {"breakaway_in_job", "0"}};
  cases.push_back(c);

  c = Starts("ended-launcher-ends-program",
             "binarypath=Game.exe\narguments=--linger\nwait_for_exit=1\n");
  c.Action = SelfTestAction::EndLauncher;
  c.ComparePreview = false;  // ended from outside, before its exit code
  cases.push_back(c);

  c = Starts("expanded-variables",
             "binarypath=Game.exe\nexpand_variables=1\n"
             "environmentvars=GAME_DATA=%SELFTEST_ROOT%\\data, KEPT=%SELFTEST_UNSET%\n");
  c.Variables = {{"SELFTEST_ROOT", "C:\\Self Test"}};
  c.Environment = {"GAME_DATA=C:\\Self Test\\data", "KEPT=%SELFTEST_UNSET%", "LAUNCHER_DIR={F}"};
  cases.push_back(c);

  c = Starts("forced-language",
             "binarypath=Game.exe\nforce_language=French\nlanguages=English,French\n"
             "localepath=Voices\nexpand_variables=1\n");
  c.Folders = {"Voices English", "Voices French"};
  c.Records = {{"directory", "{F}\\Voices French"}};
  c.Environment = {"LAUNCHER_LANGUAGE=French", "LAUNCHER_LANGUAGE_CODE=FR"};
  cases.push_back(c);

  cases.push_back(FurtherLanguages("further-languages", ""));
  cases.push_back(FurtherLanguages("display-languages", "language_source=display\n"));

  c = Starts("binarypath64-by-machine", "binarypath=Game.exe\nbinarypath64=Game64.exe\n");
  c.Probes = {{"Game.exe", ProbeGraphical}, {"Game64.exe", ProbeX64}};
  c.Report = "{BITS}";
  c.Records = {};
  cases.push_back(c);

  c = Starts("working-folder-program", "binarypath=bin\\Game.exe\nworking_folder=program\n");
  c.Probes = {{"bin\\Game.exe", ProbeGraphical}};
  c.Report = "bin\\Game.report";
  c.Records = {{"directory", "{F}\\bin"}};
  c.AccountLines = {"WorkingFolder={F}\\bin"};
  cases.push_back(c);

  cases.push_back(ConsoleProgram("console-program-new-console", "new_console=1\n", "1"));
  cases.push_back(ConsoleProgram("console-program-detached", "", "0"));

  c = Starts("log-file", "log_file=logs\\launcher.log\nbinarypath=Game.exe\n");
  c.Action = SelfTestAction::LogIsAccount;
  c.AccountLines = {"LogFile={F}\\logs\\launcher.log"};
  cases.push_back(c);

  c = Fails("error-details", true, "binarypath=Missing.exe\nerror_details=1\n",
            "Launcher Error: CreateProcess");
  c.Caption = "{PRODUCT}";
  cases.push_back(c);

  c = StoreCase("store-language-from-epic");
  c.Arguments = "-epiclocale={STORE_CODE}";
  c.StoreChoices = {{"de", "German"}, {"fr", "French"}};
  c.AccountLines = {"Store language ({STORE_LANGUAGE}) from Epic: -epiclocale={STORE_CODE}"};
  cases.push_back(c);

  c = StoreCase("store-language-from-steam");
  c.Home = "steamapps\\common\\My Game";
  c.Variables = {{"SteamAppId", "4242"}};
  c.StoreFile = "..\\..\\appmanifest_4242.acf";
  c.StoreText =
      "\"AppState\"\n{\n\t\"appid\"\t\t\"4242\"\n\t\"installdir\"\t\t\"My Game\"\n"
      "\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"{STORE_CODE}\"\n\t}\n}\n";
  c.StoreChoices = {{"german", "German"}, {"french", "French"}};
  c.AccountLines = {"Store language ({STORE_LANGUAGE}) from Steam app 4242: {STORE_CODE}"};
  cases.push_back(c);

  c = StoreCase("store-language-from-gog");
  c.StoreFile = "goggame-1207658924.info";
  c.StoreText = "{\"gameId\": \"1207658924\", \"languages\": [\"{STORE_CODE}\", \"en-US\"]}";
  c.StoreChoices = {{"de-DE", "German"}, {"fr-FR", "French"}};
  c.AccountLines = {
      "Store language ({STORE_LANGUAGE}) from GOG (goggame-1207658924.info): {STORE_CODE}"};
  cases.push_back(c);

  // The player's own choice: an argument, a saved choice, the game's INI.
  const std::string Player =
      "binarypath=Game.exe\nlanguages=English,German,French,Japanese\nlocalepath=Voices\n"
      "player_language_file=saved\\language.txt\n";
  c = Starts("player-language-argument", "language_source=argument\n" + Player);
  c.Folders = {"Voices English", "Voices German", "Voices French", "Voices Japanese"};
  c.Arguments = "-language=German";
  c.Records = {{"directory", "{F}\\Voices German"}};
  c.AccountLines = {"Player language (German) from the command line: -language=German"};
  cases.push_back(c);
  c.Name = "player-language-saved";
  c.Settings = "language_source=player\n" + Player;
  c.Arguments = "";
  c.Files = {{"saved\\language.txt", "ja\r\n"}};
  c.Records = {{"directory", "{F}\\Voices Japanese"}};
  c.AccountLines = {"Player language (Japanese) from the saved choice: ja"};
  cases.push_back(c);
  c.Name = "player-language-game-ini";
  c.Settings =
      "language_source=game\ngame_language_file=game.ini\n"
      "game_language_key=Options/Language\n" +
      Player;
  c.Files = {{"game.ini", "; the game's own\r\n[Options]\r\nLanguage=fr\r\n"}};
  c.Records = {{"directory", "{F}\\Voices French"}};
  c.AccountLines = {"Player language (French) from the game's settings: Options/Language=fr"};
  cases.push_back(c);
  // The dialog at first start: read, German picked, OK; and Cancel.
  c.Name = "language-dialog";
  c.Settings = "language_source=player\nchoose_language=first\n" + Player;
  c.Files = {};
  c.LanguagePick = "German";
  c.LanguageItems =
      "English|Deutsch|Fran\xC3\xA7"
      "ais|\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
  c.Records = {{"directory", "{F}\\Voices German"}};
  c.AccountLines = {"Chosen language (German) in the language dialog",
                    "Saved choice (German) in {F}\\saved\\language.txt"};
  cases.push_back(c);
  c.Name = "language-dialog-cancel";
  c.LanguagePick = "cancel";
  c.Report = "";
  c.Records = {};
  c.AccountLines = {"Language dialog cancelled: nothing is started"};
  cases.push_back(c);
  // One at a time: a double-click too many while the dialog shows.
  c.Name = "language-dialog-once";
  c.Settings = "choose_language=always\n" + Player;
  c.LanguagePick = "German";
  c.Report = "Game.report";
  c.Records = {{"directory", "{F}\\Voices German"}};
  c.AccountLines = {"Chosen language (German) in the language dialog"};
  c.Action = SelfTestAction::SecondStartWhileDialog;
  cases.push_back(c);

  // With single_instance, a second start while the program runs.
  c = Starts("single-instance",
             "binarypath=Game.exe\narguments=--linger --window\nsingle_instance=1\n");
  c.Action = SelfTestAction::SecondStartWhileRunning;
  cases.push_back(c);
  return cases;
}

}  // namespace

// Takes the first choice whose folder differs from the one predicted without the store, so a pass
// proves the store was asked. On a machine that gives "Voices German" anyway, German is passed
// over and French taken. The folder prefix must match localepath in StoreCase. Null means no
// choice differs, which the runner reports as a failure. The pointer leads into c and lives no
// longer than it.
const StoreChoice* ChooseStoreLanguage(const SelfTestCase& c, const std::string& folder,
                                       const std::string& withoutStore) {
  for (const StoreChoice& choice : c.StoreChoices) {
    if (folder + "\\Voices " + choice.Language != withoutStore) return &choice;
  }
  return nullptr;
}

std::string WithStoreChoice(const std::string& text, const StoreChoice* choice) {
  if (choice == nullptr) return text;
  std::string result = text;
  const std::pair<std::string, std::string> marks[] = {{"{STORE_CODE}", choice->Code},
                                                       {"{STORE_LANGUAGE}", choice->Language}};
  for (const auto& mark : marks) {
    // The search goes on behind the inserted text, so a replacement is never searched for its own
    // mark. With the code fr, "-epiclocale={STORE_CODE}" becomes "-epiclocale=fr".
    for (std::size_t at = result.find(mark.first); at != std::string::npos;
         at = result.find(mark.first, at + mark.second.size())) {
      result.replace(at, mark.first.size(), mark.second);
    }
  }
  return result;
}

const std::vector<SelfTestCase>& SelfTestCases() {
  // Built at the first call and kept until the program ends, so the references a case run holds
  // into the table stay valid.
  static const std::vector<SelfTestCase> cases = Make();
  return cases;
}
