#include "preview/first_settings.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "check/check_context.h"
#include "check/program_file.h"
#include "check/settings_check.h"
#include "language/language_names.h"
#include "platform/preview_platform.h"
#include "preview/preview_report.h"
#include "settings/settings_reader.h"

namespace fs = std::filesystem;

namespace {

const char SettingsName[] = "launcher_settings.cfg";

std::string Text(const std::wstring& text) { return Utf8FromUtf16(text); }

// Letters added, dropped or changed to turn one word into the other.
std::size_t Distance(const std::wstring& a, const std::wstring& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The programs beside the launcher: files ending in .exe that Windows would
// start, the launcher itself aside.
std::vector<std::wstring> Programs(const fs::path& folder) {
  std::vector<std::wstring> programs;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::wstring name = PreviewShownPath(it->path().filename());
    std::wstring lowered = name;
    LowerSettingsKey(lowered);
    if (lowered.size() < 5 || lowered.compare(lowered.size() - 4, 4, L".exe") != 0 ||
        lowered == L"launcher.exe" || !it->is_regular_file(error)) {
      continue;
    }
    if (ReadProgramPath(it->path()).IsProgram) programs.push_back(name);
  }
  std::sort(programs.begin(), programs.end());
  return programs;
}

// The language a folder name ends in, by name or by code, and the prefix
// before it; the longest name wins ("Latin American Spanish" over
// "Spanish").
bool SplitLocaleFolder(const std::wstring& name, std::wstring& prefix, const wchar_t*& language,
                       bool& code) {
  std::size_t best = 0;
  auto consider = [&](const wchar_t* word, const wchar_t* named, bool isCode) {
    const std::wstring text = word;
    if (text.size() <= best || text.size() > name.size() ||
        name.compare(name.size() - text.size(), text.size(), text) != 0) {
      return;
    }
    const std::size_t rest = name.size() - text.size();
    if (rest != 0 && (rest < 2 || name[rest - 1] != L' ')) return;
    best = text.size();
    prefix = rest == 0 ? L"" : name.substr(0, rest - 1);
    language = named;
    code = isCode;
  };
  for (const wchar_t* known : KnownLanguageNames()) consider(known, known, false);
  // A code stands for the first language that has it: ES for Spanish, PT
  // for Brazilian, ZH for Chinese Simplified.
  for (std::size_t row = IsoCodeTableSize; row > 0; --row) {
    consider(IsoCodeTable[row - 1].Code, IsoCodeTable[row - 1].Language, true);
  }
  for (std::size_t row = 0; row < FurtherLanguageTableSize; ++row) {
    bool taken = false;
    for (std::size_t seed = 0; seed < IsoCodeTableSize; ++seed) {
      taken = taken || std::wstring(IsoCodeTable[seed].Code) == FurtherLanguageTable[row].Code;
    }
    if (!taken) consider(FurtherLanguageTable[row].Code, FurtherLanguageTable[row].Language, true);
  }
  return best != 0;
}

struct FolderGroup {
  std::vector<std::wstring> Languages;
  std::vector<std::wstring> Folders;
};

void ReadLocaleFolders(const fs::path& folder, FirstSettings& settings) {
  // By prefix and kind of name, each language once.
  std::map<std::pair<std::wstring, bool>, FolderGroup> groups;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_directory(error)) continue;
    const std::wstring name = PreviewShownPath(it->path().filename());
    std::wstring prefix;
    const wchar_t* language = nullptr;
    bool code = false;
    if (!SplitLocaleFolder(name, prefix, language, code)) continue;
    FolderGroup& group = groups[{prefix, code}];
    if (std::find(group.Languages.begin(), group.Languages.end(), language) !=
        group.Languages.end()) {
      continue;
    }
    group.Languages.push_back(language);
    group.Folders.push_back(name);
  }
  const FolderGroup* best = nullptr;
  for (const auto& group : groups) {
    if (best == nullptr || group.second.Languages.size() > best->Languages.size()) {
      best = &group.second;
      settings.LocalePrefix = group.first.first;
      settings.Codes = group.first.second;
    }
  }
  if (best == nullptr) return;
  // In the order of the language tables, as a packager would list them.
  for (const wchar_t* known : KnownLanguageNames()) {
    const auto at = std::find(best->Languages.begin(), best->Languages.end(), known);
    if (at == best->Languages.end()) continue;
    settings.Languages.push_back(known);
    settings.Folders.push_back(best->Folders[at - best->Languages.begin()]);
  }
  settings.LanguageOnly = settings.LocalePrefix.empty();
}

bool BeyondAscii(const std::wstring& text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c > 127; });
}

std::string Joined(const std::vector<std::wstring>& names, const char* separator) {
  std::string text;
  for (const std::wstring& name : names) text += (text.empty() ? "" : separator) + Text(name);
  return text;
}

