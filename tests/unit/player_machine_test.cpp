// What helps on a player's machine, on the simulated platform: the folder the
// program starts in, a console of its own, the account in a log file, and a
// dialog that says why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>

#include "base/account_log.h"
#include "base/diagnostics.h"
#include "base/folder_paths.h"
#include "base/windows_names.h"
#include "files/file_roles.h"
#include "launch/child_process.h"
#include "launcher/launch_sequence.h"
#include "simulated_launch.h"

namespace {

// Runs the launch sequence on simulated Windows and checks what reaches the child process, the
// output, the log file and the dialogs. A test first arranges files, folders and errors, then
// Launch writes the settings file and runs the sequence, and the assertions read the records that
// the simulation kept. Those records pile up, so a test with several cases calls SetUp again
// before each one. The tests of folder paths, file roles and exit code text call their functions
// directly, without a launch.
const wchar_t LogPath[] = L"C:\\Users\\Player\\AppData\\Local\\Game\\launcher.log";

class PlayerMachine : public SimulatedLaunch {
 protected:
  // Runs before each test and again wherever a test calls it between cases, so the variable and
  // folders that log paths rely on have to be put back here each time.
  void SetUp() override {
    SimulatedLaunch::SetUp();
    Simulated.Environment[L"LOCALAPPDATA"] = L"C:\\Users\\Player\\AppData\\Local";
    Simulated.Directories.insert(L"C:\\Users\\Player\\AppData\\Local");
    // Logs under Game find their folder in place. The test that has folders made uses Studio
    // instead, which is absent at the start.
    Simulated.Directories.insert(L"C:\\Users\\Player\\AppData\\Local\\Game");
  }

  // Returns the exit code unchecked, since some tests expect a failure. Nothing is cleared here,
  // so a second launch in one test needs SetUp first, or Child finds two processes.
  int Launch(const std::string& settings) {
    WriteSettings(settings);
    return RunLaunchSequence();
  }

  // The one child's record.
  static const SimulatedProcess& Child() {
    // The expectation does not stop the test, so the lookup below uses at(), which throws when no
    // process was created instead of reading past the end.
    EXPECT_EQ(Simulated.ProcessesCreated.size(), 1u);
    return Simulated.ProcessesCreated.at(0);
  }

