// Findings a studio accepts: by a line of the settings file, for the next
// line or the whole file, or by --ignore; what stays, what is kept as
// accepted, the note for a name that accepts nothing, and the threshold.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "preview/preview_tool.h"
#include "preview_folder.h"

namespace {

// Each test writes a folder, runs the preview tool on it in this process and reads what the last
// run left in out and err. Document goes through Run as well, so after it out holds the JSON text.
class AcceptedFindings : public PreviewFolder {
 protected:
  // Both strings are emptied first, so a test can run the tool several times and search the latest
  // output alone. The locale is fixed because the tests compare English messages word for word.
  int Run(std::vector<std::wstring> arguments) {
    out.clear();
    err.clear();
    arguments.insert(arguments.begin(), {Folder(), L"--locale", L"en-US"});
    return RunPreviewTool(arguments, out, err);
  }
  // The JSON document of a run with `options`.
  nlohmann::json Document(std::vector<std::wstring> options) {
    // The exit code is dropped here. A refused run leaves out empty, and parse then throws, which
    // fails the test before anything is compared.
    options.push_back(L"--format");
    options.push_back(L"json");
    Run(options);
    return nlohmann::json::parse(out);
  }

  std::string out;
  std::string err;
};

// "name@line" for each finding, "name@line<-kind:by" for each accepted one.
std::string Listed(const nlohmann::json& findings) {
  // Keeps the order of the report, so one comparison checks names, lines, order and number at
  // once. An empty array gives "", which is how a case says that nothing is left or nothing
  // accepted.
  std::string list;
  for (const auto& finding : findings) {
    list += list.empty() ? "" : " ";
    // findings is const, and operator[] of a const object must not be asked for an absent key, so
    // the optional keys are tested with contains first. A finding without a line shows as
    // "no-binarypath@-".
    list += finding["name"].get<std::string>() + "@" +
            (finding.contains("line") ? std::to_string(finding["line"].get<int>()) : "-");
    if (finding.contains("acceptedBy")) {
      const auto& by = finding["acceptedBy"];
      list += "<-" + by["kind"].get<std::string>();
      // An acceptance by the settings file carries its line, as in "unknown-key@3<-inSource:2";
      // one by --ignore has none and ends as "<-external".
      if (by.contains("line")) list += ":" + std::to_string(by["line"].get<int>());
    }
  }
  return list;
}

TEST_F(AcceptedFindings, TheFileAndIgnoreAcceptWhatTheyName) {
  struct Case {
    const char* What;
    const char* Settings;
    std::vector<std::wstring> Options;
    const char* Left;
    const char* Accepted;
  };
  // Lines count from 1, blank lines and comments included. In the case with the byte order mark
  // the ignore line is 3, binarypath64 is 4 and volume is 5, hence "unknown-key@5<-inSource:3".
  // The top of the file ends at the first setting: after binarypath the same ignore line reaches
  // one line only.
  const Case cases[] = {
      {"nothing accepted", "binarypath=Game.exe\nvolume=3\n", {}, "unknown-key@2", ""},
      {"a line accepts for the next line only",
       "binarypath=Game.exe\n# launcher-preview: ignore unknown-key\nvolume=3\nloudness=2\n",
       {},
       "unknown-key@4",
       "unknown-key@3<-inSource:2"},
      {"at the top, for the whole file",
       "# launcher-preview: ignore unknown-key\nbinarypath=Game.exe\nvolume=3\nloudness=2\n",
       {},
       "",
       "unknown-key@3<-inSource:1 unknown-key@4<-inSource:1"},
      {"after comments and blank lines at the top, still the whole file",
       "\xEF\xBB\xBF; My game\n\n#  launcher-preview:  ignore  no-binarypath , unknown-key\n"
       "binarypath64=Game64.exe\nvolume=3\n",
       {},
       "",
       "no-binarypath@-<-inSource:3 unknown-key@5<-inSource:3"},
      // A name the check gives no more is still a name, which accepts nothing.
      {"a retired name",
       "# launcher-preview: ignore utf8-bom\nbinarypath=Game.exe\n",
       {L"--ignore", L"utf8-bom"},
       "unused-ignore@- unused-ignore@1",
       ""},
      {"lines in a row all accept for the line after them",
       "binarypath=Game.exe\n# launcher-preview: ignore unknown-key\n"
       "# launcher-preview: ignore misspelt-key\nlanguage=German\nvolume=3\n",
       {},
       "unused-ignore@2 unknown-key@5",
       "misspelt-key@4<-inSource:3"},
      {"each of several lines accepts for its own next line only",
       "binarypath=Game.exe\n# launcher-preview: ignore unknown-key\nvolume=3\nloudness=2\n"
       "# launcher-preview: ignore unknown-key\nsoftness=1\n",
       {},
       "unknown-key@4",
       "unknown-key@3<-inSource:2 unknown-key@6<-inSource:5"},
      {"lines after the last line accept nothing",
       "binarypath=Game.exe\nvolume=3\n# launcher-preview: ignore unknown-key\n",
       {},
       "unknown-key@2 unused-ignore@3",
       ""},
      {"a name for a line without it gets a note",
       "binarypath=Game.exe\n# launcher-preview: ignore misspelt-key\nvolume=3\n",
       {},
       "unused-ignore@2 unknown-key@3",
       ""},
      {"--ignore accepts in the whole folder",
       "binarypath=Game.exe\nvolume=3\nloudness=2\n",
       {L"--ignore", L"unknown-key"},
       "",
       "unknown-key@2<-external unknown-key@3<-external"},
      {"--ignore of a name not found gets a note",
       "binarypath=Game.exe\nvolume=3\n",
       {L"--ignore", L"ctrl-z,unknown-key"},
       "unused-ignore@-",
       "unknown-key@2<-external"},
      {"--ignore of a name that the file accepts first is not stale",
       "# launcher-preview: ignore unknown-key\nbinarypath=Game.exe\nvolume=3\n",
       {L"--ignore", L"unknown-key"},
       "",
       "unknown-key@3<-inSource:1"},
      {"the file's line first, then --ignore",
       "binarypath=Game.exe\n# launcher-preview: ignore unknown-key\nvolume=3\nloudness=2\n",
       {L"--ignore", L"unknown-key"},
       "",
       "unknown-key@3<-inSource:2 unknown-key@4<-external"},
  };
  // Both programs exist in all the cases, so no missing program adds a finding and the lists hold
  // just what the settings and options cause.
  Write("Game.exe", ProgramBytes());
  Write("Game64.exe", ProgramBytes(0x8664));
  for (const Case& c : cases) {
    Write("launcher_settings.cfg", c.Settings);
    const nlohmann::json document = Document(c.Options);
    EXPECT_EQ(Listed(document["findings"]), c.Left) << c.What;
    EXPECT_EQ(Listed(document["acceptedFindings"]), c.Accepted) << c.What;
    EXPECT_EQ(document["counts"]["accepted"], document["acceptedFindings"].size()) << c.What;
  }
}

// Past the findings listed of one name, the count of the rest is accepted
// with them.
TEST_F(AcceptedFindings, TheCountOfThoseNotListedIsAcceptedWithThem) {
  std::string settings = "# launcher-preview: ignore unknown-key\nbinarypath=Game.exe\n";
  for (int i = 0; i < 30; ++i) settings += "volume" + std::to_string(i) + "=3\n";
  Write("Game.exe", ProgramBytes());
  Write("launcher_settings.cfg", settings);
  EXPECT_EQ(Run({L"--strict"}), 0) << out;
  // 30 counts keys, not entries of the report. If the rest past the listed ones stayed a finding,
  // --strict would return 1 and the name would still be printed.
  EXPECT_NE(out.find("\nCheck: no findings, 30 accepted\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("[unknown-key]"), std::string::npos) << out;
}

// A line accepts a finding past those listed of its name, and the count
// of the rest leaves it out.
TEST_F(AcceptedFindings, ALineAcceptsAFindingPastThoseListed) {
  std::string settings = "binarypath=Game.exe\n";
  for (int i = 0; i < 24; ++i) settings += "volume" + std::to_string(i) + "=3\n";
  settings += "# launcher-preview: ignore unknown-key\nloudness=3\n";
  Write("Game.exe", ProgramBytes());
  Write("launcher_settings.cfg", settings);
  const nlohmann::json document = Document({});
  EXPECT_EQ(Listed(document["acceptedFindings"]), "unknown-key@27<-inSource:26");
  // 20 findings are listed one by one and a 21st entry stands for the rest: 25 keys less the
  // accepted one are 24, and less the 20 listed that leaves 4. The warnings count keys, so they
  // are 24 and not 21.
  EXPECT_EQ(document["findings"].size(), 21u) << document["findings"];
  EXPECT_EQ(document["findings"].back()["count"], 4) << document["findings"].back();
  EXPECT_EQ(document["counts"]["warnings"], 24);
}

// What a studio decided lets --strict pass; what it did not stays a
// failure, and the summary counts both.
TEST_F(AcceptedFindings, StrictPassesOnceEveryFindingIsAccepted) {
  Write("Game.exe", ProgramBytes());
  // volume gives an unknown-key and language a misspelt-key, both warnings, so accepting the first
  // alone leaves one and --strict still returns 1.
  Write("launcher_settings.cfg", "binarypath=Game.exe\nvolume=3\nlanguage=German\n");
  EXPECT_EQ(Run({L"--strict", L"--ignore", L"unknown-key"}), 1);
  EXPECT_NE(out.find("\nCheck: 0 errors, 1 warning, 0 notes, 1 accepted; "), std::string::npos)
      << out;
  EXPECT_EQ(Run({L"--strict", L"--ignore", L"unknown-key,misspelt-key"}), 0);
  EXPECT_NE(out.find("\nCheck: no findings, 2 accepted\n"), std::string::npos) << out;
  // A stale name is a note, which the summary counts and only --fail-on
  // note fails on.
  EXPECT_EQ(Run({L"--strict", L"--ignore", L"unknown-key,misspelt-key,ctrl-z"}), 0);
  EXPECT_NE(out.find("\nCheck: 0 errors, 0 warnings, 1 note, 2 accepted; "), std::string::npos)
      << out;
  // The names are those of the run before, so it is the note on ctrl-z, which accepts nothing
  // here, that turns 0 into 1 at this level.
  EXPECT_EQ(Run({L"--fail-on", L"note", L"--ignore", L"unknown-key,misspelt-key,ctrl-z"}), 1);
}

// Bad input: a message naming what is wrong, exit code 2, no report, in
// every form.
TEST_F(AcceptedFindings, BadNamesAndLevelsAreRefusedWithoutAReport) {
  struct Case {
    const char* Settings;
    std::vector<std::wstring> Options;
    const char* Message;
  };
  // Message is searched for as a part of the text, so a case may leave out its start, as with ":1:
  // ", or its end, as after "no-settings, ", where the list of names goes on.
  const Case cases[] = {
      {"binarypath=Game.exe\n",
       {L"--ignore", L"unknown-keys"},
       "launcher-preview: --ignore: no finding is named 'unknown-keys'; the names are: "
       "no-settings, "},
      {"binarypath=Game.exe\n",
       {L"--ignore", L"unknown-key,,ctrl-z"},
       "a name in the list is empty"},
      {"binarypath=Game.exe\n# launcher-preview: ignore unknown-key,volume\nvolume=3\n",
       {},
       "launcher-preview: launcher_settings.cfg:2: '# launcher-preview: ignore "
       "unknown-key,volume': no finding is named 'volume'"},
      {"# launcher-preview: ignore\nbinarypath=Game.exe\n",
       {},
       ":1: '# launcher-preview: ignore': it names no finding"},
      {"# launcher-preview: ignroe ctrl-z\nbinarypath=Game.exe\n",
       {},
       ":1: '# launcher-preview: ignroe ctrl-z': it says no 'ignore NAME[,NAME...]'"},
      // A name that accepts nothing is always told: its note cannot be accepted.
      {"binarypath=Game.exe\n",
       {L"--ignore", L"ctrl-z,unused-ignore"},
       "launcher-preview: --ignore: unused-ignore cannot be accepted: remove the name that "
       "accepts nothing instead"},
      {"# launcher-preview: ignore unused-ignore\nbinarypath=Game.exe\n",
       {},
       ":1: '# launcher-preview: ignore unused-ignore': unused-ignore cannot be accepted"},
      {"binarypath=Game.exe\n",
       {L"--fail-on", L"fatal"},
       "unknown --fail-on level: fatal (error, warning or note)"},
  };
  Write("Game.exe", ProgramBytes());
  for (const Case& c : cases) {
    Write("launcher_settings.cfg", c.Settings);
    for (const wchar_t* form : {L"text", L"json", L"sarif", L"github"}) {
      std::vector<std::wstring> options = c.Options;
      options.insert(options.end(), {L"--format", form});
      EXPECT_EQ(Run(options), 2) << c.Settings;
      // Even as JSON or SARIF out must stay empty, so that its reader gets no part of a report;
      // the message goes to err.
      EXPECT_TRUE(out.empty()) << out;
      EXPECT_NE(err.find(c.Message), std::string::npos) << err;
    }
  }
}

}  // namespace
