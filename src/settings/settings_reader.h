// Reading launcher_settings.cfg into a settings table. Without a byte-order
// mark each byte is one character of the same code; after a UTF-8 or UTF-16
// mark the rest is decoded (settings_encoding.h). Then, on characters: lines
// end at LF (a CR just before it is dropped); the first '=' divides key from
// value; a line without '=' is both; keys are lowered (A-Z only); the first
// line with a key wins; the character 26 ends the input. Nothing is trimmed
// and nothing is a comment.
#ifndef LAUNCHER_SETTINGS_SETTINGS_READER_H
#define LAUNCHER_SETTINGS_SETTINGS_READER_H

#include <cstddef>
#include <string>
#include <vector>

#include "base/text_codecs.h"
#include "settings/settings_table.h"

// Told of each line as it ends, before the table takes it: the key as
// written (not yet lowered), the value, whether the line had an '=', and
// whether ill-formed UTF-8 in it became U+FFFD.
typedef void (*SettingsLineObserver)(void* context, const std::wstring& key,
                                     const std::wstring& value, bool hasEquals, bool illFormed);

// The reader's place in a stream of bytes that arrives in pieces. The line
// being read is kept as its bytes, in blocks of a fixed size, so that its key
// and value can be made at their exact length when the line ends: a long
// line then costs its own size once more, not the spare room of a growing
// string.
struct SettingsReadState {
  std::vector<std::string> LineBlocks;
  std::size_t LineLength = 0;
  std::size_t EqualsAt = std::string::npos;  // the line's first '='
  bool PendingReturn = false;                // a CR waits to see whether LF follows
  bool Ended = false;                        // the character 26 was read
  SettingsEncoding Encoding = SettingsEncoding::Undecided;
  std::string MarkBytes;    // the first bytes, while they may begin a mark
  bool HasOddByte = false;  // UTF-16: a unit's first byte waits for its second
  char OddByte = 0;
  bool DroppedOddByte = false;  // the file ended in half a UTF-16 unit
  std::size_t Replaced = 0;     // U+FFFD made of ill-formed UTF-8 (as lines end)
  // A checker reads the lines, with their numbers, through this; the
  // launcher sets none.
  SettingsLineObserver LineObserver = nullptr;
  void* ObserverContext = nullptr;
};

// Lowers the capitals A-Z of a key, as the table stores it; other letters
// (those of 128-255 included) stay as they are.
void LowerSettingsKey(std::wstring& key);

// Feeds the next bytes of the file into `table`.
void FeedSettingsBytes(SettingsReadState& state, const char* bytes, std::size_t count,
                       SettingsTable& table);

// Ends the input: a last line without a line feed still counts.
void FinishSettingsBytes(SettingsReadState& state, SettingsTable& table);

// Reads a whole file's bytes into `table`.
void ParseSettings(const std::string& bytes, SettingsTable& table);

// Reads launcher_settings.cfg from the current directory into
// LauncherSettings. A file that cannot be opened leaves the table empty; a
// read error keeps what was read before it. Prints one line, naming the
// encoding, for a file with a byte-order mark, and nothing otherwise.
void LoadLauncherSettings();

// The stored value of `key`, or null when the table has no such key. The key
// must match exactly: callers pass the lower-case names. The key's string is
// made here, once, rather than at each of the many callers.
const std::wstring* FindSetting(const wchar_t* key);

// The settings file's name, beside the launcher.
extern const wchar_t LauncherSettingsFileName[];

#endif  // LAUNCHER_SETTINGS_SETTINGS_READER_H
