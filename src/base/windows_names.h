// Paths as Windows takes them: which names it drops letters from, which it
// takes for devices, which it cannot hold at all, how it compares two, and
// how long a path it accepts. The launcher, the preview and the check all
// decide by these rules.
#ifndef LAUNCHER_BASE_WINDOWS_NAMES_H
#define LAUNCHER_BASE_WINDOWS_NAMES_H

#include <cstddef>
#include <string>

// The longest full path of a file Windows opens or starts without its
// long-path form (MAX_PATH less the terminator).
constexpr std::size_t LongestFilePath = 259;
// The longest folder Windows makes the current one, or starts a program
// in: room is kept for the backslash it adds and the terminator.
constexpr std::size_t LongestFolderPath = 258;

bool IsPathSlash(wchar_t c);

// A last name as Windows keeps it: the dots and blanks at its end dropped.
std::wstring WithoutTrailingDots(std::wstring name);

// One name of a path as Windows reads it: the dots and blanks that end the
// last name dropped, and of another name one dot that ends it ("bin." is
// "bin"; "a.." and "a " stay).
std::wstring KeptName(const std::wstring& name, bool last);

// The last name of a path as Windows keeps it ("Game.exe. " gives
// "Game.exe"; "C:NUL" gives "NUL").
std::wstring LastPathName(const std::wstring& path);

// The device a name stands for, as written ("COM1" of "COM1.log",
// "Con" of "Con .txt"); empty when it is no device's. Windows takes CON,
// PRN, AUX, NUL, COM1-9, LPT1-9 (the superscript digits too), CONIN$ and
// CONOUT$ for devices in any folder and with any extension.
std::wstring DeviceOfName(const std::wstring& name);

// Whether a path is written past Windows' own reading of paths ("\\.\COM1",
// "\\?\C:\x", "\??\pipe\x"), a form that reaches devices and pipes.
bool IsDevicePath(const std::wstring& path);

// What keeps Windows from holding one name of a path.
enum class NameFault {
  None,
  Device,      // CON, COM1.txt and the like
  Character,   // one of <>:"|?* or a control character
  TrailingDot  // ends in a blank or a dot Windows does not drop
};

struct PathNameFault {
  NameFault Fault = NameFault::None;
  std::wstring Name;      // the name as written
  wchar_t Character = 0;  // the character, for NameFault::Character
};

// The first name of `path` that Windows cannot hold: a drive ("C:") and a
// share's slashes stand as they are, "." and ".." are steps. A path a
// setting gives is read as Windows reads it, which drops the dots and
// blanks that end its last name and one dot that ends another; the names
// of a folder that is on a disk already (`onDisk`) are kept whole, so a dot
// or blank at the end of any of them is one Windows cannot hold.
PathNameFault FirstNameFault(const std::wstring& path, bool onDisk = false);

// The fault as a message says it: "'aux' is a device's name".
std::wstring NameFaultReason(const PathNameFault& fault);

// A full path with its "." and ".." names worked out and each name as
// Windows keeps it (KeptName), as Windows resolves it; one kind of slash,
// the case as written.
std::wstring ResolvedPath(const std::wstring& path);

// A full path as Windows resolves it, for comparing: capitals (beyond ASCII
// too, as the file system folds names), one kind of slash, no "." or "..",
// no trailing dots or blanks, and a drive's path in the \\?\, \??\ or
// \\.\ form as the plain path. The slashes it starts with (a
// share's two) stay as they are.
std::wstring ComparedPathName(const std::wstring& path);

// Whether two full paths name one file by the rules of Windows names.
bool SamePathName(const std::wstring& a, const std::wstring& b);

#endif  // LAUNCHER_BASE_WINDOWS_NAMES_H
