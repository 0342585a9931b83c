// The rows of the keys tied to what reads them and to what the manual
// says of them: the launcher names no key outside the rows and none of
// its own, every row is read, the manual's key tables list the rows with
// their forms, and the file roles are the rows' programs and files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "check/check_context.h"
#include "files/file_roles.h"
#include "settings/settings_keys.h"

namespace fs = std::filesystem;

namespace {

std::string SourceText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Narrow(const wchar_t* text) {
  std::string narrow;
  while (*text != L'\0') narrow += static_cast<char>(*text++);
  return narrow;
}

// Every C++ file of the product, by its path below src/.
std::map<std::string, std::string> ProductSources() {
  std::map<std::string, std::string> sources;
  const fs::path src = fs::path(LAUNCHER_SOURCE_DIR) / "src";
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    const std::string ending = entry.path().extension().string();
    if (ending != ".cpp" && ending != ".h") continue;
    sources[fs::relative(entry.path(), src).generic_string()] = SourceText(entry.path());
  }
  return sources;
}

// The launcher's own rooms: what launcher.exe is built of.
bool IsLauncherSource(const std::string& path) {
  return path.rfind("check/", 0) != 0 && path.rfind("preview/", 0) != 0 &&
         path.rfind("selftest/", 0) != 0 && path != "settings/settings_key_rows.h";
}

std::set<std::string> RowIds() {
  std::set<std::string> ids;
  for (const SettingsKeyRow& row : SettingsKeyRows) ids.insert(row.Id);
  return ids;
}

std::set<std::string> RowNames() {
  std::set<std::string> names;
  for (const SettingsKeyRow& row : SettingsKeyRows) names.insert(Narrow(row.Name));
  return names;
}

// The lines of a page's table that begin as `header` does, up to the
// table's end.
std::vector<std::string> TableLines(const std::string& page, const std::string& header) {
  std::vector<std::string> lines;
  const std::string::size_type at = page.find(header);
  if (at == std::string::npos) return lines;
  std::istringstream in(page.substr(at));
  std::string line;
  std::getline(in, line);  // the header
  std::getline(in, line);  // |---|
  while (std::getline(in, line) && line.rfind("| ", 0) == 0) lines.push_back(line);
  return lines;
}

// The cells of a table's line, as written between the bars.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string::size_type start = 1;
  for (std::string::size_type bar = line.find(" | ", start); bar != std::string::npos;
       bar = line.find(" | ", start)) {
    cells.push_back(line.substr(start + 1, bar - start - 1));
    start = bar + 2;
  }
  cells.push_back(line.substr(start + 1, line.size() - start - 3));
  return cells;
}

std::vector<std::string> Backticked(const std::string& cell) {
  std::vector<std::string> words;
  const std::regex word("`([^`]*)`");
  for (std::sregex_iterator it(cell.begin(), cell.end(), word), end; it != end; ++it) {
    words.push_back((*it)[1]);
  }
  return words;
}

TEST(SettingsKeys, TheLauncherAsksForKeysByTheirRowsAlone) {
  const std::set<std::string> ids = RowIds();
  // A call's first argument: a row's constant, or a parameter that one is
  // handed through (`key`).
  const std::regex call("\\b(FindSetting|ReadFlagSetting)\\(([^,()]*)[,)]");
  std::size_t calls = 0;
  for (const auto& source : ProductSources()) {
    const std::string& text = source.second;
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
      const std::string argument = (*it)[2];
      if (argument.rfind("const ", 0) == 0) continue;  // the declaration itself
      ++calls;
      EXPECT_TRUE(ids.count(argument) == 1 || argument == "key")
          << source.first << ": " << (*it)[0] << " names no row of settings_key_rows.h";
    }
  }
  EXPECT_GT(calls, SettingsKeyCount);
}

TEST(SettingsKeys, NoSourceWritesAKeysNameAgain) {
  const std::set<std::string> names = RowNames();
  // Keys are wide text everywhere; a narrow word is another file's (GOG's
  // "languages"). A key with its '=' begins a line of settings.
  const std::regex literal("L\"([a-z0-9_]+)(=[^\"]*)?\"");
  for (const auto& source : ProductSources()) {
    if (source.first == "settings/settings_key_rows.h") continue;
    const std::string& text = source.second;
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) {
      const std::string word = (*it)[1];
      // language_source's own word for the command line shares a key's name.
      if (word == "arguments" && source.first == "check/check_values.cpp") continue;
      EXPECT_EQ(names.count(word), 0u) << source.first << ": " << (*it)[0]
                                       << " writes a key's name again: name it by its constant";
    }
  }
}

