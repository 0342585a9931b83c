// What the parts of the folder check share: the file's lines as the
// launcher's reader gave them, the table it made, and the findings so far.
#ifndef LAUNCHER_CHECK_CHECK_CONTEXT_H
#define LAUNCHER_CHECK_CHECK_CONTEXT_H

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/text_codecs.h"
#include "check/settings_check.h"
#include "language/language_names.h"
#include "settings/settings_keys.h"
#include "settings/settings_table.h"
#include "windows_model/windows_model.h"

struct CheckedLine {
  std::size_t Number;
  std::wstring Key;  // as written, before lowering
  std::wstring Value;
  bool HasEquals;
};

// What the check needs of the file's bytes, gathered as they are read.
struct FileFacts {
  SettingsEncoding Encoding = SettingsEncoding::Bytes;  // as the byte-order mark names it
  bool Utf16WithoutMark = false;  // no mark, and NUL in every other byte of the first piece
  bool DroppedOddByte = false;    // a UTF-16 file's last, odd byte
  bool LineFeed = false;          // any LF at all
  bool TextAfterCtrlZ = false;
  std::vector<std::size_t> IllFormedLines;  // UTF-8 that became U+FFFD
};

struct CheckContext {
  // The player's Windows as the preview's launch left it: the folder, and
  // what the launcher made there.
  WindowsModel Machine;
  CheckedWindows Windows;
  CheckedStore Store;
  FileFacts Facts;
  std::size_t LinesRead = 0;
  SettingsTable Table;                          // exactly the launcher's table
  std::map<std::wstring, std::size_t> KeyLine;  // the line each launcher key came from
  std::vector<Finding> Findings;
  std::map<std::string, std::size_t> Shown;    // findings listed, by name
  std::vector<SettingsLine>* Lines = nullptr;  // where the lines are kept, if anywhere
  const FindingFilter* Filter = nullptr;       // what the packager accepted, if asked

  // Lists a finding; past a number of one name, only counts it, as
  // compilers stop listing errors.
  // The text is the message, then "; " and the fix where there is one.
  void Add(Rule rule, std::size_t line, const std::string& message, const std::string& fix = "");
  // The same at a level other than the rule's own, where the manual gives
  // the rule more than one.
  void Add(Rule rule, FindingLevel level, std::size_t line, const std::string& message,
           const std::string& fix = "");
  // The value the launcher finds for `key`, or null.
  const std::wstring* Setting(const wchar_t* key) const {
    const SettingsTable::const_iterator found = Table.find(key);
    return found == Table.end() ? nullptr : &found->second;
  }
  // Whether a flag key is present and on, as the launcher reads it.
  bool FlagOn(const wchar_t* key) const;
  // Whether `languages` is present and lists `language`.
  bool ListsLanguage(const wchar_t* language) const;
  std::size_t LineOf(const wchar_t* key) const {
    const auto found = KeyLine.find(key);
    return found == KeyLine.end() ? 0 : found->second;
  }
  // A text for a message as the packager's editor shows it: the bytes the
  // characters came from in a file without a mark, UTF-8 of the characters
  // in a marked one.
  std::string EditorText(const std::wstring& text) const;
};

// How many findings of one name are listed; the rest are only counted.
extern const std::size_t ShownPerName;

// Whether the launcher reads a key (a row of settings_key_rows.h).
bool IsLauncherKey(const std::wstring& loweredKey);

// The bytes the characters came from, one a character: for the names of
// keys, and for showing UTF-8 text as an editor would.
std::string BytesOf(const std::wstring& text);

// A word with the capitals A-Z lowered and '_', '-' and blanks dropped.
std::wstring FoldedWord(const std::wstring& word);

// A text for a message, in single quotes: each character as the launcher
// reads it, control characters written as \t, \r, \0 and the like.
std::string Quoted(const std::wstring& text);

// The candidate closest to `word`: the same after lowering A-Z and dropping
// '_', '-' and blanks, or at most two letters off (a letter added, dropped,
// changed or two swapped). Null when none is that close.
const wchar_t* NearestWord(const std::wstring& word, const wchar_t* const* candidates,
                           std::size_t count);

// The launcher key that `word` most likely means: a near miss of one, or a
// word packagers write for it ("wait" for wait_for_exit); null for none.
const wchar_t* MeantKey(const std::wstring& word);

