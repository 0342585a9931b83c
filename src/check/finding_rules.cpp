// Every finding the check can give: what pipelines and code-scanning
// services list as the check's rules, and what docs/findings.md has a
// section for, row by row.
#include "check/finding_rules.h"

#include <cstring>

// Holds the check's findings as one constant table and answers lookups into it. A caller that has
// the enum goes through RuleOf, which indexes the table directly, while a caller that has only
// text, such as a name given to accept a finding, goes through RuleNamed, which searches it. Names
// that are no longer in the table are kept in a list of their own, which IsRetiredRuleName
// searches. The direct index works only while the rows stand in the order of the Rule enum. The
// data is constant and filled in before any code runs, so the lookups need no setup and no order
// of calls.
const FindingRule FindingRules[] = {
    {Rule::NoSettings, "no-settings", FindingLevel::Error,
     "The folder has no launcher_settings.cfg", "findings.md#no-settings"},
    {Rule::NoBinarypath, "no-binarypath", FindingLevel::Error, "No line sets binarypath",
     "findings.md#no-binarypath"},
    {Rule::Utf16, "utf16", FindingLevel::Warning, "The file is UTF-16 without a byte-order mark",
     "findings.md#utf16"},
    {Rule::Utf16OddByte, "utf16-odd-byte", FindingLevel::Warning,
     "A UTF-16 file ends in half a character", "findings.md#utf16-odd-byte"},
    {Rule::Utf8Invalid, "utf8-invalid", FindingLevel::Error,
     "A line holds bytes that are not UTF-8", "findings.md#utf8-invalid"},
    {Rule::CrLineEnd, "cr-line-end", FindingLevel::Warning,
     "A line ends in a CR that no LF follows", "findings.md#cr-line-end"},
    {Rule::CtrlZ, "ctrl-z", FindingLevel::Warning, "A byte 26 (Ctrl+Z) ends the file early",
     "findings.md#ctrl-z"},
    {Rule::KeyBlank, "key-blank", FindingLevel::Warning,
     "White space around a key makes the line set nothing", "findings.md#key-blank"},
    {Rule::MisspeltKey, "misspelt-key", FindingLevel::Warning,
     "A key that is close to one the launcher reads", "findings.md#misspelt-key"},
    {Rule::UnknownKey, "unknown-key", FindingLevel::Warning, "A key the launcher does not read",
     "findings.md#unknown-key"},
    {Rule::MissingEquals, "missing-equals", FindingLevel::Warning, "A line without '='",
     "findings.md#missing-equals"},
    {Rule::DuplicateKey, "duplicate-key", FindingLevel::Warning,
     "A key set again, which the launcher ignores", "findings.md#duplicate-key"},
    {Rule::UnknownLanguage, "unknown-language", FindingLevel::Warning,
     "An item of languages that names no language", "findings.md#unknown-language"},
    {Rule::FlagValue, "flag-value", FindingLevel::Warning,
     "A flag value that the launcher reads as off", "findings.md#flag-value"},
    {Rule::NoEffect, "no-effect", FindingLevel::Warning, "A key that has no effect without another",
     "findings.md#no-effect"},
    {Rule::ForceLanguage, "force-language", FindingLevel::Error, "force_language names no language",
     "findings.md#force-language"},
    {Rule::LanguageSource, "language-source", FindingLevel::Warning,
     "language_source names a source the launcher does not know", "findings.md#language-source"},
    {Rule::LocaleFolder, "locale-folder", FindingLevel::Warning,
     "A locale folder that users need does not exist", "findings.md#locale-folder"},
    {Rule::LocaleFoldersMissing, "locale-folders-missing", FindingLevel::Error,
     "No locale folder that users need exists", "findings.md#locale-folders-missing"},
    {Rule::OutsideFolder, "outside-folder", FindingLevel::Note,
     "A path outside the folder, not checked here", "findings.md#outside-folder"},
    {Rule::VariablePath, "variable-path", FindingLevel::Note,
     "A path that hangs on the user's variables, not checked here", "findings.md#variable-path"},
    {Rule::NoVariables, "no-variables", FindingLevel::Note,
     "expand_variables is on, but nothing holds a variable", "findings.md#no-variables"},
    {Rule::EnvEmptyName, "env-empty-name", FindingLevel::Warning,
     "An environment item without a name", "findings.md#env-empty-name"},
    {Rule::EnvBlank, "env-blank", FindingLevel::Warning,
     "White space around '=' in an environment item", "findings.md#env-blank"},
    {Rule::EnvPercent, "env-percent", FindingLevel::Warning,
     "A variable reference that is not expanded", "findings.md#env-percent"},
    {Rule::EnvDuplicate, "env-duplicate", FindingLevel::Warning, "A variable set twice",
     "findings.md#env-duplicate"},
    {Rule::EnvSemicolon, "env-semicolon", FindingLevel::Warning,
     "A ';' between environment items, which the launcher does not split at",
     "findings.md#env-semicolon"},
    {Rule::EmptyBinarypath, "empty-binarypath", FindingLevel::Error, "The program path is empty",
     "findings.md#empty-binarypath"},
    {Rule::BinarypathQuotes, "binarypath-quotes", FindingLevel::Error,
     "The program path carries its own quotes", "findings.md#binarypath-quotes"},
    {Rule::ProgramMissing, "program-missing", FindingLevel::Error, "The program does not exist",
     "findings.md#program-missing"},
    {Rule::ProgramIsFolder, "program-is-folder", FindingLevel::Error,
     "The program path names a folder", "findings.md#program-is-folder"},
    {Rule::NotAProgram, "not-a-program", FindingLevel::Error,
     "The program file is not a Windows program", "findings.md#not-a-program"},
    {Rule::ProgramIsLauncher, "program-is-launcher", FindingLevel::Error,
     "The program is a build of this launcher", "findings.md#program-is-launcher"},
    {Rule::ProgramNotFound, "program-not-found", FindingLevel::Warning,
     "Windows will most likely not find the program", "findings.md#program-not-found"},
    {Rule::Utf8Text, "utf8-text", FindingLevel::Warning,
     "UTF-8 text in a file read a byte a character", "findings.md#utf8-text"},
    {Rule::NulByte, "nul-byte", FindingLevel::Warning, "A NUL byte ends a value early",
     "findings.md#nul-byte"},
    {Rule::ProgramX64, "program-x64", FindingLevel::Note,
     "An x64 program that 32-bit Windows cannot start", "findings.md#program-x64"},
    {Rule::Program64X86, "program64-x86", FindingLevel::Note,
     "A 32-bit program named as the x64 one", "findings.md#program64-x86"},
    {Rule::ProgramMachine, "program-machine", FindingLevel::Warning,
     "A program for a machine this Windows cannot run", "findings.md#program-machine"},
    {Rule::Elevation, "elevation", FindingLevel::Error, "The program asks for administrator",
     "findings.md#elevation"},
    {Rule::WorkingFolder, "working-folder", FindingLevel::Error,
     "The working folder the program needs does not exist", "findings.md#working-folder"},
    {Rule::ConsoleProgram, "console-program", FindingLevel::Warning,
     "A console program that would have no console", "findings.md#console-program"},
    {Rule::NewConsole, "new-console", FindingLevel::Note, "new_console with a graphical program",
     "findings.md#new-console"},
    {Rule::LogFile, "log-file", FindingLevel::Note,
     "A log in the launcher's folder, which players may not write", "findings.md#log-file"},
    {Rule::LogFileRefused, "log-file-refused", FindingLevel::Error,
     "A log the launcher refuses: it would destroy a file or reach a device",
     "findings.md#log-file-refused"},
    {Rule::StoreLanguage, "store-language", FindingLevel::Warning,
     "A store gives its players a language that languages does not list",
     "findings.md#store-language"},
    {Rule::StoreUnchecked, "store-unchecked", FindingLevel::Note,
     "A store's file the check could not find or read, not checked here",
     "findings.md#store-unchecked"},
    {Rule::GogPlayTask, "gog-play-task", FindingLevel::Warning,
     "GOG Galaxy's primary play task starts a program other than the launcher",
     "findings.md#gog-play-task"},
    {Rule::UnusedIgnore, "unused-ignore", FindingLevel::Note,
     "An accepted finding name that the check does not find", "findings.md#unused-ignore"},
    {Rule::NoPlayerFile, "no-player-file", FindingLevel::Error,
     "A source of the player's choice without the file it reads", "findings.md#no-player-file"},
    {Rule::ChooseLanguage, "choose-language", FindingLevel::Warning,
     "A language dialog that never shows", "findings.md#choose-language"},
    {Rule::PlayerFile, "player-file", FindingLevel::Warning,
     "A player's file in the game's own folder, which players may not write",
     "findings.md#player-file"},
    {Rule::PathName, "path-name", FindingLevel::Error,
     "A path with a name Windows cannot hold: a device's, a character no name may hold, or a "
     "blank or dot at its end",
     "findings.md#path-name"},
    {Rule::PathTooLong, "path-too-long", FindingLevel::Error, "A path longer than Windows takes",
     "findings.md#path-too-long"},
    {Rule::PlayerFileRefused, "player-file-refused", FindingLevel::Error,
     "A saved choice the launcher refuses to write, or a file of the player's or the game's it "
     "refuses to read: it would destroy a file or reach a device",
     "findings.md#player-file-refused"},
    {Rule::ShortName, "short-name", FindingLevel::Note,
     "A path with an 8.3 short name, whose file only the player's disk can tell",
     "findings.md#short-name"},
};
// Counted here because the header declares the table without a length: sizeof works only where the
// rows are in view, and other files need this number to walk them. It follows the table by itself
// when a row is added or removed, but it does not show whether the enum was changed along with it.
const std::size_t FindingRuleCount = sizeof(FindingRules) / sizeof(FindingRules[0]);