TEST(SettingsKeys, TheLauncherReadsEveryRow) {
  std::string launcher;
  for (const auto& source : ProductSources()) {
    if (IsLauncherSource(source.first)) launcher += source.second;
  }
  for (const SettingsKeyRow& row : SettingsKeyRows) {
    EXPECT_TRUE(std::regex_search(launcher, std::regex(std::string("\\b") + row.Id + "\\b")))
        << row.Id << " is a row that the launcher never reads";
  }
}

TEST(SettingsKeys, TheReadmeListsEveryRowOnce) {
  const std::string readme = SourceText(fs::path(LAUNCHER_SOURCE_DIR) / "README.md");
  std::multiset<std::string> listed;
  for (const std::string& line : TableLines(readme, "| key | what it does | page |")) {
    for (const std::string& key : Backticked(Cells(line).at(0))) listed.insert(key);
  }
  const std::set<std::string> names = RowNames();
  EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), names);
  EXPECT_EQ(listed.size(), names.size());
}

TEST(SettingsKeys, TheManualsKeyTableGivesEveryRowWithItsForm) {
  const std::string page = SourceText(fs::path(LAUNCHER_SOURCE_DIR) / "docs/settings.md");
  const std::vector<std::string> lines =
      TableLines(page, "| key | form | effect when present | when absent |");
  std::set<std::string> listed;
  for (const std::string& line : lines) {
    const std::vector<std::string> cells = Cells(line);
    const std::vector<std::string> keys = Backticked(cells.at(0));
    ASSERT_EQ(keys.size(), 1u) << line;
    std::wstring key(keys[0].begin(), keys[0].end());
    const SettingsKeyRow* row = FindKeyRow(key);
    ASSERT_NE(row, nullptr) << keys[0] << " is in docs/settings.md but no row";
    EXPECT_EQ(cells.at(1), KeyFormWords(row->Form)) << keys[0];
    EXPECT_TRUE(listed.insert(keys[0]).second) << keys[0] << " is listed twice";
  }
  EXPECT_EQ(listed, RowNames());
}

TEST(SettingsKeys, TheFileRolesAreTheRowsOfFilesAndProgramsExpandedAsTheRowsSay) {
  std::set<std::wstring> roleKeys;
  for (std::size_t i = 0; i < FileRoleCount; ++i) {
    const FileRoleRow& role = FileRoleRows[i];
    if (role.Key == nullptr) continue;
    roleKeys.insert(role.Key);
    const SettingsKeyRow* row = FindKeyRow(role.Key);
    ASSERT_NE(row, nullptr) << Narrow(role.Key);
    const bool program = role.Path == RolePath::Program;
    EXPECT_EQ(row->Path, program ? KeyPathKind::Program : KeyPathKind::File) << Narrow(role.Key);
    EXPECT_EQ(row->Expansion, program ? KeyExpansion::UnderFlag : KeyExpansion::Always)
        << Narrow(role.Key);
  }
  // Every program and file a key names has its role; the files the
  // launcher names of its own are among them.
  for (const SettingsKeyRow& row : SettingsKeyRows) {
    const bool role = row.Path == KeyPathKind::Program || row.Path == KeyPathKind::File;
    EXPECT_EQ(roleKeys.count(row.Name), role ? 1u : 0u) << Narrow(row.Name);
    if (row.Expansion == KeyExpansion::Always) {
      EXPECT_EQ(row.Path, KeyPathKind::File) << Narrow(row.Name);
    }
  }
}

TEST(SettingsKeys, EachNearMissMeansItsOwnKey) {
  std::set<std::wstring> seen;
  std::size_t words = 0;
  for (const SettingsKeyRow& row : SettingsKeyRows) {
    std::wistringstream in(row.NearMisses);
    for (std::wstring word; in >> word; ++words) {
      EXPECT_EQ(FoldedWord(word), word) << Narrow(row.Name);
      EXPECT_TRUE(seen.insert(word).second) << Narrow(word.c_str()) << " is in two rows";
      EXPECT_EQ(FindKeyRow(word), nullptr) << Narrow(word.c_str()) << " is a key";
      const wchar_t* meant = MeantKey(word);
      ASSERT_NE(meant, nullptr) << Narrow(word.c_str());
      EXPECT_EQ(std::wstring(meant), row.Name) << Narrow(word.c_str());
    }
  }
  EXPECT_GT(words, 0u);
}

}  // namespace
