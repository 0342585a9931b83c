#include "check/check_context.h"

#include "language/supported_languages.h"
#include "platform/preview_platform.h"
#include "settings/value_forms.h"

// Past this many findings of one name (a file of thousands of unknown keys,
// say), the rest are counted in one line.
const std::size_t ShownPerName = 20;

// The clauses that say what to do, as the messages end with them.
static const char* const FixOpenings[] = {
    "add ",         "remove ",       "save ",        "create ",   "write ",   "end lines ",
    "did you mean", "the names are", "for players ", "the line ", "only true"};

// What to do, when the text ends with it after its last "; ".
static std::string FixOf(const std::string& text) {
  const std::string::size_type at = text.rfind("; ");
  if (at == std::string::npos) return "";
  const std::string fix = text.substr(at + 2);
  for (const char* opening : FixOpenings) {
    if (fix.rfind(opening, 0) == 0) return fix;
  }
  return "";
}

void CheckContext::Add(std::size_t line, FindingLevel level, const std::string& text,
                       const char* name) {
  if (Filter != nullptr) {
    const Finding finding{line, level, text, name, 1, FixOf(text)};
    if (Filter->Accepts(Filter->Context, finding)) return;
  }
  if (++Shown[name] > ShownPerName) return;
  Findings.push_back(Finding{line, level, text, name, 1, FixOf(text)});
}

std::string CheckContext::EditorText(const std::wstring& text) const {
  return Facts.Encoding == SettingsEncoding::Bytes ? BytesOf(text) : Utf8FromUtf16(text);
}

bool CheckContext::FlagOn(const wchar_t* key) const {
  const std::wstring* value = Setting(key);
  return value != nullptr && ParseFlag(*value);
}

bool CheckContext::ListsLanguage(const wchar_t* language) const {
  const std::wstring* languages = Setting(L"languages");
  return languages != nullptr && ::ListsLanguage(*languages, language);
}
