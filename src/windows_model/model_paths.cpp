// The player's Windows paths on this machine.
#include "windows_model/model_paths.h"

#include <system_error>

#include "base/folder_paths.h"
#include "base/name_case.h"
#include "base/text_codecs.h"
#include "base/windows_names.h"
#include "files/program_search.h"

namespace fs = std::filesystem;

std::wstring Utf16FromUtf8(const std::string& text) { return Utf16OfUtf8(text); }

std::string Utf8FromUtf16(const std::wstring& text) { return Utf8OfUtf16(text); }

namespace {

// The host's texts are wide on Windows already, UTF-8 elsewhere.
template <typename Text>
struct HostTextForm;
template <>
struct HostTextForm<std::wstring> {
  static std::wstring AsWide(const std::wstring& text) { return text; }
  static std::wstring FromWide(const std::wstring& text) { return text; }
};
template <>
struct HostTextForm<std::string> {
  static std::wstring AsWide(const std::string& text) { return Utf16FromUtf8(text); }
  static std::string FromWide(const std::wstring& text) { return Utf8FromUtf16(text); }
};

}  // namespace

std::wstring WideOfHost(const HostText& text) { return HostTextForm<HostText>::AsWide(text); }

HostText HostOfWide(const std::wstring& text) { return HostTextForm<HostText>::FromWide(text); }

fs::path PreviewHostPath(const std::wstring& name) { return fs::path(HostOfWide(name)); }

std::wstring PreviewShownPath(const fs::path& path) { return WideOfHost(path.native()); }

std::wstring WindowsProgramName(const std::wstring& name) {
  const std::wstring withExtension = WithProgramExtension(name);
  if (withExtension != name) return withExtension;
  const std::wstring kept = WithoutTrailingDots(name);
  // A last name of dots and blanks alone is left as it is.
  return kept.empty() || IsPathSlash(kept.back()) ? name : kept;
}

std::wstring PreviewFullPath(const std::wstring& base, const std::wstring& path) {
  return IsAbsolutePath(path) || base.empty() ? path : base + L'\\' + path;
}

namespace {

// Whether two paths are the same text for Windows: names in any case, '/'
// for '\\'.
bool SamePathText(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(IsPathSlash(a[i]) && IsPathSlash(b[i])) && NameCaseUpper(a[i]) != NameCaseUpper(b[i])) {
      return false;
    }
  }
  return true;
}

// Whether `path` starts with the shown folder; gives the rest after it.
bool UnderShownFolder(const WindowsModel& model, const std::wstring& path, std::wstring& rest) {
  const std::wstring& folder = model.ShownFolder;
  if (path.size() < folder.size() || !SamePathText(path.substr(0, folder.size()), folder)) {
    return false;
  }
  if (path.size() > folder.size() && !IsPathSlash(path[folder.size()])) return false;
  rest = path.substr(folder.size());
  return true;
}

}  // namespace

fs::path PreviewRealPath(const WindowsModel& model, const std::wstring& base,
                         const std::wstring& path) {
  std::wstring rest;
  if (!UnderShownFolder(model, PreviewFullPath(base, path), rest)) return fs::path();
  fs::path real = model.RealFolder;
  std::size_t depth = 0;  // names below the launcher's folder
  std::wstring name;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i < rest.size() && !IsPathSlash(rest[i])) {
      name += rest[i];
      continue;
    }
    if (name == L"..") {
      if (depth == 0) return fs::path();  // above the launcher's folder
      real = real.parent_path();
      --depth;
    } else if (!name.empty() && name != L".") {
      // Windows drops the dots and blanks that end the last name, and one
      // dot that ends another: "bin." is the folder bin.
      std::size_t next = i;
      while (next < rest.size() && IsPathSlash(rest[next])) ++next;
      real /= PreviewHostPath(KeptName(name, next == rest.size()));
      ++depth;
    }
    name.clear();
  }
  return real;
}

fs::path PreviewStoreFilePath(const WindowsModel& model, const std::wstring& path) {
  // A Steam manifest's path as the launcher makes it: its folder, then only
  // "\.." names up to the library's steamapps folder, then
  // appmanifest_<digits>.acf. The store's file lies above the launcher's
  // folder on purpose; it is looked for as far above the real folder as the
  // path climbs, and nowhere else.
  std::wstring rest;
  if (!UnderShownFolder(model, path, rest)) return fs::path();
  fs::path real = model.RealFolder;
  std::size_t at = 0;
  while (rest.compare(at, 3, L"\\..") == 0) {
    if (!real.has_relative_path()) return fs::path();
    real = real.parent_path();
    at += 3;
  }
  const std::wstring name = rest.substr(at);
  const std::wstring prefix = L"\\appmanifest_";
  const std::wstring suffix = L".acf";
  if (at == 0 || name.size() <= prefix.size() + suffix.size() ||
      name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return fs::path();
  }
  const std::wstring digits =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  for (wchar_t c : digits) {
    if (c < L'0' || c > L'9') return fs::path();
  }
  return real / PreviewHostPath(name.substr(1));
}

namespace {

std::wstring NameOf(const fs::path& path) { return PreviewShownPath(path.filename()); }

// The deepest part of `path` that is there, name by name from the top, each
// missing one looked for among its folder's entries in any case; the first
// that is in neither form ends the search, so that a path of many names costs
// no more than its names. Gives whether every name was found.
bool DeepestThere(const fs::path& path, fs::path& at) {
  std::error_code error;
  at.clear();
  for (const fs::path& name : path) {
    fs::path next = at / name;
    if (!fs::exists(next, error)) {
      const std::wstring wanted = NameOf(name);
      bool seen = false;
      for (fs::directory_iterator it(at, error), end; !error && it != end && !seen;
           it.increment(error)) {
        seen = SameFileName(NameOf(it->path()), wanted);
        if (seen) next = it->path();
      }
      if (!seen) return false;
    }
    at = std::move(next);
  }
  return true;
}

}  // namespace

bool PreviewFind(const fs::path& path, fs::path& found) {
  std::error_code error;
  if (fs::exists(path, error)) {
    found = path;
    return true;
  }
  fs::path at;
  if (!DeepestThere(path, at)) return false;
  found = at;
  return true;
}

bool FolderThere(const WindowsModel& model, const std::wstring& base, const std::wstring& path) {
  const fs::path real = PreviewRealPath(model, base, path);
  if (real.empty()) return false;
  fs::path found;
  std::error_code error;
  if (PreviewFind(real, found) && fs::is_directory(found, error)) return true;
  const std::wstring full = PreviewFullPath(base, path);
  for (const std::wstring& made : model.MadeFolders) {
    if (SamePathName(made, full)) return true;
  }
  return false;
}

bool ModelFileIdentity(WindowsModel& model, const std::wstring& path, FileIdentity& identity) {
  const fs::path real = PreviewRealPath(model, L"", path);
  fs::path found;
  std::error_code error;
  if (real.empty() || !PreviewFind(real, found)) return false;
  // Links and hard links lead to their file, as Windows' index does.
  std::vector<fs::path>& known = model.KnownFiles;
  std::size_t index = 0;
  while (index < known.size() && !fs::equivalent(known[index], found, error)) ++index;
  if (index == known.size()) known.push_back(found);
  identity.Volume = 1;
  identity.Index = index;
  return true;
}
