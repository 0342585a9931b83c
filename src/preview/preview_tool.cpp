#include "preview/preview_tool.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/account_log.h"
#include "base/ascii_case.h"
#include "check/program_file.h"
#include "check/settings_check.h"
#include "language/language_rows.h"
#include "launch/start_chain.h"
#include "launcher/launch_sequence.h"
#include "launcher/launch_state.h"
#include "preview/command_words.h"
#include "preview/finding_explanations.h"
#include "preview/first_settings.h"
#include "preview/pipeline_options.h"
#include "preview/preview_options.h"
#include "preview/preview_report.h"
#include "preview/rule_list.h"
#include "preview/word_distance.h"
#include "settings/settings_keys.h"
#include "settings/settings_reader.h"
#include "stores/store_language.h"
#include "windows_model/model_paths.h"
#include "windows_model/model_platform.h"

namespace fs = std::filesystem;

namespace {

const char Usage[] =
    "usage: launcher-preview FOLDER... [--locale NAME | --failed-locale] [--windows-path PATH]\n"
    "                        [--display-languages LIST] [--arguments TEXT]\n"
    "                        [--windows x86|x64|arm64|arm64-x64] [--steam-app-id N]\n"
    "                        [--store steam:CODE|epic:TAG|gog:TAG]\n"
    "                        [--player-language VALUE] [--game-language-file PATH]\n"
    "                        [--language-dialog LANGUAGE|cancel]\n"
    "                        [--strict | --fail-on error|warning|note] [--ignore NAME,...]\n"
    "                        [--format text|json|sarif|github] [--path-base DIR]\n"
    "                        [--help-uri URI] [--base-uri URI]\n"
    "       launcher-preview FOLDER... --all-locales [--windows-path PATH]\n"
    "                        [--display-languages LIST] [--arguments TEXT]\n"
    "                        [--windows x86|x64|arm64|arm64-x64] [--steam-app-id N]\n"
    "                        [--store steam:CODE|epic:TAG|gog:TAG]\n"
    "                        [--strict | --fail-on error|warning|note] [--ignore NAME,...]\n"
    "                        [--format text|json|sarif|github] [--path-base DIR]\n"
    "                        [--help-uri URI] [--base-uri URI]\n"
    "Shows what launcher.exe in FOLDER would do, without starting anything, then\n"
    "checks the folder's settings for every language; --display-languages gives\n"
    "the user's Windows display languages in order (ko-KR,en-US; the locale by\n"
    "default); --arguments gives what a store or shortcut passes the launcher;\n"
    "--windows the Windows previewed (x64 by default; arm64 runs no x64 programs,\n"
    "arm64-x64 does); --steam-app-id the SteamAppId that Steam starts the game\n"
    "with, for language_source=store; --store what a player of that store gets\n"
    "(steam:german, epic:de-DE, gog:ja-JP), without a library on disk;\n"
    "--player-language the player's saved choice of language,\n"
    "--game-language-file the game's own settings file of this machine in place\n"
    "of game_language_file (read in FOLDER by default); --language-dialog what\n"
    "the player picks in the language dialog (the language selected by default);\n"
    "--fail-on LEVEL makes any finding of that level or above end it with exit\n"
    "code 1 (--strict: a warning or an error; a note only with --fail-on note);\n"
    "--ignore accepts the findings of the names\n"
    "given, as a line '# launcher-preview: ignore NAME,...' in the file does;\n"
    "--format json, sarif or github writes the same run for pipelines, with paths\n"
    "relative to --path-base DIR (a folder that holds FOLDER) if given, and the\n"
    "SARIF rules' helpUri from --help-uri; SARIF names no path of this machine\n"
    "unless --base-uri gives the URI its locations start from.\n"
    "Several folders are each previewed and checked, with a summary line each;\n"
    "the exit code is the worst of them. --name=value is --name value, and --\n"
    "ends the options: every word after it is a folder.\n"
    "       launcher-preview --init FOLDER [--windows-path PATH]\n"
    "Writes a first launcher_settings.cfg for FOLDER from the program and the\n"
    "locale folders it holds, then checks it.\n"
    "       launcher-preview --explain NAME\n"
    "Explains the finding of that name: what it means, why it matters to players,\n"
    "an example and the fix.\n"
    "       launcher-preview --list-rules [--format text|json]\n"
    "Lists every finding the check gives: its name, levels and summary.\n"
    "       launcher-preview --version | -V\n";

std::string Text(const std::wstring& text) { return Utf8FromUtf16(text); }

}  // namespace

