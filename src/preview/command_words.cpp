#include "preview/command_words.h"

CommandWords ReadCommandWords(const std::vector<std::wstring>& arguments) {
  CommandWords words;
  for (const std::wstring& argument : arguments) {
    const bool options = words.FoldersFrom > words.Items.size();
    if (options && argument == L"--") {
      words.FoldersFrom = words.Items.size();
      continue;
    }
    const std::wstring::size_type equals = argument.find(L'=');
    // "--=x" names no option: it is left whole, for the parser to refuse.
    if (options && argument.compare(0, 2, L"--") == 0 && equals != std::wstring::npos &&
        equals > 2) {
      words.Items.push_back(argument.substr(0, equals));
      words.Attached.push_back(false);
      words.Items.push_back(argument.substr(equals + 1));
      words.Attached.push_back(true);
      continue;
    }
    words.Items.push_back(argument);
    words.Attached.push_back(false);
  }
  return words;
}
