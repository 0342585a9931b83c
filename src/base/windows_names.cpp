/*
 * Decides from the text of a path how Windows would read it, without touching the disk. Small
 * functions trim and classify single names, and two walks over a path, split at either slash,
 * build on them: FirstNameFault stops at the first name that cannot be held, and PathResolved
 * rebuilds the path with its steps worked out. Both walks find out whether a name is the last one,
 * because KeptName trims the last more than the others.
 */
#include "base/windows_names.h"

#include "base/ascii_case.h"
#include "base/name_case.h"

bool IsPathSlash(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring WithoutTrailingDots(std::wstring name) {
  while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
  return name;
}

std::wstring KeptName(const std::wstring& name, bool last) {
  if (last) return WithoutTrailingDots(name);
  const std::size_t size = name.size();
  const bool oneDot = size >= 2 && name[size - 1] == L'.' && name[size - 2] != L'.';
  return oneDot ? name.substr(0, size - 1) : name;
}

std::wstring LastPathName(const std::wstring& path) {
  std::wstring::size_type start = path.size();
  // A drive alone ("C:NUL", in that drive's current folder) ends before it.
  while (start > 0 && !IsPathSlash(path[start - 1]) && !(start == 2 && path[1] == L':')) --start;
  return WithoutTrailingDots(path.substr(start));
}

std::wstring DeviceOfName(const std::wstring& name) {
  // The stem ends at the first dot or colon, so "NUL.tar.gz" and "NUL:x" both give "NUL".
  std::wstring stem = name.substr(0, name.find_first_of(L".:"));
  while (!stem.empty() && stem.back() == L' ') stem.pop_back();
  static const wchar_t* const Plain[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
  for (const wchar_t* device : Plain) {
    if (SameAscii(stem, device)) return stem;
  }
  // Exactly four units are wanted: "COM10" has five and is an ordinary name.
  if (stem.size() != 4 || (!StartsWithAscii(stem, L"COM") && !StartsWithAscii(stem, L"LPT"))) {
    return std::wstring();
  }
  const wchar_t digit = stem[3];
  const bool numbered =
      (digit >= L'1' && digit <= L'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
  return numbered ? stem : std::wstring();
}

bool IsDevicePath(const std::wstring& path) {
  // Each form has a slash as its fourth unit, and the size test lets the indexes 0 to 3 be read.
  if (path.size() < 4 || !IsPathSlash(path[3])) return false;
  // "\\.\" and "\\?\" in either slash, and the NT form "\??\" that Windows
  // passes on unread.
  const bool win32 =
      IsPathSlash(path[0]) && IsPathSlash(path[1]) && (path[2] == L'.' || path[2] == L'?');
  const bool nt = path[0] == L'\\' && path[1] == L'?' && path[2] == L'?';
  return win32 || nt;
}

namespace {

// Characters no name may hold; the colon of a drive is taken apart first.
bool IsForbidden(wchar_t c) {
  return c < 32 || c == L'<' || c == L'>' || c == L':' || c == L'"' || c == L'|' || c == L'?' ||
         c == L'*';
}

// The first check that fails decides: "aux.t?" is reported for its question mark, not as a device.
PathNameFault FaultOfName(const std::wstring& name, bool last, bool onDisk) {
  PathNameFault fault;
  fault.Name = name;
  if (name == L"." || name == L"..") {
    fault.Name.clear();
    return fault;
  }
  for (wchar_t c : name) {
    if (IsForbidden(c)) {
      fault.Fault = NameFault::Character;
      fault.Character = c;
      return fault;
    }
  }
  if (!DeviceOfName(name).empty()) {
    fault.Fault = NameFault::Device;
    return fault;
  }
  // Inside a path "bin." is trimmed to "bin" and passes, while "bin.." stays whole and is a fault.
  // With onDisk both are faults.
  const std::wstring kept = onDisk ? name : KeptName(name, last);
  if (!kept.empty() && (kept.back() == L'.' || kept.back() == L' ')) {
    fault.Fault = NameFault::TrailingDot;
  }
  return fault;
}

}  // namespace

PathNameFault FirstNameFault(const std::wstring& path, bool onDisk) {
  std::size_t start = 0;
  if (path.size() >= 2 && path[1] == L':') start = 2;
  std::size_t begin = start;
  // The index runs one past the last unit, so that the end of the path closes the last name as a
  // slash would.
  for (std::size_t i = start; i <= path.size(); ++i) {
    if (i < path.size() && !IsPathSlash(path[i])) continue;
    if (i > begin) {
      // Slashes after the name are passed over, so in "C:\bin\" the name "bin" still counts as the
      // last.
      std::size_t end = i;
      while (end < path.size() && IsPathSlash(path[end])) ++end;
      const PathNameFault fault =
          FaultOfName(path.substr(begin, i - begin), end == path.size(), onDisk);
      if (fault.Fault != NameFault::None) return fault;
    }
    begin = i + 1;
  }
  return PathNameFault();
}

std::wstring NameFaultReason(const PathNameFault& fault) {
  switch (fault.Fault) {
    case NameFault::Device:
      return L"'" + fault.Name + L"' is the name of a device, which no file or folder may have";
    case NameFault::Character: {
      std::wstring shown(1, fault.Character);
      // A control character is described in words, as it would not show between the quotes.
      if (fault.Character < 32)
        shown = L"a control character";
      else
        shown = L"'" + shown + L"'";
      return L"'" + fault.Name + L"' holds " + shown + L", which no name may hold on Windows";
    }
    case NameFault::TrailingDot:
      return L"'" + fault.Name + L"' ends in a blank or a dot, which Windows cannot keep";
    case NameFault::None:
      break;
  }
  return L"";
}

namespace {

// `from`: where the path Windows reads begins.
std::wstring PathResolved(const std::wstring& path, bool upper, std::size_t from) {
  std::wstring::size_type start = from;
  while (start < path.size() && IsPathSlash(path[start])) ++start;
  // The number of leading slashes is kept, two for a share and none for a drive, and marks the
  // part that ".." may not cut into.
  const std::size_t lead = start - from;
  std::wstring normal(lead, L'\\');
  std::wstring name;
  for (std::size_t i = start; i <= path.size(); ++i) {
    if (i < path.size() && !IsPathSlash(path[i])) {
      name += upper ? NameCaseUpper(path[i]) : path[i];
      continue;
    }
    // ".." takes the last name away, but never the first: the drive or
    // the server.
    const std::wstring::size_type last = normal.rfind(L'\\');
    if (name == L"..") {
      // From "\\server\x" the first ".." leaves "\\server"; a second finds its last backslash at
      // 1, below the lead of 2, and changes nothing. "C:" holds no backslash and stays too.
      if (last != std::wstring::npos && last >= lead) normal.erase(last);
    } else if (name != L"." && !name.empty()) {
      std::size_t next = i;
      while (next < path.size() && IsPathSlash(path[next])) ++next;
      if (normal.size() > lead) normal += L'\\';
      normal += KeptName(name, next == path.size());
    }
    name.clear();
  }
  return normal;
}

}  // namespace

std::wstring ResolvedPath(const std::wstring& path) { return PathResolved(path, false, 0); }

std::wstring ComparedPathName(const std::wstring& path) {
  // A drive's file in the \\?\, \??\ or \\.\ form ("\\?\C:\x") is the file
  // of the plain path.
  const bool driveForm = IsDevicePath(path) && path.size() > 5 && path[5] == L':';
  // For "\\?\C:\x" reading starts at the drive letter, past the four units of the prefix, and
  // gives "C:\X".
  return PathResolved(path, true, driveForm ? 4 : 0);
}

bool SamePathName(const std::wstring& a, const std::wstring& b) {
  return ComparedPathName(a) == ComparedPathName(b);
}
