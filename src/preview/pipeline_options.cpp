#include "preview/pipeline_options.h"

#include <algorithm>
#include <system_error>

#include "preview/accepted_findings.h"
#include "settings/settings_reader.h"
#include "windows_model/model_paths.h"

namespace fs = std::filesystem;

namespace {

bool ParseLevel(const std::wstring& word, FindingLevel& level) {
  static const struct {
    const wchar_t* Word;
    FindingLevel Level;
  } Levels[] = {{L"error", FindingLevel::Error},
                {L"warning", FindingLevel::Warning},
                {L"note", FindingLevel::Note}};
  for (const auto& known : Levels) {
    if (word == known.Word) {
      level = known.Level;
      return true;
    }
  }
  return false;
}

// '/' between names, as repositories and URIs write them; a backslash
// separates names only on Windows, and is a letter of a name elsewhere.
std::string ForwardSlashes(std::string path) {
  if constexpr (fs::path::preferred_separator == '\\')
    std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The folder relative to the base, with '/' between names; false when the
// base does not hold it.
bool RelativeFolder(const fs::path& base, const fs::path& folder, std::string& relative) {
  std::error_code status;
  const fs::path root = fs::weakly_canonical(fs::absolute(base, status), status);
  const fs::path inner = fs::weakly_canonical(folder, status);
  if (status || !fs::is_directory(root, status)) return false;
  const fs::path path = inner.lexically_relative(root);
  // Only a first name that is ".." climbs out: "..data" is a folder inside.
  if (path.empty() || *path.begin() == "..") return false;
  relative = ForwardSlashes(Utf8FromUtf16(PreviewShownPath(path)));
  if (relative == ".") relative.clear();
  return true;
}

// The settings file's name as the folder holds it, once the check has
// looked in the folder: the launcher finds it in any case of letters, and a
// repository's paths keep their case.
std::string SettingsFileName(const WindowsModel& launch) {
  fs::path found;
  if (!PreviewFind(PreviewRealPath(launch, launch.ShownFolder, L"launcher_settings.cfg"), found)) {
    return "launcher_settings.cfg";
  }
  // Where names are matched without regard to case (Windows), the path
  // found is the one asked for: the folder's listing has the name's case.
  std::wstring wanted = PreviewShownPath(found.filename());
  LowerSettingsKey(wanted);
  std::wstring name;
  std::error_code status;
  fs::directory_iterator entry(found.parent_path(), status);
  for (fs::directory_iterator end; !status && entry != end; entry.increment(status)) {
    const std::wstring listed = PreviewShownPath(entry->path().filename());
    std::wstring lowered = listed;
    LowerSettingsKey(lowered);
    if (listed == PreviewShownPath(found.filename())) return Utf8FromUtf16(listed);
    if (lowered == wanted && name.empty()) name = listed;
  }
  return Utf8FromUtf16(name.empty() ? PreviewShownPath(found.filename()) : name);
}

}  // namespace

// Each names the level that fails a run: together they would leave one
// unsaid.
const char StrictWithFailOn[] =
    "--strict and --fail-on cannot be given together: --strict is --fail-on warning";

int TakePipelineOption(const std::vector<std::wstring>& arguments, std::size_t end, std::size_t& at,
                       PipelineOptions& options, std::string& error) {
  const std::wstring& word = arguments[at];
  if (word == L"--strict") {
    if (options.FailOnGiven) {
      error = StrictWithFailOn;
      return -1;
    }
    // Notes say what could not be checked here or how the file is read:
    // nothing a packager must mend.
    options.Fails = options.Strict = true;
    options.FailOn = FindingLevel::Warning;
    return 1;
  }
  // A word after "--" is a folder, never an option's value.
  const bool hasValue = at + 1 < arguments.size() && at + 1 < end;
  if (!hasValue) return 0;
  const std::wstring& value = arguments[at + 1];
  if (word == L"--ignore") {
    if (!ParseFindingNames(value, options.Ignored, error)) return -1;
  } else if (word == L"--fail-on") {
    if (options.Strict) {
      error = StrictWithFailOn;
      return -1;
    }
    if (!ParseLevel(value, options.FailOn)) {
      error = "unknown --fail-on level: " + Utf8FromUtf16(value) + " (error, warning or note)";
      return -1;
    }
    options.Fails = true;
    options.FailOnGiven = true;
  } else if (word == L"--path-base") {
    options.PathBase = PreviewHostPath(value);
    if (options.PathBase.empty()) {
      error = "--path-base needs a folder";
      return -1;
    }
  } else if (word == L"--help-uri") {
    options.HelpUri = Utf8FromUtf16(value);
  } else if (word == L"--base-uri") {
    options.BaseUri = Utf8FromUtf16(value);
    if (options.BaseUri.find("://") == std::string::npos) {
      error = "--base-uri needs an absolute URI, such as file:///work/repo/: " + options.BaseUri;
      return -1;
    }
    if (options.BaseUri.back() != '/') options.BaseUri += '/';
  } else {
    return 0;
  }
  ++at;
  return 1;
}

namespace {

bool Accepts(void* context, const Finding& finding) {
  return Accept(*static_cast<Acceptance*>(context), finding);
}

}  // namespace

bool CheckAsAsked(const PipelineOptions& options, const WindowsModel& launch,
                  const CheckedWindows& windows, const CheckedStore& store,
                  const fs::path& givenFolder, bool annotations, PreviewReport& report,
                  std::string& error) {
  std::string named;  // the folder as findings name it, with its last '/'
  bool path = false;
  if (!options.PathBase.empty()) {
    std::string relative;
    if (!RelativeFolder(options.PathBase, launch.RealFolder, relative)) {
      error = "--path-base " + Utf8FromUtf16(PreviewShownPath(options.PathBase)) +
              " does not hold the folder " + Utf8FromUtf16(PreviewShownPath(givenFolder));
      return false;
    }
    named = relative.empty() ? "" : relative + "/";
    report.PathBased = path = true;
  }
  // Annotations name files from where the workflow runs.
  std::string given = ForwardSlashes(Utf8FromUtf16(PreviewShownPath(givenFolder)));
  while (given.size() > 1 && given.back() == '/') given.pop_back();
  if (options.PathBase.empty() && annotations) {
    named = given.empty() || given == "." ? "" : given + "/";
    path = true;
  }
  if (options.Several) {
    report.Label = options.PathBase.empty() ? given : named.empty() ? "." : named;
    if (report.Label.size() > 1 && report.Label.back() == '/') report.Label.pop_back();
  }
  report.HelpUri = options.HelpUri;
  report.BaseUri = options.BaseUri;
  // The lines first, for what they accept; then the check that leaves the
  // accepted findings out before it lists only some of each name.
  std::vector<SettingsLine> lines;
  CheckLauncherFolder(launch, windows, store, &lines);
  if (path) report.SettingsPath = named + SettingsFileName(launch);
  Acceptance acceptance;
  if (!ReadAcceptance(lines, options.Ignored, acceptance, error)) return false;
  const FindingFilter filter{Accepts, &acceptance};
  report.Findings = CheckLauncherFolder(launch, windows, store, nullptr, &filter);
  NoteUnusedNames(acceptance, report.Findings);
  // In line order, as the findings are.
  report.Accepted = acceptance.Accepted;
  std::stable_sort(report.Accepted.begin(), report.Accepted.end(),
                   [](const AcceptedFinding& a, const AcceptedFinding& b) {
                     return a.Accepted.Line < b.Accepted.Line;
                   });
  if (options.Fails && FailsAt(report.Findings, options.FailOn)) report.ExitCode = 1;
  return true;
}