// Writes the file beside its final name and links it into place, which
// fails rather than replace a file that appeared meanwhile.
bool Publish(const fs::path& folder, const std::string& bytes, std::string& error) {
  const fs::path final = folder / SettingsName;
  const fs::path temporary = folder / (std::string(SettingsName) + ".new");
  std::error_code status;
  // Made new: what already has its name (a packager's draft, a link to a
  // file elsewhere, a FIFO) is not ours to write through or remove.
  const NewPreviewFile made = WriteNewPreviewFile(temporary, bytes);
  if (made != NewPreviewFile::Written) {
    error = "cannot write in the folder " + Text(PreviewShownPath(folder));
    if (made == NewPreviewFile::Taken) {
      error += " (" + std::string(SettingsName) + ".new is in the way; it is left as it is)";
    }
    return false;
  }
  fs::create_hard_link(temporary, final, status);
  if (status && !fs::exists(final)) {
    // A file system without hard links: nothing is there, so a rename
    // replaces nothing.
    status.clear();
    fs::rename(temporary, final, status);
    if (status) {
      fs::remove(temporary, status);
      error = "cannot write " + std::string(SettingsName) + " in " + Text(PreviewShownPath(folder));
      return false;
    }
    return true;
  }
  const bool linked = !status;
  fs::remove(temporary, status);
  if (!linked)
    error = std::string(SettingsName) + " appeared in the folder meanwhile; left as it is";
  return linked;
}

}  // namespace

bool ReadFirstSettings(const fs::path& folder, FirstSettings& settings, std::string& error) {
  const std::vector<std::wstring> programs = Programs(folder);
  if (programs.empty()) {
    error = "no program beside the launcher in " + Text(PreviewShownPath(folder)) +
            ": put the game's .exe there first";
    return false;
  }
  // The program whose name is nearest the folder's ("MyGame" for MyGame.exe).
  const std::wstring folderName = FoldedWord(PreviewShownPath(folder.filename()));
  std::size_t best = static_cast<std::size_t>(-1);
  for (const std::wstring& program : programs) {
    const std::size_t distance =
        Distance(FoldedWord(program.substr(0, program.size() - 4)), folderName);
    if (distance < best) {
      best = distance;
      settings.Program = program;
    }
  }
  for (const std::wstring& program : programs) {
    if (program != settings.Program) settings.Others.push_back(program);
  }
  ReadLocaleFolders(folder, settings);
  return true;
}

std::string FirstSettingsFile(const FirstSettings& settings) {
  std::vector<std::wstring> lines = {L"binarypath=" + settings.Program};
  if (!settings.Languages.empty()) {
    std::wstring languages = L"languages=";
    for (std::size_t i = 0; i < settings.Languages.size(); ++i) {
      languages += (i == 0 ? L"" : L",") + settings.Languages[i];
    }
    lines.push_back(languages);
    if (settings.Codes) lines.push_back(L"iso_language=1");
    if (settings.LanguageOnly) lines.push_back(L"language_path_only=1");
    lines.push_back(L"localepath=" + settings.LocalePrefix);
  }
  bool marked = false;
  for (const std::wstring& line : lines) marked = marked || BeyondAscii(line);
  std::string file = marked ? "\xEF\xBB\xBF" : "";
  for (const std::wstring& line : lines) file += Utf8FromUtf16(line) + "\r\n";
  return file;
}

int WriteFirstSettings(const fs::path& folder, const std::wstring& shownFolder, std::string& out,
                       std::string& err) {
  std::error_code status;
  if (fs::exists(folder / SettingsName, status)) {
    err += "launcher-preview: " + Text(shownFolder) + " already has " + SettingsName +
           ": it is left as it is\n";
    return 2;
  }
  FirstSettings settings;
  std::string error;
  if (!ReadFirstSettings(folder, settings, error)) {
    err += "launcher-preview: " + error + "\n";
    return 2;
  }
  const std::string file = FirstSettingsFile(settings);
  if (!Publish(folder, file, error)) {
    err += "launcher-preview: " + error + "\n";
    return 2;
  }
  out +=
      "Wrote " + std::string(SettingsName) +
      (file.compare(0, 3, "\xEF\xBB\xBF") == 0 ? " (UTF-8 with BOM, for names beyond ASCII)" : "") +
      ":\n";
  for (std::size_t at = file.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0, end;
       (end = file.find("\r\n", at)) != std::string::npos; at = end + 2) {
    out += "  " + file.substr(at, end - at) + "\n";
  }
  out += "Because:\n  binarypath: " + Text(settings.Program) + " is ";
  out += settings.Others.empty() ? "the one program beside the launcher\n"
                                 : "the program nearest the folder's name; also there: " +
                                       Joined(settings.Others, ", ") + "\n";
  if (settings.Languages.empty()) {
    out += "  no languages: no subfolder is named after a language or its code\n";
  } else {
    out += std::string("  languages, ") + (settings.Codes ? "iso_language, " : "") +
           (settings.LanguageOnly ? "language_path_only, " : "") + "localepath: the folders " +
           Joined(settings.Folders, ", ") + "\n";
  }
  FindingsText(CheckLauncherFolder(folder, shownFolder), out);
  return 0;
}
