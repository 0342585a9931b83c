#include "launch/log_destination.h"

#include "settings/ascii_case.h"
#include "stores/name_case.h"

namespace {

bool IsSlash(wchar_t c) { return c == L'\\' || c == L'/'; }

// A name as Windows keeps it: dots and blanks at its end are dropped.
std::wstring WithoutTrailingDots(std::wstring name) {
  while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
  return name;
}

std::wstring LastName(const std::wstring& path) {
  std::wstring::size_type start = path.size();
  while (start > 0 && !IsSlash(path[start - 1])) --start;
  return WithoutTrailingDots(path.substr(start));
}

// Windows takes these names for devices in any folder and with any
// extension ("COM1.log", "nul .txt"); the superscript digits count too.
bool IsDeviceName(const std::wstring& name) {
  std::wstring stem = name.substr(0, name.find_first_of(L".:"));
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  for (wchar_t& c : stem) c = UpperAscii(c);
  static const wchar_t* const Plain[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
  for (const wchar_t* device : Plain) {
    if (stem == device) return true;
  }
  if (stem.size() != 4 || (stem.compare(0, 3, L"COM") != 0 && stem.compare(0, 3, L"LPT") != 0)) {
    return false;
  }
  const wchar_t digit = stem[3];
  return (digit >= L'1' && digit <= L'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

// "\\.\COM1", "\\?\C:\x.log": past Windows' own reading of the path.
bool IsDevicePath(const std::wstring& path) {
  return path.size() >= 4 && IsSlash(path[0]) && IsSlash(path[1]) &&
         (path[2] == L'.' || path[2] == L'?') && IsSlash(path[3]);
}

// A full path as Windows resolves it, for comparing: capitals (beyond ASCII
// too, as the file system folds names), one kind of
// slash, no "." or "..", no trailing dots or blanks. The slashes it starts
// with (a share's two) stay as they are.
std::wstring NormalName(const std::wstring& path) {
  std::wstring::size_type start = 0;
  while (start < path.size() && IsSlash(path[start])) ++start;
  std::wstring normal(start, L'\\');
  std::wstring name;
  for (std::size_t i = start; i <= path.size(); ++i) {
    if (i < path.size() && !IsSlash(path[i])) {
      name += NameCaseUpper(path[i]);
      continue;
    }
    // ".." takes the last name away, but never the first: the drive or
    // the server.
    const std::wstring::size_type last = normal.rfind(L'\\');
    if (name == L"..") {
      if (last != std::wstring::npos && last >= start) normal.erase(last);
    } else if (name != L"." && !name.empty()) {
      if (normal.size() > start) normal += L'\\';
      normal += WithoutTrailingDots(name);
    }
    name.clear();
  }
  return normal;
}

}  // namespace

LogRefusal LogNameRefusal(const std::wstring& path, bool anyEnding) {
  LogRefusal refusal;
  const std::wstring name = LastName(path);
  if (IsDevicePath(path)) {
    refusal.Kind = LogRefusalKind::DevicePath;
  } else if (IsDeviceName(name)) {
    refusal.Kind = LogRefusalKind::Device;
    refusal.Name = name.substr(0, name.find_first_of(L".: "));
  } else if (path.find(L':') != std::wstring::npos &&
             (path.find(L':') != 1 || path.find(L':', 2) != std::wstring::npos)) {
    refusal.Kind = LogRefusalKind::Stream;
  } else if (!anyEnding && !EndsWithAscii(name, L".LOG") && !EndsWithAscii(name, L".TXT")) {
    refusal.Kind = LogRefusalKind::Extension;
  }
  return refusal;
}

bool SamePathName(const std::wstring& a, const std::wstring& b) {
  return NormalName(a) == NormalName(b);
}

namespace {

// Whether the log would be one of the guarded files: by identity where both
// are known, by name otherwise.
LogRefusal GuardedRefusal(const std::wstring& path, const FileIdentity* identity,
                          const GuardedFile* guarded, std::size_t count) {
  LogRefusal refusal;
  for (const GuardedFile* file = guarded; file != guarded + count; ++file) {
    const bool same =
        identity != nullptr && file->Known
            ? identity->Volume == file->Identity.Volume && identity->Index == file->Identity.Index
            : SamePathName(path, file->Path);
    if (same) {
      refusal.Kind = LogRefusalKind::Guarded;
      refusal.Name = file->What;
      return refusal;
    }
  }
  return refusal;
}

}  // namespace

LogRefusal LogFileRefusal(const std::wstring& path, const FileIdentity* identity,
                          const GuardedFile* guarded, std::size_t count) {
  const LogRefusal refusal = LogNameRefusal(path);
  if (refusal.Kind != LogRefusalKind::None) return refusal;
  return GuardedRefusal(path, identity, guarded, count);
}

LogRefusal QueriedLogRefusal(const std::wstring& path, GuardedFile* guarded, std::size_t count,
                             bool anyEnding) {
  const LogRefusal refusal = LogNameRefusal(path, anyEnding);
  if (refusal.Kind != LogRefusalKind::None) return refusal;
  FileIdentity identity = {0, 0};
  if (!QueryFileIdentity(path.c_str(), identity))
    return GuardedRefusal(path, nullptr, guarded, count);
  for (GuardedFile* file = guarded; file != guarded + count; ++file) {
    // A program named as a device is not opened to ask.
    const LogRefusalKind kind = LogNameRefusal(file->Path).Kind;
    if (kind != LogRefusalKind::Device && kind != LogRefusalKind::DevicePath) {
      file->Known = QueryFileIdentity(file->Path.c_str(), file->Identity);
    }
  }
  return GuardedRefusal(path, &identity, guarded, count);
}

std::wstring LogRefusalReason(const LogRefusal& refusal) {
  switch (refusal.Kind) {
    case LogRefusalKind::Extension:
      return L"its name ends in neither .log nor .txt";
    case LogRefusalKind::Device:
      return refusal.Name + L" is a device, not a file";
    case LogRefusalKind::DevicePath:
      return L"a path in the \\\\.\\ or \\\\?\\ form can reach a device";
    case LogRefusalKind::Stream:
      return L"a colon in its name names a stream of another file";
    case LogRefusalKind::Guarded:
      return L"it is " + refusal.Name;
    case LogRefusalKind::None:
      break;
  }
  return L"";
}