std::vector<const wchar_t*> PreviewLocales() {
  std::vector<const wchar_t*> locales;
  for (std::size_t i = 0; i < SampleLocalesSize; ++i) locales.push_back(SampleLocales[i].Locale);
  locales.insert(locales.end(), NearMissLocales, NearMissLocales + NearMissLocalesSize);
  return locales;
}

namespace {

// The launcher's folder as it would print it: the Windows path given, or
// the folder's absolute path here, in backslashes.
std::wstring ShownFolder(const PreviewOptions& options, const fs::path& real) {
  std::wstring shown = options.WindowsPath;
  if (shown.empty()) {
    // Windows' one separator; a POSIX path as Wine shows it, on drive Z:.
    shown = PreviewShownPath(real);
    for (wchar_t& c : shown) {
      if (c == L'/') c = L'\\';
    }
    if (shown.size() >= 2 && shown[0] == L'\\' && shown[1] != L'\\') shown = L"Z:" + shown;
  }
  while (shown.size() > 1 && (shown.back() == L'\\' || shown.back() == L'/')) shown.pop_back();
  return shown;
}

// What the store of --store puts where the launcher asks it: Epic's
// argument, Steam's app id and manifest, GOG's info file.
void GiveStore(const PreviewOptions& options, const std::wstring& shown, WindowsModel& model) {
  const std::wstring& language = options.StoreLanguage;
  if (options.Store == L"epic") {
    model.CallerArguments +=
        (model.CallerArguments.empty() ? L"" : L" ") + std::wstring(L"-epiclocale=") + language;
  } else if (options.Store == L"gog") {
    model.StoreFiles.emplace_back(
        shown + L"\\goggame-0.info",
        "{\"gameId\": \"0\", \"languages\": [\"" + Text(language) + "\"]}");
  } else if (options.Store == L"steam") {
    const std::wstring appId = options.SteamAppId.empty() ? L"0" : options.SteamAppId;
    if (options.SteamAppId.empty()) model.StoreVariables.emplace_back(L"SteamAppId", appId);
    std::wstring path;
    std::wstring installDir;
    if (!SteamManifestPath(shown, appId, path, installDir)) return;
    model.StoreFiles.emplace_back(path, "\"AppState\"\n{\n\t\"appid\"\t\"" + Text(appId) +
                                            "\"\n\t\"installdir\"\t\"" + Text(installDir) +
                                            "\"\n\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\"" +
                                            Text(language) + "\"\n\t}\n}\n");
  }
}

// The launcher's own file, whose path Windows gives it: the one build of it
// that the folder holds (a studio may ship it under the game's name), else
// launcher.exe, as a folder checked before the launcher is copied in has it.
std::wstring LauncherFileName(const fs::path& folder) {
  std::wstring found;
  int builds = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::wstring name = PreviewShownPath(it->path().filename());
    // Windows starts a program under any name: a build is known by its
    // content.
    std::error_code kind;
    if (!it->is_regular_file(kind) || !ReadProgramForPreview(it->path()).IsLauncherBuild) {
      continue;
    }
    found = name;
    ++builds;
  }
  return builds == 1 ? found : L"launcher.exe";
}

int RunOnce(const fs::path& real, const std::wstring& shown, const std::wstring& locale,
            bool failed, const PreviewOptions& options, LaunchTrace& trace) {
  ResetLaunchState();
  WindowsModel model = ModelOfFolder(real, shown);
  model.LauncherName = LauncherFileName(real);
  model.LocaleName = locale;
  model.LocaleQueryFails = failed;
  model.CallerArguments = options.CallerArguments;
  if (!options.SteamAppId.empty())
    model.StoreVariables.emplace_back(L"SteamAppId", options.SteamAppId);
  GiveStore(options, shown, model);
  model.SavedChoiceGiven = options.PlayerLanguageGiven;
  model.SavedChoice = options.PlayerLanguage;
  model.GameSettingsFile = options.GameLanguageFile;
  model.LanguageDialogPick = options.DialogPick;
  model.NativeMachine = options.Windows.NativeMachine;
  model.RunsAmd64OnArm = options.Windows.RunsAmd64;
  model.ReadProgram = ReadProgramForPreview;
  // Unless told otherwise, the user reads Windows in the locale's language.
  model.DisplayLanguages = options.DisplayLanguages;
  if (model.DisplayLanguages.empty() && !failed) model.DisplayLanguages.push_back(locale);
  PreviewLaunchIn(model);
  return RunLaunchSequence(&trace);
}

