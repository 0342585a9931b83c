// The readers of a game's own settings file and of the player's saved
// choice, on bytes: encodings, sections and keys in any case, comments, and
// every way a file offers nothing.
#include <gtest/gtest.h>

#include <string>

#include "stores/ini_reader.h"

namespace {

// Builds UTF-16 little-endian bytes from ASCII text: each character is followed by a zero byte, so
// "ja" becomes j, 0, a, 0, with FF FE in front when a mark is wanted.
std::string Utf16Le(const std::string& ascii, bool mark) {
  std::string bytes = mark ? std::string("\xFF\xFE", 2) : std::string();
  for (char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// An empty section name asks for the keys above the first header, so the row with de before
// [Options] and fr inside it gives de. A row with any status but Found also expects an empty
// value. UTF-16 is accepted just with its mark; without it the zero bytes make the content
// NotText.
TEST(IniReader, FindsTheKeyOfItsSection) {
  // Rows holding a zero byte build their string with an explicit length, because a plain literal
  // would end at the first zero and the case would test shorter content.
  const struct {
    std::string Bytes;
    std::wstring Section;
    std::wstring Key;
    TextRead Status;
    std::wstring Value;
  } cases[] = {
      {"[Options]\nLanguage=fr\n", L"Options", L"Language", TextRead::Found, L"fr"},
      {"[options]\r\nLANGUAGE = fr \r\n", L"Options", L"language", TextRead::Found, L"fr"},
      {"[ Video ]\nLanguage=de\n[Options]\nLanguage=fr", L"Options", L"Language", TextRead::Found,
       L"fr"},
      {"Language=de\n[Options]\nLanguage=fr\n", L"", L"Language", TextRead::Found, L"de"},
      {"[Options]\nLanguage=fr\n", L"", L"Language", TextRead::NoKey, L""},
      {"; Language=de\n# Language=it\n[Options]\n;Language=ja\nLanguage=\"pt-BR\"\n", L"Options",
       L"Language", TextRead::Found, L"pt-BR"},
      {"\xEF\xBB\xBF[Options]\nLanguage=fr\n", L"Options", L"Language", TextRead::Found, L"fr"},
      {"[Options]\nLanguage=Espa\xC3\xB1ol\n", L"Options", L"Language", TextRead::Found,
       L"Espa\u00F1ol"},
      {Utf16Le("[Options]\r\nLanguage=ja\r\n", true), L"Options", L"Language", TextRead::Found,
       L"ja"},
      {Utf16Le("[Options]\r\nLanguage=ja\r\n", false), L"Options", L"Language", TextRead::NotText,
       L""},
      {std::string("\xFE\xFF\0[\0O", 6), L"Options", L"Language", TextRead::NotText, L""},
      {"[Options]\nLanguage=fr\xFF\n", L"Options", L"Language", TextRead::NotText, L""},
      {std::string("[Options]\nLanguage=fr\0\n", 23), L"Options", L"Language", TextRead::NotText,
       L""},
      {"[Options]\nLanguage=\n", L"Options", L"Language", TextRead::NoValue, L""},
      {"[Options]\nLanguage\n", L"Options", L"Language", TextRead::NoValue, L""},
      {"[Options]\nLanguage=\"\"\n", L"Options", L"Language", TextRead::NoValue, L""},
      {"[Options\nLanguage=fr\n", L"Options", L"Language", TextRead::UnendedSection, L""},
      {"[Options]\nLanguages=fr\nLang=de\n", L"Options", L"Language", TextRead::NoKey, L""},
      {"[Other]\nLanguage=fr\n", L"Options", L"Language", TextRead::NoKey, L""},
      {"", L"Options", L"Language", TextRead::NoKey, L""},
  };
  // Size is passed beside the pointer, so zero bytes inside the content reach the reader.
  for (const auto& c : cases) {
    const TextAnswer answer = ReadIniValue(c.Bytes.data(), c.Bytes.size(), c.Section, c.Key);
    EXPECT_EQ(answer.Status, c.Status) << c.Bytes;
    EXPECT_EQ(answer.Value, c.Value) << c.Bytes;
  }
}

// One line ending may follow the choice, but a second one already makes two lines, even when the
// last is empty. Outer blanks and a UTF-8 mark are dropped while inner spaces stay. Unlike the
// settings reader, UTF-16 is refused here even with its mark.
TEST(SavedChoiceReader, OneLineOfUtf8) {
  const struct {
    std::string Bytes;
    TextRead Status;
    std::wstring Value;
  } cases[] = {
      {"ja", TextRead::Found, L"ja"},
      {"German\r\n", TextRead::Found, L"German"},
      {"\xEF\xBB\xBF Latin American Spanish \n", TextRead::Found, L"Latin American Spanish"},
      {"", TextRead::NoValue, L""},
      {"\n", TextRead::NoValue, L""},
      {"ja\nde\n", TextRead::NotOneLine, L""},
      {"ja\n\n", TextRead::NotOneLine, L""},
      {std::string("\xFF\xFEj\0a\0", 6), TextRead::NotText, L""},
      {std::string("j\0a\0", 4), TextRead::NotText, L""},
      {"\xC3", TextRead::NotText, L""},
  };
  for (const auto& c : cases) {
    const TextAnswer answer = ReadSavedChoice(c.Bytes.data(), c.Bytes.size());
    EXPECT_EQ(answer.Status, c.Status) << c.Bytes;
    EXPECT_EQ(answer.Value, c.Value) << c.Bytes;
  }
}

}  // namespace
