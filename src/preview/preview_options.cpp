/*
 * Turns the split command line into PreviewOptions, in one pass over the words and then a set of
 * checks between options. In the pass, words from FoldersFrom on are folders; option words other
 * than --init go first to TakePipelineOption and, when it declines them, to the branches here.
 * Whichever takes a value moves the shared index past it. A bad word ends the pass at once, while
 * the checks at the end see the options whole, whatever their order.
 */
#include "preview/preview_options.h"

#include <system_error>

#include "language/forced_language.h"
#include "language/language_names.h"
#include "settings/value_forms.h"
#include "stores/store_language.h"
#include "windows_model/model_paths.h"

namespace fs = std::filesystem;

namespace {

std::string Text(const std::wstring& text) { return Utf8FromUtf16(text); }

// The kinds of Windows a folder can be previewed on.
bool ParseWindows(const std::wstring& word, CheckedWindows& windows) {
  // Words match exactly, in lower case. arm64 and arm64-x64 name the same machine and differ only
  // in the last flag. An unknown word leaves `windows` as it was.
  static const struct {
    const wchar_t* Word;
    CheckedWindows Windows;
  } Kinds[] = {{L"x86", {"x86", 0x014C, false}},
               {L"x64", {"x64", 0x8664, true}},
               {L"arm64", {"ARM64", 0xAA64, false}},
               {L"arm64-x64", {"ARM64", 0xAA64, true}}};
  for (const auto& kind : Kinds) {
    if (word == kind.Word) {
      windows = kind.Windows;
      return true;
    }
  }
  return false;
}

// RunPreviewTool writes text for whatever is not json, sarif or github, so an unknown word has to
// be stopped here.
bool KnownFormat(const std::wstring& format, std::string& error) {
  if (format == L"text" || format == L"json" || format == L"sarif" || format == L"github") {
    return true;
  }
  error = "unknown format: " + Text(format) + " (text, json, sarif or github)";
  return false;
}

// --store STORE:LANGUAGE: the store a player starts the game from, and the
// language it gives, in its own words (Steam's codes, Epic's and GOG's tags).
bool ParseStore(const std::wstring& value, PreviewOptions& options, std::string& error) {
  // The first colon splits: "epic:de-DE" gives epic and de-DE. Without a colon the whole value
  // becomes the store and the language stays empty, which the test below refuses; a second colon
  // falls into the language and is refused there too.
  const std::wstring::size_type colon = value.find(L':');
  options.Store = value.substr(0, colon);
  options.StoreLanguage = colon == std::wstring::npos ? L"" : value.substr(colon + 1);
  // One to 32 ASCII letters, digits, '-' or '_'. GiveStore puts the language unescaped into JSON,
  // a Steam manifest or the caller's arguments, where a quote or a space would change the meaning.
  bool plain = !options.StoreLanguage.empty() && options.StoreLanguage.size() <= 32;
  for (wchar_t c : options.StoreLanguage) {
    plain = plain && ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') ||
                      (c >= L'0' && c <= L'9') || c == L'-' || c == L'_');
  }
  if ((options.Store != L"steam" && options.Store != L"epic" && options.Store != L"gog") ||
      !plain) {
    error =
        "--store takes steam:CODE, epic:TAG or gog:TAG (steam:german, epic:de-DE, "
        "gog:ja-JP): " +
        Text(value);
    return false;
  }
  if (options.Store == L"steam" && SteamLanguageTag(options.StoreLanguage) == nullptr) {
    error = "--store: Steam has no language code " + Text(options.StoreLanguage) +
            " (german, french, koreana, schinese, latam, ...)";
    return false;
  }
  return true;
}

}  // namespace