// What the launcher would have done in the run just made.
LocaleRun Collect(const std::wstring& locale, bool failed, int exitCode, const LaunchTrace& trace) {
  const WindowsModel& launch = PreviewedWindows();
  LocaleRun run;
  run.Locale = failed ? L"" : locale;
  run.FailedQuery = failed;
  run.DisplayLanguages = launch.DisplayLanguages;
  // Past the moment it asks Windows, only Windows can tell what the
  // launcher writes.
  run.Account = launch.StartRefused.empty() ? launch.Output
                                            : launch.Output.substr(0, launch.AccountBeforeStart);
  // What a log's last line says after a wait, the program's exit code,
  // only a run can tell.
  if (launch.AccountBeforeWait != 0 && launch.AccountBeforeWait < run.Account.size()) {
    run.Account.erase(launch.AccountBeforeWait);
    run.EndUnknown = true;
  }
  run.ExitCode = exitCode;
  run.Detected = trace.DetectedLanguage;
  if (trace.ForcedLanguage != nullptr) run.Forced = trace.ForcedLanguage;
  if (trace.SourcedLanguage != nullptr) run.Sourced = trace.SourcedLanguage;
  if (trace.Language != nullptr) run.Language = trace.Language;
  run.LocalePath = LocalePath;
  const bool folderFailed = launch.Dialog == L"Launcher Error: ChangeLocaleDirectory";
  run.LocaleFolderExists = LocalePath.empty() ? "-" : folderFailed ? "no" : "yes";
  for (const std::wstring& path : launch.UncheckedPaths) {
    if (path.size() >= LocalePath.size() &&
        path.compare(path.size() - LocalePath.size(), LocalePath.size(), LocalePath) == 0) {
      run.LocaleFolderExists = "unchecked";
    }
  }
  run.Started = launch.ProcessCreated;
  run.CommandLine = launch.CommandLine;
  run.WorkingFolder = launch.ProcessDirectory;
  // The mark of the start in its chain of launchers is the launcher's own
  // bookkeeping, the same in every folder.
  for (const auto& variable : launch.VariablesSet) {
    if (variable.first != StartChainVariable) run.Variables.push_back(variable);
  }
  run.RemovedVariables = launch.VariablesRemoved;
  run.StartRefused = launch.StartRefused;
  run.Dialog = launch.Dialog;
  run.UncheckedPaths = launch.UncheckedPaths;
  run.UnsetVariables = launch.UnsetVariables;
  run.Waits = launch.Waits;
  if (FindSetting(KeyNewConsole) != nullptr) {
    run.Console = NewConsole ? "a console window of its own (new_console)"
                             : "none: started detached, as a graphical program wants";
  }
  run.SingleInstance = SingleInstance;
  run.LogFile = LogFilePath();
  for (const WindowsModel::ReplacedFile& file : launch.FilesReplaced) {
    if (file.Path == run.LogFile) run.LogUnchecked = file.Unchecked;
  }
  run.HasBinarypath64 = FindSetting(KeyBinaryPath64) != nullptr;
  run.HasLanguageSource = FindSetting(KeyLanguageSource) != nullptr;
  return run;
}

void RunLocale(const fs::path& real, const std::wstring& shown, const std::wstring& locale,
               bool failed, const PreviewOptions& options, PreviewReport& report) {
  LaunchTrace trace;
  const int code = RunOnce(real, shown, locale, failed, options, trace);
  report.Runs.push_back(Collect(locale, failed, code, trace));
}

// Every locale of PreviewLocales and a failed query; 0 when every one
// starts.
int AllLocales(const fs::path& real, const std::wstring& shown, const PreviewOptions& options,
               PreviewReport& report) {
  int result = 0;
  for (const wchar_t* locale : PreviewLocales()) {
    RunLocale(real, shown, locale, false, options, report);
    if (report.Runs.back().ExitCode != 0) result = 1;
  }
  RunLocale(real, shown, L"", true, options, report);
  return report.Runs.back().ExitCode != 0 ? 1 : result;
}

