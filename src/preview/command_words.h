// The command line as launcher-preview reads it, in the conventions linters
// keep: "--name=value" is "--name value", and "--" ends the options, so
// that every word after it is a folder, even one that begins with '-'.
#ifndef LAUNCHER_PREVIEW_COMMAND_WORDS_H
#define LAUNCHER_PREVIEW_COMMAND_WORDS_H

#include <cstddef>
#include <string>
#include <vector>

struct CommandWords {
  std::vector<std::wstring> Items;
  // Parallel to Items: the value was written after '=' of the option
  // before it, so that an option which takes none can say so.
  std::vector<bool> Attached;
  std::size_t FoldersFrom = static_cast<std::size_t>(-1);  // every item from here is a folder
};

CommandWords ReadCommandWords(const std::vector<std::wstring>& arguments);

#endif  // LAUNCHER_PREVIEW_COMMAND_WORDS_H
