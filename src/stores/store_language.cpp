#include "stores/store_language.h"

#include <cstddef>

#include "base/ascii_case.h"
#include "base/diagnostics.h"
#include "base/name_case.h"
#include "base/text_codecs.h"
#include "platform/platform.h"
#include "stores/gog_info.h"
#include "stores/keyvalues.h"
#include "stores/limited_read.h"

namespace {

// Reads a store's file whole, up to the limit, 16 KiB at a time; its bytes,
// or why not.
FileRead ReadStoreFile(const std::wstring& path, std::string& bytes) {
  void* file = OpenSharedFile(path.c_str());
  bytes.clear();
  return ReadLimited(file, StoreFileLimit, LargestReadChunk, bytes);
}

// Epic started the launch when its argument is on the command line; the
// first that names a tag answers, and an empty one is no answer.
bool AskEpic(bool& started, StoreAnswer& answer) {
  const std::vector<std::wstring> arguments = CommandLineArguments(LauncherCommandLine());
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::wstring& argument = arguments[i];
    if (!StartsWithAscii(argument, L"-epiclocale=")) continue;
    started = true;
    if (argument.size() == 12) continue;
    answer = {L"Epic", argument, argument.substr(12)};
    return true;
  }
  if (started) Report("Epic: -epiclocale= names no language: no answer\n");
  return false;
}

// Steam started the launch when SteamAppId is set; its answer is the
// manifest of that app in the library the launcher lies in.
bool AskSteam(const std::wstring& binaryDirectory, bool& started, StoreAnswer& answer) {
  std::wstring appId;
  if (!QueryEnvironmentText(L"SteamAppId", appId) || appId.empty()) return false;
  started = true;
  // The id becomes part of a file name: ASCII digits alone, and few.
  if (appId.size() > 10) return false;
  for (wchar_t c : appId) {
    if (c < L'0' || c > L'9') return false;
  }
  std::wstring path;
  std::wstring installDir;
  if (!SteamManifestPath(binaryDirectory, appId, path, installDir)) return false;
  const std::wstring source = L"Steam app " + appId;
  const std::wstring name = L"appmanifest_" + appId + L".acf";
  std::string bytes;
  const FileRead read = ReadStoreFile(path, bytes);
  if (read == FileRead::Missing) return false;
  if (read == FileRead::TooLarge) {
    Report("%s: %s is larger than 1 MiB: ignored\n", {source, name});
    return false;
  }
  const SteamManifest manifest = ReadSteamManifest(bytes.data(), bytes.size());
  if (!manifest.WellFormed) {
    Report("%s: %s is not well-formed: ignored\n", {source, name});
    return false;
  }
  const std::wstring manifestFolder = Utf16OfUtf8(manifest.InstallDir);
  if (!manifest.HasInstallDir) {
    Report("%s: %s names no installdir: ignored\n", {source, name});
    return false;
  }
  if (!SameFileName(manifestFolder, installDir)) {
    Report("%s: %s is for the folder %s, not %s: ignored\n",
           {source, name, manifestFolder, installDir});
    return false;
  }
  const std::wstring user = Utf16OfUtf8(manifest.UserLanguage);
  const std::wstring mounted = Utf16OfUtf8(manifest.MountedLanguage);
  const std::wstring said = SteamManifestLanguage(user, mounted);
  if (!user.empty() && said != user) {
    Report(
        "%s: UserConfig's language %s is not a Steam language: MountedConfig's (%s) "
        "instead\n",
        {source, user, mounted});
  }
  const wchar_t* tag = SteamLanguageTag(said);
  if (tag == nullptr) {
    if (!said.empty()) Report("%s: %s is not a Steam language: no answer\n", {source, said});
    return false;
  }
  answer = {source, said, tag};
  return true;
}

bool IsGogInfoName(const std::wstring& name) {
  return name.size() > 13 && StartsWithAscii(name, L"goggame-") && EndsWithAscii(name, L".info");
}

// The first GogFileLimit names in name order, and how many there are.
struct GogNames {
  std::vector<std::wstring> First;
  std::size_t Count = 0;
};

// Keeps a listed name among the first, whatever order Windows lists them
// in, and counts it: only the kept ones are held, however many there are.
void KeepGogName(const std::wstring& name, void* context) {
  if (!IsGogInfoName(name)) return;
  GogNames& names = *static_cast<GogNames*>(context);
  ++names.Count;
  std::size_t at = names.First.size();
  while (at > 0 && name < names.First[at - 1]) --at;
  if (at == GogFileLimit) return;
  names.First.insert(names.First.begin() + static_cast<std::ptrdiff_t>(at), name);
  if (names.First.size() > GogFileLimit) names.First.pop_back();
}

}  // namespace