// Uses the enum's value as the row number, without a search or a check of Id. Rule::NoSettings is
// 0 and gives the first row, Rule::Utf16 is 2 and gives the third, "utf16". A row inserted,
// removed or moved without the same change to the enum would shift the rows after it, and findings
// would then carry another rule's name, level and page with no error from the compiler. A value
// cast from a number beyond the last enumerator would read past the table. The reference stays
// valid for as long as the program runs.
const FindingRule& RuleOf(Rule rule) { return FindingRules[static_cast<std::size_t>(rule)]; }

// Walks the table from the top and gives a pointer into it, which the caller must not free. `name`
// must be a terminated string and not null, since strcmp reads it at once. A retired name such as
// "utf8-bom" has no row and gives null here, so a caller that wants to tell it from a misspelt one
// has to ask IsRetiredRuleName as well.
const FindingRule* RuleNamed(const char* name) {
  // By reference, so that the address returned below is that of the table's row and not of a copy
  // that ends with the loop.
  for (const FindingRule& rule : FindingRules) {
    // The whole name has to match, case included: "utf16" finds its own row and not
    // "utf16-odd-byte", and "UTF16" finds none. Were two rows to share a name, the first would win
    // and the second could not be reached by name.
    if (std::strcmp(rule.Name, name) == 0) return &rule;
  }
  // Null is the ordinary answer for an unknown name, so the result has to be tested before it is
  // used.
  return nullptr;
}

// utf8-bom: a file marked UTF-8 is read as UTF-8, as the packager wrote it.
const char* const RetiredRuleNames[] = {"utf8-bom"};
// Taken from the list itself, so a name added there is counted without a change here.
const std::size_t RetiredRuleNameCount = sizeof(RetiredRuleNames) / sizeof(RetiredRuleNames[0]);

// Compares as RuleNamed does, exactly and with a `name` that must not be null. A retired name
// should stay out of FindingRules: in both places it would count as a current rule and a retired
// one at once.
bool IsRetiredRuleName(const char* name) {
  for (const char* retired : RetiredRuleNames) {
    if (std::strcmp(retired, name) == 0) return true;
  }
  // False says only that the name is not retired. It may be a current rule's, as "utf16" is, or no
  // rule's at all; RuleNamed tells these two apart.
  return false;
}
