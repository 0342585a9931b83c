// The self-test's store cases, laid out as the self-test lays them and run
// through the preview's engine on machines of several languages: each is
// decided by its own store alone, so that a launcher which never read that
// store would start in another folder and fail the case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "preview/preview_tool.h"
#include "preview_folder.h"
#include "selftest/selftest_cases.h"
#include "windows_model/model_paths.h"

namespace {

std::string Slashed(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

class SelfTestStoreCases : public PreviewFolder {
 protected:
  // Lays the case out as the self-test does, its store's file aside.
  void Lay(const SelfTestCase& c) {
    home = c.Home.empty() ? "" : Slashed(c.Home) + "/";
    shown = "C:\\Cases\\" + std::string(c.Name) + (c.Home.empty() ? "" : "\\" + c.Home);
    Write(home + "launcher_settings.cfg", c.Settings);
    for (const auto& file : c.Files) Write(home + Slashed(file.first), file.second);
    for (const std::string& name : c.Folders) MakeFolder(home + name);
  }

  // The working folder the preview predicts for the case on a machine of
  // this locale, with the store's argument or not.
  std::string WorkingFolder(const SelfTestCase& c, const std::string& locale,
                            const std::string& callerArguments) const {
    std::vector<std::wstring> arguments = {PreviewShownPath(folder / std::filesystem::u8path(home)),
                                           L"--windows-path", Utf16FromUtf8(shown), L"--locale",
                                           Utf16FromUtf8(locale)};
    if (!callerArguments.empty()) {
      arguments.insert(arguments.end(), {L"--arguments", Utf16FromUtf8(callerArguments)});
    }
    for (const auto& variable : c.Variables) {
      if (variable.first == "SteamAppId") {
        arguments.insert(arguments.end(), {L"--steam-app-id", Utf16FromUtf8(variable.second)});
      }
    }
    std::string out;
    std::string err;
    RunPreviewTool(arguments, out, err);
    const std::string working = "\nWorking folder: ";
    const std::size_t at = out.find(working);
    if (at == std::string::npos) return "(none)\n" + out + err;
    const std::size_t from = at + working.size();
    return out.substr(from, out.find('\n', from) - from);
  }

  std::string home;   // the launcher's folder, relative, with a closing '/'
  std::string shown;  // as the launcher writes it
};

TEST_F(SelfTestStoreCases, EachIsDecidedByItsStoreAloneInEveryLocale) {
  const char* stores[] = {"store-language-from-epic", "store-language-from-steam",
                          "store-language-from-gog"};
  const char* locales[] = {"en-US", "de-DE", "fr-FR", "ja-JP"};
  for (const char* name : stores) {
    const SelfTestCase* found = nullptr;
    for (const SelfTestCase& c : SelfTestCases()) {
      if (c.Name == std::string(name)) found = &c;
    }
    ASSERT_NE(found, nullptr) << name;
    const SelfTestCase& c = *found;
    const bool storeArgument = c.Arguments.find("{STORE_CODE}") != std::string::npos;
    for (const char* locale : locales) {
      SCOPED_TRACE(std::string(name) + " in " + locale);
      std::filesystem::remove_all(folder);
      Lay(c);
      const std::string without = WorkingFolder(c, locale, storeArgument ? "" : c.Arguments);
      const StoreChoice* choice = ChooseStoreLanguage(c, shown, without);
      ASSERT_NE(choice, nullptr);
      const std::string expected = shown + "\\Voices " + choice->Language;
      EXPECT_NE(without, expected);
      if (!c.StoreFile.empty()) {
        Write(home + Slashed(c.StoreFile), WithStoreChoice(c.StoreText, choice));
      }
      EXPECT_EQ(WorkingFolder(c, locale, WithStoreChoice(c.Arguments, choice)), expected);
    }
  }
}

// A case names only its own store: another store's argument, variable or
// file would answer first or instead, and the case would prove nothing of
// its own.
TEST(SelfTestCaseTable, NoCaseCarriesAnotherStoresSource) {
  for (const SelfTestCase& c : SelfTestCases()) {
    const std::string name = c.Name;
    const bool epic = c.Arguments.find("-epiclocale=") != std::string::npos;
    bool steam = false;
    for (const auto& variable : c.Variables) steam = steam || variable.first == "SteamAppId";
    bool gog = c.StoreFile.find("goggame-") != std::string::npos;
    for (const auto& file : c.Files) gog = gog || file.first.find("goggame-") != std::string::npos;
    EXPECT_EQ(epic, name == "store-language-from-epic") << name;
    EXPECT_EQ(steam, name == "store-language-from-steam") << name;
    EXPECT_EQ(gog, name == "store-language-from-gog") << name;
  }
}

}  // namespace