bool AskGog(const std::wstring& binaryDirectory, StoreAnswer& answer) {
  GogNames names;
  ListFolderFiles((binaryDirectory + L"\\goggame-*.info").c_str(), KeepGogName, &names);
  if (names.Count > GogFileLimit) {
    Report("GOG: %d goggame-*.info files beyond the first 64 are left unread\n",
           {static_cast<int>(names.Count - GogFileLimit)});
  }
  // One buffer for every file: its memory is taken from the system once,
  // not once a file.
  std::string bytes;
  for (const std::wstring& name : names.First) {
    const FileRead read = ReadStoreFile(binaryDirectory + L'\\' + name, bytes);
    if (read == FileRead::Missing) continue;
    if (read == FileRead::TooLarge) {
      Report("GOG: %s is larger than 1 MiB: ignored\n", {name});
      continue;
    }
    const GogInfo info = ReadGogInfo(bytes.data(), bytes.size(), ProcessorHasSse2());
    if (!info.WellFormed) {
      Report("GOG: %s is not well-formed JSON: ignored\n", {name});
      continue;
    }
    // An add-on's file names the base game as its root.
    if (!info.BaseGame) continue;
    if (!info.HasLanguage) return false;
    const std::wstring tag = Utf16OfUtf8(info.Language);
    if (tag.empty()) {
      Report("GOG: %s names an empty language: no answer\n", {name});
      return false;
    }
    answer = {L"GOG (" + name + L")", tag, tag};
    return true;
  }
  return false;
}

const wchar_t* SteamLanguageTag(const std::wstring& code) {
  for (std::size_t row = 0; row < SteamLanguageTableSize; ++row) {
    if (SameAscii(code, SteamLanguageTable[row].Code)) return SteamLanguageTable[row].Tag;
  }
  return nullptr;
}

std::vector<std::wstring> CommandLineArguments(const wchar_t* commandLine) {
  std::vector<std::wstring> arguments(1);
  const wchar_t* at = commandLine;
  // The program name: no escapes, to its closing quote or first blank.
  if (*at == L'"') {
    for (++at; *at != L'\0' && *at != L'"'; ++at) arguments[0] += *at;
    if (*at == L'"') ++at;
  } else {
    for (; *at != L'\0' && *at != L' ' && *at != L'\t'; ++at) arguments[0] += *at;
  }
  for (;;) {
    while (*at == L' ' || *at == L'\t') ++at;
    if (*at == L'\0') return arguments;
    std::wstring argument;
    bool quoted = false;
    for (; *at != L'\0' && (quoted || (*at != L' ' && *at != L'\t')); ++at) {
      std::size_t backslashes = 0;
      while (at[backslashes] == L'\\') ++backslashes;
      if (at[backslashes] != L'"') {
        if (backslashes == 0) {
          argument += *at;
        } else {
          // Backslashes before anything but a quote are themselves; what
          // follows them is read afresh, so that a blank still ends the
          // argument ("-dir=C:\Games\ -epiclocale=fr" is two).
          argument.append(backslashes, L'\\');
          at += backslashes - 1;
        }
        continue;
      }
      argument.append(backslashes / 2, L'\\');
      at += backslashes;
      if (backslashes % 2 == 1) {
        argument += L'"';
      } else if (quoted && at[1] == L'"') {
        argument += L'"';  // "" inside quotes is one quote
        ++at;
      } else {
        quoted = !quoted;
      }
    }
    arguments.push_back(argument);
  }
}

bool SteamManifestPath(const std::wstring& binaryDirectory, const std::wstring& appId,
                       std::wstring& path, std::wstring& installDir) {
  std::vector<std::wstring> parts(1);
  for (wchar_t c : binaryDirectory) {
    if (c == L'\\' || c == L'/') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  for (std::size_t i = parts.size(); i-- > 0;) {
    if (i + 2 >= parts.size() || !SameAscii(parts[i], L"steamapps") ||
        !SameAscii(parts[i + 1], L"common") || parts[i + 2].empty()) {
      continue;
    }
    installDir = parts[i + 2];
    path = binaryDirectory;
    for (std::size_t up = i + 1; up < parts.size(); ++up) path += L"\\..";
    path += L"\\appmanifest_" + appId + L".acf";
    return true;
  }
  return false;
}

std::wstring SteamManifestLanguage(const std::wstring& user, const std::wstring& mounted) {
  if (user.empty()) return mounted;
  if (SteamLanguageTag(user) == nullptr && SteamLanguageTag(mounted) != nullptr) return mounted;
  return user;
}

bool AskStartingStore(const std::wstring& binaryDirectory, StoreAnswer& answer) {
  // Only the store that started the launch answers, even when it says
  // nothing: a stray file of another store decides nothing.
  bool started = false;
  const bool epic = AskEpic(started, answer);
  if (started) return epic;
  const bool steam = AskSteam(binaryDirectory, started, answer);
  if (started) return steam;
  return AskGog(binaryDirectory, answer);
}