bool ParsePreviewOptions(const CommandWords& words, PreviewOptions& options, std::string& error) {
  const std::vector<std::wstring>& arguments = words.Items;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::wstring& word = arguments[i];
    // Tested before anything else, so that a folder whose name begins with '-' is not read as an
    // option.
    if (i >= words.FoldersFrom) {
      if (word.empty()) {
        error = "an empty argument, where a folder goes";
        return false;
      }
      options.Folders.push_back(PreviewHostPath(word));
      continue;
    }
    // A branch that takes a value steps over it, so a word attached with '=' arrives here only
    // when nothing claimed it.
    if (words.Attached[i]) {
      // The option before it took no value: "--strict=1".
      error =
          Text(arguments[i - 1]) + " takes no value: " + Text(arguments[i - 1]) + "=" + Text(word);
      return false;
    }
    // A value must lie before FoldersFrom: an option left without one matches no branch below and
    // ends at the unknown-option message.
    const bool hasValue = i + 1 < arguments.size() && i + 1 < words.FoldersFrom;
    if (word == L"--init") {
      options.Init = true;
      continue;
    }
    // Set before the word is known to be an option, and tested only after the loop, so --init may
    // stand before or after the others.
    if (word.compare(0, 2, L"--") == 0 && word != L"--windows-path") {
      options.OtherThanWindowsPath = true;
    }
    const int taken = TakePipelineOption(arguments, words.FoldersFrom, i, options.Pipeline, error);
    if (taken < 0) return false;
    if (taken > 0) continue;
    if (word == L"--locale" && hasValue) {
      options.Locale = arguments[++i];
      options.LocaleGiven = true;
      if (options.Locale.empty()) {
        // "--locale=": no locale, which a preview of the one asked cannot stand for.
        error = "--locale needs a locale name (de-DE); --failed-locale asks for none";
        return false;
      }
    } else if (word == L"--windows-path" && hasValue) {
      options.WindowsPath = arguments[++i];
      if (options.WindowsPath.empty()) {
        error = "--windows-path needs a path (C:\\Games\\MyGame)";
        return false;
      }
    } else if (word == L"--display-languages" && hasValue) {
      options.DisplayLanguages = SplitList(arguments[++i]);
    } else if (word == L"--windows" && hasValue) {
      if (!ParseWindows(arguments[++i], options.Windows)) {
        error = "unknown Windows: " + Text(arguments[i]) + " (x86, x64, arm64 or arm64-x64)";
        return false;
      }
    } else if (word == L"--arguments" && hasValue) {
      options.CallerArguments = arguments[++i];
    } else if (word == L"--steam-app-id" && hasValue) {
      options.SteamAppId = arguments[++i];
    } else if (word == L"--store" && hasValue) {
      if (!ParseStore(arguments[++i], options, error)) return false;
    } else if (word == L"--player-language" && hasValue) {
      options.PlayerLanguage = arguments[++i];
      // Keeps an empty saved choice apart from no option at all, since RunOnce hands both on to
      // the model.
      options.PlayerLanguageGiven = true;
    } else if (word == L"--game-language-file" && hasValue) {
      options.GameLanguageFile = PreviewHostPath(arguments[++i]);
      std::error_code failure;
      // The error code form does not throw: a path that cannot be queried counts as missing, and
      // is reported before a launch is modelled.
      if (!fs::is_regular_file(options.GameLanguageFile, failure)) {
        error = "no such file for --game-language-file: " + Text(arguments[i]);
        return false;
      }
    } else if (word == L"--language-dialog" && hasValue) {
      const std::wstring& pick = arguments[++i];
      const wchar_t* language = LanguageNamed(pick);
      if (pick != L"cancel" && language == nullptr) {
        error = "no such language for --language-dialog: " + Text(pick) +
                " (a language name or cancel)";
        return false;
      }
      // "cancel" is kept as typed; otherwise the name LanguageNamed returned is stored, not the
      // spelling given.
      options.DialogPick = language == nullptr ? pick : language;
    } else if (word == L"--failed-locale") {
      options.FailedLocale = true;
    } else if (word == L"--all-locales") {
      options.AllLocales = true;
    } else if (word == L"--format" && hasValue) {
      options.Format = arguments[++i];
      if (!KnownFormat(options.Format, error)) return false;
    } else if (word.empty()) {
      error = "an empty argument, where a folder or an option goes";
      return false;
    } else if (word == L"--version" || word == L"-V" || word == L"--help" || word == L"-h" ||
               word == L"--list-rules" || word == L"--explain") {
      // A command of its own, among other words: named as what it is.
      error = Text(word) + " takes no other argument" +
              (word == L"--list-rules" ? " but --format text|json"
               : word == L"--explain"  ? " but a finding name"
                                       : "");
      return false;
    } else if (word.compare(0, 1, L"-") == 0 && word != L"-") {
      error =
          "unknown option or missing value: " + Text(word) +
          (word.compare(0, 2, L"--") == 0 ? "" : " (a folder that begins with '-' goes after --)");
      return false;
    } else {
      options.Folders.push_back(PreviewHostPath(word));
    }
  }
  // The first three checks overwrite `error`, so the last that applies is the one reported; those
  // after them keep an earlier message.
  if (options.Folders.empty()) error = "no folder given";
  if (options.AllLocales && (options.LocaleGiven || options.FailedLocale)) {
    error = "--all-locales asks every locale: it takes no --locale";
  }
  if (options.LocaleGiven && options.FailedLocale)
    error = "--locale and --failed-locale exclude each other";
  if (options.Init && options.OtherThanWindowsPath && error.empty()) {
    error = "--init writes a file and checks it: it takes no option but --windows-path";
  }
  if (options.Init && options.Folders.size() > 1 && error.empty()) {
    error = "--init writes one folder's file: give it one folder";
  }
  // SARIF's locations of each folder start from that folder unless a path
  // base gives them one root: a single URI would place all but one wrongly.
  if (options.Folders.size() > 1 && !options.Pipeline.BaseUri.empty() &&
      options.Pipeline.PathBase.empty() && error.empty()) {
    error = "--base-uri names one folder: with several, give --path-base, whose root they share";
  }
  // The caller must pass `error` in empty, since leftover text would read as a failure.
  return error.empty();
}
