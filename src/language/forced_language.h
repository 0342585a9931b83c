#ifndef LAUNCHER_LANGUAGE_FORCED_LANGUAGE_H
#define LAUNCHER_LANGUAGE_FORCED_LANGUAGE_H

#include <string>

// The constant language name, of the twelve or a further one, that `value`
// names once trimmed of white space
// at both ends, compared exactly ("French", " French "); null for none.
const wchar_t* LanguageNamed(const std::wstring& value);

// Puts the language that `force_language` names in place of the detected
// one, before the supported list narrows it, and tells whether it did: when
// the value, trimmed, is exactly one of the language names ("French"),
// whatever was detected, the same language included. Any other value is
// ignored, with a line that says so; without the key the language stays as
// it is.
bool ApplyForcedLanguage(const wchar_t*& currentLanguage);

// Whether two language names are the same language, by their text.
bool SameLanguage(const wchar_t* a, const wchar_t* b);

#endif  // LAUNCHER_LANGUAGE_FORCED_LANGUAGE_H