// "a, b and c", in UTF-8.
std::string Names(const std::vector<std::wstring>& names);
// "'a', 'b' and 'c'", each as Quoted writes it.
std::string QuotedNames(const std::vector<std::wstring>& names);

// Whether a real path names a file, or a folder, in any case.
bool IsFile(const std::filesystem::path& real);
bool IsFolder(const std::filesystem::path& real);

// The notes of a path outside the folder, and of one that hangs on
// variables: this machine cannot check them.
void NoteOutside(CheckContext& check, std::size_t line, const std::wstring& path);
void NoteVariables(CheckContext& check, std::size_t line, const std::wstring& value);

// The program key whose program starts on the Windows checked for, as the
// launcher decides it: binarypath64 where it is set and that Windows runs
// x64 programs, binarypath otherwise.
const wchar_t* StartedProgramKey(const CheckContext& check);

// The checks, each adding its findings.
void CheckFileEncoding(CheckContext& check);
void CheckLine(CheckContext& check, const CheckedLine& line);  // as the reader gives it
void CheckFlags(CheckContext& check);
void CheckLanguages(CheckContext& check);
void CheckEnvironmentVars(CheckContext& check);
void CheckForcedLanguage(CheckContext& check);
void CheckLanguageSource(CheckContext& check);
void CheckExpansion(CheckContext& check);
void CheckValueBytes(CheckContext& check);
void CheckIllFormedText(CheckContext& check);
void CheckLocaleFolders(CheckContext& check);
void CheckProgram(CheckContext& check);  // binarypath and binarypath64
void CheckWorkingFolder(CheckContext& check);
// What the stores give: the language where language_source asks them, and
// the program GOG Galaxy starts.
void CheckStoreLanguages(CheckContext& check);
void CheckLogFile(CheckContext& check);
// Names Windows cannot hold, in each path key and the launcher's folder, and
// paths longer than Windows takes.
void CheckPathNames(CheckContext& check);
void CheckShortNames(CheckContext& check);
void CheckPathLengths(CheckContext& check);
void CheckPlayerChoice(CheckContext& check);
// A console program that would have no console, and new_console where it
// does nothing; `line` is the program key's.
void CheckSubsystem(CheckContext& check, std::size_t line, const std::wstring& name,
                    std::uint16_t subsystem);

// Every language name the launcher knows: the twelve, then the further ones.
const std::vector<const wchar_t*>& KnownLanguageNames();

// The language name that force_language names, as the launcher takes it
// (trimmed, exact); null when the key is absent or names none.
const wchar_t* ForcedLanguageName(const CheckContext& check);

// A value with %LAUNCHER_DIR%, which the launcher sets of its own under
// expand_variables, replaced by the launcher's folder; the value as it
// stands without expansion.
std::wstring WithLauncherDirectory(const CheckContext& check, const std::wstring& value);

// A value with the variables the launcher sets of its own before the locale
// step put in for `language`: %LAUNCHER_DIR%, %LAUNCHER_LANGUAGE% and, for a
// language that has one, %LAUNCHER_LANGUAGE_CODE%.
std::wstring WithLauncherVariables(const CheckContext& check, const std::wstring& value,
                                   const wchar_t* language);

// A file key's value as a path from the launcher's folder where it names
// that folder through %LAUNCHER_DIR% ("%LAUNCHER_DIR%\a.log" is "a.log"), so
// that both spellings are judged alike; the value as written otherwise.
std::wstring FromLauncherDirectory(const CheckContext& check, const std::wstring& value);

// Whether a value's disk paths hang on variables that the launcher will
// expand, so that this machine cannot check them.
bool DependsOnVariables(const CheckContext& check, const std::wstring& value);

// The languages a user can end up with, as the locale folder uses them:
// each listed language name plus English (their codes when iso_language is
// on), or every language name when there is no `languages` key. Each comes
// with the names of the languages that give it.
struct ReachableLanguage {
  std::wstring Language;
  std::vector<std::wstring> From;
};
std::vector<ReachableLanguage> ReachableLanguages(const CheckContext& check);

// The working folders users can start in: the launcher's folder when there
// is no `localepath`, otherwise each reachable locale folder, as the
// launcher composes it, with the languages that use it.
struct WorkingFolder {
  std::wstring Path;  // relative to the launcher's folder, or absolute
  std::vector<std::wstring> Languages;
};
std::vector<WorkingFolder> WorkingFolders(const CheckContext& check);

#endif  // LAUNCHER_CHECK_CHECK_CONTEXT_H
