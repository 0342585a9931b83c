/*
 * Finds the path of the first primary file task in the playTasks array of a JSON text, without
 * building a tree of it. One cursor moves forward through mutually recursive readers for values,
 * objects and arrays, which pass the result along by reference. Flags handed down the calls tell a
 * reader whether it is at the top level or inside playTasks, so that equal names deeper down do
 * not count. A reader that returns false may leave the cursor anywhere, and the failure ends the
 * whole reading.
 */
#include "check/gog_play_task.h"

#include "stores/gog_info.h"

namespace {

// A cursor over JSON text; every step checks the end.
struct Scanner {
  const char* At;
  // One past the last byte; the text needs no closing NUL.
  const char* End;
  // Objects and arrays now open. The limit on it bounds the recursion, and with it the stack,
  // whatever the text holds.
  std::size_t Depth = 0;
};

void SkipBlanks(Scanner& s) {
  while (s.At < s.End && (*s.At == ' ' || *s.At == '\t' || *s.At == '\n' || *s.At == '\r')) ++s.At;
}

// A string's text, its escapes undone.
bool ReadString(Scanner& s, std::string& text) {
  if (s.At >= s.End || *s.At != '"') return false;
  const char* inside = ++s.At;
  while (s.At < s.End && *s.At != '"') {
    if (*s.At == '\\' && s.End - s.At < 2) return false;
    // An escape is stepped over as a pair, so the quote in \" does not end the string.
    s.At += *s.At == '\\' ? 2 : 1;
  }
  if (s.At >= s.End) return false;
  const std::size_t size = static_cast<std::size_t>(s.At - inside);
  ++s.At;
  return DecodeJsonString(inside, size, text);
}

// What follows the word is not looked at here: after "truex" the cursor stands on 'x', where the
// caller finds neither a comma nor a closing bracket and fails.
bool SkipWord(Scanner& s, const char* word) {
  for (; *word != '\0'; ++word, ++s.At) {
    if (s.At >= s.End || *s.At != *word) return false;
  }
  return true;
}

// What a play task says of itself.
struct Task {
  // The defaults make a task without the key fail the test at the end of ReadObject.
  bool Primary = false;
  bool FileTask = false;
  bool HasPath = false;
  std::string Path;
};

// One value; objects in the top level's playTasks array are read as tasks,
// and the first primary file task found is kept.
bool ReadValue(Scanner& s, bool inPlayTasks, bool topLevel, std::string& found, bool& haveFound);

// The cursor must stand on '{', and the caller has already counted the depth.
bool ReadObject(Scanner& s, bool isTask, bool topLevel, std::string& found, bool& haveFound) {
  ++s.At;
  Task task;
  SkipBlanks(s);
  if (s.At < s.End && *s.At == '}') {
    ++s.At;
    return true;
  }
  for (;;) {
    SkipBlanks(s);
    std::string key;
    if (!ReadString(s, key)) return false;
    SkipBlanks(s);
    if (s.At >= s.End || *s.At != ':') return false;
    ++s.At;
    SkipBlanks(s);
    const bool playTasks = topLevel && key == "playTasks";
    // The value is read twice: first by ReadValue, which checks it and finds its end, then for a
    // task by a second cursor confined to that span. A value of the wrong type, such as "true" in
    // quotes for isPrimary, simply does not qualify.
    const char* valueAt = s.At;
    if (!ReadValue(s, playTasks, false, found, haveFound)) return false;
    if (isTask) {
      Scanner value{valueAt, s.At};
      std::string text;
      if (key == "isPrimary") task.Primary = SkipWord(value, "true");
      if (key == "type") task.FileTask = ReadString(value, text) && text == "FileTask";
      if (key == "path") task.HasPath = ReadString(value, task.Path);
    }
    SkipBlanks(s);
    if (s.At < s.End && *s.At == ',') {
      ++s.At;
      continue;
    }
    if (s.At >= s.End || *s.At != '}') return false;
    ++s.At;
    break;
  }
  // Judged after the closing brace, since the keys may come in any order.
  if (isTask && !haveFound && task.Primary && task.FileTask && task.HasPath) {
    found = task.Path;
    haveFound = true;
  }
  return true;
}

bool ReadArray(Scanner& s, bool inPlayTasks, std::string& found, bool& haveFound) {
  ++s.At;
  SkipBlanks(s);
  if (s.At < s.End && *s.At == ']') {
    ++s.At;
    return true;
  }
  for (;;) {
    SkipBlanks(s);
    if (s.At < s.End && *s.At == '{' && inPlayTasks) {
      // This call goes past ReadValue, which counts the depth for other values, so it is counted
      // here.
      if (++s.Depth > GogInfoMaxDepth || !ReadObject(s, true, false, found, haveFound)) {
        return false;
      }
      --s.Depth;
    } else if (!ReadValue(s, false, false, found, haveFound)) {
      return false;
    }
    SkipBlanks(s);
    if (s.At < s.End && *s.At == ',') {
      ++s.At;
      continue;
    }
    if (s.At >= s.End || *s.At != ']') return false;
    ++s.At;
    return true;
  }
}

bool ReadValue(Scanner& s, bool inPlayTasks, bool topLevel, std::string& found, bool& haveFound) {
  SkipBlanks(s);
  if (s.At >= s.End) return false;
  const char c = *s.At;
  if (c == '{' || c == '[') {
    if (++s.Depth > GogInfoMaxDepth) return false;
    const bool read = c == '{' ? ReadObject(s, false, topLevel, found, haveFound)
                               : ReadArray(s, inPlayTasks, found, haveFound);
    --s.Depth;
    return read;
  }
  if (c == '"') {
    std::string text;
    return ReadString(s, text);
  }
  if (c == 't') return SkipWord(s, "true");
  if (c == 'f') return SkipWord(s, "false");
  if (c == 'n') return SkipWord(s, "null");
  // A number: its characters, which nothing here needs the value of.
  const char* start = s.At;
  // The form of the number is not checked; "1-2" passes.
  while (s.At < s.End && ((*s.At >= '0' && *s.At <= '9') || *s.At == '-' || *s.At == '+' ||
                          *s.At == '.' || *s.At == 'e' || *s.At == 'E')) {
    ++s.At;
  }
  // No number character at all means no value, which also rejects the ']' after a trailing comma.
  return s.At > start;
}

}  // namespace

// `path` is written on success alone; on false it keeps what it held.
bool GogPrimaryPlayTask(const char* bytes, std::size_t size, std::string& path) {
  Scanner s{bytes, bytes + size};
  // A UTF-8 byte-order mark, which some editors write.
  if (size >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF') s.At += 3;
  SkipBlanks(s);
  if (s.At >= s.End || *s.At != '{') return false;
  std::string found;
  bool haveFound = false;
  if (!ReadValue(s, false, true, found, haveFound)) return false;
  SkipBlanks(s);
  // Text after the top-level object makes the whole result false, even when a task was found.
  if (s.At != s.End || !haveFound) return false;
  path = found;
  return true;
}
