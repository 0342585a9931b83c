#include "preview/finding_explanations.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// Embedded by the build, byte for byte (cmake/embed_text.cmake).
extern const char FindingsPage[];
extern const std::size_t FindingsPageSize;

namespace {

const char Heading[] = "\n## `";

// Where the section that starts at `at` ends: at the next heading, or the end.
std::size_t SectionEnd(const std::string& page, std::size_t at) {
  // Searching from `at + 1` steps past the section's own heading.
  const std::size_t next = page.find(Heading, at + 1);
  return next == std::string::npos ? page.size() : next;
}

}  // namespace

const std::string& FindingsPageText() {
  static const std::string page(FindingsPage, FindingsPageSize);
  return page;
}

std::string FindingExplanation(const std::string& name) {
  const std::string& page = FindingsPageText();
  // The closing backtick and line end keep a name from matching a longer one that begins with it.
  const std::size_t at = page.find(std::string(Heading) + name + "`\n");
  if (at == std::string::npos) return "";
  std::string section = page.substr(at + 1, SectionEnd(page, at) - at - 1);
  while (!section.empty() && section.back() == '\n') section.pop_back();
  return section + "\n";
}

std::vector<std::string> ExplainedFindingNames() {
  const std::string& page = FindingsPageText();
  std::vector<std::string> names;
  for (std::size_t at = page.find(Heading); at != std::string::npos;
       at = page.find(Heading, at + 1)) {
    const std::size_t start = at + std::strlen(Heading);
    const std::size_t close = page.find('`', start);
    if (close != std::string::npos) names.push_back(page.substr(start, close - start));
  }
  return names;
}

std::vector<std::string> FindingLevels(const std::string& name) {
  static const char Label[] = "- **Level:** ";
  static const char* const Levels[] = {"error", "warning", "note"};
  const std::string section = FindingExplanation(name);
  std::vector<std::string> levels;
  for (std::size_t at = section.find(Label); at != std::string::npos;
       at = section.find(Label, at + 1)) {
    const std::size_t end = section.find('\n', at);
    const std::string line = section.substr(at, end == std::string::npos ? end : end - at);
    // Whole words only, wherever the line names them: "error (warning with ...)".
    std::string word;
    for (std::size_t i = std::strlen(Label); i <= line.size(); ++i) {
      const char c = i < line.size() ? line[i] : ' ';
      if (c >= 'a' && c <= 'z') {
        word += c;
        continue;
      }
      const bool level = std::find(std::begin(Levels), std::end(Levels), word) != std::end(Levels);
      if (level && std::find(levels.begin(), levels.end(), word) == levels.end()) {
        levels.push_back(word);
      }
      word.clear();
    }
  }
  return levels;
}
