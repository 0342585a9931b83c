// launcher-preview's command line in the conventions linters keep: several
// folders in one run, --name=value, "--", -V and the list of rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "check/settings_check.h"
#include "preview/finding_explanations.h"
#include "preview/preview_tool.h"

#include "preview_folder.h"

namespace fs = std::filesystem;

namespace {

// Runs the preview tool in-process on real temporary folders and checks the exit code with the
// texts it leaves in out and err. SetUp lays out folder A, which has no findings, and folder B,
// which has one warning. A test then passes argument lists to Run and reads the two strings, which
// hold the latest run only, so output needed for a comparison is copied before the next Run.
// Across the tests, 0 means the run passed, 1 that a finding reached the failing level, and 2 that
// the command line was refused.
class PreviewConventions : public PreviewFolder {
 protected:
  // The base class goes first: it sets `folder` and empties it on disk, and Write builds its paths
  // under it.
  void SetUp() override {
    PreviewFolder::SetUp();
    // A passes; B has a key the launcher does not read (a warning).
    Write("A/Game.exe", ProgramBytes());
    Write("A/launcher_settings.cfg", "binarypath=Game.exe\n");
    Write("B/Game.exe", ProgramBytes());
    // The unread key has to stay on the second line, since tests look for ":2: warning: " and
    // "line=2".
    Write("B/launcher_settings.cfg", "binarypath=Game.exe\nvolume=3\n");
  }
  int Run(std::vector<std::wstring> arguments) {
    out.clear();
    err.clear();
    return RunPreviewTool(arguments, out, err);
  }
  // Widens exactly one character, the range from name to name + 1, so a longer name would be cut
  // to its first letter. In("B") is the temporary folder's path followed by "/B".
  std::wstring In(const char* name) const { return Folder() + L"/" + std::wstring(name, name + 1); }
  // As reports name a folder: '/' between names, on Windows too.
  std::string Named(const char* name) const {
    std::string named = Utf8FromUtf16(In(name));
    for (char& c : named) {
      if (c == '\\') c = '/';
    }
    return named;
  }

  // Counts in the latest run's output. The search resumes one character after each hit, so
  // overlapping matches count too: "aa" is found twice in "aaa".
  std::size_t Count(const std::string& what) const {
    std::size_t count = 0;
    for (std::size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) {
      ++count;
    }
    return count;
  }

