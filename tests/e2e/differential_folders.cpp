/*
 * Builds random but repeatable game folders for comparing a launcher with its preview: settings
 * file bytes, files, arguments, environment and the matching preview options. One Generator makes
 * one folder. Make first draws the encoding and the flags for the whole folder, then the Choose
 * methods add settings to lines_ and everything around them to folder_, and Encode turns the lines
 * into bytes last. All draws come from one random stream, so adding, dropping or moving a draw
 * changes every later choice of a seed. WindowsArguments stands apart and joins a word list into a
 * command line tail.
 */
#include "differential_folders.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace {

// The order matters: ChooseLanguages draws 40% of its names from the first four entries alone, so
// a new language belongs further down.
const char* const Languages[] = {"English",
                                 "German",
                                 "French",
                                 "Italian",
                                 "Spanish",
                                 "Brazilian",
                                 "Russian",
                                 "Polish",
                                 "Japanese",
                                 "Chinese Simplified",
                                 "Chinese Traditional",
                                 "Chinese",
                                 "Korean",
                                 "Dutch",
                                 "Portuguese",
                                 "Arabic",
                                 "Thai",
                                 "Norwegian",
                                 "Latin American Spanish"};

// The Unix locales every machine of the suite has (scripts/install-deps.sh).
const char* const Locales[] = {"en_US", "de_DE", "fr_FR", "ja_JP", "ko_KR", "pt_PT",
                               "es_MX", "nb_NO", "ar_EG", "th_TH", "zh_HK", "zh_SG"};

// Code points of a UTF-8 text.
std::u32string Decode(const std::string& text) {
  std::u32string result;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte alone gives the length, and nothing is validated. A sequence cut off at the
    // end of the text yields the bits read so far, and the loop still ends because i moves past
    // the size.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shift leaves just the payload bits of the lead: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For C3 BC, 0xC3 & 0x1F is 3, and 3 << 6 | 0x3C gives 0xFC, the letter ü.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    result += code;
    i += length;
  }
  return result;
}