// A settings file that is neither a file nor a folder (a FIFO, a device)
// cannot be read without hanging, and a folder that cannot be listed cannot
// be checked: both are named, and nothing is written.
bool UsableSettingsFile(const fs::path& folder, std::string& err) {
  // The listing doubles as the test whether the folder can be read; the error_code form turns a
  // refusal into a message instead of an exception.
  std::error_code status;
  fs::directory_iterator it(folder, status);
  if (status) {
    err += "launcher-preview: cannot read the folder " + Text(PreviewShownPath(folder)) + ": " +
           status.message() + "\n";
    return false;
  }
  for (fs::directory_iterator end; !status && it != end; it.increment(status)) {
    std::wstring name = PreviewShownPath(it->path().filename());
    // The name is lowered before it is compared, so that a spelling such as Launcher_Settings.CFG
    // is caught too.
    LowerSettingsKey(name);
    if (name != L"launcher_settings.cfg") continue;
    std::error_code kind;
    // A link to a regular file passes, since is_regular_file follows links. A folder of this name
    // passes as well: the settings check treats it as a missing file and makes a finding of it.
    if (!fs::is_regular_file(it->path(), kind) && !fs::is_directory(it->path(), kind)) {
      err += "launcher-preview: " + Text(PreviewShownPath(it->path())) +
             " is not a file (a pipe or a device): the check reads only files\n";
      return false;
    }
  }
  // A folder without a settings file also gets here: --init is there to write one, and otherwise
  // its absence is a finding of the check.
  return true;
}

// --explain NAME: the finding's section of the manual. The name may be
// written as the check prints it, in brackets ("[key-blank]").
int Explain(const std::vector<std::wstring>& arguments, std::string& out, std::string& err) {
  // arguments[0] is --explain itself. With no name or more than one, name stays empty, no
  // explanation is sought and the list of names is printed with exit code 2.
  std::string name = arguments.size() == 2 ? Text(arguments[1]) : "";
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') {
    // "[key-blank]" is 11 characters long; the 9 from index 1 on are the name.
    name = name.substr(1, name.size() - 2);
  }
  const std::string explanation = name.empty() ? "" : FindingExplanation(name);
  if (!explanation.empty()) {
    out += explanation;
    return 0;
  }
  std::string names;
  std::string nearest;
  std::size_t best = 4;  // more letters off than this is no near miss
  for (const std::string& known : ExplainedFindingNames()) {
    names += "\n  " + known;
    const std::size_t distance = WordDistance(std::wstring(name.begin(), name.end()),
                                              std::wstring(known.begin(), known.end()));
    // The strict comparison allows a distance of 3 at most and keeps the first of several equally
    // near names. An empty name is left out, since it would come near any very short one.
    if (!name.empty() && distance < best) {
      best = distance;
      nearest = known;
    }
  }
  if (arguments.size() != 2) {
    err += "launcher-preview: --explain takes one finding name";
  } else {
    err += "launcher-preview: no finding is named '" + name + "'";
    if (!nearest.empty()) err += "; did you mean '" + nearest + "'?";
  }
  err += "; the names are:" + names + "\n";
  return 2;
}

}  // namespace

namespace {

// A folder the check can read, or a message naming it.
bool CheckableFolder(const fs::path& given, std::string& err) {
  std::error_code status;
  if (!fs::is_directory(given, status)) {
    err += "launcher-preview: " +
           std::string(fs::exists(given, status) ? "not a folder: " : "no such folder: ") +
           Text(PreviewShownPath(given)) + "\n";
    return false;
  }
  return UsableSettingsFile(given, err);
}

// One folder's preview and check into `report`; 2, with a message in
// `err`, for bad input, else the run's exit code.
int ReportFolder(const PreviewOptions& options, const fs::path& given, PreviewReport& report,
                 std::string& out, std::string& err) {
  std::error_code status;
  const fs::path real = fs::absolute(given, status).lexically_normal();
  fs::path folder = real;
  if (!folder.has_filename() && folder.has_parent_path()) folder = folder.parent_path();
  std::wstring shown = ShownFolder(options, folder);
  std::wstring manifest;
  std::wstring installDir;
  if (options.Store == L"steam" && !SteamManifestPath(shown, L"0", manifest, installDir)) {
    // A Steam player's game lies in a library.
    if (!options.WindowsPath.empty()) {
      err += "launcher-preview: --store steam: the --windows-path " + Text(options.WindowsPath) +
             " lies in no Steam library; give one in ...\\steamapps\\common\\NAME\n";
      return 2;
    }
    shown = L"C:\\Program Files (x86)\\Steam\\steamapps\\common\\" +
            PreviewShownPath(folder.filename());
  }
  if (options.Init) return WriteFirstSettings(folder, shown, out, err);
  report.Folder = shown;
  report.Windows = options.Windows;
  report.AllLocales = options.AllLocales;
  int code = 0;
  if (options.AllLocales) {
    code = AllLocales(folder, shown, options, report);
  } else {
    const std::wstring locale =
        options.LocaleGiven ? options.Locale : WideOfHost(SystemLocaleName());
    RunLocale(folder, shown, locale, options.FailedLocale, options, report);
    code = report.Runs.back().ExitCode;
  }
  ResetLaunchState();  // the run's table is no longer needed: the check makes its own
  CheckedStore store;
  store.SteamAppId = options.SteamAppId;
  store.Store = options.Store;
  store.Language = options.StoreLanguage;
  report.ExitCode = code;
  // Several folders' files are named from where each was given, but in
  // SARIF, whose runs have a base each.
  const bool asGiven =
      options.Format == L"github" || (options.Pipeline.Several && options.Format != L"sarif");
  std::string error;
  // The check is handed the player's Windows as the last launch left it:
  // the folders that launch made are there.
  if (!CheckAsAsked(options.Pipeline, PreviewedWindows(), options.Windows, store, given, asGiven,
                    report, error)) {
    err += "launcher-preview: " + error + "\n";
    return 2;
  }
  return report.ExitCode;
}

// --list-rules [--format text|json], the format before or after it.
bool AsksRuleList(const CommandWords& words) {
  const std::vector<std::wstring>& items = words.Items;
  return (!items.empty() && words.FoldersFrom > 0 && items[0] == L"--list-rules") ||
         (items.size() == 3 && words.FoldersFrom > 2 && items[0] == L"--format" &&
          items[2] == L"--list-rules");
}

int ListRules(const CommandWords& words, std::string& out, std::string& err) {
  const std::vector<std::wstring>& items = words.Items;
  std::wstring format = L"text";
  std::string error;
  const std::size_t named = items[0] == L"--format" ? 0 : 1;
  if (items.size() == 3 && items[named] == L"--format" && words.FoldersFrom > 2) {
    format = items[named + 1];
    if (format != L"text" && format != L"json") {
      error = "--list-rules writes text or json, not " + Text(format);
    }
  } else if (items.size() != 1 || words.FoldersFrom < 1) {
    error = "--list-rules takes no option but --format text|json";
  }
  if (!error.empty()) {
    err += "launcher-preview: " + error + "\n";
    return 2;
  }
  out += RuleList(format == L"json");
  return 0;
}

}  // namespace

