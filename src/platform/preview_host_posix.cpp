// What the preview asks of a POSIX host: its locale, its arguments and its
// environment.
#include <cstdlib>
#include <string>

#include "platform/preview_platform.h"
#include "platform/windows_answers.h"

extern char** environ;

bool HostVariable(const std::wstring& name, std::wstring& value) {
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::wstring text = Utf16FromUtf8(*entry);
    const std::wstring::size_type equals = text.find(L'=');
    if (equals != std::wstring::npos && SameVariableName(text.substr(0, equals), name)) {
      value = text.substr(equals + 1);
      return true;
    }
  }
  return false;
}

std::wstring SystemLocaleName() {
  // As Wine does: the first locale variable set, "de_DE.UTF-8" giving de-DE.
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string locale;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  const std::string::size_type suffix = locale.find_first_of(".@");
  if (suffix != std::string::npos) locale.resize(suffix);
  if (locale.empty() || locale == "C" || locale == "POSIX") return L"en-US";
  for (char& c : locale) {
    if (c == '_') c = '-';
  }
  return Utf16FromUtf8(locale);
}

std::vector<std::wstring> HostArguments(int argc, char** argv) {
  std::vector<std::wstring> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(Utf16FromUtf8(argv[i]));
  return arguments;
}
