#include "preview/preview_tool.h"

#include <filesystem>
#include <system_error>

#include "check/settings_check.h"
#include "launcher/launch_sequence.h"
#include "launcher/launch_state.h"
#include "launcher/version.h"
#include "platform/preview_platform.h"
#include "settings/settings_reader.h"
#include "settings/value_forms.h"

namespace fs = std::filesystem;

const char PreviewSeparator[] = "---- launcher-preview ----";

namespace {

const char Usage[] =
    "usage: launcher-preview FOLDER [--locale NAME | --failed-locale] [--windows-path PATH]\n"
    "                        [--display-languages LIST] [--arguments TEXT]\n"
    "                        [--windows x86|x64|arm64|arm64-x64] [--strict]\n"
    "       launcher-preview FOLDER --all-locales [--windows-path PATH]\n"
    "                        [--display-languages LIST] [--arguments TEXT]\n"
    "                        [--windows x86|x64|arm64|arm64-x64] [--strict]\n"
    "Shows what launcher.exe in FOLDER would do, without starting anything, then\n"
    "checks the folder's settings for every language; --display-languages gives\n"
    "the user's Windows display languages in order (ko-KR,en-US; the locale by\n"
    "default); --arguments gives what a store or shortcut passes the launcher;\n"
    "--windows the Windows previewed (x64 by default; arm64 runs no x64 programs,\n"
    "arm64-x64 does);\n"
    "--strict makes any finding end it with exit code 1.\n";

struct Options {
  fs::path Folder;
  std::wstring Locale;
  bool LocaleGiven = false;
  bool FailedLocale = false;
  std::wstring WindowsPath;
  std::wstring CallerArguments;
  std::vector<std::wstring> DisplayLanguages;  // none: the locale's
  CheckedWindows Windows;
  bool AllLocales = false;
  bool Strict = false;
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
    } else if (word == L"--failed-locale") {
      options.FailedLocale = true;
    } else if (word == L"--all-locales") {
      options.AllLocales = true;
    } else if (word == L"--strict") {
      options.Strict = true;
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
  Preview.NativeMachine = options.Windows.NativeMachine;
  Preview.RunsAmd64OnArm = options.Windows.RunsAmd64;
  // Unless told otherwise, the user reads Windows in the locale's language.
  Preview.DisplayLanguages = options.DisplayLanguages;
  if (Preview.DisplayLanguages.empty() && !failed) Preview.DisplayLanguages.push_back(locale);
  return RunLaunchSequence(&trace);
}

void Summarize(const Options& options, int exitCode, std::string& out) {
  out += std::string(PreviewSeparator) + "\n";
  if (FindSetting(L"binarypath64") != nullptr) {
    out += std::string("On: ") + options.Windows.Name + " Windows, which runs " +
           (options.Windows.RunsAmd64 ? "x64 programs: binarypath64 is started\n"
                                      : "no x64 programs: binarypath is started\n");
  }
  if (exitCode == 0) {
    out += "Starts: " + Text(Preview.CommandLine) + "\n";
    out += "Working folder: " + Text(Preview.ProcessDirectory) + "\n";
    out += "Variables set:";
    if (Preview.VariablesSet.empty()) out += " none";
    out += "\n";
    for (const auto& variable : Preview.VariablesSet) {
      out += "  " + Text(variable.first) + "=" + Text(variable.second);
      if (variable.first.empty()) out += "  (Windows rejects the empty name)";
      out += "\n";
    }
    for (const std::wstring& name : Preview.VariablesRemoved) {
      out += "  " + Text(name) + " removed: the language has no code\n";
    }
  } else {
    if (!Preview.StartRefused.empty()) {
      out += "Start fails: Windows refuses to start it: " + Text(Preview.StartRefused) + "\n";
    }
    out += "Shows the dialog: " + Text(Preview.Dialog) + "\n";
  }
  for (const std::wstring& path : Preview.UncheckedPaths) {
    out += "Note: " + Text(path) + " lies outside the folder; taken to exist.\n";
  }
  for (const std::wstring& name : Preview.UnsetVariables) {
    out += "Note: %" + Text(name) +
           "% is not set here and stays as written; a user's machine may set it.\n";
  }
  if (exitCode == 0 && Preview.Waits) {
    out +=
        "Waits for the program to end, and for what it starts; the launcher's exit code is "
        "then the program's.\n";
  }
  out += "Exit code: " + std::to_string(exitCode) + "\n";
}

// The characters of a UTF-8 text, which the table's columns are measured in.
std::size_t Characters(const std::string& text) {
  std::size_t characters = 0;
  for (unsigned char c : text) characters += (c & 0xC0) != 0x80;
  return characters;
}

std::string Cell(std::string text, std::size_t width) {
  const std::size_t characters = Characters(text);
  if (characters < width) text.append(width - characters, ' ');
  return text;
}

// The display languages a run used, as the table shows them.
std::string DisplayColumn() {
  std::string column;
  for (const std::wstring& name : Preview.DisplayLanguages) {
    column += (column.empty() ? "" : ",") + Text(name);
  }
  return column.empty() ? "-" : column;
}

int AllLocales(const fs::path& real, const std::wstring& shown, const Options& options,
               std::string& out) {
  std::vector<std::vector<std::string>> rows = {
      {"locale", "detected", "language", "locale folder", "exists", "outcome"}};
  // The display languages matter only where the settings ask for them.
  ResetLaunchState();
  ResetPreviewPlatform(real, shown);
  Preview.CurrentDirectory = shown;
  LoadLauncherSettings();
  const bool display = FindSetting(L"language_source") != nullptr;
  if (display) rows[0].insert(rows[0].begin() + 1, "display");
  int result = 0;
  for (std::size_t i = 0; i <= sizeof(TableLocales) / sizeof(TableLocales[0]); ++i) {
    const bool failed = i == sizeof(TableLocales) / sizeof(TableLocales[0]);
    LaunchTrace trace;
    const int code = RunOnce(real, shown, failed ? L"" : TableLocales[i], failed, options, trace);
    result = code != 0 ? 1 : result;
    const bool folderFailed = Preview.Dialog == L"Launcher Error: ChangeLocaleDirectory";
    std::string exists = LocalePath.empty() ? "-" : folderFailed ? "no" : "yes";
    for (const std::wstring& path : Preview.UncheckedPaths) {
      if (path.size() >= LocalePath.size() &&
          path.compare(path.size() - LocalePath.size(), LocalePath.size(), LocalePath) == 0) {
        exists = "unchecked";
      }
    }
    std::string detected = Text(trace.DetectedLanguage);
    if (trace.ForcedLanguage != nullptr)
      detected += " (forced: " + Text(trace.ForcedLanguage) + ")";
    if (trace.SourcedLanguage != nullptr)
      detected += " (listed: " + Text(trace.SourcedLanguage) + ")";
    rows.push_back({failed ? "(failed query)" : Text(TableLocales[i]), detected,
                    trace.Language ? Text(trace.Language) : "-",
                    LocalePath.empty() ? "-" : Text(LocalePath), exists,
                    code == 0 ? "starts" : Text(Preview.Dialog)});
    if (display) rows.back().insert(rows.back().begin() + 1, DisplayColumn());
  }
  std::vector<std::size_t> widths(rows[0].size(), 0);
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c)
      widths[c] = std::max(widths[c], Characters(row[c]));
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) line += (c ? " | " : "") + Cell(row[c], widths[c]);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + "\n";
  }
  return result;
}