  std::string out;
  std::string err;
};

TEST_F(PreviewConventions, SeveralFoldersEachReportedWithTheWorstExitCode) {
  // A alone would give 0 and B's warning gives 1 under this --fail-on, so the run as a whole gives
  // 1.
  EXPECT_EQ(Run({In("A"), In("B"), L"--locale", L"en-US", L"--fail-on", L"warning"}), 1) << err;
  EXPECT_EQ(Count("Check: "), 2u) << out;
  EXPECT_NE(out.find("Folder: " + Named("A") + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Check: " + Named("A") + ": no findings\n"), std::string::npos) << out;
  EXPECT_NE(out.find(Named("B") + "/launcher_settings.cfg:2: warning: "), std::string::npos) << out;
  EXPECT_NE(out.find("Check: " + Named("B") + ": 0 errors, 1 warning, 0 notes;"), std::string::npos)
      << out;
  // The order of the folders is the order given; each passes alone.
  EXPECT_LT(out.find("Folder: " + Named("A")), out.find("Folder: " + Named("B")));
  EXPECT_EQ(Run({In("A"), In("A"), L"--fail-on", L"warning"}), 0) << out;
  // Annotations and the path base name each folder's file.
  EXPECT_EQ(Run({In("A"), In("B"), L"--format", L"github", L"--path-base", Folder()}), 0) << err;
  EXPECT_NE(out.find("::warning file=B/launcher_settings.cfg,line=2,"), std::string::npos) << out;
  // rfind with position 0 can match only at the start, so this is a "begins with" test. It also
  // shows that B's annotation follows A's summary directly, with no "Folder: " line between.
  EXPECT_EQ(out.rfind("Check: A: no findings\n::warning file=B/", 0), 0u) << out;
  EXPECT_NE(out.find("\nCheck: B: 0 errors, 1 warning, 0 notes;"), std::string::npos) << out;
}

TEST_F(PreviewConventions, SeveralFoldersInOneJsonDocumentAndOneSarifLog) {
  // --strict makes B's warning fail the run, while each report keeps its own exitCode: 0 for A, 1
  // for B.
  EXPECT_EQ(Run({In("A"), In("B"), L"--format", L"json", L"--strict"}), 1) << err;
  const nlohmann::json reports = nlohmann::json::parse(out);
  ASSERT_TRUE(reports.is_array()) << out;
  // The size is asserted before indexing because reading past the end of a const json array is
  // undefined.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]["exitCode"], 0);
  EXPECT_EQ(reports[1]["exitCode"], 1);
  EXPECT_EQ(reports[1]["findings"][0]["file"], Named("B") + "/launcher_settings.cfg");
  EXPECT_EQ(Run({In("A"), In("B"), L"--format", L"sarif", L"--path-base", Folder()}), 0) << err;
  const nlohmann::json log = nlohmann::json::parse(out);
  ASSERT_EQ(log["runs"].size(), 2u) << out;
  EXPECT_EQ(log["runs"][0]["automationDetails"]["id"], "A/");
  EXPECT_EQ(log["runs"][1]["automationDetails"]["id"], "B/");
  EXPECT_TRUE(log["runs"][0]["results"].empty());
  EXPECT_EQ(
      log["runs"][1]["results"][0]["locations"][0]["physicalLocation"]["artifactLocation"]["uri"],
      "B/launcher_settings.cfg");
  // A folder named twice is checked once: two runs of one id are one
  // category twice, which code scanning refuses.
  EXPECT_EQ(
      Run({In("B"), In("A"), In("B") + L"/", L"--format", L"sarif", L"--path-base", Folder()}), 0)
      << err;
  // Three folder words give two runs: B with a trailing '/' counts as the B already named, and the
  // first mention sets the order.
  ASSERT_EQ(nlohmann::json::parse(out)["runs"].size(), 2u) << out;
  EXPECT_EQ(nlohmann::json::parse(out)["runs"][0]["automationDetails"]["id"], "B/");
  // One folder keeps its one document and its one run, as before.
  EXPECT_EQ(Run({In("B"), L"--format", L"sarif"}), 0) << err;
  EXPECT_EQ(nlohmann::json::parse(out)["runs"][0].count("automationDetails"), 0u) << out;
}

TEST_F(PreviewConventions, ABadFolderAmongSeveralWritesNothing) {
  // The first list has three words and fails on the absent Z. The second has a path base that
  // holds A but not B. The word count picks the message expected below.
  for (const std::vector<std::wstring>& arguments :
       {std::vector<std::wstring>{In("A"), In("Z"), In("B")},
        std::vector<std::wstring>{In("A"), In("B"), L"--format", L"json", L"--path-base",
                                  In("A")}}) {
    EXPECT_EQ(Run(arguments), 2);
    // A could be reported in both lists, yet nothing is printed for it: a folder refused later
    // stops the output of those before it.
    EXPECT_EQ(out, "");
    // Messages name a folder as it was given.
    EXPECT_NE(
        err.find(arguments.size() == 3 ? "no such folder: " + Utf8FromUtf16(In("Z"))
                                       : "does not hold the folder " + Utf8FromUtf16(In("B"))),
        std::string::npos)
        << err;
  }
}

TEST_F(PreviewConventions, NameEqualsValueAndTheEndOfOptions) {
  // An assertion, because this run's output is the reference for the --name=value form.
  ASSERT_EQ(
      Run({In("B"), L"--locale", L"de-DE", L"--fail-on", L"warning", L"--windows-path", L"C:\\G"}),
      1);
  const std::string spaced = out;
  EXPECT_EQ(Run({In("B"), L"--locale=de-DE", L"--fail-on=warning", L"--windows-path=C:\\G"}), 1);
  EXPECT_EQ(out, spaced);
  // A value that holds '=' keeps it.
  Write("B/launcher_settings.cfg", "binarypath=Game.exe\nforward_arguments=1\n");
  // Only the first '=' divides name from value, so the value here is "-mode=fast", which may also
  // begin with '-'.
  EXPECT_EQ(Run({In("B"), L"--arguments=-mode=fast", L"--locale=en-US"}), 0) << err;
  EXPECT_NE(out.find("-mode=fast"), std::string::npos) << out;
  ASSERT_EQ(Run({L"--explain", L"key-blank"}), 0);
  const std::string explained = out;
  EXPECT_EQ(Run({L"--explain=key-blank"}), 0);
  EXPECT_EQ(out, explained);
  // After "--" a folder may begin with '-', and "--locale=x" is a folder's name.
  Write("-odd/Game.exe", ProgramBytes());
  Write("-odd/launcher_settings.cfg", "binarypath=Game.exe\n");
  const fs::path before = fs::current_path();
  // Paths from In begin with the temporary folder, so only a relative word can begin with '-'. The
  // checks up to the restore are EXPECTs, which do not leave the test early.
  fs::current_path(folder);
  EXPECT_EQ(Run({L"--locale=en-US", L"--strict", L"--", L"-odd"}), 0) << err;
  EXPECT_NE(out.find("Check: no findings"), std::string::npos) << out;
  EXPECT_EQ(Run({L"-odd"}), 2);
  EXPECT_NE(err.find("unknown option or missing value: -odd (a folder that begins with '-' goes "
                     "after --)"),
            std::string::npos)
      << err;
  EXPECT_EQ(Run({L"--", L"--locale=en-US"}), 2);
  EXPECT_NE(err.find("no such folder: --locale=en-US"), std::string::npos) << err;
  // An option before "--" finds no value after it: the word there is a folder.
  for (const wchar_t* option :
       {L"--ignore", L"--fail-on", L"--path-base", L"--help-uri", L"--base-uri", L"--locale"}) {
    EXPECT_EQ(Run({L"A", option, L"--", L"-odd"}), 2) << Utf8FromUtf16(option);
    // The newline in the expected text pins the message's end: the option is named alone, without
    // the hint about folders that begin with '-'.
    EXPECT_EQ(err.rfind("launcher-preview: unknown option or missing value: " +
                            Utf8FromUtf16(option) + "\n",
                        0),
              0u)
        << err;
  }
  // Restored before TearDown removes the folder, as Windows does not remove a process's current
  // directory.
  fs::current_path(before);
  // Message is only the beginning of the expected error, after the tool's name. In "unknown
  // format:  (text" the two spaces enclose the empty value.
  const struct {
    std::vector<std::wstring> Arguments;
    const char* Message;
  } bad[] = {
      {{In("B"), L"--strict=1"}, "--strict takes no value: --strict=1"},
      {{In("B"), L"--all-locales=yes"}, "--all-locales takes no value: --all-locales=yes"},
      {{In("B"), L"--fail-on=fatal"}, "unknown --fail-on level: fatal"},
      {{In("B"), L"--format="}, "unknown format:  (text"},
      // An empty value is no locale and no path, never one left out.
      {{In("B"), L"--locale="}, "--locale needs a locale name"},
      {{In("B"), L"--windows-path="}, "--windows-path needs a path"},
      {{In("B"), L"--=x"}, "unknown option or missing value: --=x"},
      {{L"--init", In("A"), In("B")}, "--init writes one folder's file: give it one folder"},
      // Each folder's run has its own base: one URI cannot stand for them all.
      {{In("A"), In("B"), L"--format=sarif", L"--base-uri=file:///repo/"},
       "--base-uri names one folder: with several, give --path-base, whose root they share"},
  };
  for (const auto& c : bad) {
    EXPECT_EQ(Run(c.Arguments), 2) << c.Message;
    EXPECT_EQ(out, "") << c.Message;
    EXPECT_EQ(err.rfind(std::string("launcher-preview: ") + c.Message, 0), 0u) << err;
  }
}

TEST_F(PreviewConventions, ShortVersionIsTheVersion) {
  ASSERT_EQ(Run({L"--version"}), 0);
  const std::string version = out;
  EXPECT_EQ(version.rfind("launcher-preview ", 0), 0u) << version;
  EXPECT_EQ(Run({L"-V"}), 0);
  EXPECT_EQ(out, version);
  EXPECT_EQ(Run({L"-V", In("A")}), 2);
  // Out of its place, a command is named as one, never as an unknown option.
  for (const std::vector<std::wstring>& misplaced :
       {std::vector<std::wstring>{In("A"), L"-V"}, std::vector<std::wstring>{L"-V", In("A")},
        std::vector<std::wstring>{L"--version=2"}, std::vector<std::wstring>{In("A"), L"--help"}}) {
    EXPECT_EQ(Run(misplaced), 2);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err.find("unknown option"), std::string::npos) << err;
    EXPECT_NE(err.find(" takes no other argument"), std::string::npos) << err;
  }
}

TEST_F(PreviewConventions, ListsEveryRuleWithItsLevelsAndSummary) {
  ASSERT_EQ(Run({L"--list-rules"}), 0) << err;
  std::size_t lines = 0;
  // Each comparison adds 0 or 1, so this counts line ends: one line for each rule, with no
  // heading.
  for (char c : out) lines += c == '\n';
  EXPECT_EQ(lines, FindingRuleCount);
  for (std::size_t i = 0; i < FindingRuleCount; ++i) {
    const std::string name = FindingRules[i].Name;
    // The newline before and the space after keep a name from matching inside a longer one. The
    // first line has no newline before it, so the assertion below also accepts the name at
    // position 0.
    const std::size_t at = out.find("\n" + name + " ");
    ASSERT_TRUE(at != std::string::npos || out.rfind(name + " ", 0) == 0) << name;
    // A hit is at the newline, so the line starts one further on: a hit at 40 gives 41. No hit
    // means the rule is on the first line, at 0.
    const std::size_t start = at == std::string::npos ? 0 : at + 1;
    const std::string line = out.substr(start, out.find('\n', start) - start);
    EXPECT_NE(line.find(FindingRules[i].Summary), std::string::npos) << line;
    EXPECT_FALSE(FindingLevels(name).empty()) << name;
  }
  EXPECT_NE(out.find("elevation "), std::string::npos);
  const std::size_t elevation = out.find("\nelevation ");
  // The search for the line's end starts at elevation + 1, past the newline that was matched; from
  // elevation itself it would find that one and give an empty line.
  EXPECT_NE(
      out.substr(elevation, out.find('\n', elevation + 1) - elevation).find(" error/warning/note "),
      std::string::npos)
      << out;
  ASSERT_EQ(Run({L"--list-rules", L"--format=json"}), 0) << err;
  const std::string listed = out;
  // The order of the words is free, as everywhere else.
  EXPECT_EQ(Run({L"--format", L"json", L"--list-rules"}), 0) << err;
  EXPECT_EQ(out, listed);
  const nlohmann::json list = nlohmann::json::parse(listed);
  ASSERT_EQ(list["rules"].size(), FindingRuleCount);
  EXPECT_EQ(list["rules"][1]["name"], "no-binarypath");
  // Array comparison respects order, so "error" has to come before "warning".
  EXPECT_EQ(list["rules"][1]["levels"], nlohmann::json::array({"error", "warning"}));
  EXPECT_EQ(list["rules"][1]["summary"], "No line sets binarypath");
  for (const auto& rule : list["rules"]) EXPECT_FALSE(rule["levels"].empty()) << rule;
  // In the last list "--format=json" follows "--", so it is a plain word, not an option, and is
  // refused as "extra" is.
  for (const std::vector<std::wstring>& wrong :
       {std::vector<std::wstring>{L"--list-rules", L"--format", L"sarif"},
        std::vector<std::wstring>{L"--list-rules", L"extra"},
        std::vector<std::wstring>{L"--strict", L"--list-rules"},
        std::vector<std::wstring>{L"--list-rules", L"--", L"--format=json"}}) {
    EXPECT_EQ(Run(wrong), 2);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("--list-rules"), std::string::npos) << err;
  }
}

}  // namespace
