/*
 * Turns each rule's result into a finding that is filtered, counted by name and listed up to a
 * cap, and reads flags and language lists through the parsers in the settings and language code.
 */
#include "check/check_context.h"

#include "language/supported_languages.h"
#include "settings/value_forms.h"
#include "windows_model/model_paths.h"

// Past this many findings of one name (a file of thousands of unknown keys,
// say), the rest are counted in one line.
const std::size_t ShownPerName = 20;

void CheckContext::Add(Rule rule, std::size_t line, const std::string& message,
                       const std::string& fix) {
  Add(rule, RuleOf(rule).Level, line, message, fix);
}

void CheckContext::Add(Rule rule, FindingLevel level, std::size_t line, const std::string& message,
                       const std::string& fix) {
  const Finding finding{
      line, level, fix.empty() ? message : message + "; " + fix, RuleOf(rule).Name, 1, fix};
  // An accepted finding leaves before the count, so it uses up none of its name's places.
  if (Filter != nullptr && Filter->Accepts(Filter->Context, finding)) return;
  // The count runs on past the cap: after 25 findings of one name, Shown holds 25 and Findings 20
  // of them.
  if (++Shown[finding.Name] > ShownPerName) return;
  Findings.push_back(finding);
}

std::string CheckContext::EditorText(const std::wstring& text) const {
  return Facts.Encoding == SettingsEncoding::Bytes ? BytesOf(text) : Utf8FromUtf16(text);
}

bool CheckContext::FlagOn(const wchar_t* key) const {
  const std::wstring* value = Setting(key);
  return value != nullptr && ParseFlag(*value);
}

bool CheckContext::ListsLanguage(const wchar_t* language) const {
  const std::wstring* languages = Setting(KeyLanguages);
  return languages != nullptr && ::ListsLanguage(*languages, language);
}