// Adds no byte order mark; callers put FF FE or FE FF in front themselves.
std::string Utf16(const std::string& text, bool bigEndian) {
  std::string bytes;
  const auto unit = [&](unsigned value) {
    const char high = static_cast<char>(value >> 8);
    const char low = static_cast<char>(value & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  };
  for (char32_t code : Decode(text)) {
    if (code >= 0x10000) {
      // Code points beyond 16 bits become a surrogate pair, ten bits in each half. U+1F600 leaves
      // 0xF600 after the subtraction, which gives 0xD83D and then 0xDE00.
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
  }
  return bytes;
}

// Each character of a UTF-8 text as one byte; only for text of Latin-1.
std::string Latin1(const std::string& text) {
  std::string bytes;
  // The cast keeps the low 8 bits, so a code point above 0xFF would turn into another character.
  // Encode comes here when wide_ is false, and then no Cyrillic text has been chosen.
  for (char32_t code : Decode(text)) bytes += static_cast<char>(code);
  return bytes;
}

// Works byte by byte, so in the C locale the bytes of multi-byte characters stay as they are. The
// inner cast is needed because toupper is undefined for negative values, which a signed char gives
// from 0x80 up.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Good for a single Make call: folder_, lines_ and keys_ only grow and are never reset.
class Generator {
 public:
  // The multiplier keeps the index ranges of neighbouring seeds apart, and the last term gives
  // dialog folders a stream of their own. Seed 2, index 5 with the dialog starts from 2000006 + 5
  // + 7919 = 2007930.
  Generator(std::uint64_t seed, int index, const std::string& windowsRoot, bool dialog)
      : random_(seed * 1000003u + static_cast<std::uint64_t>(index) + (dialog ? 7919u : 0u)),
        windowsRoot_(windowsRoot),
        dialog_(dialog) {}

  GeneratedFolder Make();

 private:
  // Every call uses up a draw, even for odds that decide nothing. Trap tests wild_ first, so in a
  // folder without traps it draws nothing.
  bool Chance(double odds) { return std::uniform_real_distribution<double>(0, 1)(random_) < odds; }
  // A trap the check warns of: only in the folders that may hold them.
  bool Trap(double odds) { return wild_ && Chance(odds); }
  // Both ends are included, and from must not exceed to, or the distribution is undefined.
  int Number(int from, int to) { return std::uniform_int_distribution<int>(from, to)(random_); }
  template <typename T, std::size_t N>
  T Pick(const T (&items)[N]) {
    return items[Number(0, static_cast<int>(N) - 1)];
  }
  // An item listed twice is twice as likely. The list must not be empty, since Number would then
  // get the range 0 to -1.
  std::string PickOf(const std::vector<std::string>& items) {
    return items[Number(0, static_cast<int>(items.size()) - 1)];
  }

  // A flag's value: on or off in each of the forms people write.
  std::string Flag() {
    if (Trap(0.3)) return PickOf({"TRUE", "yes", "", " 1", "on"});
    // Four of the six entries spell the flag as 1 or true, two as 0 or false.
    return PickOf({"1", "1", "true", "True", "0", "false"});
  }
  // A key as written: mostly lower case, sometimes in capitals.
  std::string Key(const std::string& key) {
    // The second draw happens only when the first fails, so 10% of keys are all capitals, 9% have
    // a capital first letter and 81% stay as given.
    if (Chance(0.1)) return Upper(key);
    if (Chance(0.1)) {
      std::string mixed = key;
      mixed[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(mixed[0])));
      return mixed;
    }
    return key;
  }
  // keys_ gets the key as passed in, not as written, so Has finds it whatever spelling Key chose.
  // Nothing here stops a second line for the same key; callers that might repeat one ask Has
  // first.
  void Set(const std::string& key, const std::string& value) {
    lines_.push_back(Key(key) + "=" + value);
    keys_.push_back(key);
  }
  bool Has(const std::string& key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
  }
  // Full Windows path of something in the game folder, or of the folder itself, without an ending
  // backslash, when relative is empty. It reads folder_.Game, so ChooseGameFolder must have run.
  // With root Z:\t and game Games;Old/My Game, "Data" gives Z:\t\Games;Old\My Game\Data.
  std::string Windows(const std::string& relative) const {
    std::string path = windowsRoot_ + "\\" + folder_.Game + (relative.empty() ? "" : "\\");
    for (char c : relative) path += c == '/' ? '\\' : c;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return path;
  }
  // Records where a test program has to exist, relative to the root and with forward slashes,
  // unlike the Windows paths in the settings.
  void Probe(const std::string& relative) {
    folder_.Probes.push_back(folder_.Game + "/" + relative);
  }

  void ChooseGameFolder();
  void ChooseProgram();
  void ChooseLanguages();
  void ChooseLanguageSource();
  void ChooseValues();
  void Encode();

  std::mt19937_64 random_;
  std::string windowsRoot_;
  GeneratedFolder folder_;
  // Setting lines without their line ends, kept as UTF-8 until Encode converts the whole text.
  std::vector<std::string> lines_;
  bool wide_ = false;     // the file can hold characters beyond Latin-1
  bool latin1_ = false;   // and beyond ASCII
  bool expand_ = false;   // expand_variables is on
  bool forward_ = false;  // forward_arguments is on
  // The game lies under steamapps/common and gets an app manifest.
  bool steam_ = false;
  bool wild_ = false;  // traps the check warns of too
  bool dialog_;        // a folder whose launch shows the language dialog
  // Names as drawn, before ChooseLanguages alters their spelling in the list.
  std::vector<std::string> languages_;
  std::vector<std::string> keys_;  // set so far
};

void Generator::ChooseGameFolder() {
  const int kind = Number(0, 9);
  // Comes before the other kinds because ChooseLanguageSource needs this layout: it takes the last
  // part of the path as the manifest's installdir.
  if (steam_) {
    folder_.Game = std::string("steamapps/common/") + (Chance(0.5) ? "My Game" : "Spiel");
  } else if (kind == 0) {
    folder_.Game = "Games;Old/My Game";
  } else if (kind == 1 && latin1_) {
    folder_.Game = "Spiele \xC3\xBC";
  } else if (kind == 2 && wide_) {
    folder_.Game = "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0";  // Игра
  } else if (kind == 3) {
    // A long path: the launcher's own, its working folder or locale folder
    // near the limits of a Windows path.
    const int length = Number(150, 250) - static_cast<int>(windowsRoot_.size());
    folder_.Game = "Long";
    // Parts stay at 90 letters, well below the limit for a single name. For a length of 170 the
    // path grows from 4 to 95 and then to 171, one more than asked for because of the slash. If
    // the root is already so long that length is 4 or less, the folder is just "Long".
    while (static_cast<int>(folder_.Game.size()) < length) {
      folder_.Game +=
          "/" + std::string(std::min(90, length - static_cast<int>(folder_.Game.size())), 'L');
    }
  } else if (kind == 4) {
    folder_.Game = "My Game";
  } else {
    folder_.Game = "Game";
  }
}

// For each kind, value is what the settings say, and the probes say where a program really lies.
// The two differ on purpose in several kinds, such as a name in other case, without its extension,
// or with no file at all.
void Generator::ChooseProgram() {
  const int kind = Number(0, 19);
  std::string value;
  if (kind < 7) {
    value = "Game.exe";
    Probe("Game.exe");
  } else if (kind == 7) {
    value = "bin\\Game.exe";
    Probe("bin/Game.exe");
  } else if (kind == 8) {
    value = "My Game.exe";
    Probe("My Game.exe");
  } else if (kind == 9) {
    value = Windows("Game.exe");
    Probe("Game.exe");
  } else if (kind == 10) {
    value = "GAME.EXE";
    Probe("Game.exe");
  } else if (kind == 11 && wild_) {
    value = "Missing.exe";
  } else if (kind == 12) {
    value = "Game.exe";
    // No probe goes into the game folder here, so the program is to be found in the locale folders
    // alone.
    folder_.ProbesInLocaleFolders = true;
  } else if (kind == 13) {
    value = ".\\Game.exe";
    folder_.ProbesInLocaleFolders = Chance(0.7);
    if (!folder_.ProbesInLocaleFolders) Probe("Game.exe");
  } else if (kind == 14) {
    // Above the launcher's folder (which the preview takes to exist), or
    // above a locale folder.
    value = "..\\Game.exe";
    Probe("Game.exe");
    // The second probe lies one level up: Games;Old/My Game leads to Games;Old/Game.exe, and a
    // game folder without a slash leads to Game.exe in the root.
    folder_.Probes.push_back(folder_.Game.find('/') == std::string::npos
                                 ? "Game.exe"
                                 : folder_.Game.substr(0, folder_.Game.rfind('/')) + "/Game.exe");
  } else if (kind == 15) {
    value = "Game";
    Probe("Game.exe");
  } else if (kind == 16 && wild_ && Chance(0.3)) {
    // The launcher's own file, which it refuses to start.
    value = folder_.LauncherName;
  } else if (kind == 16 && wild_) {
    value = "";
  } else if (kind == 17 && wild_) {
    value = "\"Game.exe\"";
    Probe("Game.exe");
  } else if (kind == 18 || (kind == 19 && Chance(0.5))) {
    value = expand_ ? "%LAUNCHER_DIR%\\Game.exe" : "Game.exe";
    Probe("Game.exe");
  } else {
    // A program of the console subsystem, which new_console gives a console.
    value = "Tool.exe";
    // Half of kind 19 ends here, and so do kinds 11, 16 and 17 in folders without traps. A filled
    // ConsoleProbes later makes ChooseValues write new_console in those folders.
    folder_.ConsoleProbes.push_back(folder_.Game + "/Tool.exe");
  }
  // Kind 16 leaves the line out half of the time, so that settings without any binarypath occur as
  // well.
  if (!(kind == 16 && Chance(0.5))) Set("binarypath", value);
  // The setting and its file also appear in 15% of the folders not marked Windows64, where the
  // 64-bit program must not be the one started.
  if (Chance(folder_.Windows64 ? 0.6 : 0.15)) {
    // Started on x64 Windows alone.
    Set("binarypath64", "Game64.exe");
    folder_.Probes64.push_back(folder_.Game + "/Game64.exe");
  }
}

void Generator::ChooseLanguages() {
  if (Chance(0.15) && !dialog_) return;
  // A dialog folder gets at least two entries, and it never takes the early return above.
  const int count = Number(dialog_ ? 2 : 1, 5);
  std::string list;
  for (int i = 0; i < count; ++i) {
    // With both branches together, one of the first four languages comes up about 53% of the time.
    // Repeated names are not filtered out.
    std::string name = Chance(0.6) ? Pick(Languages) : Languages[Number(0, 3)];
    // Stored before the changes below, so force_language can name the language plainly even where
    // the list has it in capitals or replaced.
    languages_.push_back(name);
    if (Trap(0.07)) name = Upper(name);
    if (Chance(0.07)) name = " " + name + "\t";
    if (Trap(0.04)) name = "Klingon";
    if (i > 0) list += ",";
    list += name;
    if (Chance(0.04)) list += ",";  // an empty item
  }
  if (Chance(0.05)) list += ",";
  Set("languages", list);
  if (Chance(0.2)) Set("iso_language", Flag());
  if (Chance(0.15)) Set("language_path_only", Flag());
  if (dialog_ ? Trap(0.1) : Chance(0.1)) {
    // languages_ has at least one entry at this point. The other 30% may name a language that is
    // not in the list.
    std::string forced = Chance(0.7) ? languages_[0] : Pick(Languages);
    if (Trap(0.15)) forced = Upper(forced);
    Set("force_language", forced);
  }
}

void Generator::ChooseLanguageSource() {
  // Kinds 8 to 14 write no language_source line. A steam_ folder always takes kind 5, as its
  // manifest is written in that branch.
  const int kind = steam_ ? 5 : Number(0, 14);
  // DIFF_PLAYER is set by Make to the Player folder under the root, so this is the same file that
  // playerFile writes as Player/language.txt.
  const std::string player = "%DIFF_PLAYER%\\language.txt";
  // Names the player's language file and, if saved is true, also creates it and passes the same
  // choice to the preview. Both sides have to get the same value, or their results could not be
  // compared.
  const auto playerFile = [&](bool saved) {
    Set("player_language_file", player);
    if (!saved) return;
    const std::string choice =
        Trap(0.2) ? "Klingon" : PickOf({"German", "ja", "French", "de-DE", "Korean"});
    folder_.Files.push_back({"Player/language.txt", choice + (Chance(0.5) ? "\r\n" : "")});
    folder_.PreviewOptions.insert(folder_.PreviewOptions.end(), {"--player-language", choice});
  };
  if (kind == 0) {
    Set("language_source", "display");
  } else if (kind == 1) {
    Set("language_source", "locale");
  } else if (kind == 2) {
    Set("language_source", "argument");
    folder_.Arguments.push_back(PickOf({"-language=German", "-Language=fr", "-language=ja-JP"}));
  } else if (kind == 3) {
    Set("language_source", PickOf({"player,locale", "player"}));
    playerFile(Chance(0.8));
  } else if (kind == 4) {
    Set("language_source", "game");
    const bool inside = Chance(0.5);
    // Language stands in two sections, and game_language_key asks for the one in Options. A reader
    // that ignored sections would meet de from Video first.
    std::string ini =
        std::string("; written by the game\r\n[Video]\r\nLanguage=de\r\n") +
        "[Options]\r\nLanguage=" + (Trap(0.2) ? "xx" : PickOf({"fr", "ja", "German"})) + "\r\n";
    // The mark is added as raw bytes after the conversion; put through Utf16 it would be encoded a
    // second time.
    if (Chance(0.3)) ini = std::string("\xFF\xFE") + Utf16(ini, false);
    Set("game_language_key", PickOf({"Options/Language", "options/LANGUAGE"}));
    if (inside) {
      Set("game_language_file", "game.ini");
      folder_.Files.push_back({folder_.Game + "/game.ini", ini});
    } else {
      Set("game_language_file", "%DIFF_PLAYER%\\settings.ini");
      folder_.Files.push_back({"Player/settings.ini", ini});
      folder_.PreviewOptions.push_back("--game-language-file");
      folder_.PreviewOptions.push_back("@Player/settings.ini");  // made absolute by the test
    }
  } else if (kind == 5 || kind == 6) {
    Set("language_source", PickOf({"store", "store,display", "display,store"}));
    if (steam_) {
      const std::string code = PickOf({"german", "french", "japanese", "koreana", "latam"});
      // From steamapps/common/My Game this takes "My Game". One manifest in five has the name in
      // capitals, which is still the same folder on Windows.
      const std::string name = folder_.Game.substr(folder_.Game.rfind('/') + 1);
      const std::string installDir = Chance(0.2) ? Upper(name) : name;
      folder_.Files.push_back(
          {"steamapps/appmanifest_4242.acf",
           "\"AppState\"\n{\n\t\"appid\"\t\t\"4242\"\n\t\"installdir\"\t\t\"" + installDir +
               "\"\n\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"" + code + "\"\n\t}\n}\n"});
      // The id has to agree in four places: the manifest's file name, its appid, this variable and
      // the preview option.
      folder_.Environment["SteamAppId"] = "4242";
      folder_.PreviewOptions.insert(folder_.PreviewOptions.end(), {"--steam-app-id", "4242"});
    } else if (Chance(0.5)) {
      folder_.Arguments.push_back(
          PickOf({"-epiclocale=de", "-epiclocale=fr-FR", "-EpicLocale=ja"}));
    } else {
      const std::string tag = Trap(0.2) ? "xx" : PickOf({"de-DE", "fr-FR", "ja-JP", "ko-KR"});
      folder_.Files.push_back({folder_.Game + "/goggame-1207658924.info",
                               "{\n  \"gameId\": \"1207658924\",\n  \"rootGameId\": "
                               "\"1207658924\",\n  \"languages\": [\"" +
                                   tag + "\", \"en-US\"]\n}\n"});
    }
  } else if (kind == 7) {
    Set("language_source",
        Trap(0.5) ? PickOf({"Display", "stores", ""}) : "argument,player,locale");
    if (Chance(0.5)) folder_.Arguments.push_back("-language=Japanese");
    playerFile(Chance(0.5));
  }
  if (dialog_) {
    // The dialog shows: answered with OK on the language it selected, with
    // Quit, or closed.
    const std::string mode = PickOf({"always", "always", "first"});
    Set("choose_language", mode);
    // Kinds 3 and 7 may have set the file already. A second line for the key would be shuffled
    // with the first, leaving to chance which one counts.
    if (!Has("player_language_file")) playerFile(mode == "always" && Chance(0.5));
    folder_.DialogAnswer = PickOf({"selected", "selected", "selected", "cancel", "close"});
    // Quit and closing the window are both passed to the preview as "cancel".
    if (folder_.DialogAnswer != "selected") {
      folder_.PreviewOptions.insert(folder_.PreviewOptions.end(), {"--language-dialog", "cancel"});
    }
  } else if (Chance(0.08)) {
    // Shift is never held under Wine; a saved choice keeps "first" from
    // asking. Every other form shows the dialog, which the folders of the
    // language dialog answer.
    const std::string mode = Trap(0.2) ? "sometimes" : PickOf({"shift", "first", "always"});
    Set("choose_language", mode);
    if (!Has("player_language_file")) playerFile(mode == "first");
  }
}

void Generator::ChooseValues() {
  // The launcher's folder in its own words, in a value expanded or not.
  const std::string pieces[] = {"-windowed",
                                "-quality high",
                                "\"My Saves\\slot 1\"",
                                "-w=%DIFF_MODE%",
                                "-lang=%LAUNCHER_LANGUAGE%",
                                "-code=%LAUNCHER_LANGUAGE_CODE%",
                                "-x=%DIFF_NOT_SET%",
                                "--exit 3",
                                "-m=%diff_mode%",
                                "a\tb",
                                "-dir=%LAUNCHER_LOCALE_DIR%"};
  if (Chance(0.5)) {
    std::string arguments;
    // Zero pieces are possible and give an empty "arguments=" line. A piece skipped below still
    // uses up its turn, and the same piece can come twice.
    for (int i = Number(0, 3); i > 0; --i) {
      const std::string piece = Pick(pieces);
      // A '%' without expand_variables is set as written, which the check
      // warns of.
      if (piece.find('%') != std::string::npos && !expand_ && !wild_) continue;
      arguments += (arguments.empty() ? "" : " ") + piece;
    }
    Set("arguments", arguments);
  }
  if (Chance(0.4)) {
    std::string localePath =
        PickOf({"Voices", "Voices", "Audio\\Voices", "Sprache", "Voices\\", ".\\Voices", "VOICES"});
    // Names with letters beyond ASCII are used only where the encoding can hold them, as with the
    // game folder.
    if (latin1_ && Chance(0.2)) localePath = "Voix \xC3\xA9";
    if (wide_ && Chance(0.2))
      localePath = "\xD0\x9E\xD0\xB7\xD0\xB2\xD1\x83\xD1\x87\xD0\xBA\xD0\xB0";
    if (expand_ && Chance(0.3)) localePath = "%LAUNCHER_DIR%\\" + localePath;
    if (Chance(0.1)) localePath = Windows(localePath);
    Set("localepath", localePath);
    folder_.LocaleFolderOdds = Trap(0.3) ? 0.4 : 1;
    folder_.LocaleFoldersInOtherCase = Chance(0.1);
  }
  if (Chance(0.4)) {
    const std::string items[] = {"MODE=fast",
                                 "FLAG",
                                 "EMPTY=",
                                 "OPTS=a=b",
                                 "SAVES=%DIFF_PLAYER%\\Saves",
                                 "SLOT=%SAVES%\\1",
                                 "LANG_COPY=%LAUNCHER_LANGUAGE%",
                                 "NOPE=%DIFF_NOT_SET%",
                                 "diff_mode=slow",
                                 "HERE=%launcher_locale_dir%",
                                 "TABS=\ta b\t",
                                 " LEVEL = 3 ",
                                 "=skipped",
                                 "MODE=slow"};
    std::string list;
    std::vector<std::string> names;
    for (int i = Number(1, 4); i > 0; --i) {
      // The last three items are traps, so other folders draw from indexes 0 to 10. Items added to
      // the list must keep that split.
      const std::string item = wild_ ? Pick(items) : items[Number(0, 10)];
      // An item without '=' counts as a name in full, since find then returns npos. Capitals are
      // compared because Windows ignores case in variable names.
      const std::string name = Upper(item.substr(0, item.find('=')));
      const bool again = std::find(names.begin(), names.end(), name) != names.end();
      if (!wild_ && (again || (item.find('%') != std::string::npos && !expand_))) continue;
      names.push_back(name);
      list += (list.empty() ? "" : ",") + item;
    }
    // Without traps the filter above can drop every item, and then no line is written at all.
    if (!list.empty() || wild_) Set("environmentvars", list);
  }
  if (forward_) {
    const std::string words[] = {"-novid", "My Saves", "-dir=C:\\Games\\", "-level=3"};
    // These words are added only with forward_arguments on. "My Saves" has a blank, so
    // WindowsArguments has to quote it.
    for (int i = Number(0, 3); i > 0; --i) folder_.Arguments.push_back(Pick(words));
  }
  if (Chance(0.25)) Set("wait_for_exit", Flag());
  if (Chance(0.2)) Set("error_details", Flag());
  if (Chance(0.1)) Set("single_instance", Flag());
  if (Chance(0.1)) Set("allow_elevation", Flag());
  if (!folder_.ConsoleProbes.empty() && !wild_) {
    Set("new_console", Chance(0.8) ? "1" : "0");
  } else if (Chance(0.15)) {
    Set("new_console", Flag());
  }
  if (Chance(0.25)) {
    // Kind 5, a folder that does not exist, is left to folders with traps.
    const int kind = Number(0, wild_ ? 5 : 4);
    if (kind == 0) {
      Set("working_folder", "program");
    } else if (kind == 1 || kind == 2) {
      Set("working_folder", PickOf({"Data", "data", "Data\\"}));
      // With traps, kind 2 names the Data folder without creating it.
      if (kind == 1 || !wild_) folder_.Directories.push_back(folder_.Game + "/Data");
    } else if (kind == 3) {
      Set("working_folder", Windows("Data"));
      folder_.Directories.push_back(folder_.Game + "/Data");
    } else if (kind == 4) {
      Set("working_folder", "%LAUNCHER_DIR%\\Data");
      folder_.Directories.push_back(folder_.Game + "/Data");
    } else {
      Set("working_folder", "Missing");
    }
  } else if (Chance(0.05)) {
    // Near the limit of a folder Windows can start a program in.
    const int length = Number(240, 262) - static_cast<int>(Windows("").size());
    std::string relative;
    // For a length of 200 the text grows to 90, 181 and then 200. The inner max keeps the letter
    // count positive when only the separator still fitted: at 199 of 200 the separator fills the
    // last place, and one more letter follows.
    while (length > 0 && static_cast<int>(relative.size()) < length) {
      if (!relative.empty()) relative += "\\";
      relative +=
          std::string(std::min(90, std::max(1, length - static_cast<int>(relative.size()))), 'W');
    }
    if (!relative.empty()) {
      Set("working_folder", relative);
      std::string unix = relative;
      std::replace(unix.begin(), unix.end(), '\\', '/');
      folder_.Directories.push_back(folder_.Game + "/" + unix);
    }
  }
  if (Chance(0.2)) {
    // Names a log must not take: the settings file, the program, one with a character Windows
    // forbids in names, and a reserved device name.
    const std::vector<std::string> refused = {"launcher_settings.cfg", "Game.exe", "bad|name.log",
                                              "COM1"};
    Set("log_file", Trap(0.4)
                        ? PickOf(refused)
                        : PickOf({"launcher.log", "logs\\launch.log", "LAUNCHER.LOG",
                                  "%LAUNCHER_DIR%\\launcher.log", "%DIFF_PLAYER%\\launcher.log",
                                  "%DIFF_PLAYER%\\logs\\launcher.log"}));
  }
}

void Generator::Encode() {
  // Lines the launcher never reads, between the others: comments, blanks,
  // a key with a blank, a later line of a key already set.
  const std::vector<std::string> filler = {
      "# the game's launcher",  "; comment",        "// note", "",
      "binarypath = Other.exe", "languages=Klingon"};
  for (int i = Number(0, 2); i > 0; --i) {
    // The first four fillers carry no setting. The last two repeat a key and are kept for folders
    // with traps.
    const std::string line = filler[Number(0, wild_ ? 5 : 3)];
    if (line == "languages=Klingon" || line == "binarypath = Other.exe") {
      lines_.push_back(line);  // after the key: the first line wins
    } else {
      lines_.insert(lines_.begin() + Number(0, static_cast<int>(lines_.size())), line);
    }
  }
  const bool crlf = Chance(0.5);
  std::string text;
  for (const std::string& line : lines_) {
    // One line in ten gets the other line ending, so files with mixed endings occur.
    const std::string ended =
        line + (Chance(0.1) ? (crlf ? "\n" : "\r\n") : (crlf ? "\r\n" : "\n"));
    // Kept as UTF-8 with its ending, before the encoding step; the Ctrl+Z tail below is not among
    // these lines.
    folder_.SettingLines.push_back(ended);
    text += ended;
  }
  // The literal is split because the b of binarypath is a hex digit and would otherwise become
  // part of the \x1A escape.
  if (Trap(0.1))
    text +=
        "\x1A"
        "binarypath=Other.exe\r\n";  // Ctrl+Z ends the file
  if (folder_.Encoding == "utf-8-bom") {
    folder_.SettingsBytes = "\xEF\xBB\xBF" + text;
  } else if (folder_.Encoding == "utf-16le") {
    folder_.SettingsBytes = "\xFF\xFE" + Utf16(text, false);
  } else if (folder_.Encoding == "utf-16be") {
    folder_.SettingsBytes = "\xFE\xFF" + Utf16(text, true);
  } else if (folder_.Encoding == "utf-8-unmarked") {
    folder_.SettingsBytes = text;  // read a byte a character
  } else {
    folder_.SettingsBytes = Latin1(text);
  }
}

// The flags are drawn before any Choose method runs, as those read them. LauncherName must also be
// settled before ChooseProgram, which may name the launcher itself as the program.
GeneratedFolder Generator::Make() {
  folder_.Encoding = PickOf({"latin-1", "latin-1", "ascii", "ascii", "utf-8-bom", "utf-16le",
                             "utf-16be", "utf-8-unmarked"});
  wide_ = folder_.Encoding.compare(0, 4, "utf-") == 0;
  latin1_ = folder_.Encoding != "ascii";
  // Has to follow the line above: "ascii" serves only to keep latin1_ false. The bytes are the
  // same in Latin-1, so Encode needs no case for it.
  if (folder_.Encoding == "ascii") folder_.Encoding = "latin-1";
  folder_.Locale = std::string(Pick(Locales)) + ".UTF-8";
  folder_.Windows64 = Chance(0.15);
  wild_ = Chance(0.35);
  expand_ = Chance(0.35);
  forward_ = Chance(0.25);
  steam_ = Chance(0.1);
  ChooseGameFolder();
  if (Chance(0.05)) folder_.SettingsName = "LAUNCHER_SETTINGS.CFG";
  if (Chance(0.1)) folder_.LauncherName = PickOf({"Start Game.exe", "Play.exe", "LAUNCHER.EXE"});
  folder_.Environment["DIFF_PLAYER"] = windowsRoot_ + "\\Player";
  folder_.Environment["DIFF_MODE"] = "fast";
  // A code a launcher before left, which this one replaces or removes.
  if (Chance(0.15)) folder_.Environment["LAUNCHER_LANGUAGE_CODE"] = "XX";
  folder_.Directories.push_back("Player");
  ChooseProgram();
  ChooseLanguages();
  if (steam_ || dialog_ || Chance(0.45)) ChooseLanguageSource();
  ChooseValues();
  if (expand_) Set("expand_variables", Chance(0.8) ? "1" : "True");
  if (forward_) Set("forward_arguments", Chance(0.8) ? "1" : "true");
  // Must come before Encode, which puts repeated keys at the end so that the earlier line counts;
  // a later shuffle could move them in front.
  std::shuffle(lines_.begin(), lines_.end(), random_);
  Encode();
  return folder_;
}

}  // namespace

// Each call uses a fresh Generator, so a folder can be made again from its seed, index, root and
// dialog flag without making those before it. windowsRoot should have no ending backslash, as one
// is added when paths are joined.
GeneratedFolder GenerateFolder(std::uint64_t seed, int index, const std::string& windowsRoot,
                               bool dialog) {
  return Generator(seed, index, windowsRoot, dialog).Make();
}

std::string WindowsArguments(const std::vector<std::string>& words) {
  // Wine quotes a word that holds a blank or a tab; none of the words here
  // holds a quote.
  std::string tail;
  for (const std::string& word : words) {
    if (!tail.empty()) tail += ' ';
    // An empty word needs quotes too, or it would vanish from the command line.
    const bool quoted = word.empty() || word.find_first_of(" \t") != std::string::npos;
    if (!quoted) {
      tail += word;
      continue;
    }
    tail += '"';
    // Backslashes before the closing quote are doubled, so that it stays one.
    std::string inner = word;
    std::size_t trailing = 0;
    while (trailing < inner.size() && inner[inner.size() - 1 - trailing] == '\\') ++trailing;
    tail += inner + std::string(trailing, '\\') + '"';
  }
  return tail;
}
