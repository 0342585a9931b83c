/*
 * Works on path text alone, without asking the disk. Relative paths are told from absolute ones
 * and joined to a given folder, and ProgramFolder sends what it cuts from a program path through
 * the same join.
 */
#include "base/folder_paths.h"

bool IsAbsolutePath(const std::wstring& path) {
  return (path.size() >= 2 && path[1] == L':') ||
         (!path.empty() && (path[0] == L'\\' || path[0] == L'/'));
}

std::wstring FullPathIn(const std::wstring& folder, const std::wstring& path) {
  if (IsAbsolutePath(path)) return path;
  if (path.empty()) return folder;
  return folder + L'\\' + path;
}

bool IsFromCurrentFolder(const std::wstring& program) {
  std::size_t dots = 0;
  while (dots < 2 && dots < program.size() && program[dots] == L'.') ++dots;
  return dots > 0 && (program.size() == dots || program[dots] == L'\\' || program[dots] == L'/');
}

std::wstring ProgramFolder(const std::wstring& folder, const std::wstring& program) {
  const std::wstring::size_type slash = program.find_last_of(L"\\/");
  if (slash == std::wstring::npos) {
    // "D:Game.exe" lies in D:'s current folder, which a drive alone names.
    return program.size() >= 2 && program[1] == L':' ? program.substr(0, 2) : folder;
  }
  std::wstring part = program.substr(0, slash);
  // Cut from "\Game.exe" the part is empty, and FullPathIn would give folder; the slash put back
  // keeps it the root.
  if (part.empty() || (part.size() == 2 && part[1] == L':')) part += program[slash];
  return FullPathIn(folder, part);
}
