#include "language/word_language.h"

#include "base/ascii_case.h"
#include "language/forced_language.h"
#include "language/language_names.h"
#include "language/language_tags.h"
#include "language/supported_languages.h"
#include "language/user_language.h"

namespace {

// A language name of the tables, without regard to ASCII case; null for
// none.
const wchar_t* NamedLanguage(const std::wstring& value) {
  const wchar_t* exact = LanguageNamed(value);
  if (exact != nullptr) return exact;
  for (std::size_t row = 0; row < NativeNameTableSize; ++row) {
    if (SameAscii(value, NativeNameTable[row].Language)) return NativeNameTable[row].Language;
  }
  return nullptr;
}

// Whether a value has the form of a tag: subtags of one to eight ASCII
// letters and digits, the first of two or three letters.
bool LooksLikeTag(const std::wstring& value) {
  std::size_t length = 0;
  std::size_t index = 0;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    if (i == value.size() || value[i] == L'-' || value[i] == L'_') {
      if (length == 0 || length > 8 || (index == 0 && (length < 2 || length > 3))) return false;
      length = 0;
      ++index;
      continue;
    }
    const wchar_t c = LowerAscii(value[i]);
    const bool letter = c >= L'a' && c <= L'z';
    if (!letter && !(index > 0 && c >= L'0' && c <= L'9')) return false;
    ++length;
  }
  return true;
}

}  // namespace

const wchar_t* LanguageOfWord(const std::wstring& word, LanguageWord form,
                              const std::wstring* languages, bool& listed) {
  if (form == LanguageWord::NameOrTag) {
    // A name stands for its own language alone.
    const wchar_t* named = NamedLanguage(word);
    if (named == nullptr && LooksLikeTag(word)) {
      return LanguageOfWord(CanonicalLanguageTag(word), LanguageWord::Tag, languages, listed);
    }
    listed = languages != nullptr && ListsLanguage(*languages, named);
    return named;
  }
  const wchar_t* further = FurtherLanguageOfLocaleName(word.c_str());
  const wchar_t* table = form == LanguageWord::LocaleName ? TableLanguageOfLocaleName(word.c_str())
                                                          : TableLanguageOfTag(word);
  for (const wchar_t* language : {further, table}) {
    listed = languages != nullptr && ListsLanguage(*languages, language);
    if (listed) return language;
  }
  return table != nullptr ? table : further;
}
