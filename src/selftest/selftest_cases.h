// The cases of launcher-selftest: each a game folder the self-test lays out
// beside a copy of launcher.exe, how it starts the launcher, and what must
// come of it. Data only; selftest.cpp runs them.
#ifndef LAUNCHER_SELFTEST_SELFTEST_CASES_H
#define LAUNCHER_SELFTEST_SELFTEST_CASES_H

#include <string>
#include <utility>
#include <vector>

// The probes the self-test carries, by resource id.
enum SelfTestProbe { ProbeGraphical = 101, ProbeConsole = 102, ProbeX64 = 103 };

// What a case does beyond starting the launcher and waiting for it.
enum class SelfTestAction {
  None,
  EndLauncher,     // end the waiting launcher from outside: the program must end too
  GrandchildDone,  // when the launcher ends, the probe's grandchild has ended too
  LogIsAccount,    // logs\launcher.log holds the account, UTF-8 and CR LF
  // One at a time: a second start from the folder while the language dialog
  // shows (before it is answered), or, once the program runs, while it runs;
  // it must start nothing, end with 0 and say so in its account's last line.
  SecondStartWhileDialog,
  SecondStartWhileRunning,
};

// Paths are relative to the launcher's folder. In expected texts: {F}
// stands for the launcher's folder, {PREVIEW} for the
// working folder the preview predicts, {BITS} for the bits of the program
// this Windows starts from binarypath64, {PRODUCT} for the product name,
// {STORE_CODE} and {STORE_LANGUAGE} for the store's choice the self-test
// made (see StoreChoices).
//
// A store's own language is one that only the store can give: the case
// offers the store two or more choices, and the self-test takes the first
// whose language is not what this machine gives without the store's file.
// A launcher that did not read the store then starts in another folder.
struct StoreChoice {
  const char* Code;      // written in the store's file: "german"
  const char* Language;  // what the launcher must choose for it: "German"
};

struct SelfTestCase {
  const char* Name;
  std::string Home;  // the launcher's folder inside the case folder; empty: the case folder
  bool HasSettings;
  std::string Settings;                                    // launcher_settings.cfg's bytes
  std::vector<std::pair<std::string, std::string>> Files;  // relative path, bytes
  std::vector<std::pair<std::string, int>> Probes;         // relative path, SelfTestProbe
  std::vector<std::string> Folders;
  std::string Arguments;  // after the launcher's quoted path
  std::vector<std::pair<std::string, std::string>> Variables;
  // The store's file, laid only once the choice is made; its text holds
  // {STORE_CODE}. Empty: the case has none.
  std::string StoreFile;
  std::string StoreText;
  std::vector<StoreChoice> StoreChoices;
  // What must come of it.
  unsigned long ExitCode;
  std::string Dialog;   // the dialog's first line; empty: no dialog
  std::string Caption;  // the dialog's title, when it has one
  std::string Report;   // the probe's report, relative; empty: no program starts
  std::vector<std::pair<std::string, std::string>> Records;  // in the probe's report
  std::vector<std::string> Environment;                      // NAME=VALUE the program has
  std::vector<std::string> AccountLines;                     // lines the account holds
  SelfTestAction Action;
  // The language dialog's answer: a language name picked with OK, or
  // "cancel"; empty: the case shows no language dialog.
  std::string LanguagePick;
  std::string LanguageItems;  // what the dialog lists, joined by |
  bool ComparePreview;        // the account must be the preview's, for this machine
};

// Every case, each made afresh: no field of one case is left over in another.
const std::vector<SelfTestCase>& SelfTestCases();

// The store choice of `c` whose language folder is not `withoutStore`, the
// working folder the launcher chooses when the store's file is missing
// (`folder` is the launcher's folder, as the launcher writes it); null when
// every choice gives that folder.
const StoreChoice* ChooseStoreLanguage(const SelfTestCase& c, const std::string& folder,
                                       const std::string& withoutStore);

// A case's expected text with {STORE_CODE} and {STORE_LANGUAGE} put in.
std::string WithStoreChoice(const std::string& text, const StoreChoice* choice);

#endif  // LAUNCHER_SELFTEST_SELFTEST_CASES_H
