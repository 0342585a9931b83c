// Every finding the check can give, as data: its stable name, the level it
// has, what it is about and its section of the manual. The check names a
// rule by its enum; the name, the level and the fix never come from a
// message's text.
#ifndef LAUNCHER_CHECK_FINDING_RULES_H
#define LAUNCHER_CHECK_FINDING_RULES_H

#include <cstddef>

enum class FindingLevel { Note, Warning, Error };

// In the order of the table (and of docs/findings.md).
enum class Rule {
  NoSettings,
  NoBinarypath,
  Utf16,
  Utf16OddByte,
  Utf8Invalid,
  CrLineEnd,
  CtrlZ,
  KeyBlank,
  MisspeltKey,
  UnknownKey,
  MissingEquals,
  DuplicateKey,
  UnknownLanguage,
  FlagValue,
  NoEffect,
  ForceLanguage,
  LanguageSource,
  LocaleFolder,
  LocaleFoldersMissing,
  OutsideFolder,
  VariablePath,
  NoVariables,
  EnvEmptyName,
  EnvBlank,
  EnvPercent,
  EnvDuplicate,
  EnvSemicolon,
  EmptyBinarypath,
  BinarypathQuotes,
  ProgramMissing,
  ProgramIsFolder,
  NotAProgram,
  ProgramIsLauncher,
  ProgramNotFound,
  Utf8Text,
  NulByte,
  ProgramX64,
  Program64X86,
  ProgramMachine,
  Elevation,
  WorkingFolder,
  ConsoleProgram,
  NewConsole,
  LogFile,
  LogFileRefused,
  StoreLanguage,
  StoreUnchecked,
  GogPlayTask,
  UnusedIgnore,
  NoPlayerFile,
  ChooseLanguage,
  PlayerFile,
  PathName,
  PathTooLong,
  PlayerFileRefused,
  ShortName
};

struct FindingRule {
  Rule Id;
  const char* Name;     // what --ignore, the lines that accept and pipelines name
  FindingLevel Level;   // its level, where the manual gives it a second one its first
  const char* Summary;  // what it is about, in one line
  const char* Page;     // its section of the manual, relative to docs/
};

// Indexed by Rule.
extern const FindingRule FindingRules[];
extern const std::size_t FindingRuleCount;

const FindingRule& RuleOf(Rule rule);

// The rule of a stable name, or null.
const FindingRule* RuleNamed(const char* name);

// Names the check once gave and gives no more. They are still taken where
// findings are accepted, so that a pipeline that accepts one keeps
// running; that they accept nothing is noted as for any other name.
extern const char* const RetiredRuleNames[];
extern const std::size_t RetiredRuleNameCount;
bool IsRetiredRuleName(const char* name);

#endif  // LAUNCHER_CHECK_FINDING_RULES_H
