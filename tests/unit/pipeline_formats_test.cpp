// The forms pipelines read: paths relative to --path-base in every form,
// GitHub's workflow commands with their escapes, and SARIF without any path
// of the machine that checked, with only the rules that fired.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "preview/preview_tool.h"
#include "preview_folder.h"

namespace fs = std::filesystem;

namespace {

class PipelineFormats : public PreviewFolder {
 protected:
  // Clears both texts first, since one test makes many runs and an earlier finding must not
  // satisfy a later search. The tests expect 0 when there are only warnings or notes, 1 when the
  // launcher itself would fail, and 2 when the options are refused.
  int Run(const std::vector<std::wstring>& arguments) {
    out.clear();
    err.clear();
    return RunPreviewTool(arguments, out, err);
  }
  // A game folder inside the test's folder, as a repository holds one.
  std::wstring Game(const std::string& name, const std::string& settings) {
    Write(name + "/launcher_settings.cfg", settings);
    // Puts the program beside the settings, so that binarypath=Game.exe names a file that is
    // there.
    Write(name + "/Game.exe", ProgramBytes());
    // The name is UTF-8 and may hold several folders, as "dist/My Game" does. The returned form is
    // the one passed as an argument and the one the tool's error messages quote.
    return PreviewShownPath(folder / fs::u8path(name));
  }

