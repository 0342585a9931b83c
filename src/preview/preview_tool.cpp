#include "preview/preview_tool.h"

#include <filesystem>
#include <system_error>

#include "check/settings_check.h"
#include "language/forced_language.h"
#include "language/language_names.h"
#include "launcher/launch_sequence.h"
#include "launcher/launch_state.h"
#include "launcher/version.h"
#include "platform/preview_platform.h"
#include "preview/finding_explanations.h"
#include "preview/first_settings.h"
#include "preview/preview_report.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"

namespace fs = std::filesystem;

namespace {

const char Usage[] =
    "usage: launcher-preview FOLDER [--locale NAME | --failed-locale] [--windows-path PATH]\n"
    "                        [--display-languages LIST] [--arguments TEXT]\n"
    "                        [--windows x86|x64|arm64|arm64-x64] [--steam-app-id N]\n"
    "                        [--player-language VALUE] [--game-language-file PATH]\n"
    "                        [--language-dialog LANGUAGE|cancel]\n"
    "                        [--strict] [--format text|json|sarif]\n"
    "       launcher-preview FOLDER --all-locales [--windows-path PATH]\n"
    "                        [--display-languages LIST] [--arguments TEXT]\n"
    "                        [--windows x86|x64|arm64|arm64-x64] [--steam-app-id N]\n"
    "                        [--strict] [--format text|json|sarif]\n"
    "Shows what launcher.exe in FOLDER would do, without starting anything, then\n"
    "checks the folder's settings for every language; --display-languages gives\n"
    "the user's Windows display languages in order (ko-KR,en-US; the locale by\n"
    "default); --arguments gives what a store or shortcut passes the launcher;\n"
    "--windows the Windows previewed (x64 by default; arm64 runs no x64 programs,\n"
    "arm64-x64 does); --steam-app-id the SteamAppId that Steam starts the game\n"
    "with, for language_source=store; --player-language the player's saved choice\n"
    "of language, --game-language-file the game's own settings file of this\n"
    "machine in place of game_language_file (read in FOLDER by default);\n"
    "--language-dialog what the player picks in the language dialog (the language\n"
    "selected by default);\n"
    "--strict makes any finding end it with exit code 1; --format json or sarif\n"
    "writes the same run for pipelines.\n"
    "       launcher-preview --init FOLDER [--windows-path PATH]\n"
    "Writes a first launcher_settings.cfg for FOLDER from the program and the\n"
    "locale folders it holds, then checks it.\n"
    "       launcher-preview --explain NAME\n"
    "Explains the finding of that name: what it means, why it matters to players,\n"
    "an example and the fix.\n";

struct Options {
  fs::path Folder;
  std::wstring Locale;
  bool LocaleGiven = false;
  bool FailedLocale = false;
  std::wstring WindowsPath;
  std::wstring CallerArguments;
  std::wstring SteamAppId;  // empty: not started by Steam
  bool PlayerLanguageGiven = false;
  std::wstring PlayerLanguage;  // the saved choice of language
  fs::path GameLanguageFile;    // read in place of game_language_file
  std::wstring DialogPick;      // as the dialog shows it, or "cancel"; empty: the one selected
  std::vector<std::wstring> DisplayLanguages;  // none: the locale's
  CheckedWindows Windows;
  bool AllLocales = false;
  bool Strict = false;
  std::wstring Format = L"text";
  bool Init = false;
  bool OtherThanWindowsPath = false;  // an option that --init does not take
};

// One locale per row of the locale table and of the further languages, the
// regions that decide between Portuguese and Spanish variants, two that
// only begin like a further language (kok, fil), and a failed query (empty).
const wchar_t* const TableLocales[] = {
    L"en-US", L"de-DE",  L"fr-FR", L"it-IT", L"es-ES", L"pt-BR", L"ru-RU", L"pl-PL",  L"ja-JP",
    L"zh-CN", L"zh-SG",  L"zh-HK", L"zh-TW", L"zh-MO", L"ar-SA", L"bg-BG", L"cs-CZ",  L"da-DK",
    L"nl-NL", L"fi-FI",  L"el-GR", L"hu-HU", L"id-ID", L"ko-KR", L"nb-NO", L"pt-PT",  L"ro-RO",
    L"es-MX", L"es-419", L"sv-SE", L"th-TH", L"tr-TR", L"uk-UA", L"vi-VN", L"kok-IN", L"fil-PH"};

std::string Text(const std::wstring& text) { return Utf8FromUtf16(text); }

// The kinds of Windows a folder can be previewed on.
bool ParseWindows(const std::wstring& word, CheckedWindows& windows) {
  static const struct {
    const wchar_t* Word;
    CheckedWindows Windows;
  } Kinds[] = {{L"x86", {"x86", 0x014C, false}},
               {L"x64", {"x64", 0x8664, true}},
               {L"arm64", {"ARM64", 0xAA64, false}},
               {L"arm64-x64", {"ARM64", 0xAA64, true}}};
  for (const auto& kind : Kinds) {
    if (word == kind.Word) {
      windows = kind.Windows;
      return true;
    }
  }
  return false;
}

bool ParseOptions(const std::vector<std::wstring>& arguments, Options& options,
                  std::string& error) {
  bool haveFolder = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::wstring& word = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (word == L"--init") {
      options.Init = true;
      continue;
    }
    if (word.compare(0, 2, L"--") == 0 && word != L"--windows-path") {
      options.OtherThanWindowsPath = true;
    }
    if (word == L"--locale" && hasValue) {
      options.Locale = arguments[++i];
      options.LocaleGiven = true;
    } else if (word == L"--windows-path" && hasValue) {
      options.WindowsPath = arguments[++i];
    } else if (word == L"--display-languages" && hasValue) {
      options.DisplayLanguages = SplitList(arguments[++i]);
    } else if (word == L"--windows" && hasValue) {
      if (!ParseWindows(arguments[++i], options.Windows)) {
        error = "unknown Windows: " + Text(arguments[i]) + " (x86, x64, arm64 or arm64-x64)";
        return false;
      }
    } else if (word == L"--arguments" && hasValue) {
      options.CallerArguments = arguments[++i];
    } else if (word == L"--steam-app-id" && hasValue) {
      options.SteamAppId = arguments[++i];
    } else if (word == L"--player-language" && hasValue) {
      options.PlayerLanguage = arguments[++i];
      options.PlayerLanguageGiven = true;
    } else if (word == L"--game-language-file" && hasValue) {
      options.GameLanguageFile = PreviewHostPath(arguments[++i]);
      std::error_code failure;
      if (!fs::is_regular_file(options.GameLanguageFile, failure)) {
        error = "no such file for --game-language-file: " + Text(arguments[i]);
        return false;
      }
    } else if (word == L"--language-dialog" && hasValue) {
      const std::wstring& pick = arguments[++i];
      const wchar_t* language = LanguageNamed(pick);
      if (pick != L"cancel" && language == nullptr) {
        error = "no such language for --language-dialog: " + Text(pick) +
                " (a language name or cancel)";
        return false;
      }
      options.DialogPick = language == nullptr ? pick : NativeLanguageName(language);
    } else if (word == L"--failed-locale") {
      options.FailedLocale = true;
    } else if (word == L"--all-locales") {
      options.AllLocales = true;
    } else if (word == L"--strict") {
      options.Strict = true;
    } else if (word == L"--format" && hasValue) {
      options.Format = arguments[++i];
      if (options.Format != L"text" && options.Format != L"json" && options.Format != L"sarif") {
        error = "unknown format: " + Text(options.Format) + " (text, json or sarif)";
        return false;
      }
    } else if (word.compare(0, 2, L"--") == 0 || word.empty()) {
      error = "unknown option or missing value: " + Text(word);
      return false;
    } else if (haveFolder) {
      error = "more than one folder: " + Text(word);
      return false;
    } else {
      options.Folder = PreviewHostPath(word);
      haveFolder = true;
    }
  }
  if (!haveFolder) error = "no folder given";
  if (options.AllLocales && (options.LocaleGiven || options.FailedLocale)) {
    error = "--all-locales asks every locale: it takes no --locale";
  }
  if (options.LocaleGiven && options.FailedLocale)
    error = "--locale and --failed-locale exclude each other";
  if (options.Init && options.OtherThanWindowsPath && error.empty()) {
    error = "--init writes a file and checks it: it takes no option but --windows-path";
  }
  return error.empty();
}

