#ifndef LAUNCHER_LAUNCH_CHILD_PROCESS_H
#define LAUNCHER_LAUNCH_CHILD_PROCESS_H

#include <string>

// Sets BinaryPath to the `binarypath` value in double quotes, as stored.
void ReadBinaryPath();

// Sets Arguments to one blank and the `arguments` value, as stored (or
// expanded); with forward_arguments on, sets ForwardedArguments to the
// launcher's own arguments.
void ReadArguments();

// What follows the program name on a command line, by Windows' rule for the
// first argument: a leading '"' runs to the next '"', otherwise the name
// ends at the first blank or tab; the blanks and tabs after it are skipped.
// "\"C:\Game\launcher.exe\"  -novid x" gives "-novid x".
std::wstring ArgumentsAfterProgramName(const wchar_t* commandLine);

// The child's command line: BinaryPath immediately followed by Arguments,
// then one blank and the forwarded arguments when there are any.
std::wstring ComposeCommandLine();

// The program and its parameters of a command line that begins with the
// program in quotes, for a start through the shell: "\"C:\Game.exe\" -a  b"
// gives C:\Game.exe and "-a  b" (the one blank after the quote dropped).
void SplitCommandLine(const std::wstring& commandLine, std::wstring& program,
                      std::wstring& parameters);

// Starts the program as a detached child that inherits the launcher's
// directory and environment. Without wait_for_exit it returns at once; with
// it, the child runs in a job that ends with the launcher, and it returns
// when the child and what it started have ended, with the child's exit
// code in `exitCode`. With allow_elevation on, a program that asks for
// administrator (error 740) is started through Windows' consent prompt. The
// next start of a chain of launchers that start each other (a launcher that
// is its own program among them) is not started: the start fails with error 50
// (ERROR_NOT_SUPPORTED) and a line that says why; a working folder longer
// than Windows enters fails so with error 206. A program in a folder whose
// name holds ';' is named in full. On failure shows the NoBinarySpecified
// or CreateProcess dialog and returns false.
bool StartChildProcess(int& exitCode);

// An exit or error code as the log and the dialog give it: decimal, with the
// hex form too above 0xFFFF ("3221225477 (0xC0000005)").
std::wstring CodeText(unsigned long code);

// The system's text for an error code, trailing line breaks removed; empty
// when the system has none. Valid until the next call on the same thread.
const wchar_t* SystemErrorText(unsigned long code);

#endif  // LAUNCHER_LAUNCH_CHILD_PROCESS_H