int PreviewOneLocale(const Options& options, const fs::path& folder, const std::wstring& shown,
                     std::string& out) {
  LaunchTrace trace;
  const std::wstring locale = options.LocaleGiven ? options.Locale : SystemLocaleName();
  const int code = RunOnce(folder, shown, locale, options.FailedLocale, options, trace);
  // Past the moment it asks Windows, only Windows can tell what the
  // launcher writes.
  const std::string account = Preview.StartRefused.empty()
                                  ? Preview.Output
                                  : Preview.Output.substr(0, Preview.AccountBeforeStart);
  out += account;
  // The account can end without a line end (the folder sought, after a
  // failed change into the locale folder); the summary starts on a line of
  // its own.
  if (!account.empty() && account.back() != '\n') out += "\n";
  Summarize(options, code, out);
  return code;
}

void ReportFindings(const std::vector<Finding>& findings, std::string& out) {
  std::size_t errors = 0;
  std::size_t warnings = 0;
  for (const Finding& finding : findings) {
    out += FormatFinding(finding) + "\n";
    if (finding.Level == FindingLevel::Error) errors += finding.Count;
    if (finding.Level == FindingLevel::Warning) warnings += finding.Count;
  }
  if (errors + warnings == 0) {
    out += "Check: no findings\n";
    return;
  }
  out += "Check: " + std::to_string(errors) + (errors == 1 ? " error, " : " errors, ") +
         std::to_string(warnings) + (warnings == 1 ? " warning\n" : " warnings\n");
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
  const int code = options.AllLocales ? AllLocales(folder, shown, options, out)
                                      : PreviewOneLocale(options, folder, shown, out);
  ResetLaunchState();  // the run's table is no longer needed: the check makes its own
  const std::vector<Finding> findings = CheckLauncherFolder(folder, shown, options.Windows);
  ReportFindings(findings, out);
  return options.Strict && HasFindings(findings) ? 1 : code;
}