// The launcher's folder as it would print it: the Windows path given, or
// the folder's absolute path here.
std::wstring ShownFolder(const Options& options, const fs::path& real) {
  std::wstring shown = options.WindowsPath.empty() ? PreviewShownPath(real) : options.WindowsPath;
  while (shown.size() > 1 && (shown.back() == L'\\' || shown.back() == L'/')) shown.pop_back();
  return shown;
}

int RunOnce(const fs::path& real, const std::wstring& shown, const std::wstring& locale,
            bool failed, const Options& options, LaunchTrace& trace) {
  ResetLaunchState();
  ResetPreviewPlatform(real, shown);
  Preview.LocaleName = locale;
  Preview.LocaleQueryFails = failed;
  Preview.CallerArguments = options.CallerArguments;
  if (!options.SteamAppId.empty())
    Preview.StoreVariables.emplace_back(L"SteamAppId", options.SteamAppId);
  Preview.SavedChoiceGiven = options.PlayerLanguageGiven;
  Preview.SavedChoice = options.PlayerLanguage;
  Preview.GameSettingsFile = options.GameLanguageFile;
  Preview.LanguageDialogPick = options.DialogPick;
  Preview.NativeMachine = options.Windows.NativeMachine;
  Preview.RunsAmd64OnArm = options.Windows.RunsAmd64;
  // Unless told otherwise, the user reads Windows in the locale's language.
  Preview.DisplayLanguages = options.DisplayLanguages;
  if (Preview.DisplayLanguages.empty() && !failed) Preview.DisplayLanguages.push_back(locale);
  return RunLaunchSequence(&trace);
}

