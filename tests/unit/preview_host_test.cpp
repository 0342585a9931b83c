// The preview's host layer: which real path a launcher's path is, the
// conversions of names and texts, and the manual's page as the build
// embedded it.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/text_codecs.h"
#include "check/check_context.h"
#include "preview/finding_explanations.h"
#include "preview/preview_tool.h"
#include "preview_folder.h"
#include "windows_model/model_paths.h"

extern const char EmbedSample[];
extern const std::size_t EmbedSampleSize;

namespace fs = std::filesystem;

namespace {

std::string SourceFile(const std::string& relative) {
  std::ifstream file(fs::path(LAUNCHER_SOURCE_DIR) / relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class PreviewPaths : public PreviewFolder {
 protected:
  WindowsModel model;
  void SetUp() override {
    PreviewFolder::SetUp();
    MakeFolder("steamapps/common/My Game/sub");
    model = ModelOfFolder(folder / "steamapps/common/My Game", L"C:\\Games\\My Game");
  }
};

// Climbing above the launcher's folder leaves it, whatever this machine
// has above its copy of the folder; climbing back down within it does not.
TEST_F(PreviewPaths, ADotDotAboveTheFolderIsOutsideIt) {
  const fs::path real = folder / "steamapps/common/My Game";
  const struct {
    const wchar_t* Path;
    fs::path Real;  // empty: outside
  } cases[] = {
      {L"C:\\Games\\My Game\\..\\Game.exe", fs::path()},
      {L"C:\\Games\\My Game\\..\\My Game\\Game.exe", fs::path()},
      {L"C:\\Games\\My Game\\sub\\..\\..\\Game.exe", fs::path()},
      {L"C:\\Games\\My Game\\..", fs::path()},
      {L"C:\\Games\\My Game\\sub\\..\\Game.exe", real / "Game.exe"},
      {L"C:\\Games\\My Game\\.\\sub\\.\\Game.exe", real / "sub" / "Game.exe"},
      {L"C:\\Games\\Other\\Game.exe", fs::path()},
      // '/' is a separator for Windows too, in the folder's part as well.
      {L"C:/Games/My Game/sub/Game.exe", real / "sub" / "Game.exe"},
      {L"c:/games/MY GAME\\Game.exe", real / "Game.exe"},
      {L"C:/Games/My Game/../Game.exe", fs::path()},
      {L"C:/Games/My Game2/Game.exe", fs::path()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PreviewRealPath(model, L"", c.Path), c.Real) << Utf8FromUtf16(c.Path);
  }
  EXPECT_EQ(PreviewRealPath(model, L"C:\\Games\\My Game\\sub", L"..\\..\\Game.exe"), fs::path());
  EXPECT_EQ(PreviewRealPath(model, L"C:\\Games\\My Game\\sub", L"..\\Game.exe"), real / "Game.exe");
}

// A program above the folder on this machine is not the player's: the
// preview says it cannot check it, rather than judging (or missing) the
// file it would find above its copy of the folder.
TEST_F(PreviewFolder, AProgramAboveTheFolderIsNotCheckedOnThisMachine) {
  Write("game/launcher_settings.cfg", "binarypath=..\\Game.exe\n");
  for (bool above : {true, false}) {
    if (above) Write("Game.exe", "not a program");
    if (!above) fs::remove(folder / "Game.exe");
    std::string out;
    std::string err;
    RunPreviewTool({PreviewShownPath(folder / "game"), L"--windows-path", L"C:\\Games\\game",
                    L"--locale", L"en-US"},
                   out, err);
    EXPECT_NE(out.find("launcher_settings.cfg:1: note: 'C:\\Games\\game\\..\\Game.exe' lies "
                       "outside the folder and is not checked here  [outside-folder]\n"
                       "Check: 0 errors, 0 warnings, 1 note; launcher-preview --explain NAME "
                       "explains each\n"),
              std::string::npos)
        << out;
  }
}

// What a UTF-16 file or a Windows name may hold becomes well-formed UTF-8:
// half a surrogate pair is U+FFFD; and UTF-8 is decoded strictly, as the
// launcher decodes it.
TEST(PreviewCodec, ConvertsEveryTextToWellFormedUnicode) {
  const struct {
    std::wstring Wide;
    std::string Utf8;
  } toUtf8[] = {
      {L"Caf\u00E9", "Caf\xC3\xA9"},
      {std::wstring{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},
      {std::wstring{0xD800}, "\xEF\xBF\xBD"},
      {std::wstring{0xD800, L'A'},
       "\xEF\xBF\xBD"
       "A"},
      {std::wstring{0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {std::wstring{L'x', 0xDFFF}, "x\xEF\xBF\xBD"},
  };
  for (const auto& c : toUtf8) {
    EXPECT_EQ(Utf8FromUtf16(c.Wide), c.Utf8);
    EXPECT_EQ(Utf8OfUtf16(c.Wide), c.Utf8);
  }
  const struct {
    std::string Utf8;
    std::wstring Wide;
  } toWide[] = {
      {"Caf\xC3\xA9", L"Caf\u00E9"},
      {"\xF0\x9F\x98\x80", std::wstring{0xD83D, 0xDE00}},
      {"\xC0\xAF", std::wstring{0xFFFD, 0xFFFD}},                          // overlong '/'
      {"\xED\xA0\x80", std::wstring{0xFFFD, 0xFFFD, 0xFFFD}},              // an encoded surrogate
      {"\xF4\x90\x80\x80", std::wstring{0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // above U+10FFFF
      {"a\xE2\x82", std::wstring{L'a', 0xFFFD}},                           // cut short
  };
  for (const auto& c : toWide) EXPECT_EQ(Utf16FromUtf8(c.Utf8), c.Wide) << c.Utf8;
  // A finding quotes a character beyond U+FFFF as one character, half a
  // pair as U+FFFD, and a control character by its code.
  EXPECT_EQ(Quoted(std::wstring{L'G', 0xD83D, 0xDE00, L'\t', 0xD800}),
            "'G\xF0\x9F\x98\x80\\t\xEF\xBF\xBD'");
  // On a host of UTF-8 names, the name of half a pair is U+FFFD's.
  if (sizeof(wchar_t) == 4) {
    EXPECT_EQ(PreviewHostPath(std::wstring{L'a', 0xD800}).string(), "a\xEF\xBF\xBD");
  }
}

bool WellFormedUtf8(const std::string& bytes) {
  Utf8Decoder decoder;
  std::wstring text(bytes.size() + 1, L'\0');
  DecodeUtf8(decoder, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &text[0]);
  wchar_t rest[1];
  FinishUtf8(decoder, rest);
  return decoder.Replaced == 0;
}

// A UTF-16 settings file whose program name holds half a surrogate pair:
// what the preview prints of it is well-formed UTF-8, the half shown as
// U+FFFD.
TEST_F(PreviewFolder, AUtf16FileWithHalfAPairPrintsWellFormedText) {
  std::string utf16 = "\xFF\xFE";
  const std::wstring text = std::wstring(L"binarypath=Game") + wchar_t(0xD800) + L".exe\r\n";
  for (wchar_t c : text) {
    utf16 += static_cast<char>(c & 0xFF);
    utf16 += static_cast<char>(c >> 8 & 0xFF);
  }
  Write("launcher_settings.cfg", utf16);
  for (const wchar_t* format : {L"text", L"json"}) {
    std::string out;
    std::string err;
    RunPreviewTool({PreviewShownPath(folder), L"--locale", L"en-US", L"--format", format}, out,
                   err);
    EXPECT_TRUE(WellFormedUtf8(out)) << out;
    EXPECT_NE(out.find("Game\xEF\xBF\xBD.exe"), std::string::npos) << out;
  }
}

// The manual's page as the build embedded it is the file, byte for byte;
// and so is a file of what a raw literal, a C++ string or CMake's lists
// cannot hold (delimiters, quotes, backslashes, trigraphs, ';', NUL, CR LF,
// bytes that are no UTF-8).
TEST(EmbeddedText, IsTheFileByteForByte) {
  EXPECT_EQ(FindingsPageText(), SourceFile("docs/findings.md"));
  const std::string sample = SourceFile("tests/unit/data/embed_sample.bin");
  ASSERT_NE(sample.find('\0'), std::string::npos);
  EXPECT_EQ(std::string(EmbedSample, EmbedSampleSize), sample);
  EXPECT_EQ(EmbedSample[EmbedSampleSize], '\0');
}

}  // namespace