  std::string out;
  std::string err;
};

const char Settings[] = "binarypath=Game.exe\nvolume=3\n";

TEST_F(PipelineFormats, PathBaseMakesEveryPathRelativeToIt) {
  const std::wstring game = Game("dist/My Game", Settings);
  const std::wstring base = PreviewShownPath(folder);
  const std::vector<std::wstring> common = {game, L"--locale", L"en-US", L"--path-base", base};
  // Returns a copy of out, so that a result stays valid after the next run clears it. The check is
  // an EXPECT because an ASSERT cannot stand in a function that returns a value.
  auto with = [&](const wchar_t* form) {
    std::vector<std::wstring> arguments = common;
    arguments.insert(arguments.end(), {L"--format", form});
    EXPECT_EQ(Run(arguments), 0) << err;
    return out;
  };
  // The newline at the start of the searched text matters: it proves that the line begins with the
  // relative path, with nothing of the base before it.
  EXPECT_NE(with(L"text").find("\ndist/My Game/launcher_settings.cfg:2: warning: 'volume'"),
            std::string::npos)
      << out;
  const nlohmann::json document = nlohmann::json::parse(with(L"json"));
  EXPECT_EQ(document["findings"][0]["file"], "dist/My Game/launcher_settings.cfg");
  const std::string sarif = with(L"sarif");
  // Copied into a value, because the parsed document is a temporary that is gone after this
  // statement.
  const nlohmann::json location = nlohmann::json::parse(
      sarif)["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["artifactLocation"];
  // Only SARIF holds a URI, so only here does the blank become %20. The text, JSON and GitHub
  // forms keep it as it is.
  EXPECT_EQ(location["uri"], "dist/My%20Game/launcher_settings.cfg");
  EXPECT_EQ(location["uriBaseId"], "%SRCROOT%");
  EXPECT_NE(with(L"github").find("::warning file=dist/My Game/launcher_settings.cfg,line=2,"),
            std::string::npos)
      << out;
  // The folder itself as the base.
  EXPECT_EQ(Run({game, L"--locale", L"en-US", L"--path-base", game}), 0) << err;
  // When the base is the game folder itself nothing is left of the folder, and the bare file name
  // begins the line.
  EXPECT_NE(out.find("\nlauncher_settings.cfg:2: warning: 'volume'"), std::string::npos) << out;
  // The file's name as it is in the repository, in whatever case of
  // letters the launcher found it.
  Write("upper/LAUNCHER_SETTINGS.CFG", Settings);
  // This folder is filled by hand because Game writes the settings under their lower-case name.
  Write("upper/Game.exe", ProgramBytes());
  const std::wstring upper = PreviewShownPath(folder / "upper");
  std::vector<std::wstring> arguments = {upper, L"--locale", L"en-US", L"--path-base", base};
  EXPECT_EQ(Run(arguments), 0) << err;
  EXPECT_NE(out.find("\nupper/LAUNCHER_SETTINGS.CFG:2: warning: 'volume'"), std::string::npos)
      << out;
  arguments.insert(arguments.end(), {L"--format", L"sarif"});
  EXPECT_EQ(Run(arguments), 0) << err;
  EXPECT_EQ(nlohmann::json::parse(out)["runs"][0]["results"][0]["locations"][0]["physicalLocation"]
                                      ["artifactLocation"]["uri"],
            "upper/LAUNCHER_SETTINGS.CFG");
  EXPECT_EQ(Run({upper, L"--locale", L"en-US", L"--format", L"github"}), 0) << err;
  // Without a base the path begins with the test's own folder, so only its end is compared.
  EXPECT_NE(out.find("/upper/LAUNCHER_SETTINGS.CFG,line=2,"), std::string::npos) << out;
  // A name that begins with two dots climbs out of nothing.
  for (const std::string name : {"..dotted", "dist/..dotted"}) {
    // The relative path starts with the characters "..", but its first component is the whole name
    // "..dotted". A check of the first two characters alone would refuse it as lying outside the
    // base.
    EXPECT_EQ(Run({Game(name, Settings), L"--locale", L"en-US", L"--path-base", base}), 0)
        << name << ": " << err;
    EXPECT_NE(out.find("\n" + name + "/launcher_settings.cfg:2: warning: 'volume'"),
              std::string::npos)
        << out;
  }
}

TEST_F(PipelineFormats, SarifHoldsNoPathOfTheMachineAndOnlyTheRulesThatFired) {
  const std::wstring game = Game("game", Settings);
  const std::string machinePath = folder.string();
  for (const std::vector<std::wstring>& options :
       {std::vector<std::wstring>{}, std::vector<std::wstring>{L"--path-base", Folder()}}) {
    // Checking all locales can meet the same finding more than once, yet its rule must be listed a
    // single time.
    std::vector<std::wstring> arguments = {game, L"--all-locales", L"--format", L"sarif"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {L"--help-uri", L"https://example.org/findings.html"});
    EXPECT_EQ(Run(arguments), 0) << err;
    EXPECT_EQ(out.find(machinePath), std::string::npos) << out;
    EXPECT_EQ(out.find("file://"), std::string::npos) << out;
    const nlohmann::json run = nlohmann::json::parse(out)["runs"][0];
    // In SARIF this object gives the absolute URI for each base name, so it would bring a path
    // into the file. It appears only when --base-uri asks for it.
    EXPECT_FALSE(run.contains("originalUriBaseIds"));
    const nlohmann::json& rules = run["tool"]["driver"]["rules"];
    // Has to stop the test when it fails, since indexing a constant JSON array past its end is
    // undefined.
    ASSERT_EQ(rules.size(), 1u) << rules;
    EXPECT_EQ(rules[0]["id"], "unknown-key");
    // The rule's id is appended to the given address as a fragment.
    EXPECT_EQ(rules[0]["helpUri"], "https://example.org/findings.html#unknown-key");
  }
  // Without --help-uri, no helpUri.
  EXPECT_EQ(Run({game, L"--format", L"sarif"}), 0);
  EXPECT_EQ(out.find("helpUri"), std::string::npos);
  // Asked for, the base of the locations.
  const struct {
    // Without --path-base the locations are relative to a base named FOLDER, with it to %SRCROOT%.
    // The two addresses differ in their last character: a missing slash is added and a present one
    // is not doubled. Without that slash, resolving a relative URI would drop the last segment,
    // here "repo".
    std::vector<std::wstring> Options;
    const char* Id;
    const char* Uri;
  } asked[] = {
      {{L"--base-uri", L"file:///work/repo"}, "FOLDER", "file:///work/repo/"},
      {{L"--path-base", Folder(), L"--base-uri", L"file:///w/"}, "%SRCROOT%", "file:///w/"}};
  for (const auto& c : asked) {
    std::vector<std::wstring> arguments = {game, L"--format", L"sarif"};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    EXPECT_EQ(Run(arguments), 0) << err;
    const nlohmann::json run = nlohmann::json::parse(out)["runs"][0];
    // Compares the whole object, so an additional base would fail too.
    EXPECT_EQ(run["originalUriBaseIds"], nlohmann::json({{c.Id, {{"uri", c.Uri}}}})) << out;
    // The location must use the same name as the entry above, or a reader could not resolve it.
    EXPECT_EQ(
        run["results"][0]["locations"][0]["physicalLocation"]["artifactLocation"]["uriBaseId"],
        c.Id);
  }
  // An absolute path has no scheme and so is not an absolute URI. The run is refused with nothing
  // written to out.
  EXPECT_EQ(Run({game, L"--format", L"sarif", L"--base-uri", L"/work/repo"}), 2);
  EXPECT_TRUE(out.empty());
  EXPECT_NE(err.find("--base-uri needs an absolute URI, such as file:///work/repo/: /work/repo"),
            std::string::npos)
      << err;
}

// The three bases fail differently: one lies beside the folder, one below it, and "repo/gam" is
// only the beginning of the text "repo/game". The last shows that whole path components have to be
// compared.
TEST_F(PipelineFormats, ApathBaseThatDoesNotHoldTheFolderIsRefused) {
  const std::wstring game = Game("repo/game", Settings);
  // Created so that this base is refused for where it lies and not for being absent.
  MakeFolder("elsewhere");
  for (const std::string& base :
       {std::string("elsewhere"), std::string("repo/game/sub"), std::string("repo/gam")}) {
    for (const wchar_t* form : {L"text", L"sarif", L"github"}) {
      const std::wstring given = PreviewShownPath(folder / base);
      EXPECT_EQ(Run({game, L"--path-base", given, L"--format", form}), 2) << base;
      // A refused run leaves no partial report that a pipeline could take for a result.
      EXPECT_TRUE(out.empty()) << out;
      EXPECT_NE(err.find("launcher-preview: --path-base " + Utf8FromUtf16(given) +
                         " does not hold the folder " + Utf8FromUtf16(game)),
                std::string::npos)
          << err;
    }
  }
}

// GitHub's rules: '%', CR and LF escaped in the message; in a property,
// ':' and ',' too.
TEST_F(PipelineFormats, GithubCommandsEscapeWhatWouldEndThem) {
  // In the folder's name ',' becomes %2C and '%' becomes %25, giving a%2Cb%25d. The '%' has to be
  // escaped before the rest, or the %2C would turn into %252C.
  const std::wstring game = Game("a,b%d", "binarypath=Game.exe\nvol%ume=3\nlanguage=German\n");
  EXPECT_EQ(Run({game, L"--locale", L"en-US", L"--format", L"github", L"--path-base", Folder(),
                 L"--ignore", L"misspelt-key"}),
            0)
      << err;
  // The whole output is compared: the command comes first and the count closes it. The finding
  // named by --ignore gets no command but is still counted as accepted.
  EXPECT_EQ(out,
            "::warning file=a%2Cb%25d/launcher_settings.cfg,line=2,title=launcher-preview "
            "unknown-key::'vol%25ume' is not a key the launcher reads: it ignores the line\n"
            "Check: 0 errors, 1 warning, 0 notes, 1 accepted; launcher-preview --explain NAME "
            "explains each\n");
#ifndef _WIN32
  // Names that Windows does not allow in a file name, but Linux does.
  const std::wstring lines = Game("x:\r\ny", "volume=3\n");
  // The launcher fails there: exit code 1.
  EXPECT_EQ(Run({lines, L"--locale", L"en-US", L"--format", L"github", L"--path-base", Folder()}),
            1);
  // The ':' and both line-end characters are escaped, so the command stays on one line. There is
  // no line property, since a key that is missing has no line to point to.
  EXPECT_NE(out.find("::error file=x%3A%0D%0Ay/launcher_settings.cfg,title=launcher-preview "
                     "no-binarypath::no line sets binarypath"),
            std::string::npos)
      << out;
  // A backslash is a letter of a name here, not a separator.
  const std::wstring slashed = Game("back\\slash", Settings);
  EXPECT_EQ(Run({slashed, L"--locale", L"en-US", L"--format", L"github", L"--path-base", Folder()}),
            0);
  // rfind with position 0 can match only at the very start, so comparing its result with 0 tests
  // that the output begins with this text.
  EXPECT_EQ(out.rfind("::warning file=back\\slash/launcher_settings.cfg,line=2,", 0), 0u) << out;
  EXPECT_EQ(Run({slashed, L"--locale", L"en-US", L"--format", L"github"}), 0);
  EXPECT_EQ(
      out.rfind("::warning file=" + Utf8FromUtf16(slashed) + "/launcher_settings.cfg,line=2,", 0),
      0u)
      << out;
#endif
  // A note is a notice; without --path-base the folder as given names the file.
  const std::wstring note = Game("note", "binarypath=Game.exe\nlocalepath=E:\\Voices\n");
  EXPECT_EQ(Run({note, L"--locale", L"en-US", L"--format", L"github"}), 0);
  std::string given = Utf8FromUtf16(note);
  for (char& c : given) {
    // On Windows the path arrives with backslashes, while the command writes '/'.
    if (c == '\\') c = '/';
  }
  // A drive's ':' is escaped in a property too.
  const std::string::size_type colon = given.find(':');
  // Turns "C:/" into "C%3A/". A path without a drive has no colon and stays as it is.
  if (colon != std::string::npos) given.replace(colon, 1, "%3A");
  EXPECT_EQ(out.rfind("::notice file=" + given + "/launcher_settings.cfg,line=2,", 0), 0u) << out;
}

}  // namespace