// What the launcher would have done in the run just made.
LocaleRun Collect(const std::wstring& locale, bool failed, int exitCode, const LaunchTrace& trace) {
  LocaleRun run;
  run.Locale = failed ? L"" : locale;
  run.FailedQuery = failed;
  run.DisplayLanguages = Preview.DisplayLanguages;
  // Past the moment it asks Windows, only Windows can tell what the
  // launcher writes.
  run.Account = Preview.StartRefused.empty() ? Preview.Output
                                             : Preview.Output.substr(0, Preview.AccountBeforeStart);
  run.ExitCode = exitCode;
  run.Detected = trace.DetectedLanguage;
  if (trace.ForcedLanguage != nullptr) run.Forced = trace.ForcedLanguage;
  if (trace.SourcedLanguage != nullptr) run.Sourced = trace.SourcedLanguage;
  if (trace.Language != nullptr) run.Language = trace.Language;
  run.LocalePath = LocalePath;
  const bool folderFailed = Preview.Dialog == L"Launcher Error: ChangeLocaleDirectory";
  run.LocaleFolderExists = LocalePath.empty() ? "-" : folderFailed ? "no" : "yes";
  for (const std::wstring& path : Preview.UncheckedPaths) {
    if (path.size() >= LocalePath.size() &&
        path.compare(path.size() - LocalePath.size(), LocalePath.size(), LocalePath) == 0) {
      run.LocaleFolderExists = "unchecked";
    }
  }
  run.CommandLine = Preview.CommandLine;
  run.WorkingFolder = Preview.ProcessDirectory;
  run.Variables = Preview.VariablesSet;
  run.RemovedVariables = Preview.VariablesRemoved;
  run.StartRefused = Preview.StartRefused;
  run.Dialog = Preview.Dialog;
  run.UncheckedPaths = Preview.UncheckedPaths;
  run.UnsetVariables = Preview.UnsetVariables;
  run.Waits = Preview.Waits;
  if (FindSetting(L"new_console") != nullptr) {
    run.Console = NewConsole ? "a console window of its own (new_console)"
                             : "none: started detached, as a graphical program wants";
  }
  run.LogFile = Preview.LogFile;
  run.HasBinarypath64 = FindSetting(L"binarypath64") != nullptr;
  run.HasLanguageSource = FindSetting(L"language_source") != nullptr;
  return run;
}