  // The log as the output it must repeat: UTF-8, CR LF.
  static std::string LogOf(const std::wstring& text) {
    // The expected logs all go through this one conversion, so the test of the whole account also
    // spells out some UTF-8 and CR LF bytes by hand.
    std::string bytes;
    AppendLogBytes(text, bytes);
    return bytes;
  }
};

TEST(FolderPaths, RelativePathsLieInTheLaunchersFolder) {
  // Full is a join of text, not a resolved path: ".." and forward slashes stay as written. A drive
  // or a leading backslash keeps the path out of the launcher's folder. The folder of D:\Game.exe
  // keeps its backslash, because "D:" alone means the current folder of that drive, as in the row
  // for D:Game.exe.
  const struct {
    const wchar_t* Path;
    const wchar_t* Full;
    const wchar_t* ProgramFolder;
  } cases[] = {
      {L"Game.exe", L"C:\\Game\\Game.exe", L"C:\\Game"},
      {L"bin\\Game.exe", L"C:\\Game\\bin\\Game.exe", L"C:\\Game\\bin"},
      {L"Binaries/Win64/Game.exe", L"C:\\Game\\Binaries/Win64/Game.exe",
       L"C:\\Game\\Binaries/Win64"},
      {L"..\\Game.exe", L"C:\\Game\\..\\Game.exe", L"C:\\Game\\.."},
      {L"D:\\Tools\\Game.exe", L"D:\\Tools\\Game.exe", L"D:\\Tools"},
      {L"D:\\Game.exe", L"D:\\Game.exe", L"D:\\"},
      {L"D:Game.exe", L"D:Game.exe", L"D:"},
      {L"\\Game.exe", L"\\Game.exe", L"\\"},
      {L"\\\\server\\share\\Game.exe", L"\\\\server\\share\\Game.exe", L"\\\\server\\share"},
      {L"", L"C:\\Game", L"C:\\Game"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FullPathIn(L"C:\\Game", c.Path), c.Full) << c.Path;
    EXPECT_EQ(ProgramFolder(L"C:\\Game", c.Path), c.ProgramFolder) << c.Path;
  }
}

TEST_F(PlayerMachine, TheWorkingFolderIsPassedToWindowsInEachForm) {
  // The value "program" stands for the folder of the program, after blanks around it and quotes
  // around binarypath are dropped. Other values are folder names, and relative ones lie in the
  // launcher's folder: Data becomes C:\Games\Launcher\Data.
  const struct {
    std::string Settings;
    std::wstring Folder;
  } cases[] = {
      {"binarypath=bin\\Game.exe\nworking_folder= program \n", L"C:\\Games\\Launcher\\bin"},
      {"binarypath=Game.exe\nworking_folder=program\n", L"C:\\Games\\Launcher"},
      {"binarypath=D:\\Tools\\Game.exe\nworking_folder=program\n", L"D:\\Tools"},
      {"binarypath=\"bin\\Game.exe\"\nworking_folder=program\n", L"C:\\Games\\Launcher\\bin"},
      {"binarypath=Game.exe\nworking_folder=Data\n", L"C:\\Games\\Launcher\\Data"},
      {"binarypath=Game.exe\nworking_folder=D:\\Saves\n", L"D:\\Saves"},
      {"binarypath=Game.exe\nexpand_variables=1\nworking_folder=%LOCALAPPDATA%\\Game\n",
       L"C:\\Users\\Player\\AppData\\Local\\Game"},
      {"binarypath=%LAUNCHER_DIR%\\bin\\Game.exe\nexpand_variables=1\nworking_folder=program\n",
       L"C:\\Games\\Launcher\\bin"},
      // Without expansion the value is a folder name as it stands.
      {"binarypath=Game.exe\nworking_folder=%LOCALAPPDATA%\n",
       L"C:\\Games\\Launcher\\%LOCALAPPDATA%"},
      // The x64 program's own folder where Windows runs it.
      {"binarypath=x86\\Game.exe\nbinarypath64=x64\\Game.exe\nworking_folder=program\n",
       L"C:\\Games\\Launcher\\x64"},
  };
  for (const auto& c : cases) {
    SetUp();
    // The folders in the table are not created one by one. Without this the start would fail with
    // error 267, which has its own test.
    Simulated.EveryDirectoryExists = true;
    EXPECT_EQ(Launch(c.Settings), 0) << c.Settings;
    EXPECT_EQ(Child().CurrentDirectory, c.Folder) << c.Settings;
    // The path and the fact that one was passed are recorded apart, so an inherited folder cannot
    // be mistaken for a given one.
    EXPECT_TRUE(Child().DirectoryGiven) << c.Settings;
    // Narrowing character by character is enough here because the folder names in the table are
    // plain ASCII.
    const std::string line = "WorkingFolder=" + std::string(c.Folder.begin(), c.Folder.end());
    EXPECT_NE(Output().find(line + "\n"), std::string::npos) << Output();
    // The launcher itself still ends where the locale step left it.
    EXPECT_EQ(Simulated.CurrentDirectory, L"C:\\Games\\Launcher");
  }
}

// Windows finds a program named from ".\" or "..\" in the current folder,
// the locale folder once one is entered: its folder lies there.
TEST_F(PlayerMachine, TheFolderOfAProgramFromTheCurrentFolderIsInTheLocaleFolder) {
  // The detected language is English, so localepath=Voices leads to "Voices English". The last row
  // starts with neither dot form and therefore keeps to the launcher's own folder.
  const struct {
    std::string BinaryPath;
    std::wstring Folder;
  } cases[] = {
      {"..\\bin\\Game.exe", L"C:\\Games\\Launcher\\Voices English\\..\\bin"},
      {"./Game.exe", L"C:\\Games\\Launcher\\Voices English\\."},
      {"bin\\Game.exe", L"C:\\Games\\Launcher\\bin"},
  };
  for (const auto& c : cases) {
    SetUp();
    // The locale folder must exist to be entered, or the launch would end with the
    // ChangeLocaleDirectory error.
    Simulated.EveryDirectoryExists = true;
    EXPECT_EQ(
        Launch("binarypath=" + c.BinaryPath + "\nlocalepath=Voices\nworking_folder=program\n"), 0);
    EXPECT_EQ(Child().CurrentDirectory, c.Folder) << c.BinaryPath;
  }
}

TEST_F(PlayerMachine, WithoutTheKeyOrWithAnEmptyOneTheFolderIsInherited) {
  // The second form has a value of one blank, which counts as empty and so behaves like a missing
  // key.
  for (const std::string settings :
       {"binarypath=Game.exe\n", "binarypath=Game.exe\nworking_folder= \n"}) {
    SetUp();
    EXPECT_EQ(Launch(settings), 0);
    // With no folder passed, Windows gives the child the launcher's current folder.
    EXPECT_FALSE(Child().DirectoryGiven);
    EXPECT_EQ(Output().find("WorkingFolder"), std::string::npos);
  }
}

TEST_F(PlayerMachine, TheLocaleFolderIsStillEnteredAndNamedForTheProgram) {
  // Just the two folders needed are made. They differ, so the checks can tell the launcher's own
  // current folder from the one passed to the child.
  Simulated.Directories.insert(L"C:\\Games\\Launcher\\Voices English");
  Simulated.Directories.insert(L"C:\\Games\\Launcher\\bin");
  EXPECT_EQ(Launch("binarypath=bin\\Game.exe\nlocalepath=Voices\nexpand_variables=1\n"
                   "working_folder=program\n"),
            0);
  EXPECT_EQ(Simulated.CurrentDirectory, L"C:\\Games\\Launcher\\Voices English");
  EXPECT_EQ(Child().CurrentDirectory, L"C:\\Games\\Launcher\\bin");
  EXPECT_EQ(Child().Environment.at(L"LAUNCHER_LOCALE_DIR"), L"C:\\Games\\Launcher\\Voices English");
  // The variable is set right after the folder is entered, and its value has no backslash at the
  // end.
  EXPECT_NE(Output().find("LocalePath=Voices English\n"
                          "SetEnvironmentVariable(LAUNCHER_LOCALE_DIR, "
                          "C:\\Games\\Launcher\\Voices English)\n"),
            std::string::npos)
      << Output();
  // Without a locale folder it is the launcher's own; without working_folder
  // the launcher sets no such variable.
  SetUp();
  Simulated.Directories.insert(L"C:\\Games\\Launcher\\bin");
  Launch("binarypath=bin\\Game.exe\nexpand_variables=1\nworking_folder=program\n");
  EXPECT_EQ(Child().Environment.at(L"LAUNCHER_LOCALE_DIR"), L"C:\\Games\\Launcher");
  SetUp();
  Launch("binarypath=Game.exe\nexpand_variables=1\n");
  // Counted rather than read, because at() would throw for the name that is expected to be absent.
  EXPECT_EQ(Child().Environment.count(L"LAUNCHER_LOCALE_DIR"), 0u);
}

TEST_F(PlayerMachine, AMissingWorkingFolderFailsWithWindowsOwnError) {
  // The bin folder is left out of the simulated folders, so the start fails with this code. The
  // message ends in CR LF as Windows' own do, and the account shows it with a single line end.
  Simulated.SystemMessages[267] = L"The directory name is invalid.\r\n";
  EXPECT_EQ(Launch("binarypath=bin\\Game.exe\nworking_folder=program\n"), 1);
  EXPECT_TRUE(Simulated.ProcessesCreated.empty());
  EXPECT_NE(Output().find("WorkingFolder=C:\\Games\\Launcher\\bin\nCreateProcess error\n"
                          "Error=267: The directory name is invalid.\n"),
            std::string::npos)
      << Output();
  ASSERT_EQ(Simulated.Dialogs.size(), 1u);
  // Without error_details the dialog keeps to this one line, and the reason is in the output
  // alone.
  EXPECT_EQ(Simulated.Dialogs[0].Text, L"Launcher Error: CreateProcess");
}

TEST_F(PlayerMachine, AnElevatedStartGetsTheWorkingFolderToo) {
  Simulated.EveryDirectoryExists = true;
  Simulated.CreateProcessSucceeds = false;
  // Windows answers 740 when a program needs elevation. With allow_elevation=1 the launcher then
  // makes an elevated start, and the launch counts as a success.
  Simulated.CreateProcessError = 740;
  EXPECT_EQ(Launch("binarypath=bin\\Setup.exe\nallow_elevation=1\nworking_folder=program\n"), 0);
  ASSERT_EQ(Simulated.ElevatedStarts.size(), 1u);
  // The file stays relative as binarypath gives it, while the folder is passed as a full path.
  EXPECT_EQ(Simulated.ElevatedStarts[0].File, L"bin\\Setup.exe");
  EXPECT_EQ(Simulated.ElevatedStarts[0].Directory, L"C:\\Games\\Launcher\\bin");
}

TEST_F(PlayerMachine, NewConsoleTakesThePlaceOfTheDetachedStart) {
  // The flags are those of CreateProcess: 0x8 starts detached and 0x10 opens a new console.
  // Windows does not accept the two together, so one must replace the other. Waiting adds 0x4, a
  // suspended start, so 0x10 and 0x4 give 0x14.
  const struct {
    std::string Settings;
    unsigned long Flags;
  } cases[] = {
      {"binarypath=Game.exe\n", 0x8},
      {"binarypath=Game.exe\nnew_console=1\n", 0x10},
      {"binarypath=Game.exe\nnew_console=0\n", 0x8},
      {"binarypath=Game.exe\nnew_console=1\nwait_for_exit=1\n", 0x14},
  };
  for (const auto& c : cases) {
    SetUp();
    Launch(c.Settings);
    EXPECT_EQ(Child().CreationFlags, c.Flags) << c.Settings;
  }
  // This reads the output of the table's last case, as SetUp has not run since.
  EXPECT_NE(Output().find("new_console=1\n"), std::string::npos);
}

TEST_F(PlayerMachine, TheLogHoldsTheWholeAccountInUtf8BeforeTheProgramStarts) {
  // A marked file: the program's name is beyond Latin-1.
  EXPECT_EQ(Launch("\xEF\xBB\xBF"
                   "log_file=%LOCALAPPDATA%\\Game\\launcher.log\n"
                   "binarypath=\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.exe\n"),
            0);
  const std::string log = Simulated.Files.at(LogPath);
  // The locale lines come before the launcher has read log_file, yet they are in the log: the
  // account so far is written too. NoList is a narrow array, widened here without its closing
  // zero.
  EXPECT_EQ(log, LogOf(L"GetUserDefaultLocaleName=(en-US)\nDetected language (English)\n"
                       L"BinaryDirectory=C:\\Games\\Launcher\nSettingsEncoding=UTF-8\n"
                       L"BinaryPath=\"\x30B2\x30FC\x30E0.exe\"\n"
                       L"LogFile=C:\\Users\\Player\\AppData\\Local\\Game\\launcher.log\n" +
                       std::wstring(NoList, NoList + sizeof(NoList) - 1)));
  // Spelled out in bytes, independently of LogOf: each of the three characters takes three bytes
  // in UTF-8.
  EXPECT_NE(log.find("\r\nBinaryPath=\"\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0.exe\"\r\n"),
            std::string::npos);
  // Standard output keeps its byte a character.
  EXPECT_NE(Output().find("BinaryPath=\"???.exe\"\n"), std::string::npos);
  // Written whole before the start, which writes nothing after.
  ASSERT_FALSE(Simulated.LogWrites.empty());
  // The entries are lengths of standard output, not of the log, whose CR LF and UTF-8 make it
  // longer. Equality means that nothing was said after the last write.
  EXPECT_EQ(Simulated.LogWrites.back(), Output().size());
  // One entry means that the file was opened, and so emptied, a single time.
  EXPECT_EQ(Simulated.FilesOpenedToReplace, std::vector<std::wstring>{LogPath});
}

TEST_F(PlayerMachine, AFailedStartIsInTheLogBeforeItsDialog) {
  Simulated.CreateProcessSucceeds = false;
  EXPECT_EQ(Launch("log_file=crash.log\nbinarypath=Game.exe\n"), 1);
  // A relative log_file lies in the launcher's folder.
  const std::string log = Simulated.Files.at(L"C:\\Games\\Launcher\\crash.log");
  // The output is widened byte by byte, which is exact here because this account is plain ASCII.
  EXPECT_EQ(log, LogOf(std::wstring(Output().begin(), Output().end())));
  EXPECT_NE(log.find("LogFile=C:\\Games\\Launcher\\crash.log\r\n"), std::string::npos);
  EXPECT_NE(log.find("CreateProcess error\r\n"), std::string::npos);
  ASSERT_EQ(Simulated.Dialogs.size(), 1u);
  // The last write covers the whole output, the CreateProcess error included.
  EXPECT_EQ(Simulated.LogWrites.back(), Output().size());
}

TEST_F(PlayerMachine, MissingFoldersOnTheWayAreMade) {
  EXPECT_EQ(Launch("log_file=%LOCALAPPDATA%\\Studio\\Game\\Logs\\launcher.log\n"
                   "binarypath=Game.exe\n"),
            0);
  const std::wstring log = L"C:\\Users\\Player\\AppData\\Local\\Studio\\Game\\Logs\\launcher.log";
  // The same path appears twice: the first open fails because the folders are missing, and the
  // second succeeds once Studio, Game and Logs have been made.
  EXPECT_EQ(Simulated.FilesOpenedToReplace, (std::vector<std::wstring>{log, log}));
  EXPECT_EQ(Simulated.Directories.count(L"C:\\Users\\Player\\AppData\\Local\\Studio\\Game\\Logs"),
            1u);
  EXPECT_NE(Simulated.Files.at(log).find("BinaryPath=\"Game.exe\"\r\n"), std::string::npos);
}

TEST_F(PlayerMachine, ALogThatCannotBeWrittenChangesNothingElse) {
  // A game's folder under Program Files: players may not write there.
  Simulated.UnwritableFiles.insert(L"C:\\Games\\Launcher\\launcher.log");
  // The launch still returns 0: a log that cannot be written costs the player a line in the
  // output, not the game.
  EXPECT_EQ(Launch("log_file=launcher.log\nbinarypath=Game.exe\n"), 0);
  EXPECT_NE(Output().find("LogFile=C:\\Games\\Launcher\\launcher.log\n"
                          "The log file cannot be written (error 5): the account goes to "
                          "standard output alone\n"),
            std::string::npos)
      << Output();
  EXPECT_EQ(Simulated.ProcessesCreated.size(), 1u);
  EXPECT_TRUE(Simulated.Dialogs.empty());
  // The refused open leaves no empty file behind.
  EXPECT_EQ(Simulated.Files.count(L"C:\\Games\\Launcher\\launcher.log"), 0u);
}

// The order of the checks shows in rows where two would apply. COM1 has no extension but is
// refused as a device, and COM1: is a device rather than a stream. A name with goggame- that ends
// in .info is refused for its extension, while one that ends in .txt is refused as a store's file.
TEST(FileRoles, OnlyAFileOfItsOwnByNameTakesTheLog) {
  const FileRefusalKind None = FileRefusalKind::None;
  const FileRefusalKind Extension = FileRefusalKind::Extension;
  const FileRefusalKind Device = FileRefusalKind::Device;
  const FileRefusalKind Other = FileRefusalKind::OtherRole;
  // The device rows also cover a blank before the extension, as in "Con .log", and the superscript
  // digits \xB9 and \xB3, which Windows accepts in place of 1 and 3.
  const struct {
    const wchar_t* Path;
    FileRefusalKind Kind;
    // An empty text means that just the kind is compared, so each wording needs to be written out
    // once.
    const wchar_t* Reason;
  } cases[] = {
      {L"C:\\G\\launcher.log", None, L""},
      {L"C:\\G\\Launcher.LOG", None, L""},
      {L"C:\\G\\notes.Txt", None, L""},
      // Windows drops trailing dots and blanks: these are launcher.log.
      {L"C:\\G\\launcher.log.", None, L""},
      {L"C:\\G\\launcher.log . ", None, L""},
      {L"C:\\G\\launcher_settings.cfg", Extension, L"its name ends in neither .log nor .txt"},
      {L"C:\\G\\launcher_settings.cfg.", Extension, L""},
      {L"C:\\G\\Game.exe", Extension, L""},
      {L"C:\\G\\goggame-1207658924.info", Extension, L""},
      {L"C:\\steamapps\\appmanifest_1.acf", Extension, L""},
      {L"C:\\G\\logs\\", Extension, L""},
      {L"C:\\G\\launcher.log\\", Extension, L""},
      {L"C:\\G\\launcher.logs", Extension, L""},
      {L"C:\\G\\launcherlog", Extension, L""},
      // A store's own files, whatever they end in.
      {L"C:\\G\\steam_appid.txt", Other, L"it is a store's file"},
      {L"C:\\G\\STEAM_APPID.TXT.", Other, L""},
      {L"C:\\G\\goggame-1207.txt", Other, L""},
      {L"C:\\G\\COM1", Device, L"COM1 is a device, not a file"},
      {L"C:\\G\\com9.log", Device, L"com9 is a device, not a file"},
      {L"C:\\G\\NUL.txt", Device, L""},
      {L"C:\\G\\Con .log", Device, L"Con is a device, not a file"},
      {L"C:\\G\\aux.log.txt", Device, L""},
      {L"C:\\G\\prn.", Device, L""},
      {L"C:\\G\\COM1:", Device, L""},
      {L"C:\\G\\LPT\xB9.log", Device, L"LPT\xB9 is a device, not a file"},
      {L"C:\\G\\com\xB3", Device, L""},
      {L"C:\\G\\CONIN$", Device, L""},
      {L"C:\\G\\conout$.txt", Device, L""},
      // Only those names are devices, and only as the file's own name.
      {L"C:\\G\\COM0.log", None, L""},
      {L"C:\\G\\COM10.log", None, L""},
      {L"C:\\G\\console.log", None, L""},
      {L"C:\\G\\NULL.txt", None, L""},
      {L"C:\\CON\\launcher.log", None, L""},
      {L"\\\\.\\COM1", FileRefusalKind::DevicePath,
       L"a path in the \\\\.\\, \\\\?\\ or \\??\\ form can reach a device"},
      {L"\\\\?\\C:\\G\\launcher.log", FileRefusalKind::DevicePath, L""},
      {L"//./pipe/launcher.log", FileRefusalKind::DevicePath, L""},
      // The NT form of "\\.\", which Windows passes on as it stands.
      {L"\\??\\pipe\\launcher.log", FileRefusalKind::DevicePath, L""},
      {L"\\??\\C:\\G\\launcher.log", FileRefusalKind::DevicePath, L""},
      {L"C:\\G\\launcher_settings.cfg:x.log", FileRefusalKind::Stream,
       L"a colon in its name names a stream of another file"},
      {L"Game.exe:launcher.txt", FileRefusalKind::Stream, L""},
      {L"\\\\server\\share\\launcher.log", None, L""},
  };
  for (const auto& c : cases) {
    // The list of the launch's other files is empty, so the name alone decides.
    const FileRefusal refusal = NameRefusal(FileRole::Log, FileUse::Write, c.Path, {});
    EXPECT_EQ(refusal.Kind, c.Kind) << std::string(c.Path, c.Path + std::wcslen(c.Path));
    if (*c.Reason != L'\0') {
      EXPECT_EQ(FileRefusalReason(refusal), c.Reason);
    }
  }
}

// Reading harms no file, so the extension, a stream or a store's name does not matter to a reader.
// A device does, because a read from it may not return.
TEST(FileRoles, AReaderIsRefusedOnlyADevice) {
  const std::vector<LaunchFile> none;
  for (const wchar_t* path : {L"C:\\G\\settings.ini", L"C:\\G\\goggame-1.info",
                              L"C:\\G\\launcher_settings.cfg:x", L"C:\\G\\steam_appid.txt"}) {
    EXPECT_EQ(NameRefusal(FileRole::GameSettings, FileUse::Read, path, none).Kind,
              FileRefusalKind::None);
  }
  EXPECT_EQ(NameRefusal(FileRole::GameSettings, FileUse::Read, L"C:\\G\\COM3.ini", none).Kind,
            FileRefusalKind::Device);
  // After a drive alone ("C:", its current folder) a device's name is one too.
  EXPECT_EQ(FileRefusalReason(NameRefusal(FileRole::GameSettings, FileUse::Read, L"C:NUL", none)),
            L"NUL is a device, not a file");
  // The colon after a drive letter does not make the rest a stream, so com1 is still recognised as
  // a device.
  EXPECT_EQ(FileRefusalReason(NameRefusal(FileRole::Log, FileUse::Write, L"C:com1.log", none)),
            L"com1 is a device, not a file");
  EXPECT_EQ(NameRefusal(FileRole::SavedChoice, FileUse::Read, L"\\??\\pipe\\x", none).Kind,
            FileRefusalKind::DevicePath);
  // The second check works on what opening revealed. It is needed where the name gave nothing
  // away, so just the kind is filled in here.
  OpenedFile pipe;
  pipe.Kind = FileKind::Pipe;
  EXPECT_EQ(FileRefusalReason(OpenedRefusal(FileRole::GameSettings, FileUse::Read, pipe, none)),
            L"it is a pipe, not a file");
}

TEST(FileRoles, OneFileIsOneIdentityOrOneNameAsWindowsResolvesIt) {
  // Case, the direction of slashes, "." and ".." steps and trailing dots and blanks make no
  // difference. The number of leading backslashes does: \\server\share is a network path,
  // \server\share a folder on the current drive.
  const struct {
    const wchar_t* A;
    const wchar_t* B;
    bool Same;
  } names[] = {
      {L"C:\\G\\Game.log", L"c:/g/GAME.LOG", true},
      {L"C:\\G\\.\\bin\\..\\Game.log", L"C:\\G\\Game.log", true},
      {L"C:\\G\\Game.log. ", L"C:\\G\\Game.log", true},
      {L"C:\\G\\Game.log", L"C:\\G\\Game.txt", false},
      {L"C:\\G\\Game.log", L"C:\\Game.log", false},
      {L"\\\\server\\share\\a.log", L"\\server\\share\\a.log", false},
      // The forms past Windows' own reading name the same file.
      {L"\\\\?\\C:\\G\\Game.log", L"C:\\G\\game.log", true},
      {L"\\??\\C:\\G\\Game.log", L"C:\\G\\Game.log", true},
      {L"\\\\.\\C:\\G\\Game.log", L"C:\\G\\Game.log", true},
      {L"\\\\?\\C:\\G\\Game.log", L"C:\\G\\Game.txt", false},
  };
  for (const auto& c : names) EXPECT_EQ(SamePathName(c.A, c.B), c.Same);
  // The program is called Game.log on purpose: its extension is allowed for a log, so nothing but
  // the comparison with this list can refuse it.
  const std::vector<LaunchFile> files = {{FileRole::Settings, L"C:\\G\\launcher_settings.cfg"},
                                         {FileRole::Program, L"C:\\G\\Game.log"},
                                         {FileRole::GameSettings, L"C:\\G\\Options.txt"},
                                         {FileRole::SavedChoice, L"C:\\G\\language.txt"},
                                         {FileRole::Log, L"C:\\G\\launcher.log"}};
  // By name, every other role's file is refused; its own never.
  const struct {
    // The writer's role matters twice. Its own file in the list does not count against it, and the
    // extension rule binds the log alone: for the saved choice, the .cfg and .info names are
    // refused for whose file they are.
    FileRole Writer;
    const wchar_t* Path;
    const wchar_t* Reason;
  } byName[] = {
      {FileRole::Log, L"C:\\G\\game.LOG", L"it is the program binarypath names"},
      {FileRole::Log, L"C:\\G\\OPTIONS.txt", L"it is the game's settings file"},
      {FileRole::Log, L"c:\\g\\language.txt.", L"it is the saved choice"},
      {FileRole::Log, L"C:\\G\\launcher.log", L""},
      {FileRole::SavedChoice, L"C:\\G\\launcher.log", L"it is the log file"},
      {FileRole::SavedChoice, L"C:\\G\\launcher_settings.cfg", L"it is the settings file"},
      {FileRole::SavedChoice, L"C:\\G\\goggame-1207.info", L"it is a store's file"},
      {FileRole::SavedChoice, L"C:\\G\\language.txt", L""},
  };
  for (const auto& c : byName) {
    EXPECT_EQ(FileRefusalReason(NameRefusal(c.Writer, FileUse::Write, c.Path, files)), c.Reason)
        << std::string(c.Path, c.Path + std::wcslen(c.Path));
  }
}

// A log_file the launcher refuses: the line that says why, and everything
// else as without the key.
TEST_F(PlayerMachine, ALogThatWouldReplaceAFileOrReachADeviceIsNeverOpened) {
  // The length is given because the text holds zeros, the first of which would otherwise end it.
  const std::string game("MZ\x90\0\x03\0\0\0 the game's bytes", 24);
  // This is added after the case's own lines. Where a case has a binarypath too, its earlier line
  // is the one expected to count.
  const std::string settingsStart = "language_source=store\nbinarypath=Game.exe\n";
  const struct {
    std::string Settings;
    std::wstring Path;  // as the line names it
    std::string Reason;
    bool ByIdentity = false;  // known by the open file's identity, not its name
  } cases[] = {
      {"log_file=launcher_settings.cfg\n", L"C:\\Games\\Launcher\\launcher_settings.cfg",
       "its name ends in neither .log nor .txt"},
      {"log_file=Game.exe\n", L"C:\\Games\\Launcher\\Game.exe",
       "its name ends in neither .log nor .txt"},
      {"log_file=goggame-1.info\n", L"C:\\Games\\Launcher\\goggame-1.info",
       "its name ends in neither .log nor .txt"},
      {"log_file=launcher_settings.cfg . \n", L"C:\\Games\\Launcher\\launcher_settings.cfg .",
       "its name ends in neither .log nor .txt"},
      {"log_file=Logs\\\n", L"C:\\Games\\Launcher\\Logs\\",
       "its name ends in neither .log nor .txt"},
      {"log_file=COM1\n", L"C:\\Games\\Launcher\\COM1", "COM1 is a device, not a file"},
      {"log_file=nul .txt\n", L"C:\\Games\\Launcher\\nul .txt", "nul is a device, not a file"},
      {"log_file=LPT\xB9.log\n", L"C:\\Games\\Launcher\\LPT\xB9.log",
       "LPT\xB9 is a device, not a file"},
      {"log_file=\\\\.\\COM1\n", L"\\\\.\\COM1",
       "a path in the \\\\.\\, \\\\?\\ or \\??\\ form can reach a device"},
      {"log_file=launcher_settings.cfg:log.txt\n",
       L"C:\\Games\\Launcher\\launcher_settings.cfg:log.txt",
       "a colon in its name names a stream of another file"},
      {"log_file=%LOCALAPPDATA%\\..\\..\\..\\..\\Games\\Launcher\\Game.log\nbinarypath=Game.log\n",
       L"C:\\Users\\Player\\AppData\\Local\\..\\..\\..\\..\\Games\\Launcher\\Game.log",
       "it is the program binarypath names"},
      // The short name of the program's file: one file by its long name.
      {"log_file=GAME~1.LOG\nbinarypath=Game.log\n", L"C:\\Games\\Launcher\\GAME~1.LOG",
       "it is the program binarypath names"},
      // The files added beside the launch's own: the game's settings, the
      // saved choice, a store's file.
      {"log_file=Options.txt\ngame_language_file=%LOCALAPPDATA%\\..\\..\\..\\..\\Games\\Launcher\\"
       "options.TXT\n",
       L"C:\\Games\\Launcher\\Options.txt", "it is the game's settings file"},
      {"log_file=Options.txt\nplayer_language_file=Options.txt\n",
       L"C:\\Games\\Launcher\\Options.txt", "it is the saved choice"},
      {"log_file=OPTIONS~1.TXT\ngame_language_file=Options.txt\n",
       L"C:\\Games\\Launcher\\OPTIONS~1.TXT", "it is the game's settings file"},
      {"log_file=steam_appid.txt\n", L"C:\\Games\\Launcher\\steam_appid.txt",
       "it is a store's file"},
      // A store's file by its short 8.3 name: the name Windows keeps decides.
      {"log_file=STEAM_~1.TXT\n", L"C:\\Games\\Launcher\\STEAM_~1.TXT", "it is a store's file"},
      // A file of another role named in the \\?\ or \??\ form is that file all the same.
      {"log_file=Options.txt\ngame_language_file=\\\\?\\C:\\Games\\Launcher\\options.txt\n",
       L"C:\\Games\\Launcher\\Options.txt", "it is the game's settings file"},
      {"log_file=Options.txt\nplayer_language_file=\\??\\C:\\Games\\Launcher\\Options.txt\n",
       L"C:\\Games\\Launcher\\Options.txt", "it is the saved choice"},
      {"log_file=\\??\\pipe\\game.log\n", L"\\??\\pipe\\game.log",
       "a path in the \\\\.\\, \\\\?\\ or \\??\\ form can reach a device"},
      {"log_file=port.log\n", L"C:\\Games\\Launcher\\port.log", "it is a device, not a file", true},
      {"log_file=x64.log\nbinarypath64=bin\\..\\x64.log\n", L"C:\\Games\\Launcher\\x64.log",
       "it is the program binarypath64 names"},
      {"log_file=Launcher.txt\n", L"C:\\Games\\Launcher\\Launcher.txt", "it is this launcher"},
  };
  for (const auto& c : cases) {
    const std::string settings = c.Settings + settingsStart;
    // Run before both launches of a case, so that they start from the same files and any
    // difference afterwards comes from the log_file line.
    const auto arrange = [&]() {
      SetUp();
      // The launcher gets a .txt name, since with .exe the extension would be refused before the
      // check for the launcher's own file could show.
      Simulated.ModulePath = L"C:\\Games\\Launcher\\Launcher.txt";
      Simulated.Files[L"C:\\Games\\Launcher\\Launcher.txt"] = "MZ the launcher";
      Simulated.Files[L"C:\\Games\\Launcher\\Game.exe"] = game;
      Simulated.Files[L"C:\\Games\\Launcher\\Game.log"] = game;
      Simulated.Files[L"C:\\Games\\Launcher\\x64.log"] = game;
      Simulated.Files[L"C:\\Games\\Launcher\\goggame-1.info"] = "{\"gameId\": \"1\"}";
      // An alias stands for a short 8.3 name: comparing the text GAME~1.LOG with Game.log finds no
      // match, so the refusal has to come from what the file really is.
      Simulated.FileAliases[L"C:\\Games\\Launcher\\GAME~1.LOG"] = L"C:\\Games\\Launcher\\Game.log";
      Simulated.Files[L"C:\\Games\\Launcher\\Options.txt"] = "Language=fr\r\n";
      Simulated.FileAliases[L"C:\\Games\\Launcher\\OPTIONS~1.TXT"] =
          L"C:\\Games\\Launcher\\Options.txt";
      Simulated.Files[L"C:\\Games\\Launcher\\steam_appid.txt"] = "480";
      Simulated.FileAliases[L"C:\\Games\\Launcher\\STEAM_~1.TXT"] =
          L"C:\\Games\\Launcher\\steam_appid.txt";
      // Its name passes every check by name, so this is the one case that has to be opened to be
      // refused.
      Simulated.NonDiskFiles[L"C:\\Games\\Launcher\\port.log"] = FileKind::Device;
    };
    // The same folder without the key, for what the launch must still be.
    arrange();
    // Cuts the log_file line with its line end. For "log_file=COM1\n" at position 0 the line end
    // is at 13, so 13 - 0 + 1 = 14 characters go.
    std::string without = settings;
    without.erase(without.find("log_file="),
                  without.find('\n', without.find("log_file=")) - without.find("log_file=") + 1);
    EXPECT_EQ(Launch(without), 0);
    const std::string expectedOutput = Output();
    // Copies are needed because the next arrange starts the simulation over and drops these
    // records.
    const std::vector<SimulatedProcess> expectedChildren = Simulated.ProcessesCreated;
    const std::map<std::wstring, std::string> expectedFiles = Simulated.Files;

    arrange();
    EXPECT_EQ(Launch(settings), 0) << settings;
    std::string line = "The log file ";
    // The path goes through the conversion for standard output, as one of them holds \xB9, which
    // is outside ASCII.
    AppendOutputBytes(c.Path.data(), c.Path.size(), line);
    line += " is not opened, as " + c.Reason + ": the account goes to standard output alone\n";
    std::string output = Output();
    const std::size_t at = output.find(line);
    // This has to stop the test: the erase below would throw with npos as its position.
    ASSERT_NE(at, std::string::npos) << settings << output;
    EXPECT_EQ(output.find("LogFile="), std::string::npos) << output;
    // With the one line taken out, the output must equal that of the launch without the key, so
    // the refusal adds this line and changes nothing else.
    output.erase(at, line.size());
    EXPECT_EQ(output, expectedOutput) << settings;
    // A fatal check, because the next lines read the first element of both lists.
    ASSERT_EQ(Simulated.ProcessesCreated.size(), expectedChildren.size());
    EXPECT_EQ(Simulated.ProcessesCreated[0].CommandLine, expectedChildren[0].CommandLine);
    EXPECT_EQ(Simulated.ProcessesCreated[0].Environment, expectedChildren[0].Environment);
    // Nothing emptied or made on the way; opened only where the name left
    // it to the file's identity.
    EXPECT_TRUE(Simulated.FilesEmptied.empty()) << settings;
    // One open is allowed where the kind had to be learned from the file itself. The short names
    // do not need it: they are refused before any open for writing.
    EXPECT_EQ(Simulated.FilesOpenedToReplace.size(), c.ByIdentity ? 1u : 0u) << settings;
    EXPECT_TRUE(Simulated.FoldersMade.empty()) << settings;
    std::map<std::wstring, std::string> files = Simulated.Files;
    // The settings file differs between the two launches by the log_file line itself, so it is
    // left out of the comparison and checked by itself afterwards.
    files.erase(L"C:\\Games\\Launcher\\launcher_settings.cfg");
    std::map<std::wstring, std::string> before = expectedFiles;
    before.erase(L"C:\\Games\\Launcher\\launcher_settings.cfg");
    EXPECT_EQ(files, before) << settings;
    EXPECT_EQ(Simulated.Files.at(L"C:\\Games\\Launcher\\launcher_settings.cfg"), settings);
    // A device is never opened, not even to ask what it is.
    for (const std::wstring& asked : Simulated.IdentitiesAsked) {
      EXPECT_EQ(asked.find(L"COM1"), std::wstring::npos);
      EXPECT_EQ(asked.find(L"nul"), std::wstring::npos);
    }
  }
}

TEST_F(PlayerMachine, AnOldLogIsReplacedAndALaunchWithoutTheKeyAsksNothingOfFiles) {
  // The old text must be gone entirely, not written over in part or added to; the comparison with
  // the whole output below shows that.
  Simulated.Files[L"C:\\Games\\Launcher\\launcher.log"] = "the last launch's account\r\n";
  EXPECT_EQ(Launch("log_file=launcher.log\nbinarypath=Game.exe\n"), 0);
  EXPECT_EQ(Simulated.Files.at(L"C:\\Games\\Launcher\\launcher.log"),
            LogOf(std::wstring(Output().begin(), Output().end())));
  EXPECT_EQ(Simulated.FilesOpenedToReplace,
            std::vector<std::wstring>{L"C:\\Games\\Launcher\\launcher.log"});
  // The old log opened, then the files it must not be, each asked once.
  EXPECT_EQ(Simulated.IdentitiesAsked,
            (std::vector<std::wstring>{L"C:\\Games\\Launcher\\launcher_settings.cfg",
                                       L"C:\\Games\\Launcher\\Game.exe",
                                       L"C:\\Games\\Launcher\\Launcher.exe"}));
  SetUp();
  EXPECT_EQ(Launch("binarypath=Game.exe\n"), 0);
  // Without log_file there is nothing to compare, so not one file is asked for its identity.
  EXPECT_TRUE(Simulated.IdentitiesAsked.empty());
  EXPECT_TRUE(Simulated.FilesOpenedToReplace.empty());
}

TEST_F(PlayerMachine, AWaitEndsTheLogWithTheProgramsExitCode) {
  // The launcher passes on the child's exit code as its own, including a crash code whose top bit
  // is set.
  for (unsigned long code : {0ul, 7ul, 0xC0000005ul}) {
    SetUp();
    Simulated.ChildExitCode = code;
    // Launch returns an int, which is negative for 0xC0000005. Going through unsigned int keeps
    // the 32 bits where long has 64; a direct cast would extend the sign to 0xFFFFFFFFC0000005.
    EXPECT_EQ(static_cast<unsigned long>(static_cast<unsigned int>(
                  Launch("log_file=launcher.log\nbinarypath=Game.exe\nwait_for_exit=1\n"))),
              code);
    const std::string last = "The program ended with exit code " +
                             std::string(code == 0   ? "0"
                                         : code == 7 ? "7"
                                                     : "3221225477 (0xC0000005)") +
                             "\n";
    // Stops the test if the output is shorter than the line, since the subtraction below would
    // wrap round and substr would throw.
    ASSERT_GE(Output().size(), last.size());
    EXPECT_EQ(Output().substr(Output().size() - last.size()), last);
    EXPECT_EQ(Simulated.Files.at(L"C:\\Games\\Launcher\\launcher.log"),
              LogOf(std::wstring(Output().begin(), Output().end())));
  }
  // Without a log the account of a wait is as it was.
  SetUp();
  // The exit line belongs to the log: with wait_for_exit alone the output does not mention it.
  Launch("binarypath=Game.exe\nwait_for_exit=1\n");
  EXPECT_EQ(Output().find("The program ended"), std::string::npos);
}

TEST_F(PlayerMachine, TheLogIsWholeWhileTheProgramIsWaitedFor) {
  // A refused job does not cancel the wait; it adds one more line to the account, which must reach
  // the log before the launcher blocks.
  Simulated.JobError = 5;
  Launch("log_file=launcher.log\nbinarypath=Game.exe\nwait_for_exit=1\n");
  // The length noted before the wait means nothing unless a wait took place, so the test stops
  // here otherwise.
  ASSERT_TRUE(Simulated.Waited);
  // Written up to the job's refusal, the last line before the wait.
  EXPECT_NE(std::find(Simulated.LogWrites.begin(), Simulated.LogWrites.end(),
                      Simulated.FlushedBeforeWait),
            Simulated.LogWrites.end());
  EXPECT_NE(Output().find("Windows refused a job object (error 5)"), std::string::npos);
}

TEST_F(PlayerMachine, ErrorDetailsSayWhyUnderTheFirstLine) {
  const struct {
    std::string Settings;
    // False where the launch fails before it comes to a start: with no binarypath, or with a
    // locale folder that cannot be entered.
    bool StartFails;
    std::wstring Text;
  } cases[] = {
      {"binarypath=Game.exe\n", true, L"Launcher Error: CreateProcess"},
      {"binarypath=Game.exe\nerror_details=1\n", true,
       L"Launcher Error: CreateProcess\n\nWindows could not start Game.exe:\n"
       L"The system cannot find the file specified. (error 2)"},
      {"binarypath=Game.exe\nerror_details=1\nworking_folder=.\n", true,
       L"Launcher Error: CreateProcess\n\nWindows could not start Game.exe in the folder "
       L"C:\\Games\\Launcher\\.:\nThe system cannot find the file specified. (error 2)"},
      {"error_details=1\n", false,
       L"Launcher Error: NoBinarySpecified\n\nC:\\Games\\Launcher\\launcher_settings.cfg has no "
       L"binarypath line."},
      {"binarypath=Game.exe\nlocalepath=Voices\nerror_details=1\n", false,
       L"Launcher Error: ChangeLocaleDirectory\n\nThe language folder C:\\Games\\Launcher\\Voices "
       L"English\\ does not exist or cannot be opened."},
      {"binarypath=Game.exe\nerror_details=1\nlog_file=launcher.log\n", true,
       L"Launcher Error: CreateProcess\n\nWindows could not start Game.exe:\n"
       L"The system cannot find the file specified. (error 2)\n\n"
       L"The launcher's account is in C:\\Games\\Launcher\\launcher.log"},
  };
  for (const auto& c : cases) {
    SetUp();
    // The dialog drops the CR LF and adds the code in brackets, as in "specified. (error 2)".
    Simulated.SystemMessages[2] = L"The system cannot find the file specified.\r\n";
    // The working_folder case needs its folder to exist so that the start fails for the missing
    // program. The Voices case needs the opposite: its locale folder must be missing.
    Simulated.EveryDirectoryExists = c.Settings.find("working_folder") != std::string::npos;
    Simulated.CreateProcessSucceeds = !c.StartFails;
    EXPECT_EQ(Launch(c.Settings), 1) << c.Settings;
    ASSERT_EQ(Simulated.Dialogs.size(), 1u) << c.Settings;
    EXPECT_EQ(Simulated.Dialogs[0].Text, c.Text) << c.Settings;
    const bool details = c.Settings.find("error_details=1") != std::string::npos;
    // The caption changes with the details too: without them it stays empty.
    EXPECT_EQ(Simulated.Dialogs[0].Caption, details ? L"Launcher" : L"") << c.Settings;
    // 0x10 is the error icon of MessageBox, the same with and without details.
    EXPECT_EQ(Simulated.Dialogs[0].Type, 0x10u);
  }
}

// Codes up to 65535 are given in decimal alone. From 65536 on, the hex form follows in brackets,
// filled with zeros to eight digits, as in 0x00010000, because crash codes are usually known by
// it.
TEST(CodeText, GivesCrashCodesInHexToo) {
  EXPECT_EQ(CodeText(0), L"0");
  EXPECT_EQ(CodeText(267), L"267");
  EXPECT_EQ(CodeText(65535), L"65535");
  EXPECT_EQ(CodeText(65536), L"65536 (0x00010000)");
  EXPECT_EQ(CodeText(0xC0000409), L"3221226505 (0xC0000409)");
}

}  // namespace