int RunPreviewTool(const std::vector<std::wstring>& arguments, std::string& out, std::string& err) {
  const CommandWords words = ReadCommandWords(arguments);
  const std::vector<std::wstring>& items = words.Items;
  const bool alone = items.size() == 1 && words.FoldersFrom > 0;
  if (alone && (items[0] == L"--help" || items[0] == L"-h")) {
    out += Usage;
    return 0;
  }
  if (alone && (items[0] == L"--version" || items[0] == L"-V")) {
    out += std::string("launcher-preview ") + PreviewVersion + "\n";
    return 0;
  }
  if (!items.empty() && words.FoldersFrom > 0 && items[0] == L"--explain") {
    return Explain(items, out, err);
  }
  if (AsksRuleList(words)) {
    return ListRules(words, out, err);
  }
  PreviewOptions options;
  std::string error;
  if (!ParsePreviewOptions(words, options, error)) {
    err += "launcher-preview: " + error + "\nlauncher-preview --help lists the options\n";
    return 2;
  }
  // Every folder first: bad input writes nothing. A folder named twice
  // ("A", "./A/") is checked once, as first named: its second report would
  // be a copy, and in SARIF a second run of the same category.
  std::vector<fs::path> once;
  std::vector<fs::path> seen;
  for (const fs::path& given : options.Folders) {
    if (!CheckableFolder(given, err)) return 2;
    std::error_code status;
    const fs::path real = fs::weakly_canonical(fs::absolute(given, status), status);
    if (std::find(seen.begin(), seen.end(), real) != seen.end()) continue;
    seen.push_back(real);
    once.push_back(given);
  }
  options.Folders = once;
  options.Pipeline.Several = options.Folders.size() > 1;
  std::vector<PreviewReport> reports(options.Folders.size());
  std::string written;
  int code = 0;
  for (std::size_t i = 0; i < options.Folders.size(); ++i) {
    const int folderCode = ReportFolder(options, options.Folders[i], reports[i], written, err);
    if (folderCode == 2) return 2;
    // The worst of the folders: a finding in one fails the run.
    code = std::max(code, folderCode);
  }
  if (options.Init) {
    out += written;
    return code;
  }
  if (options.Format == L"json") {
    written = reports.size() == 1 ? JsonReport(reports[0]) : JsonReports(reports);
  } else if (options.Format == L"sarif") {
    written = reports.size() == 1 ? SarifReport(reports[0]) : SarifReports(reports);
  } else {
    for (const PreviewReport& report : reports) {
      written += options.Format == L"github" ? GithubReport(report) : TextReport(report);
    }
  }
  out += written;
  return code;
}