void RunLocale(const fs::path& real, const std::wstring& shown, const std::wstring& locale,
               bool failed, const Options& options, PreviewReport& report) {
  LaunchTrace trace;
  const int code = RunOnce(real, shown, locale, failed, options, trace);
  report.Runs.push_back(Collect(locale, failed, code, trace));
}

// Every locale of the table and a failed query; 0 when every one starts.
int AllLocales(const fs::path& real, const std::wstring& shown, const Options& options,
               PreviewReport& report) {
  int result = 0;
  for (const wchar_t* locale : TableLocales) {
    RunLocale(real, shown, locale, false, options, report);
    if (report.Runs.back().ExitCode != 0) result = 1;
  }
  RunLocale(real, shown, L"", true, options, report);
  return report.Runs.back().ExitCode != 0 ? 1 : result;
}

// --explain NAME: the finding's section of the manual.
int Explain(const std::vector<std::wstring>& arguments, std::string& out, std::string& err) {
  const std::string name = arguments.size() == 2 ? Text(arguments[1]) : "";
  const std::string explanation = name.empty() ? "" : FindingExplanation(name);
  if (!explanation.empty()) {
    out += explanation;
    return 0;
  }
  std::string names;
  for (const std::string& known : ExplainedFindingNames()) names += "\n  " + known;
  err += (arguments.size() != 2 ? std::string("launcher-preview: --explain takes one finding name")
                                : "launcher-preview: no finding is named '" + name + "'") +
         "; the names are:" + names + "\n";
  return 2;
}

}  // namespace

int RunPreviewTool(const std::vector<std::wstring>& arguments, std::string& out, std::string& err) {
  Options options;
  std::string error;
  if (arguments.size() == 1 && (arguments[0] == L"--help" || arguments[0] == L"-h")) {
    out += Usage;
    return 0;
  }
  if (arguments.size() == 1 && arguments[0] == L"--version") {
    out += "launcher-preview " + Text(LauncherVersion) + "\n";
    return 0;
  }
  if (!arguments.empty() && arguments[0] == L"--explain") return Explain(arguments, out, err);
  if (!ParseOptions(arguments, options, error)) {
    err += "launcher-preview: " + error + "\n" + Usage;
    return 2;
  }
  std::error_code status;
  if (!fs::is_directory(options.Folder, status)) {
    err += "launcher-preview: no such folder: " + Text(PreviewShownPath(options.Folder)) + "\n";
    return 2;
  }
  const fs::path real = fs::absolute(options.Folder, status).lexically_normal();
  fs::path folder = real;
  if (!folder.has_filename() && folder.has_parent_path()) folder = folder.parent_path();
  const std::wstring shown = ShownFolder(options, folder);
  if (options.Init) return WriteFirstSettings(folder, shown, out, err);
  PreviewReport report;
  report.Folder = shown;
  report.Windows = options.Windows;
  report.AllLocales = options.AllLocales;
  int code = 0;
  if (options.AllLocales) {
    code = AllLocales(folder, shown, options, report);
  } else {
    const std::wstring locale = options.LocaleGiven ? options.Locale : SystemLocaleName();
    RunLocale(folder, shown, locale, options.FailedLocale, options, report);
    code = report.Runs.back().ExitCode;
  }
  ResetLaunchState();  // the run's table is no longer needed: the check makes its own
  report.Findings = CheckLauncherFolder(folder, shown, options.Windows);
  report.ExitCode = options.Strict && HasFindings(report.Findings) ? 1 : code;
  out += options.Format == L"json"    ? JsonReport(report)
         : options.Format == L"sarif" ? SarifReport(report)
                                      : TextReport(report);
  return report.ExitCode;
}
