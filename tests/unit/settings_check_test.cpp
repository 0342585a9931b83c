// The folder check: each trap in a small folder of its own, the line and
// name of what it finds, and its clean counterpart finding nothing.
#include "check/settings_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "preview/finding_explanations.h"
#include "preview_folder.h"
#include "windows_model/model_platform.h"

namespace {

// One small folder to lay on disk and the findings it should give. The table suites fill it by
// position as name, settings, files, folders, expected findings; tests written out by hand build
// one inline, often leave Name and Expected empty, and compare the result themselves.
// FolderCheck::Check reads only Settings, Files and Folders, so an Expected given in a direct call
// to it has no effect.
struct CheckCase {
  // Becomes the last part of the test's name in the table suites, so there it may hold only
  // letters, digits and underscores, and must be unique within its suite. Inline cases pass an
  // empty string, since nothing reads it.
  const char* Name;
  std::string Settings;
  std::vector<std::string> Files;  // programs: the headers of an x86 program
  // Folders to make empty. A folder that only has to exist because a file lies in it needs no
  // entry: "V German/Game.exe" in Files is enough for the case that expects the program in every
  // working folder.
  std::vector<std::string> Folders;
  std::vector<std::string> Expected;  // "LINE LEVEL name" for each finding, in order
};

// GoogleTest looks this overload up by the type's namespace and uses it when it prints a
// parameter. Without it a failing case would be shown as a dump of the struct's raw bytes instead
// of its name.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.Name; }

// Spells a level as the Expected strings and FindingLevels spell it. Whatever is neither Error nor
// Warning comes out as "note", so a fourth level would pass for a note here until it gets a branch
// of its own.
const char* Level(FindingLevel level) {
  return level == FindingLevel::Error     ? "error"
         : level == FindingLevel::Warning ? "warning"
                                          : "note";
}

// Adds to the temporary folder of PreviewFolder the two steps the tests share: lay a case and
// check it, then shorten the findings to comparable strings. TEST_F tests use it directly, and the
// table suites reach it through FolderCheckCases.
class FolderCheck : public PreviewFolder {
 protected:
  // Lays the case over what the folder already holds and returns the findings. It removes nothing,
  // so files from an earlier call in the same test stay and are seen by the next check; loops
  // whose cases must not mix call remove_all on the folder first. Tests also use this on purpose,
  // by writing special files beforehand and leaving them out of Files.
  std::vector<Finding> Check(const CheckCase& c) {
    Write("launcher_settings.cfg", c.Settings);
    // Gives a file the default program headers and overwrites one of the same name. A test that
    // needs other content, such as an empty file or another subsystem, must write that file itself
    // and keep it out of Files.
    for (const std::string& file : c.Files) Write(file, ProgramBytes());
    for (const std::string& name : c.Folders) MakeFolder(name);
    // The folder is checked as if it lay at C:\G on Windows, wherever it is on this machine. That
    // is why a case can name C:\G\bin\Game.exe and have it looked up in the folder, while
    // D:\Game.exe counts as outside it. A test that needs another Windows path calls
    // CheckLauncherFolder itself.
    return CheckLauncherFolder(PreviewFreshFolder(folder, L"C:\\G"));
  }
  // Keeps the order of the findings, so comparing two summaries also checks the order in which the
  // check reports. Text and Fix are left out: a change of wording breaks only the tests that look
  // at the messages. An example of an entry is "3 error locale-folders-missing".
  std::vector<std::string> Summary(const std::vector<Finding>& findings) {
    std::vector<std::string> summary;
    for (const Finding& f : findings) {
      summary.push_back(std::to_string(f.Line) + " " + Level(f.Level) + " " + f.Name);
    }
    return summary;
  }
};

// Joins the fixture to a CheckCase parameter, so that one test body serves each table below. The
// suites instantiated on this class differ only in their prefix and their rows; a new trap usually
// needs a new row and no new code.
class FolderCheckCases : public FolderCheck, public ::testing::WithParamInterface<CheckCase> {};

// Runs once for each row of each table. Beyond the expected findings it holds the findings to
// rules of form, so a row also checks that its finding has an entry among the rules, a permitted
// level, and a text put together in the agreed way.
TEST_P(FolderCheckCases, FindWhatTheLauncherWouldDoWrong) {
  const std::vector<Finding> findings = Check(GetParam());
  std::string all;
  for (const Finding& f : findings) all += FormatFinding(f) + "\n";
  // EXPECT and not ASSERT, so that the checks of form below still run when the list differs. The
  // full messages collected in all are printed on failure, because the summary alone doesn't say
  // which path or key was meant.
  EXPECT_EQ(Summary(findings), GetParam().Expected) << all;
  // Every name is a row's own, at a level its section of the manual gives
  // it, and the fix is the text's end.
  for (const Finding& f : findings) {
    const FindingRule* rule = RuleNamed(f.Name);
    // Has to be ASSERT: the next statement reads through the pointer, and a name without a rule
    // gives null. A finding with a new name therefore fails here until RuleNamed knows it.
    ASSERT_NE(rule, nullptr) << f.Name;
    EXPECT_EQ(f.Name, rule->Name);
    const std::vector<std::string> levels = FindingLevels(f.Name);
    // Level returns a C string and the list holds std::string, so the search compares characters
    // and not addresses. It checks membership only, since one name may come at several levels:
    // locale-folders and programs get a warning or an error depending on how many users are hit.
    EXPECT_NE(std::find(levels.begin(), levels.end(), Level(f.Level)), levels.end())
        << FormatFinding(f);
    // A finding may come without advice; the three checks below concern only how the advice is
    // joined to the message.
    if (f.Fix.empty()) continue;
    // The 2 is the length of the "; " that joins message and advice. The text must have room for
    // both, as the next check counts back from its end.
    EXPECT_GE(f.Text.size(), f.Fix.size() + 2);
    // Takes the tail of the text that should hold the separator and the advice. With the Fix
    // "create them", 11 characters, the last 13 characters of the text must be "; create them".
    EXPECT_EQ(f.Text.substr(f.Text.size() - f.Fix.size() - 2), "; " + f.Fix) << f.Text;
    // The message and the advice must give the whole text back when joined again, so that a caller
    // showing the two apart loses nothing and repeats nothing.
    EXPECT_EQ(FindingMessage(f) + "; " + f.Fix, f.Text);
  }
}

// A NUL as a string of length one. Written inside a literal it would end the text when the literal
// becomes a std::string, and the bytes after it would be lost. Being a std::string, it also lets
// the literals beside it in NulInValues be joined with plus.
const std::string Nul(1, '\0');

// ASCII text saved as UTF-16 with a byte-order mark.
std::string Utf16Le(const std::string& text) {
  // The mark holds no zero byte, so building the string from a plain literal keeps both bytes. For
  // the text "b" the result is FF FE 62 00.
  std::string bytes = "\xFF\xFE";
  // Braces choose the list constructor, which gives two characters: the letter, then its zero high
  // byte. With parentheses the same arguments would mean a count and a fill character, so 'b'
  // would give 98 zero bytes.
  for (char c : text) bytes += std::string{c, '\0'};
  return bytes;
}
// The same text with the high byte of each unit first, as the mark FE FF announces: "b" becomes FE
// FF 00 62. The odd-byte case appends a single "!" to such a text, which leaves half a unit at the
// end.
std::string Utf16Be(const std::string& text) {
  std::string bytes = "\xFE\xFF";
  for (char c : text) bytes += std::string{'\0', c};
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Traps, FolderCheckCases,
    ::testing::Values(
        // The file as a whole. A marked file, UTF-8 or UTF-16, is read as
        // written: no note.
        CheckCase{"Utf8Bom",
                  "\xEF\xBB\xBF"
                  "binarypath=Game.exe\n",
                  {"Game.exe"},
                  {},
                  {}},
        CheckCase{"Utf8BomBeforeAComment",
                  "\xEF\xBB\xBF# my game\nbinarypath=Game.exe\n",
                  {"Game.exe"},
                  {},
                  {}},
        CheckCase{"Utf8BomNamesBeyondLatin1",
                  "\xEF\xBB\xBF"
                  "binarypath=\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0.exe\nlanguages=English\n"
                  "localepath=\xD0\x9E\xD0\xB7\xD0\xB2\xD1\x83\xD1\x87\xD0\xBA\xD0\xB0\n",
                  {"\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0.exe"},
                  {"\xD0\xBE\xD0\xB7\xD0\xB2\xD1\x83\xD1\x87\xD0\xBA\xD0\xB0 english"},
                  {}},
        CheckCase{"Utf8BomNamesBeyondLatin1Missing",
                  "\xEF\xBB\xBF"
                  "binarypath=Gra_\xC5\x81\xC3\xB3\x64\xC5\xBA.exe\nlanguages=English\n"
                  "localepath=\xE9\x9F\xB3\xE5\xA3\xB0\n",
                  {"Gra_\xC5\x82\xC3\xB3\x64\xC5\xBA.exe"},
                  {},
                  {"3 error locale-folders-missing"}},
        CheckCase{"Utf8BomKeepsUtf8Text",
                  "\xEF\xBB\xBF"
                  "binarypath=Caf\xC3\xA9.exe\n",
                  {"Caf\xC3\xA9.exe"},
                  {},
                  {}},
        CheckCase{"Utf8BomIllFormedWhereTheLauncherUsesIt",
                  "\xEF\xBB\xBF"
                  "binarypath=Gra\xC5.exe\n",
                  {"Gra\xEF\xBF\xBD.exe"},
                  {},
                  {"1 error utf8-invalid"}},
        CheckCase{"Utf8BomIllFormedElsewhere",
                  "\xEF\xBB\xBF"
                  "binarypath=Game.exe\n# \xFF\n",
                  {"Game.exe"},
                  {},
                  {"2 warning utf8-invalid"}},
        CheckCase{"Utf16WithMark",
                  Utf16Le("binarypath=G.exe\nb=x"),
                  {"G.exe"},
                  {},
                  {"2 warning unknown-key"}},
        CheckCase{"Utf16BigEndianWithMarkAndAnOddByte",
                  Utf16Be("binarypath=G.exe") + "!",
                  {"G.exe"},
                  {},
                  {"0 warning utf16-odd-byte"}},
        CheckCase{"Utf16WithoutMark",
                  std::string("b\0=\0x\0\n\0", 8),
                  {},
                  {},
                  {"0 warning utf16", "0 error no-binarypath"}},
        CheckCase{"CrOnlyLineEnds",
                  "binarypath=Game.exe\rlanguages=English\r",
                  {"Game.exe"},
                  {},
                  {"1 warning cr-line-end"}},
        CheckCase{"CrOnlyLineEndsInsideAnLfFile",
                  "# top\nbinarypath=Game.exe\n# a\r# b\r\n",
                  {"Game.exe"},
                  {},
                  {"3 warning cr-line-end"}},
        CheckCase{"CrAtTheEndOfTheLastLine",
                  "binarypath=Game.exe\narguments=-w\r",
                  {"Game.exe"},
                  {},
                  {"2 warning cr-line-end"}},
        CheckCase{
            "CrLfAndLfAreClean", "binarypath=Game.exe\r\narguments=-w\n", {"Game.exe"}, {}, {}},
        CheckCase{"CtrlZBeforeTheEnd",
                  "binarypath=Game.exe\n\x1a"
                  "arguments=-w\n",
                  {"Game.exe"},
                  {},
                  {"2 warning ctrl-z"}},
        CheckCase{"CtrlZInsideALine",
                  "binarypath=Game.exe\narguments=-w\x1a\nlanguages=x\n",
                  {"Game.exe"},
                  {},
                  {"2 warning ctrl-z"}},
        CheckCase{"CtrlZAtTheVeryEnd", "binarypath=Game.exe\r\n\x1a", {"Game.exe"}, {}, {}},
        CheckCase{"NoBinaryPath", "languages=English\n", {}, {}, {"0 error no-binarypath"}},
        // Keys.
        CheckCase{"KeyWithBlanks",
                  "binarypath=Game.exe\nlanguages =English\n\targuments=-w\n",
                  {"Game.exe"},
                  {},
                  {"2 warning key-blank", "3 warning key-blank"}},
        CheckCase{"KeysNearKnownOnes",
                  "binarypath=Game.exe\nlanguage=English\nlocalpath=V\nenvironment_vars=A=1\n"
                  "isolanguage=1\nbinary_path=Game.exe\nLanguges=English\n",
                  {"Game.exe"},
                  {},
                  {"2 warning misspelt-key", "3 warning misspelt-key", "4 warning misspelt-key",
                   "5 warning misspelt-key", "6 warning misspelt-key", "7 warning misspelt-key"}},
        CheckCase{"OtherKeys",
                  "binarypath=Game.exe\nvolume=3\n=x\nbinarypath Other.exe\n",
                  {"Game.exe"},
                  {},
                  {"2 warning unknown-key", "3 warning unknown-key", "4 warning missing-equals"}},
        CheckCase{"CommentsAndEmptyLines",
                  "# my game\n; settings\n// more\n\n  \n# my game\nbinarypath=Game.exe\n\n",
                  {"Game.exe"},
                  {},
                  {}},
        CheckCase{"CapitalsInKeysAreClean",
                  "BinaryPath=Game.exe\nLANGUAGES=English\n",
                  {"Game.exe"},
                  {},
                  {}},
        CheckCase{"KeyComesAgain",
                  "binarypath=Game.exe\nlanguages=English\nBINARYPATH=Other.exe\n",
                  {"Game.exe"},
                  {},
                  {"3 warning duplicate-key"}},
        // Values.
        CheckCase{"LanguagesNotNamedExactly",
                  "binarypath=Game.exe\nlanguages=English, german,Germna,Korea,Portugese,,JA\n",
                  {"Game.exe"},
                  {},
                  {"2 warning unknown-language", "2 warning unknown-language",
                   "2 warning unknown-language", "2 warning unknown-language",
                   "2 warning unknown-language"}},
        CheckCase{"LanguageNotNamedExactlyTwice",
                  "binarypath=Game.exe\nlanguages=English,Klingon, Klingon,German\n",
                  {"Game.exe"},
                  {},
                  {"2 warning unknown-language"}},
        CheckCase{"LanguagesNamedExactly",
                  "binarypath=Game.exe\nlanguages= English , Chinese Simplified,,German,German,\n",
                  {"Game.exe"},
                  {},
                  {}},
        CheckCase{"FurtherLanguagesNamedExactly",
                  "binarypath=Game.exe\nlanguages=English,Korean, Portuguese ,Latin American "
                  "Spanish,Norwegian\nforce_language=Korean\nlanguage_source=display\n",
                  {"Game.exe"},
                  {},
                  {}},
        CheckCase{"FurtherLanguageFolderMissing",
                  "binarypath=Game.exe\nlanguages=English,Korean,Thai\nlocalepath=V\n",
                  {"Game.exe"},
                  {"V English", "V Thai"},
                  {"3 warning locale-folder"}},
        CheckCase{"FurtherLanguageCodeFolders",
                  "binarypath=Game.exe\nlanguages=English,Ukrainian,Greek\nlocalepath=V\n"
                  "iso_language=1\nlanguage_path_only=1\n",
                  {"Game.exe"},
                  {"EN", "UK", "EL"},
                  {}},
        CheckCase{
            "LanguageSourceWords",
            "binarypath=Game.exe\nlanguage_source=Display\nlanguage_from=display\n"
            "languagesource=locale\n",
            {"Game.exe"},
            {},
            {"2 warning language-source", "3 warning misspelt-key", "4 warning misspelt-key"}},
        CheckCase{"LauncherDirectoryIsKnown",
                  "binarypath=%Launcher_Dir%\\Game.exe\nexpand_variables=1\nlanguages=English\n"
                  "localepath=%LAUNCHER_DIR%\\Voices\n",
                  {"Game.exe"},
                  {"Voices English"},
                  {}},
        CheckCase{"LauncherDirectoryProgramMissing",
                  "binarypath=%LAUNCHER_DIR%\\Gmae.exe\nexpand_variables=1\n",
                  {"Game.exe"},
                  {},
                  {"1 error program-missing"}},
        CheckCase{"FlagWords",
                  "binarypath=Game.exe\nlanguages=English\niso_language=yes\nlocalepath=V\n"
                  "language_path_only=TRUE\n",
                  {"Game.exe"},
                  {"V English"},
                  {"3 warning flag-value", "5 warning flag-value"}},
        CheckCase{"FlagWordsThatCount",
                  "binarypath=Game.exe\nlanguages=English\niso_language=True\nlocalepath=x\n"
                  "language_path_only=0\n",
                  {"Game.exe"},
                  {"x EN"},
                  {}},
        CheckCase{"FlagsWithoutEffect",
                  "binarypath=Game.exe\niso_language=1\nlanguage_path_only=1\n",
                  {"Game.exe"},
                  {},
                  {"2 warning no-effect", "3 warning no-effect"}},
        CheckCase{"LocaleFolderMissing",
                  "binarypath=Game.exe\nlanguages=English,German\nlocalepath=Voices\n",
                  {"Game.exe"},
                  {"Voices German"},
                  {"3 warning locale-folder"}},
        CheckCase{"LocaleFoldersForEveryLanguageWithoutAList",
                  "binarypath=Game.exe\nlocalepath=Voices\n",
                  {"Game.exe"},
                  {"Voices English", "Voices German", "Voices French", "Voices Italian",
                   "Voices Spanish", "Voices Brazilian", "Voices Russian", "Voices Polish",
                   "Voices Japanese", "Voices Chinese Simplified", "Voices Chinese Traditional"},
                  {"2 warning locale-folder"}},
        // Windows folds neither the dotless i nor the dotted capital I.
        CheckCase{"ProgramOfADotlessIBesideADottedCapitalI",
                  "\xEF\xBB\xBF"
                  "binarypath=G\xC4\xB1.exe\n",
                  {"G\xC4\xB0.exe"},
                  {},
                  {"1 warning program-not-found"}},
        CheckCase{"LocaleFoldersInAnyCase",
                  "binarypath=Game.exe\nlanguages=English,Chinese Simplified,Chinese "
                  "Traditional\niso_language=1\nlanguage_path_only=1\nlocalepath=\n",
                  {"Game.exe"},
                  {"en", "zh"},
                  {}},
        CheckCase{"LocaleFolderElsewhere",
                  "binarypath=Game.exe\nlanguages=English\nlocalepath=D:\\V\n",
                  {"Game.exe"},
                  {},
                  {"3 note outside-folder"}},
        CheckCase{"EnvironmentTraps",
                  "binarypath=Game.exe\nenvironmentvars==x,MODE = fast,P=%PATH%,A=1,a=2\n",
                  {"Game.exe"},
                  {},
                  {"2 warning env-empty-name", "2 warning env-blank", "2 warning env-percent",
                   "2 warning env-duplicate"}},
        CheckCase{"EnvironmentSemicolons",
                  "binarypath=Game.exe\nenvironmentvars=A=1;B=2,C=x;y;D_1=3\n",
                  {"Game.exe"},
                  {},
                  {"2 warning env-semicolon", "2 warning env-semicolon"}},
        CheckCase{"EnvironmentFolderLists",
                  "binarypath=Game.exe\nenvironmentvars=P=C:\\a;D:\\b;.,Q=a;;b,R=;=x\n",
                  {"Game.exe"},
                  {},
                  {}},
        CheckCase{"EnvironmentClean",
                  "binarypath=Game.exe\nenvironmentvars=MODE=fast, LEVEL=3,FLAG,OPTS=a=b,,E=,"
                  "P=50%\n",
                  {"Game.exe"},
                  {},
                  {}},
        CheckCase{"ProgramEmpty", "binarypath=\n", {}, {}, {"1 error empty-binarypath"}},
        CheckCase{"ProgramInQuotes",
                  "binarypath=\"Game.exe\"\n",
                  {"Game.exe"},
                  {},
                  {"1 error binarypath-quotes"}},
        CheckCase{"ProgramAbsoluteAndMissing",
                  "binarypath=C:\\G\\bin\\Game.exe\n",
                  {"Game.exe"},
                  {},
                  {"1 error program-missing"}},
        CheckCase{"ProgramAbsoluteAFolder",
                  "binarypath=c:\\g\\Game\n",
                  {},
                  {"game.EXE"},
                  {"1 error program-is-folder"}},
        CheckCase{
            "ProgramAbsoluteFound", "binarypath=C:\\G\\bin\\Game\n", {"BIN/game.exe"}, {}, {}},
        CheckCase{
            "ProgramElsewhere", "binarypath=D:\\Game.exe\n", {}, {}, {"1 note outside-folder"}},
        CheckCase{"ProgramRelativeAndMissing",
                  "binarypath=bin\\Game.exe\n",
                  {"Game.exe"},
                  {},
                  {"1 warning program-not-found"}},
        CheckCase{"ProgramRelativeAFolder",
                  "binarypath=Game.exe\n",
                  {},
                  {"Game.exe"},
                  {"1 warning program-is-folder"}},
        CheckCase{"ProgramInSomeWorkingFoldersOnly",
                  "binarypath=Game.exe\nlanguages=English,German\nlocalepath=V\n",
                  {"V German/Game.exe"},
                  {"V English"},
                  {"1 warning program-not-found"}},
        CheckCase{"ProgramInEveryWorkingFolder",
                  "binarypath=Game.exe\nlanguages=English,German\nlocalepath=V\n",
                  {"V German/Game.exe", "V English/Game.exe"},
                  {},
                  {}},
        // From ".\" or "..\", Windows looks in the current folder alone.
        CheckCase{"ProgramFromTheCurrentFolderInNoLocaleFolder",
                  "binarypath=.\\Game.exe\nlanguages=English,German\nlocalepath=V\n",
                  {"Game.exe"},
                  {"V English", "V German"},
                  {"1 error program-missing"}},
        CheckCase{"ProgramFromTheCurrentFolderInSomeLocaleFolders",
                  "binarypath=./Game\nlanguages=English,German\nlocalepath=V\n",
                  {"Game.exe", "V German/Game.exe"},
                  {"V English"},
                  {"1 warning program-missing"}},
        CheckCase{"ProgramFromTheCurrentFolderUpFromTheLocaleFolder",
                  "binarypath=..\\Game.exe\nlanguages=English,German\nlocalepath=V\n",
                  {"Game.exe"},
                  {"V English", "V German"},
                  {}},
        CheckCase{"ProgramFromTheCurrentFolderIsTheLaunchersWithoutLocaleFolders",
                  "binarypath=.\\Game.exe\n",
                  {"Game.exe"},
                  {},
                  {}},
        CheckCase{"ProgramFromTheCurrentFolderAboveTheLaunchersFolder",
                  "binarypath=..\\Game.exe\n",
                  {"Game.exe"},
                  {},
                  {"1 note outside-folder"}},
        CheckCase{"Utf8TextInValues",
                  "binarypath=Caf\xC3\xA9.exe\nlocalepath=Voix\xC3\xA9\nlanguages=English\n",
                  {"Caf\xC3\x83\xC2\xA9.exe"},
                  {"Voix\xC3\x83\xC2\xA9 English"},
                  {"1 warning utf8-text", "2 warning utf8-text"}},
        CheckCase{"Latin1TextInValues",
                  "binarypath=Caf\xE9.exe\nlocalepath=Voix\xE9\n",
                  {"Caf\xC3\xA9.exe"},
                  {"Voix\xC3\xA9 English", "Voix\xC3\xA9 German", "Voix\xC3\xA9 French",
                   "Voix\xC3\xA9 Italian", "Voix\xC3\xA9 Spanish", "Voix\xC3\xA9 Brazilian",
                   "Voix\xC3\xA9 Russian", "Voix\xC3\xA9 Polish", "Voix\xC3\xA9 Japanese",
                   "Voix\xC3\xA9 Chinese Simplified", "Voix\xC3\xA9 Chinese Traditional",
                   "Voix\xC3\xA9 Chinese"},
                  {}},
        CheckCase{"NulInValues",
                  "binarypath=Game.exe" + Nul + "x\narguments=-a" + Nul +
                      "b\nenvironmentvars=A=" + Nul + "\n",
                  {"Game.exe"},
                  {},
                  {"1 warning nul-byte", "2 warning nul-byte", "3 warning nul-byte"}},
        CheckCase{"OptInKeys",
                  "binarypath=Game.exe\nforward_arguments=1\nwait_for_exit=True\n"
                  "expand_variables=1\narguments=-save %SAVES%\nforce_language= English \n",
                  {"Game.exe"},
                  {},
                  {}},
        CheckCase{"OptInKeysMisspelt",
                  "binarypath=Game.exe\nforwardarguments=1\nwait=1\nexpand_variable=1\n"
                  "forced_language=French\n",
                  {"Game.exe"},
                  {},
                  {"2 warning misspelt-key", "3 warning misspelt-key", "4 warning misspelt-key",
                   "5 warning misspelt-key"}},
        CheckCase{"OptInFlagsReadAsOff",
                  "binarypath=Game.exe\nforward_arguments=yes\nwait_for_exit=on\n"
                  "expand_variables=TRUE\n",
                  {"Game.exe"},
                  {},
                  {"2 warning flag-value", "3 warning flag-value", "4 warning flag-value"}},
        CheckCase{"ForcedLanguageThatIsNoName",
                  "binarypath=Game.exe\nforce_language=Frnch\n",
                  {"Game.exe"},
                  {},
                  {"2 error force-language"}},
        CheckCase{"ForcedLanguageNotListed",
                  "binarypath=Game.exe\nlanguages=English,German\nforce_language=French\n",
                  {"Game.exe"},
                  {},
                  {"3 warning no-effect"}},
        CheckCase{"ForcedLanguageNeedsOnlyItsFolder",
                  "binarypath=Game.exe\nlocalepath=Voices\nforce_language=French\n",
                  {"Game.exe"},
                  {"Voices French"},
                  {}},
        CheckCase{"ForcedLanguageFolderMissing",
                  "binarypath=Game.exe\nlocalepath=Voices\nforce_language=French\n",
                  {"Game.exe"},
                  {"Voices English"},
                  {"2 error locale-folders-missing"}},
        CheckCase{"EveryListedLocaleFolderMissing",
                  "binarypath=Game.exe\nlanguages=English,German\nlocalepath=Voices\n",
                  {"Game.exe"},
                  {"Voices"},
                  {"3 error locale-folders-missing"}},
        CheckCase{"EveryLocaleFolderMissingWithoutAList",
                  "binarypath=Game.exe\nlocalepath=Voices\n",
                  {"Game.exe"},
                  {},
                  {"2 error locale-folders-missing"}},
        CheckCase{"EveryCodeFolderMissing",
                  "binarypath=Game.exe\nlanguages=English,Japanese\nlocalepath=V\n"
                  "iso_language=1\nlanguage_path_only=1\n",
                  {"Game.exe"},
                  {"V English", "V Japanese"},
                  {"3 error locale-folders-missing"}},
        CheckCase{"LocaleFoldersMissingHereOneElsewhere",
                  "binarypath=Game.exe\nlanguages=English\nlocalepath=%LAUNCHER_DIR%\\V\n"
                  "expand_variables=1\n",
                  {"Game.exe"},
                  {},
                  {"3 error locale-folders-missing"}},
        CheckCase{"PercentSignsExpanded",
                  "binarypath=Game.exe\nexpand_variables=1\nenvironmentvars=P=.;%PATH%\n",
                  {"Game.exe"},
                  {},
                  {}},
        CheckCase{"ExpansionWithNothingToExpand",
                  "binarypath=Game.exe\nexpand_variables=1\n",
                  {"Game.exe"},
                  {},
                  {"2 note no-variables"}},
        // The player's and the game's files and the log use %LAUNCHER_DIR%
        // only under expand_variables (no no-variables note); another
        // variable needs it not. Through the variable each is judged where
        // it lies, as its plain spelling is.
        CheckCase{"ExpansionForTheLaunchersFolderInAPlayerFile",
                  "binarypath=Game.exe\nexpand_variables=1\nlanguages=English,German\n"
                  "language_source=player\nplayer_language_file=%LAUNCHER_DIR%\\..\\lang.txt\n",
                  {"Game.exe"},
                  {},
                  {"5 warning player-file"}},
        CheckCase{"ExpansionForTheLaunchersFolderInTheGamesFile",
                  "binarypath=Game.exe\nexpand_variables=1\nlanguages=English,German\n"
                  "language_source=game\ngame_language_file=%launcher_dir%\\Game.ini\n"
                  "game_language_key=Options/Language\n",
                  {"Game.exe"},
                  {},
                  {"5 warning player-file"}},
        CheckCase{"ExpansionForTheLaunchersFolderInTheLog",
                  "binarypath=Game.exe\nexpand_variables=1\n"
                  "log_file=%LAUNCHER_DIR%\\..\\logs\\launcher.log\n",
                  {"Game.exe"},
                  {},
                  {"3 note outside-folder"}},
        CheckCase{"ExpansionForAnotherVariableInAPlayerFile",
                  "binarypath=Game.exe\nexpand_variables=1\nlanguages=English,German\n"
                  "language_source=player\nplayer_language_file=%APPDATA%\\G\\lang.txt\n",
                  {"Game.exe"},
                  {},
                  {"2 note no-variables"}},
        CheckCase{"PathsThatHangOnVariables",
                  "binarypath=%ROOT%\\Game.exe\nexpand_variables=1\nlocalepath=%DATA%\\Voices\n",
                  {},
                  {},
                  {"1 note variable-path", "3 note variable-path"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.Name); });

// Covers what happens when the named file exists but doesn't hold a program. The spellings differ
// in how the file is found: relative, absolute under C:\G, with another ending, without one, and
// the settings file itself.
TEST_F(FolderCheck, AProgramFileThatIsNoProgram) {
  // Whatever the name ends in, Windows starts only a program (error 193).
  for (const char* binaryPath :
       {"Game.exe", "C:\\G\\Game.exe", "Game.dat", "Game", "launcher_settings.cfg"}) {
    // Both files are written again on each pass and are not in Files, since Check would put
    // program headers in them and the trap would be gone.
    Write("Game.exe", "not a program\r\n");
    Write("Game.dat", "not a program\r\n");
    const std::vector<Finding> findings =
        Check(CheckCase{"", std::string("binarypath=") + binaryPath + "\n", {}, {}, {}});
    // The list must hold this one entry, so a bad file must not also be reported as missing.
    // "Game" reaches the same error as "Game.exe", which shows that a name without an ending is
    // looked up with .exe.
    EXPECT_EQ(Summary(findings), std::vector<std::string>{"1 error not-a-program"}) << binaryPath;
  }
  // Other kinds of file Windows starts in its own way.
  for (const char* name : {"Game.com", "Setup.bat", "Setup.CMD"}) {
    // An empty file has no program headers, yet these three endings must give no finding.
    // Setup.CMD is in capitals, so the ending has to be compared without regard to case.
    Write(name, "");
    EXPECT_TRUE(Check(CheckCase{"", std::string("binarypath=") + name + "\n", {}, {}, {}}).empty())
        << name;
  }
}

// Compares whole formatted messages, where the tables compare only line, level and name. A change
// to any word, to the two blanks before the bracketed name, or to the order of findings fails
// here, so the wording and this test must change together.
TEST_F(FolderCheck, MessagesNameTheLineAndWhatWasMeant) {
  const std::vector<Finding> findings =
      Check(CheckCase{"",
                      "binarypath=Game.exe\nlocalepath=V\nlanguages =English\n"
                      "languages=english,German\nenvironmentvars=MODE = fast\n",
                      {"Game.exe"},
                      {"V English"},
                      {}});
  // The formatted lines are collected first and compared as one list, so that a failure shows a
  // missing, additional or displaced message as well as a changed one.
  std::vector<std::string> lines;
  for (const Finding& f : findings) lines.push_back(FormatFinding(f));
  const std::vector<std::string> expected = {
      "launcher_settings.cfg:2: warning: the locale folder 'V German' does not exist: users of "
      "German get the ChangeLocaleDirectory dialog; create it  [locale-folder]",
      "launcher_settings.cfg:3: warning: 'languages ' has a blank before '=': the launcher reads "
      "only the key 'languages', so this line sets nothing; remove it  [key-blank]",
      "launcher_settings.cfg:4: warning: 'english' in languages is not a language name the "
      "launcher detects, so no user matches it; did you mean 'English'? Names are compared "
      "exactly, capitals included  [unknown-language]",
      "launcher_settings.cfg:5: warning: 'MODE = fast': white space around '=' stays, so the "
      "launcher sets 'MODE ' to ' fast'; write MODE=fast  [env-blank]",
  };
  EXPECT_EQ(lines, expected);
}

// The same comparison of full wording for three keys that are off unless the settings ask for
// them. Each line is wrong in one way: a near miss of a key, a near miss of a language, and a
// variable that isn't expanded.
TEST_F(FolderCheck, MessagesOfTheOptInKeys) {
  const std::vector<Finding> findings =
      Check(CheckCase{"",
                      "binarypath=Game.exe\nwait=1\nforce_language=Frnch\n"
                      "environmentvars=P=%PATH%\n",
                      {"Game.exe"},
                      {},
                      {}});
  std::vector<std::string> lines;
  for (const Finding& f : findings) lines.push_back(FormatFinding(f));
  const std::vector<std::string> expected = {
      "launcher_settings.cfg:2: warning: 'wait' is not a key the launcher reads: it ignores the "
      "line; did you mean 'wait_for_exit'?  [misspelt-key]",
      "launcher_settings.cfg:3: error: 'Frnch' in force_language is not a language name: the "
      "launcher ignores it and every user keeps their own language; did you mean 'French'? "
      "Names are compared exactly, capitals included  [force-language]",
      "launcher_settings.cfg:4: warning: the value of 'P' holds '%PATH%': the launcher sets it "
      "as written and expands no variable; the line expand_variables=1 would expand it  "
      "[env-percent]",
  };
  EXPECT_EQ(lines, expected);
}

// The launcher refuses these logs by the same rule; the check says what a
// log there would have destroyed.
TEST_F(FolderCheck, ALogTheLauncherRefusesIsAnErrorThatNamesWhatItWouldDestroy) {
  // Pairs a log_file value with the reason for its refusal. The rows cover endings, devices,
  // streams, and files that another key or a store already uses; those with an empty reason must
  // not be refused.
  const struct {
    std::string Settings;
    // Empty means that the launcher takes the log and no log-file-refused finding may appear.
    // Otherwise it is the middle of the message; the opening and the advice are the same for these
    // rows and are added when the text is compared.
    std::string Text;  // what the error says, past "log_file 'VALUE' "
  } cases[] = {
      {"log_file=launcher_settings.cfg\n",
       "ends in neither .log nor .txt: a log replaces its file, and a file of another name may "
       "be a program, the settings or a store's file (here the settings file)"},
      {"log_file=bin\\Game.exe\n",
       "ends in neither .log nor .txt: a log replaces its file, and a "
       "file of another name may be a program, the settings or a store's file (here the program "
       "binarypath names)"},
      {"log_file=goggame-1.info\n",
       "ends in neither .log nor .txt: a log replaces its file, and a "
       "file of another name may be a program, the settings or a store's file (here the file "
       "'C:\\G\\goggame-1.info' that is there)"},
      {"log_file=Logs\\\n",
       "ends in neither .log nor .txt: a log replaces its file, and a file of "
       "another name may be a program, the settings or a store's file"},
      {"log_file=%LOCALAPPDATA%\\Game\\launcher.cfg\n",
       "ends in neither .log nor .txt: a log replaces its file, and a file of another name may "
       "be a program, the settings or a store's file"},
      {"log_file=COM1\n",
       "names the device COM1, not a file: the log would go to it (a serial port, a printer, the "
       "console)"},
      {"log_file=nul.txt\n",
       "names the device nul, not a file: the log would go to it (a serial port, a printer, the "
       "console)"},
      {"log_file=\\\\.\\COM1\n",
       "is written in the \\\\.\\, \\\\?\\ or \\??\\ form, which can reach a device"},
      {"log_file=launcher_settings.cfg:log.txt\n",
       "holds a colon, which names a stream of another file"},
      {"log_file=BIN\\game.log\nbinarypath64=bin\\Game.log\n",
       "is the program binarypath64 names: a log written there would destroy it"},
      {"log_file=%LAUNCHER_DIR%\\bin\\Game.log\nexpand_variables=1\nbinarypath64=bin\\Game.log\n",
       "is the program binarypath64 names: a log written there would destroy it"},
      // Every other file of the launch: the game's settings, the saved
      // choice, a store's file, by name and through %LAUNCHER_DIR%.
      {"log_file=Options.txt\ngame_language_file=%LOCALAPPDATA%\\..\\..\\G\\OPTIONS.TXT\n",
       "is the game's settings file: a log written there would destroy it"},
      {"log_file=%LAUNCHER_DIR%\\options.txt\nexpand_variables=1\ngame_language_file=Options.txt\n",
       "is the game's settings file: a log written there would destroy it"},
      {"log_file=lang.txt\nplayer_language_file=%LAUNCHER_DIR%\\lang.txt\nexpand_variables=1\n",
       "is the saved choice: a log written there would destroy it"},
      {"log_file=steam_appid.txt\n", "is a store's file: a log written there would destroy it"},
      {"log_file=\\??\\pipe\\game\n",
       "is written in the \\\\.\\, \\\\?\\ or \\??\\ form, which can reach a device"},
      // What follows the last variable ends the name on every machine.
      {"log_file=%LOCALAPPDATA%\\Game\\%USERNAME%.cfg\n",
       "ends in neither .log nor .txt, whatever its variables give"},
      {"log_file=%TEMP%\\launcher-%USERNAME%-log\n",
       "ends in neither .log nor .txt, whatever its variables give"},
      // A name of its own is no error: the launcher writes it.
      {"log_file=launcher.TXT\n", ""},
      // Where the variable may still give the ending, only the player's
      // machine tells.
      {"log_file=%TEMP%\\launcher-%USERNAME%\n", ""},
      {"log_file=%TEMP%\\launcher%EXT%\n", ""},
      {"log_file=%TEMP%\\launcher%DOT%og\n", ""},
      {"log_file=%TEMP%\\launcher%DOT%TxT. \n", ""},
      {"log_file=%TEMP%\\%USERNAME%.log\n", ""},
      {"log_file=%DRIVE%:launcher.log\n", ""},  // a drive of the player's: C:launcher.log
  };
  for (const auto& c : cases) {
    // Starts each case from an empty folder, so the settings and whatever else the previous case
    // left can't change the answer. The writes that follow bring the folder back.
    std::filesystem::remove_all(folder);
    // The three files give the rows something to hit: the program binarypath names, a program
    // called Game.log for binarypath64, and a store's file. Without goggame-1.info on disk, the
    // message couldn't say that such a file "is there".
    Write("bin/Game.exe", ProgramBytes());
    // A program that ends in .log, so the rule on endings lets it through and only the comparison
    // with binarypath64 can refuse it. One row writes BIN\game.log for it, so that comparison must
    // ignore case.
    Write("bin/Game.log", ProgramBytes(0x8664));
    Write("goggame-1.info", "{}");
    const std::vector<Finding> findings =
        Check(CheckCase{"", "binarypath=bin\\Game.exe\n" + c.Settings, {}, {}, {}});
    // Looks the finding up by name, since a row may rightly give others beside it: some set a
    // language file without the keys that use it, and others lie in the launcher's folder. Turning
    // the literal into a std::string makes the comparison one of characters.
    const auto refused = std::find_if(findings.begin(), findings.end(), [](const Finding& f) {
      return f.Name == std::string("log-file-refused");
    });
    // For an accepted log the absence of this one finding is all that is checked. Notes on where
    // the log lies are left to the tables and to the test of the working folder, console and log.
    if (c.Text.empty()) {
      EXPECT_EQ(refused, findings.end()) << c.Settings;
      continue;
    }
    // Stops the test when the finding is missing, because the lines below read through the
    // iterator.
    ASSERT_NE(refused, findings.end()) << c.Settings;
    EXPECT_EQ(refused->Level, FindingLevel::Error);
    EXPECT_EQ(refused->Line, 2u);
    // Skips the 9 characters of "log_file=" and stops before the line end. For "log_file=COM1\n"
    // the line end is at position 13, and 13 - 9 = 4 characters give "COM1". The value is quoted
    // in the message as written, with variables unexpanded.
    const std::string value = c.Settings.substr(9, c.Settings.find('\n') - 9);
    // Builds the entire message from the row, so opening, reason and advice are checked in one
    // comparison, and nothing can slip in between them.
    EXPECT_EQ(refused->Text, "log_file '" + value + "' " + c.Text +
                                 ", so the launcher refuses it and writes no log; name a file of "
                                 "its own, such as %LOCALAPPDATA%\\YourGame\\launcher.log")
        << c.Settings;
    // The advice is also given apart from the text. It is the part after the last semicolon and
    // doesn't depend on why the log was refused.
    EXPECT_EQ(refused->Fix,
              "name a file of its own, such as %LOCALAPPDATA%\\YourGame\\launcher.log");
    // Refused, it is not also noted as lying in the folder.
    for (const Finding& f : findings) EXPECT_NE(f.Name, std::string("log-file")) << c.Settings;
  }
}

// Names Windows cannot hold and paths longer than it takes, in every key
// that names a path; their clean counterparts find nothing.
TEST_F(FolderCheck, PathsAsWindowsTakesThem) {
#ifdef _WIN32
  // Ends the test at once on Windows, whose file system can't hold names such as aux or "bin " as
  // this test lays them. On other systems the folders really exist, so a finding can't be put down
  // to a missing folder.
  GTEST_SKIP() << "a Windows disk holds none of the names this test lays";
#endif
  // Past Windows' limits, in two names: each fits a Linux disk.
  const std::string wide = std::string(200, 'w') + "\\" + std::string(60, 'v');
  // The same two names with the separator the local file system splits at. With the backslash,
  // Linux would take it all for one name of 261 characters.
  const std::string wideOnDisk = std::string(200, 'w') + "/" + std::string(60, 'v');
  // Pairs one or two settings lines with the path findings they give. Rows with an empty list are
  // the clean counterparts, such as the trailing dots and blanks that Windows drops from a name.
  const struct {
    std::string Settings;
    // Only findings about the path itself belong here; the loop filters the others out. The
    // expected line is 2 in each row that has a finding, as binarypath comes first and the path
    // under test right after it.
    std::vector<std::string> Expected;
  } cases[] = {
      {"working_folder=bin\n", {}},
      {"working_folder=aux\n", {"2 error path-name"}},
      {"working_folder=bin\\Con.d\\x\n", {"2 error path-name"}},
      {"localepath=Voices?\nlanguages=English\n", {"2 error path-name"}},
      {"localepath=Voi<ces\nlanguages=English\n", {"2 error path-name"}},
      {"binarypath64=a|b.exe\n", {"2 error path-name"}},
      {"working_folder=bin \\x\n", {"2 error path-name"}},
      {"log_file=%LOCALAPPDATA%\\G*\\l.log\n", {"2 error path-name"}},
      {"game_language_file=%APPDATA%\\G\\o.ini:x\n", {}},  // a stream, for the file rules
      // Windows drops the dots and blanks that end a name: bin. is bin.
      {"working_folder=bin.\n", {}},
      {"working_folder=bin. . \n", {}},
      {"working_folder=bin.\\..\\bin\n", {}},
      {"working_folder=" + wide + "\n", {"2 error path-too-long"}},
      {"working_folder=" + wide.substr(0, 200) + "\\missing\n", {"2 error working-folder"}},
      {"localepath=" + wide + "\nlanguages=English\n", {"2 error path-too-long"}},
      {"binarypath64=" + wide + "\\" + std::string(20, 'x') + ".exe\n", {"2 error path-too-long"}},
  };
  for (const auto& c : cases) {
    // The tree is laid anew for each row. Nearly all paths in the rows exist on disk, so when a
    // row expects path-name or path-too-long, a missing folder isn't the cause. The row ending in
    // \missing is the opposite: 208 characters stay within the limit, and the finding is
    // working-folder.
    std::filesystem::remove_all(folder);
    MakeFolder("bin");
    MakeFolder("bin/x");
    // Names a Linux disk holds and Windows does not.
    MakeFolder("aux");
    // For the row bin\Con.d\x: the device name stands in the middle of the path and has an ending
    // of its own, so the check must look at each part and ignore what follows the dot.
    MakeFolder("bin/Con.d/x");
    MakeFolder(wideOnDisk);
    // A locale folder is named by localepath, a blank and the language, so the row that uses the
    // long path as localepath needs this folder and not the one above. The two "Voi" folders below
    // are named in the same way.
    MakeFolder(wideOnDisk + " English");
    MakeFolder("Voices? English");
    MakeFolder("Voi<ces English");
    // A blank at the end of a name inside a path, for the row "bin \x". It is reported, while the
    // rows with dots and blanks at the very end of a value are clean.
    MakeFolder("bin /x");
    const std::vector<Finding> findings =
        Check(CheckCase{"", "binarypath=bin\\Game.exe\n" + c.Settings, {"bin/Game.exe"}, {}, {}});
    std::vector<std::string> summary;
    for (const std::string& line : Summary(findings)) {
      // Only what the paths themselves give.
      if (line.find("path-") != std::string::npos ||
          line.find("working-folder") != std::string::npos) {
        summary.push_back(line);
      }
    }
    std::string all;
    for (const Finding& f : findings) all += FormatFinding(f) + "\n";
    // On failure prints the unfiltered messages too, so a finding the filter dropped can still be
    // read.
    EXPECT_EQ(summary, c.Expected) << c.Settings << all;
  }
  // The words of each.
  std::filesystem::remove_all(folder);
  // A folder with nothing but the program and the settings, to compare one path-name message in
  // full. The folder aux isn't made here, and still the message is about the name and not about a
  // missing folder.
  const std::vector<Finding> findings =
      Check(CheckCase{"", "binarypath=Game.exe\nworking_folder=aux\n", {"Game.exe"}, {}, {}});
  // Guards the call to back(), which has no element to return when nothing is found.
  ASSERT_FALSE(findings.empty());
  // Takes the last finding, as findings come in line order and working_folder is on the last line.
  // The message names the key, the value, and the part of the value that can't be a name; here the
  // last two are the same.
  EXPECT_EQ(FormatFinding(findings.back()),
            "launcher_settings.cfg:2: error: working_folder 'aux': 'aux' is the name of a device, "
            "which no file or folder may have, so that on Windows nothing of that name can be "
            "found or made and the launch fails for every user; rename it  [path-name]");
}

// Names that differ only in a case Windows folds are one name, beyond ASCII
// too: the folder is found.
TEST_F(FolderCheck, FoldersAreFoundInTheCaseWindowsFolds) {
#ifdef _WIN32
  // Skips on Windows: the names are handed to the file system as UTF-8 bytes, and Windows would do
  // the folding under test itself. On a disk that tells case apart, only the check can match the
  // two spellings.
  GTEST_SKIP() << "Windows folds the names itself, and this test lays them in UTF-8";
#endif
  // Each pair is one letter in two cases, the small one on disk and the capital in the settings.
  // In the last pair the forms even differ in length, three bytes against two, so the match can't
  // be made byte by byte.
  const struct {
    const char* OnDisk;
    const char* Written;
  } pairs[] = {{"\xC3\xBF", "\xC5\xB8"},          // ÿ Ÿ
               {"\xC7\x89", "\xC7\x87"},          // ǉ Ǉ
               {"\xD3\x8F", "\xD3\x80"},          // ӏ Ӏ
               {"\xE1\xBF\xB3", "\xE1\xBF\xBC"},  // ῳ ῼ
               {"\xE2\xB1\xA5", "\xC8\xBA"}};     // ⱥ Ⱥ
  for (const auto& pair : pairs) {
    // Removes the previous pair's folder, so that a match can come only from the folder made for
    // this pair.
    std::filesystem::remove_all(folder);
    MakeFolder(std::string("Data ") + pair.OnDisk);
    const std::vector<Finding> findings =
        Check(CheckCase{"",
                        std::string("\xEF\xBB\xBF") + "binarypath=Game.exe\nworking_folder=Data " +
                            pair.Written + "\n",
                        {"Game.exe"},
                        {},
                        {}});
    EXPECT_EQ(Summary(findings), std::vector<std::string>{}) << pair.Written;
  }
}

// The launcher's own folder, as it lies on a disk: a name Windows cannot
// hold is one no player's Windows can unpack.
TEST_F(FolderCheck, TheLaunchersOwnFolderAsWindowsTakesIt) {
  // Written by hand and once only: Check would show the folder as C:\G, and this test must choose
  // that path for itself.
  Write("launcher_settings.cfg", "binarypath=Game.exe\n");
  Write("Game.exe", ProgramBytes());
  // The first path is clean. The others have a blank at the end of the last name, a dot at the end
  // of a parent's name, and a device's name for the folder, so parents are judged as well as the
  // folder itself.
  for (const wchar_t* shown :
       {L"C:\\Games\\My Game", L"C:\\Games\\My Game ", L"C:\\Games.\\Game", L"C:\\Games\\COM1"}) {
    const std::vector<Finding> findings = CheckLauncherFolder(PreviewFreshFolder(folder, shown));
    // Builds a std::wstring so that characters are compared; two wide literals compared as
    // pointers needn't be equal even with the same text.
    const bool wanted = std::wstring(shown) != L"C:\\Games\\My Game";
    // Counts only path-name findings and asks for exactly one on a bad path, so that the same
    // folder isn't reported once for each key that leads into it.
    EXPECT_EQ(std::count_if(findings.begin(), findings.end(),
                            [](const Finding& f) { return f.Name == std::string("path-name"); }),
              wanted ? 1 : 0)
        << std::string(shown, shown + std::wcslen(shown));
  }
}

// Checks three keys that depend on the program as well as on the folder: where it starts, which
// window it gets, and where the log goes. The rows are whole settings texts, so their lines count
// from binarypath as 1.
TEST_F(FolderCheck, ThePlayersWorkingFolderConsoleAndLog) {
  const struct {
    std::string Settings;
    // Goes into the program's headers and decides the console findings. With 3 and no new_console,
    // the program gets console-program; with 2 and new_console=1, it gets the new-console note.
    // The rows with 0 have nothing to do with this and get neither.
    std::uint16_t Subsystem;
    std::vector<std::string> Expected;
  } cases[] = {
      // Clean counterparts first.
      {"binarypath=bin\\Game.exe\nworking_folder=program\nlog_file=%LOCALAPPDATA%\\G\\l.log\n",
       2,
       {}},
      {"binarypath=bin\\Game.exe\nworking_folder=bin\nnew_console=1\n", 3, {}},
      {"binarypath=bin\\Game.exe\nworking_folder=C:\\G\\bin\nlog_file=D:\\Logs\\l.log\n", 0, {}},
      {"binarypath=bin\\Game.exe\nworking_folder=Missing\n", 0, {"2 error working-folder"}},
      {"binarypath=bin\\Game.exe\nworking_folder=D:\\Work\n", 0, {"2 note outside-folder"}},
      {"binarypath=bin\\Game.exe\nexpand_variables=1\nworking_folder=%SAVES%\n",
       0,
       {"3 note variable-path"}},
      {"binarypath=bin\\Game.exe\nexpand_variables=1\nworking_folder=%LAUNCHER_DIR%\\bin\n", 0, {}},
      {"binarypath=tools\\Game.exe\nworking_folder=program\n",
       0,
       {"1 warning program-not-found", "2 error working-folder"}},
      {"binarypath=Other.exe\nworking_folder=program\n",
       0,
       {"1 warning program-not-found", "2 warning working-folder"}},
      {"binarypath=bin\\Game.exe\n", 3, {"1 warning console-program"}},
      {"binarypath=bin\\Game.exe\nnew_console=1\n", 2, {"1 note new-console"}},
      {"binarypath=bin\\Game.exe\nnew_console=on\nerror_details=yes\n",
       0,
       {"2 warning flag-value", "3 warning flag-value"}},
      {"binarypath=bin\\Game.exe\nlog_file=launcher.log\n", 0, {"2 note log-file"}},
      // One game at a time: a key the check knows, and its flag's values.
      {"binarypath=bin\\Game.exe\nsingle_instance=1\n", 0, {}},
      {"binarypath=bin\\Game.exe\nsingle_instance=yes\n", 0, {"2 warning flag-value"}},
      // Up and out of the folder is outside it, not in it.
      {"binarypath=bin\\Game.exe\nlog_file=..\\outside.log\n", 0, {"2 note outside-folder"}},
      {"binarypath=bin\\Game.exe\nlog_file=bin\\..\\..\\G\\l.log\n", 0, {"2 note outside-folder"}},
      {"binarypath=bin\\Game.exe\nlog_file=Logs\\..\\l.log\n", 0, {"2 note log-file"}},
      {"binarypath=bin\\Game.exe\nlog_file=bin\\..\\launcher.log\n", 0, {"2 note log-file"}},
      {"binarypath=bin\\Game.exe\nlog_file=..\\launcher.log\n", 0, {"2 note outside-folder"}},
      {"binarypath=bin\\Game.exe\nlog_file=bin/../../logs/launcher.log\n",
       0,
       {"2 note outside-folder"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder);
    // Written here and left out of the case's Files, because Check would replace it with the
    // default headers and lose the row's subsystem. The rows with tools\Game.exe and Other.exe
    // name a program that isn't laid at all.
    Write("bin/Game.exe", ProgramBytes(0x014C, c.Subsystem));
    const std::vector<Finding> findings = Check(CheckCase{"", c.Settings, {}, {}, {}});
    std::string all;
    for (const Finding& f : findings) all += FormatFinding(f) + "\n";
    // The log rows show how a path with ".." is judged. bin\..\launcher.log goes down one and up
    // one, ends in the launcher's folder and gets the log-file note. bin\..\..\G\l.log goes up
    // past the folder, so it counts as outside, even though it then names G again.
    EXPECT_EQ(Summary(findings), c.Expected) << c.Settings << all;
  }
}

// A key that is close to a known one, or a common word for it, must lead to the right suggestion.
// "cwd" and "start_in" share little spelling with working_folder, so a comparison of letters alone
// wouldn't be enough for this table.
TEST_F(FolderCheck, NearMissesOfThePlayersKeys) {
  const struct {
    const char* Written;
    const char* Meant;
  } cases[] = {{"working_dir", "working_folder"},
               {"workingdirectory", "working_folder"},
               {"cwd", "working_folder"},
               {"start_in", "working_folder"},
               {"logfile", "log_file"},
               {"log", "log_file"},
               {"new_window", "new_console"},
               {"console", "new_console"},
               {"error_detail", "error_details"},
               {"workingfolder", "working_folder"},
               {"singleinstance", "single_instance"}};
  for (const auto& c : cases) {
    // The same value, 1, follows each key. It makes no sense as a folder or a file, but a misspelt
    // key sets nothing, so its value mustn't be judged.
    const std::vector<Finding> findings = Check(CheckCase{
        "", std::string("binarypath=Game.exe\n") + c.Written + "=1\n", {"Game.exe"}, {}, {}});
    // Exactly one finding: the line must not also be reported as an unknown key. As an ASSERT it
    // also protects the reads of element 0 below.
    ASSERT_EQ(findings.size(), 1u) << c.Written;
    EXPECT_EQ(findings[0].Name, std::string("misspelt-key")) << c.Written;
    // The quotes around the name are part of the search, so a longer key that merely contains the
    // expected one doesn't pass.
    EXPECT_NE(findings[0].Text.find(std::string("did you mean '") + c.Meant + "'"),
              std::string::npos)
        << findings[0].Text;
  }
}

// Two parts: first the words language_source accepts and suggests, in a folder without store
// files, then what a store's file says about the languages that have to be listed.
TEST_F(FolderCheck, TheStoresAsASourceAndTheLanguagesTheyGive) {
  const struct {
    std::string Source;
    // In a list only the wrong item counts: "store,dispaly" must suggest display although store is
    // correct. Names of single stores, such as steam or gog, lead to the one word store.
    std::string Meant;  // the word a message suggests; empty: no finding
  } words[] = {{"store", ""},
               {"store, display,locale", ""},
               {"stores", "store"},
               {"steam", "store"},
               {"Epic", "store"},
               {"store,gog", "store"},
               {"store,dispaly", "display"},
               {"stores,display", "store"}};
  for (const auto& c : words) {
    const std::vector<Finding> findings = Check(CheckCase{
        "", "binarypath=Game.exe\nlanguage_source=" + c.Source + "\n", {"Game.exe"}, {}, {}});
    // An empty word marks a valid value. The message with element 0 is built only when the
    // expectation fails, which is when the list isn't empty, so the read is within bounds.
    if (c.Meant.empty()) {
      EXPECT_TRUE(findings.empty()) << c.Source << FormatFinding(findings[0]);
      continue;
    }
    ASSERT_EQ(findings.size(), 1u) << c.Source;
    EXPECT_EQ(findings[0].Name, std::string("language-source"));
    EXPECT_NE(findings[0].Text.find("did you mean '" + c.Meant + "'"), std::string::npos)
        << findings[0].Text;
  }
  // GOG's base game beside the launcher: its first language.
  const char Gog[] = "{\"gameId\": \"1\", \"languages\": [\"ja-JP\", \"en-US\"]}";
  const struct {
    std::string Settings;
    std::vector<std::string> Expected;
  } cases[] = {
      {"language_source=store\nlanguages=English\n", {"3 warning store-language"}},
      {"language_source=store\nlanguages=English,Japanese\n", {}},
      {"language_source=display\nlanguages=English\n", {}},
      {"language_source=store\n", {}},
      // A forced language leaves the store unasked: nothing to add.
      {"force_language=English\nlanguage_source=store\nlanguages=English\n", {}},
      {"force_language=Klingon\nlanguage_source=store\nlanguages=English\n",
       {"2 error force-language", "4 warning store-language"}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder);
    Write("goggame-1.info", Gog);
    // An add-on's file: its rootGameId, 1, differs from its own gameId, 2. Its Korean must be left
    // out of account, which the row English,Japanese shows by finding nothing.
    Write("goggame-2.info", "{\"gameId\": \"2\", \"rootGameId\": \"1\", \"languages\": [\"ko\"]}");
    EXPECT_EQ(
        Summary(Check(CheckCase{"", "binarypath=Game.exe\n" + c.Settings, {"Game.exe"}, {}, {}})),
        c.Expected)
        << c.Settings;
  }
}

// Covers the sources in which the player has a say: a saved choice, the game's own settings and
// the dialog. The rows check that the keys needing each other are there, that the dialog has
// something to offer, and that the files can be read or replaced.
TEST_F(FolderCheck, ThePlayersOwnChoiceOfLanguage) {
  // A saved-choice file in the player's own area, which gives no finding by itself. Rows use it
  // when they test something else; rows about the file write a player_language_file line of their
  // own.
  const char Saved[] = "player_language_file=%LOCALAPPDATA%\\G\\language.txt\n";
  // Two languages, the fewest with which the dialog has a choice to offer. Both this and the line
  // above are character arrays, so each row starts with a std::string to make plus join them.
  const char Listed[] = "languages=English,German\n";
  const struct {
    std::string Settings;
    std::vector<std::string> Expected;
  } cases[] = {
      {std::string("language_source=argument,player,game,store\n") + Saved + Listed +
           "game_language_file=%APPDATA%\\G\\settings.ini\ngame_language_key=Options/Language\n",
       {}},
      {std::string("language_source=player\n") + Listed, {"2 error no-player-file"}},
      {std::string("choose_language=first\n") + Listed, {"2 error no-player-file"}},
      {std::string("language_source=game\n") + Listed, {"2 error no-player-file"}},
      {std::string("choose_language=first\n") + Saved + Listed, {}},
      {std::string("choose_language=first\n") + Saved, {"2 warning choose-language"}},
      {std::string("choose_language=shift\n") + Saved + "languages=German\n",
       {"2 warning choose-language"}},
      {std::string("choose_language=never\n") + Saved + Listed, {"2 warning choose-language"}},
      {std::string("language_source=player\nplayer_language_file=language.txt\n") + Listed,
       {"3 warning player-file"}},
      {std::string("language_source=player\nplayer_language_file=C:\\G\\Save\\l.txt\n") + Listed,
       {"3 warning player-file"}},
      {std::string("language_source=game\ngame_language_key=Language\n") +
           "game_language_file=%ProgramFiles%\\G\\game.ini\n" + Listed,
       {"4 warning player-file"}},
      // A file the launcher never replaces: the dialog's choice is never saved.
      {std::string("choose_language=first\nplayer_language_file=launcher_settings.cfg\n") + Listed,
       {"3 error player-file-refused"}},
      {std::string("choose_language=first\nplayer_language_file=game.exe\n") + Listed,
       {"3 error player-file-refused"}},
      {std::string("choose_language=first\nplayer_language_file=%APPDATA%\\G\\game.ini\n") +
           "game_language_file=%APPDATA%\\G\\game.ini\ngame_language_key=Language\n" + Listed,
       {"3 error player-file-refused"}},
      {std::string("choose_language=first\nplayer_language_file=C:\\Saves\\COM1.txt\n") + Listed,
       {"3 error player-file-refused"}},
      // The launcher renamed, as the player starts it (Play.exe holds a
      // build of it): it never replaces itself. Its clean counterpart, a
      // file that is no launcher, is only in the game's folder.
      {std::string("choose_language=first\nplayer_language_file=play.EXE\n") + Listed,
       {"3 error player-file-refused"}},
      {std::string("choose_language=first\nplayer_language_file=Notes.txt\n") + Listed,
       {"3 warning player-file"}},
      // The dialog's items as the launcher counts them: each language once.
      {std::string("choose_language=first\n") + Saved + "languages=English,English\n",
       {"2 warning choose-language"}},
      {std::string("choose_language=first\n") + Saved + "languages=German,Klingon\n",
       {"2 warning choose-language", "4 warning unknown-language"}},
      {std::string("choose_language=first\n") + Saved + "languages=English, German\n", {}},
      // A store's file, the log, through %LAUNCHER_DIR% as by name.
      {std::string("choose_language=first\nplayer_language_file=goggame-1207.info\n") + Listed,
       {"3 error player-file-refused"}},
      // Each of the two writers refuses the other's file.
      {std::string("choose_language=first\nplayer_language_file=%LOCALAPPDATA%\\G\\l.txt\n") +
           "log_file=%LOCALAPPDATA%\\G\\L.TXT\n" + Listed,
       {"3 error player-file-refused", "4 error log-file-refused"}},
      // Read only, a device or a pipe is refused too; a store's file is read.
      {std::string("language_source=game\ngame_language_key=Language\n") +
           "game_language_file=\\??\\pipe\\game\n" + Listed,
       {"4 error player-file-refused"}},
      {std::string("language_source=game\ngame_language_key=Language\n") +
           "game_language_file=%APPDATA%\\G\\aux.ini\n" + Listed,
       {"4 error player-file-refused"}},
      // A device's name after a drive alone is that device as well.
      {std::string("language_source=game\ngame_language_key=Language\n") +
           "game_language_file=C:NUL\n" + Listed,
       {"4 error player-file-refused"}},
      {std::string("language_source=player\nplayer_language_file=%APPDATA%\\G\\goggame-1.txt\n") +
           Listed,
       {}},
  };
  // Laid once before the loop, which doesn't clear the folder, so both files are there for each
  // row. The row with play.EXE is refused because of what Play.exe holds; Notes.txt lies beside it
  // with other content and only gets the warning for a file in the game's folder.
  Write("Play.exe", LauncherBuildBytes());
  Write("Notes.txt", "notes");
  for (const auto& c : cases) {
    // Game.exe is written again on each pass, which the row player_language_file=game.exe relies
    // on: written in another case, it must still be recognised as the program.
    EXPECT_EQ(
        Summary(Check(CheckCase{"", "binarypath=Game.exe\n" + c.Settings, {"Game.exe"}, {}, {}})),
        c.Expected)
        << c.Settings;
  }
  // Repeats the renamed launcher on its own to look at the wording, which the rows above don't
  // compare.
  const std::vector<Finding> renamed = Check(CheckCase{
      "",
      std::string("binarypath=Game.exe\nchoose_language=first\nplayer_language_file=Play.exe\n") +
          Listed,
      {"Game.exe"},
      {},
      {}});
  // Only the refusal may be reported, not also the warning that the file lies in the game's
  // folder. The reads of element 0 below depend on this, too.
  ASSERT_EQ(renamed.size(), 1u);
  EXPECT_NE(renamed[0].Text.find("is refused by the launcher, as "), std::string::npos)
      << renamed[0].Text;
  // The reason must speak of this launcher, so that a maintainer can tell this refusal from one
  // for another program or a store's file.
  EXPECT_NE(renamed[0].Text.find("this launcher"), std::string::npos) << renamed[0].Text;
  // Through %LAUNCHER_DIR% as by its name.
  const std::vector<Finding> throughVariable = Check(
      CheckCase{"",
                std::string("binarypath=Game.exe\nchoose_language=first\nexpand_variables=1\n") +
                    "player_language_file=%LAUNCHER_DIR%\\Game.exe\n" + Listed,
                {"Game.exe"},
                {},
                {}});
  // Searches the list, as it isn't the number of findings that matters here but that this one is
  // among them, with the reason the program's plain name would give.
  EXPECT_NE(std::find_if(throughVariable.begin(), throughVariable.end(),
                         [](const Finding& f) {
                           return f.Name == std::string("player-file-refused") && f.Line == 4 &&
                                  f.Text.find("as it is the program binarypath names") !=
                                      std::string::npos;
                         }),
            throughVariable.end());
  // Near misses of the new keys and items.
  const struct {
    // One complete settings line without its line end, wrong either in its key or in one item of
    // language_source.
    std::string Line;
    // The key or the item to be suggested, whichever the line got wrong. In "argument,gmae" the
    // first item is right, and the suggestion belongs to the second.
    std::string Meant;
  } misses[] = {{"language_file=x.txt", "player_language_file"},
                {"player_languagefile=x.txt", "player_language_file"},
                {"game_language_keys=Language", "game_language_key"},
                {"choose_languages=first", "choose_language"},
                {"language_source=args", "argument"},
                {"language_source=players", "player"},
                {"language_source=argument,gmae", "game"}};
  for (const auto& c : misses) {
    const std::vector<Finding> findings =
        Check(CheckCase{"", "binarypath=Game.exe\n" + c.Line + "\n", {"Game.exe"}, {}, {}});
    // Asks for at least one finding, as only the first is read below. The folder is shared with
    // the rows above, so it still holds Play.exe and Notes.txt.
    ASSERT_FALSE(findings.empty()) << c.Line;
    EXPECT_NE(findings[0].Text.find("did you mean '" + c.Meant + "'"), std::string::npos)
        << findings[0].Text;
  }
}

// Lays a small Steam library with two games' manifests and checks that the one for this folder is
// picked and its language compared with the list.
TEST_F(FolderCheck, ASteamLibrarysManifestForTheFolder) {
  const std::filesystem::path library = folder;
  // A manifest for another folder, with a language that would turn the results round: if it were
  // used, the list English,German would be clean and English,Korean would not.
  Write("steamapps/appmanifest_7.acf",
        "\"AppState\"\n{\n\t\"installdir\"\t\"Other\"\n\t\"UserConfig\"\n\t{\n"
        "\t\t\"language\"\t\"german\"\n\t}\n}\n");
  // The manifest that belongs to the game. Its installdir is in small letters and the folder on
  // disk is "My Game", so the two must be matched without regard to case.
  Write("steamapps/appmanifest_9.acf",
        "\"AppState\"\n{\n\t\"installdir\"\t\"my game\"\n\t\"UserConfig\"\n\t{\n"
        "\t\t\"language\"\t\"koreana\"\n\t}\n}\n");
  Write("steamapps/common/My Game/Game.exe", ProgramBytes());
  for (const char* languages : {"English,German", "English,Korean"}) {
    Write("steamapps/common/My Game/launcher_settings.cfg",
          std::string("binarypath=Game.exe\nlanguage_source=store\nlanguages=") + languages + "\n");
    // Both paths have to lie in a library in the same way: on disk steamapps/common/My Game, on
    // Windows the same three names below C:\Steam. Check can't be used here, as it would show the
    // folder as C:\G.
    const std::vector<Finding> findings = CheckLauncherFolder(PreviewFreshFolder(
        library / "steamapps" / "common" / "My Game", L"C:\\Steam\\steamapps\\common\\My Game"));
    // The list that holds the store's language is the clean counterpart. A std::string is made so
    // that the text is compared and not the pointer.
    if (std::string(languages) == "English,Korean") {
      EXPECT_TRUE(findings.empty());
      continue;
    }
    ASSERT_EQ(findings.size(), 1u);
    // The manifest says koreana, which the message gives as the tag ko and the launcher's name
    // Korean. It also names the manifest it read, so this proves that appmanifest_9.acf was chosen
    // over appmanifest_7.acf.
    EXPECT_EQ(FormatFinding(findings[0]),
              "launcher_settings.cfg:3: warning: Steam's appmanifest_9.acf gives its players the "
              "language 'ko' (Korean), which languages does not list: they get what the next "
              "source of language_source gives instead (their display languages or locale), or "
              "English; add it to languages  [store-language]");
  }
}

// A library of many games, whose steamapps lists far more than manifests;
// the app id, when Steam's is given, names the one manifest to read.
TEST_F(FolderCheck, FindsTheManifestInALibraryOfAnySizeOrByItsAppId) {
  // Fills steamapps with 2000 entries that aren't manifests, so a search that stopped after a
  // fixed, smaller number of entries could miss the manifest.
  for (int i = 0; i < 2000; ++i) MakeFolder("steamapps/shadercache " + std::to_string(i));
  // The start of a manifest up to the opening quote of the language. What is appended gives the
  // language and closes the quote and both braces, so the two manifests below differ in nothing
  // else.
  const std::string Manifest =
      "\"AppState\"\n{\n\t\"installdir\"\t\"My Game\"\n\t\"UserConfig\"\n"
      "\t{\n\t\t\"language\"\t\"";
  Write("steamapps/appmanifest_9.acf", Manifest + "koreana\"\n\t}\n}\n");
  Write("steamapps/common/My Game/Game.exe", ProgramBytes());
  Write("steamapps/common/My Game/launcher_settings.cfg",
        "binarypath=Game.exe\nlanguage_source=store\nlanguages=English,German\n");
  const std::filesystem::path game = folder / "steamapps" / "common" / "My Game";
  EXPECT_EQ(Summary(CheckLauncherFolder(
                PreviewFreshFolder(game, L"C:\\Steam\\steamapps\\common\\My Game"))),
            std::vector<std::string>{"3 warning store-language"});
  // A second manifest for the same folder: the app id decides.
  Write("steamapps/appmanifest_10.acf", Manifest + "german\"\n\t}\n}\n");
  const struct {
    // The id as it would be given to the check. 9 and 10 name existing manifests, 11 names none,
    // and the last holds a path separator and so is no id at all; it must not be joined into a
    // file name.
    const wchar_t* AppId;
    std::vector<std::string> Expected;
    // Tells the two notes apart, since 11 and ..\9 give the same line, level and name. It stays
    // empty for 10, whose German is listed, so there is no message to look at.
    const char* Names;  // what the first finding's text holds
  } cases[] = {
      {L"9", {"3 warning store-language"}, "appmanifest_9.acf gives its players the language 'ko'"},
      {L"10", {}, ""},
      {L"11", {"2 note store-unchecked"}, "has no appmanifest_11.acf"},
      {L"..\\9", {"2 note store-unchecked"}, "the SteamAppId '..\\9' is not Steam's app id"},
  };
  for (const auto& c : cases) {
    CheckedStore store;
    store.SteamAppId = c.AppId;
    // The default CheckedWindows is passed only because the store is the argument after it; this
    // test doesn't depend on its settings.
    const std::vector<Finding> findings =
        CheckLauncherFolder(PreviewFreshFolder(game, L"C:\\Steam\\steamapps\\common\\My Game"),
                            CheckedWindows(), store);
    EXPECT_EQ(Summary(findings), c.Expected) << c.Names;
    // The text is looked at only when there is one. That there is none where one is expected has
    // already failed in the comparison above.
    if (!findings.empty()) {
      EXPECT_NE(findings[0].Text.find(c.Names), std::string::npos) << findings[0].Text;
    }
  }
}

// The library is where the launcher finds it: from the folder's Windows
// path, as many folders above it on this machine as that path climbs. A
// folder in a library on this machine is in none when its Windows path is
// not, and the other way round.
TEST_F(FolderCheck, FindsTheSteamLibraryFromTheWindowsPath) {
  // Lies in the test folder itself, because that is where steamapps is for lib/Game when it is
  // shown as ...\steamapps\common\Game: two folders up on Windows, from Game over common, and two
  // up here, from Game over lib. The manifest is found although no folder here is called
  // steamapps.
  Write("appmanifest_42.acf",
        "\"AppState\"\n{\n\t\"installdir\"\t\"Game\"\n\t\"UserConfig\"\n\t{\n"
        "\t\t\"language\"\t\"koreana\"\n\t}\n}\n");
  Write("lib/Game/Game.exe", ProgramBytes());
  Write("lib/Game/launcher_settings.cfg",
        "binarypath=Game.exe\nlanguage_source=store\nlanguages=English,German\n");
  // The reverse case: this folder lies in something that looks like a library on this machine, but
  // the test shows it under C:\Games. The Windows path decides, so no library may be found.
  Write("steamapps/common/Game/Game.exe", ProgramBytes());
  Write("steamapps/common/Game/launcher_settings.cfg",
        "binarypath=Game.exe\nlanguage_source=store\nlanguages=English,German\n");
  CheckedStore store;
  store.SteamAppId = L"42";
  const struct {
    // The folder as it lies on this machine, where the files are read.
    std::filesystem::path Real;
    // The folder's path on Windows, which alone tells whether it is in a library and how many
    // folders up the library starts. In the last row steamapps is 28 folders above Game, counting
    // a to z and common, so climbing as far from the real folder passes this machine's root as
    // long as that folder lies less deep than this.
    const wchar_t* Shown;
    std::vector<std::string> Expected;
    // Two rows expect the same note for the same reason, and the last expects that note for a
    // different one. Only the text tells these apart.
    const char* Text;  // what the first finding's text holds
  } cases[] = {
      {folder / "lib" / "Game",
       L"C:\\Program Files (x86)\\Steam\\steamapps\\common\\Game",
       {"3 warning store-language"},
       "appmanifest_42.acf gives its players the language 'ko'"},
      {folder / "lib" / "Game",
       L"C:\\Games\\Game",
       {"2 note store-unchecked"},
       "the folder lies in no Steam library"},
      {folder / "steamapps" / "common" / "Game",
       L"C:\\Games\\Game",
       {"2 note store-unchecked"},
       "the folder lies in no Steam library"},
      // Climbing above this machine's root, the check cannot look.
      {folder / "lib" / "Game",
       L"C:"
       L"\\steamapps\\common\\a\\b\\c\\d\\e\\f\\g\\h\\i\\j\\k\\l\\m\\n\\o\\p\\q\\r\\s\\t\\u\\v\\w\\"
       L"x\\y\\z\\Game",
       {"2 note store-unchecked"},
       "lies above the root of this machine"},
  };
  for (const auto& c : cases) {
    const std::vector<Finding> findings =
        CheckLauncherFolder(PreviewFreshFolder(c.Real, c.Shown), CheckedWindows(), store);
    EXPECT_EQ(Summary(findings), c.Expected) << c.Text;
    if (!findings.empty()) {
      // The reason is checked apart from the summary, because store-unchecked covers both a folder
      // in no library and a library that can't be reached from here.
      EXPECT_NE(findings[0].Text.find(c.Text), std::string::npos) << findings[0].Text;
    }
  }
}

TEST_F(FolderCheck, SaysWhereItCannotLookForSteamsManifest) {
  CheckedStore store;
  store.SteamAppId = L"4242";
  // The first settings don't mention the store and the second ask it. The note must come either
  // way, since someone who gives an app id expects the manifest to be read and must learn that it
  // wasn't.
  for (const char* settings : {"binarypath=Game.exe\n",
                               "binarypath=Game.exe\nlanguage_source=store\nlanguages=English\n"}) {
    Write("launcher_settings.cfg", settings);
    Write("Game.exe", ProgramBytes());
    const std::vector<Finding> findings =
        CheckLauncherFolder(PreviewFreshFolder(folder, L"C:\\G"), CheckedWindows(), store);
    // No second finding may come: with no manifest read, there is no store's language to compare
    // with languages=English.
    ASSERT_EQ(findings.size(), 1u) << settings;
    EXPECT_EQ(findings[0].Level, FindingLevel::Note);
    EXPECT_EQ(findings[0].Name, std::string("store-unchecked"));
    // The text repeats the id as it was given and names the option, so the note can be understood
    // without looking at the settings, which may not mention a store.
    EXPECT_NE(findings[0].Text.find("--steam-app-id 4242 is given, but the folder lies in no "
                                    "Steam library"),
              std::string::npos)
        << findings[0].Text;
  }
}

// A program that only the locale folders hold is the copy Windows starts
// there: each copy is read, and one that is no program fails its users.
TEST_F(FolderCheck, ReadsTheProgramOfEachLocaleFolder) {
  // An empty file, so it lacks the 'MZ' a program begins with. The other folder holds a proper
  // program, and none lies beside the launcher, which leaves these two copies as the ones to read.
  Write("V English/Game.exe", "");
  Write("V German/Game.exe", ProgramBytes());
  // Files is empty: Check would otherwise write program headers into the copies it names, and a
  // Game.exe beside the launcher would change where the program is found.
  const std::vector<Finding> findings = Check(
      CheckCase{"", "binarypath=Game.exe\nlanguages=English,German\nlocalepath=V\n", {}, {}, {}});
  // A warning and not an error, because only part of the users meet the bad copy. Where the single
  // program is bad for everyone, AProgramFileThatIsNoProgram expects an error.
  ASSERT_EQ(Summary(findings), std::vector<std::string>{"1 warning not-a-program"});
  // English is also what users of languages not on the list get, so the message must count them
  // among those affected, not only the users of English.
  EXPECT_NE(FormatFinding(findings[0])
                .find("'V English\\Game.exe' is not a Windows program (it does not begin with "
                      "'MZ'): Windows refuses to start it (error 193), and users of English and "
                      "every language not listed get the CreateProcess dialog"),
            std::string::npos)
      << FormatFinding(findings[0]);
}

TEST_F(FolderCheck, GogsPrimaryPlayTaskMustStartTheLauncher) {
  // Wraps the given tasks in an otherwise complete file for a base game. Its language is plain
  // English and no row asks the store, so only the tasks can lead to a finding.
  const auto Info = [](const std::string& tasks) {
    return "{\"gameId\": \"1\", \"languages\": [\"en-US\"], \"playTasks\": [" + tasks + "]}";
  };
  // The opening of a primary file task, ending where the path's value belongs. A row appends the
  // quoted path, further fields if it needs them, and the closing brace.
  const std::string Primary = "\"isPrimary\": true, \"type\": \"FileTask\", \"path\": ";
  const struct {
    std::string Info;
    // The line is 1 when the task starts the program binarypath names, as that line is the one
    // concerned. A task that names a missing file or some other program belongs to no line of the
    // settings and gives 0.
    std::vector<std::string> Expected;
  } cases[] = {
      {Info("{" + Primary + "\"Game.exe\"}"), {"1 warning gog-play-task"}},
      {Info("{" + Primary + "\"game.EXE\", \"arguments\": \"-x\"}"), {"1 warning gog-play-task"}},
      {Info("{" + Primary + "\"Missing.exe\"}"), {"0 warning gog-play-task"}},
      // Another program than this launcher, told by its content.
      {Info("{" + Primary + "\"GameDX12.exe\"}"), {"0 warning gog-play-task"}},
      {Info("{" + Primary + "\"launcher.exe\"}"), {}},
      {Info("{" + Primary + "\"My Game.exe\"}"), {}},
      // Only the primary file task counts; a URL task or a second entry not.
      {Info("{\"type\": \"FileTask\", \"path\": \"Game.exe\"}, {" + Primary + "\"launcher.exe\"}"),
       {}},
      {Info("{\"isPrimary\": true, \"type\": \"URLTask\", \"link\": \"x\"}"), {}},
      {Info("{\"isPrimary\": false, \"type\": \"FileTask\", \"path\": \"Game.exe\"}"), {}},
      // Not well-formed, or an add-on's file: no answer.
      {Info("{" + Primary + "\"Game.exe\"}") + ",", {}},
      {"{\"gameId\": \"2\", \"rootGameId\": \"1\", \"playTasks\": [{" + Primary + "\"Game.exe\"}]}",
       {}},
      {std::string(1000, '[') + std::string(1000, ']'), {}},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder);
    Write("goggame-1.info", c.Info);
    // Two copies of the launcher under different names. Both rows that name them are clean, so a
    // task is judged by what the file holds and the launcher may be renamed freely.
    Write("launcher.exe", LauncherBuildBytes());
    Write("My Game.exe", LauncherBuildBytes());
    // An ordinary program that isn't the one in binarypath. Players who start it skip the launcher
    // as well, which is why it gives the warning, though without a line.
    Write("GameDX12.exe", ProgramBytes());
    // Game.exe is laid by Check itself. The rows with broken JSON and with 1000 nested brackets
    // expect an empty list, so a file that can't be read gives neither a finding nor a crash.
    EXPECT_EQ(Summary(Check(CheckCase{"", "binarypath=Game.exe\n", {"Game.exe"}, {}, {}})),
              c.Expected)
        << c.Info.substr(0, 200);
  }
  // Continues in the folder the last row left, with its programs still there. Only the settings
  // and the store's file are written again, as the last row's file held no tasks.
  Write("launcher_settings.cfg", "binarypath=Game.exe\n");
  Write("goggame-1.info", Info("{" + Primary + "\"Game.exe\"}"));
  const std::vector<Finding> findings = CheckLauncherFolder(PreviewFreshFolder(folder, L"C:\\G"));
  ASSERT_EQ(findings.size(), 1u);
  // The wording for a task that starts the game directly: it names the file the task came from,
  // the consequence for players, and what to write in the task.
  EXPECT_EQ(FormatFinding(findings[0]),
            "launcher_settings.cfg:1: warning: GOG Galaxy starts 'Game.exe', the primary play "
            "task of goggame-1.info, the program binarypath names: GOG players skip the launcher "
            "and get none of what it sets up; write the launcher's name as the task's path  "
            "[gog-play-task]");
}

// Misspelt, shortened, reordered and coded names of languages each lead to the launcher's own
// name. "swedish" differs only in its capital, which matters because names are compared exactly.
TEST_F(FolderCheck, NearMissesOfLanguageNamesNameTheMeantOne) {
  const struct {
    const char* Written;
    const char* Meant;
  } cases[] = {
      {"Portugese", "Portuguese"},
      {"Korea", "Korean"},
      {"Spanish Latin America", "Latin American Spanish"},
      {"Latam", "Latin American Spanish"},
      {"swedish", "Swedish"},
      {"TR", "Turkish"},
      {"Brazilian Portuguese", "Brazilian"},
  };
  for (const auto& c : cases) {
    // The line holds a single item, so the one finding allowed below must be about it. No
    // localepath is set, which keeps missing folders out of the result.
    const std::vector<Finding> findings =
        Check(CheckCase{"",
                        std::string("binarypath=Game.exe\nlanguages=") + c.Written + "\n",
                        {"Game.exe"},
                        {},
                        {}});
    ASSERT_EQ(findings.size(), 1u) << c.Written;
    // The closing quote and question mark belong to the search. They make sure that "Brazilian
    // Portuguese" leads to just 'Brazilian' and that the suggestion ends where the name does.
    EXPECT_NE(findings[0].Text.find(std::string("did you mean '") + c.Meant + "'?"),
              std::string::npos)
        << findings[0].Text;
  }
  // A word that is near no language gets no suggestion. The message then has to list the names
  // that can be used.
  const std::vector<Finding> unknown =
      Check(CheckCase{"", "binarypath=Game.exe\nlanguages=Klingon\n", {"Game.exe"}, {}, {}});
  ASSERT_EQ(unknown.size(), 1u);
  // Two stretches of that list are checked, one here and one below, so names can be added
  // elsewhere in it without breaking the test.
  EXPECT_NE(unknown[0].Text.find("Chinese, Arabic, Bulgarian"), std::string::npos)
      << unknown[0].Text;
  EXPECT_NE(unknown[0].Text.find("Ukrainian, Vietnamese"), std::string::npos);
}

// When no user finds a folder, the check gives one error that names them all, instead of a warning
// for each folder.
TEST_F(FolderCheck, NamesEveryMissingFolderInOneErrorWhenNoUserHasOne) {
  // Only German is listed, yet two folders are needed: users of other languages fall back to
  // English, so "V English" counts although the settings don't mention it.
  const std::vector<Finding> findings = Check(
      CheckCase{"", "binarypath=Game.exe\nlanguages=German\nlocalepath=V\n", {"Game.exe"}, {}, {}});
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(FormatFinding(findings[0]),
            "launcher_settings.cfg:3: error: none of the locale folders 'V English' and "
            "'V German' exists: every user gets the ChangeLocaleDirectory dialog; create them  "
            "[locale-folders-missing]");
  // The advice is compared apart from the text, too, because it depends on the number: several
  // folders are "them", where the message for a single one says "it".
  EXPECT_EQ(findings[0].Fix, "create them");
}

TEST_F(FolderCheck, NamesTheLanguagesThatFallBackToAMissingFolder) {
  // The listed language has its folder, and what is missing is the one for the fallback. Because
  // German users are served, this is a finding about one folder and not the error for all.
  const std::vector<Finding> findings = Check(CheckCase{
      "", "binarypath=Game.exe\nlanguages=German\nlocalepath=V\n", {"Game.exe"}, {"V German"}, {}});
  ASSERT_EQ(findings.size(), 1u);
  // The message must say who is affected: not just users of English but everybody whose language
  // isn't on the list. The text is checked only up to "get", so the rest may change.
  EXPECT_NE(findings[0].Text.find("'V English' does not exist: users of English and every "
                                  "language not listed get"),
            std::string::npos)
      << findings[0].Text;
}

TEST_F(FolderCheck, ShowsControlCharactersAndLatin1AsTheLauncherReadsThem) {
  // The file has no mark, so byte E9 is read as Latin-1, that is as é. The key also holds a tab,
  // which would be invisible if the message showed it as it is.
  const std::vector<Finding> findings =
      Check(CheckCase{"", "binarypath=Game.exe\nvolume\t\xE9=3\n", {"Game.exe"}, {}, {}});
  ASSERT_EQ(findings.size(), 1u);
  // The quoted key takes 12 bytes: two quotes, the six letters of volume, a backslash and a t for
  // the tab, and two bytes for é in UTF-8. The output is UTF-8 although the settings were read as
  // Latin-1.
  EXPECT_EQ(findings[0].Text.substr(0, 12), "'volume\\t\xC3\xA9'");
}

// The launcher's folder named through %LAUNCHER_DIR% is the same folder as
// by a relative name: each case beside its plain counterpart, which finds
// the same.
INSTANTIATE_TEST_SUITE_P(
    TheLaunchersFolderThroughItsVariable, FolderCheckCases,
    ::testing::Values(
        CheckCase{"LogByName",
                  "binarypath=Game.exe\nexpand_variables=1\nlog_file=launcher.log\n",
                  {"Game.exe"},
                  {},
                  {"2 note no-variables", "3 note log-file"}},
        CheckCase{
            "LogThroughTheVariable",
            "binarypath=Game.exe\nexpand_variables=1\nlog_file=%LAUNCHER_DIR%\\launcher.log\n",
            {"Game.exe"},
            {},
            {"3 note log-file"}},
        // A separator written twice after the folder still names a file in it.
        CheckCase{"LogThroughTheVariableAndTwoBackslashes",
                  "binarypath=Game.exe\nexpand_variables=1\n"
                  "log_file=%LAUNCHER_DIR%\\\\launcher.log\n",
                  {"Game.exe"},
                  {},
                  {"3 note log-file"}},
        CheckCase{"SavedChoiceByName",
                  "binarypath=Game.exe\nlanguages=English,German\nchoose_language=first\n"
                  "player_language_file=lang.txt\n",
                  {"Game.exe"},
                  {},
                  {"4 warning player-file"}},
        CheckCase{"SavedChoiceThroughTheVariable",
                  "binarypath=Game.exe\nlanguages=English,German\nchoose_language=first\n"
                  "expand_variables=1\nplayer_language_file=%LAUNCHER_DIR%\\lang.txt\n",
                  {"Game.exe"},
                  {},
                  {"5 warning player-file"}},
        CheckCase{"SavedChoiceThroughTheVariableAndTwoBackslashes",
                  "binarypath=Game.exe\nlanguages=English,German\nchoose_language=first\n"
                  "expand_variables=1\nplayer_language_file=%LAUNCHER_DIR%\\\\lang.txt\n",
                  {"Game.exe"},
                  {},
                  {"5 warning player-file"}},
        CheckCase{"GamesFileByName",
                  "binarypath=Game.exe\nlanguages=English,German\nlanguage_source=game\n"
                  "game_language_file=game.ini\ngame_language_key=Options/Language\n",
                  {"Game.exe"},
                  {},
                  {"4 warning player-file"}},
        CheckCase{"GamesFileThroughTheVariable",
                  "binarypath=Game.exe\nlanguages=English,German\nlanguage_source=game\n"
                  "expand_variables=1\ngame_language_file=%LAUNCHER_DIR%\\game.ini\n"
                  "game_language_key=Options/Language\n",
                  {"Game.exe"},
                  {},
                  {"5 warning player-file"}}));

// With language_path_only the locale folder is the language alone, so a
// variable in localepath decides nothing: a missing folder is still found.
INSTANTIATE_TEST_SUITE_P(
    LocaleFolderAlone, FolderCheckCases,
    ::testing::Values(
        CheckCase{"PrefixWritten",
                  "binarypath=Game.exe\nlanguages=English,German\nexpand_variables=1\n"
                  "localepath=Voices\nlanguage_path_only=1\n",
                  {"Game.exe"},
                  {"German"},
                  {"3 note no-variables", "4 warning locale-folder"}},
        CheckCase{"PrefixOfAVariable",
                  "binarypath=Game.exe\nlanguages=English,German\nexpand_variables=1\n"
                  "localepath=%SUB%\nlanguage_path_only=1\n",
                  {"Game.exe"},
                  {"German"},
                  {"4 warning locale-folder"}},
        // The language the launcher sets of its own is no variable of the
        // user's machine.
        CheckCase{"PrefixOfTheLaunchersLanguage",
                  "binarypath=Game.exe\nlanguages=English,German\nexpand_variables=1\n"
                  "localepath=%LAUNCHER_LANGUAGE%\n",
                  {"Game.exe"},
                  {"German German"},
                  {"4 warning locale-folder"}}));

// An item of languages written as Steam's code or as a tag is meant as the
// language the code or the tag stands for, and the hint names that one.
TEST_F(FolderCheck, HintsTheLanguageAStoresCodeOrATagStandsFor) {
  // Two items are Steam's codes and two are language tags. For these a likeness in spelling
  // wouldn't do: "schinese" and "tchinese" differ in one letter, and "es-419" shares almost
  // nothing with the name it stands for.
  const struct {
    const char* Item;
    const char* Meant;
  } cases[] = {{"schinese", "Chinese Simplified"},
               {"tchinese", "Chinese Traditional"},
               {"pt-BR", "Brazilian"},
               {"es-419", "Latin American Spanish"}};
  for (const auto& c : cases) {
    // English comes first and is valid, so that the one finding must be about the second item and
    // the rest of the list is read as usual.
    const std::vector<Finding> findings =
        Check(CheckCase{"",
                        std::string("binarypath=Game.exe\nlanguages=English,") + c.Item + "\n",
                        {"Game.exe"},
                        {},
                        {}});
    // A code or a tag counts as a wrong name even though its meaning is known: the launcher
    // compares names exactly, so the check may only suggest the name and not accept the item.
    ASSERT_EQ(findings.size(), 1u) << c.Item;
    EXPECT_NE(findings[0].Text.find(std::string("did you mean '") + c.Meant + "'?"),
              std::string::npos)
        << findings[0].Text;
  }
}

// A key of the player's sources written with nothing the launcher can use
// is ignored as an absent one is: the same finding.
INSTANTIATE_TEST_SUITE_P(
    EmptyAsAbsent, FolderCheckCases,
    ::testing::Values(
        CheckCase{"GamesKeyAbsent",
                  "binarypath=Game.exe\nlanguages=English,German\nlanguage_source=game\n"
                  "game_language_file=%APPDATA%\\G\\game.ini\n",
                  {"Game.exe"},
                  {},
                  {"3 error no-player-file"}},
        CheckCase{"GamesKeyEmpty",
                  "binarypath=Game.exe\nlanguages=English,German\nlanguage_source=game\n"
                  "game_language_file=%APPDATA%\\G\\game.ini\ngame_language_key=\n",
                  {"Game.exe"},
                  {},
                  {"3 error no-player-file"}},
        CheckCase{"GamesKeyASectionAlone",
                  "binarypath=Game.exe\nlanguages=English,German\nlanguage_source=game\n"
                  "game_language_file=%APPDATA%\\G\\game.ini\ngame_language_key=Options/\n",
                  {"Game.exe"},
                  {},
                  {"3 error no-player-file"}},
        CheckCase{"SavedChoiceFileAbsent",
                  "binarypath=Game.exe\nlanguages=English,German\nchoose_language=first\n",
                  {"Game.exe"},
                  {},
                  {"3 error no-player-file"}},
        CheckCase{"SavedChoiceFileEmpty",
                  "binarypath=Game.exe\nlanguages=English,German\nchoose_language=first\n"
                  "player_language_file=\n",
                  {"Game.exe"},
                  {},
                  {"3 error no-player-file"}}));

// A forced language leaves the dialog unshown, as one language listed does.
INSTANTIATE_TEST_SUITE_P(
    DialogNeverShown, FolderCheckCases,
    ::testing::Values(
        CheckCase{"OneLanguageListed",
                  "binarypath=Game.exe\nlanguages=English\nchoose_language=always\n"
                  "player_language_file=%APPDATA%\\G\\language.txt\n",
                  {"Game.exe"},
                  {},
                  {"3 warning choose-language"}},
        CheckCase{"ALanguageForced",
                  "binarypath=Game.exe\nlanguages=English,German\nchoose_language=always\n"
                  "force_language=German\nplayer_language_file=%APPDATA%\\G\\language.txt\n",
                  {"Game.exe"},
                  {},
                  {"3 warning choose-language"}}));

// A name in the form of an 8.3 short name stands for a long one that only
// the player's disk can tell: which file it is, and whether it is a file of
// another role (LONGSA~1.TXT may be longsavedchoice.txt, the log).
INSTANTIATE_TEST_SUITE_P(
    ShortNames, FolderCheckCases,
    ::testing::Values(CheckCase{"AFileByItsShortName",
                                "binarypath=Game.exe\nlog_file=C:\\Logs\\LAUNCH~1.LOG\n",
                                {"Game.exe"},
                                {},
                                {"2 note short-name"}},
                      CheckCase{"AFolderOfAFileByItsShortName",
                                "binarypath=Game.exe\nlog_file=C:\\PROGRA~2\\Game\\launcher.log\n",
                                {"Game.exe"},
                                {},
                                {"2 note short-name"}},
                      CheckCase{
                          "ASavedChoiceBesideTheLog",
                          "binarypath=Game.exe\nlog_file=%LOCALAPPDATA%\\G\\longsavedchoice.txt\n"
                          "languages=English,German\nchoose_language=first\n"
                          "player_language_file=C:\\Users\\P\\LONGSA~1.TXT\n",
                          {"Game.exe"},
                          {},
                          {"5 note short-name"}},
                      CheckCase{"TildesOfLongNames",
                                "binarypath=Game.exe\nlog_file=C:\\Logs\\launch~a.log\n"
                                "working_folder=~1\n",
                                {"Game.exe"},
                                {"~1"},
                                {}},
                      CheckCase{"ANameTooLongForAShortOne",
                                "binarypath=Game.exe\nlog_file=C:\\Logs\\LAUNCHER~1.LOG\n",
                                {"Game.exe"},
                                {},
                                {}}));

// A log named as a folder is never written, on any machine; a file beside
// it is only the note of the launcher's folder.
INSTANTIATE_TEST_SUITE_P(LogNamesAFolder, FolderCheckCases,
                         ::testing::Values(CheckCase{"AFolder",
                                                     "binarypath=Game.exe\nlog_file=logs.log\n",
                                                     {"Game.exe"},
                                                     {"logs.log"},
                                                     {"2 warning log-file"}},
                                           CheckCase{"AFolderThroughTheVariable",
                                                     "binarypath=Game.exe\nexpand_variables=1\n"
                                                     "log_file=%LAUNCHER_DIR%\\Logs.log\n",
                                                     {"Game.exe"},
                                                     {"logs.log"},
                                                     {"3 warning log-file"}},
                                           CheckCase{"AFileBesideAFolder",
                                                     "binarypath=Game.exe\nlog_file=logs.log\n",
                                                     {"Game.exe"},
                                                     {"logs"},
                                                     {"2 note log-file"}}));

}  // namespace
