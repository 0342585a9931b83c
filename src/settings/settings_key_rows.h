// The keys the launcher reads, one row each, in the order the check lists
// them. Every view of the keys is made from these rows: the launcher's
// constants (settings_keys.h) and the check's fuller table
// (settings_keys.cpp). Include it with SETTINGS_KEY defined as the view
// wants; it has no guard, as each view includes it once.
//
// SETTINGS_KEY(Id, Name, Form, Expansion, Path, Names, Windows, NearMisses):
//   Id          the constant the launcher's steps name the key by
//   Name        the key as the table stores it (lower case)
//   Form        its value's form (KeyForm)
//   Expansion   when %NAME% in it is expanded (KeyExpansion)
//   Path        what on the disk it names (KeyPathKind)
//   Names       whether its text is taken as names: of a file, a folder, a
//               language or a variable
//   Windows     what Windows is given it as (KeyPassing)
//   NearMisses  words packagers write for it that are too far from the key
//               for a near miss, as FoldedWord makes them, between blanks

SETTINGS_KEY(KeyBinaryPath, L"binarypath", Text, UnderFlag, Program, true, CommandLine, L"")
SETTINGS_KEY(KeyIsoLanguage, L"iso_language", Flag, Never, None, false, Nothing, L"")
SETTINGS_KEY(KeyLanguages, L"languages", List, Never, None, true, Nothing, L"")
SETTINGS_KEY(KeyLanguagePathOnly, L"language_path_only", Flag, Never, None, false, Nothing, L"")
SETTINGS_KEY(KeyLocalePath, L"localepath", Text, UnderFlag, LocaleFolder, true, FolderName, L"")
SETTINGS_KEY(KeyEnvironmentVars, L"environmentvars", List, UnderFlag, None, true, Variable, L"")
SETTINGS_KEY(KeyArguments, L"arguments", Text, UnderFlag, None, false, CommandLine, L"")
SETTINGS_KEY(KeyForwardArguments, L"forward_arguments", Flag, Never, None, false, Nothing,
             L"forwardargs passarguments")
SETTINGS_KEY(KeyWaitForExit, L"wait_for_exit", Flag, Never, None, false, Nothing,
             L"wait waitforprogram")
SETTINGS_KEY(KeyExpandVariables, L"expand_variables", Flag, Never, None, false, Nothing,
             L"expandvars expandenv")
SETTINGS_KEY(KeyForceLanguage, L"force_language", Text, Never, None, false, Nothing, L"forcelang")
SETTINGS_KEY(KeyLanguageSource, L"language_source", WordOrList, Never, None, false, Nothing,
             L"languagefrom")
SETTINGS_KEY(KeyBinaryPath64, L"binarypath64", Text, UnderFlag, Program, true, CommandLine,
             L"binary64 binarypathx64")
SETTINGS_KEY(KeyAllowElevation, L"allow_elevation", Flag, Never, None, false, Nothing,
             L"allowelevate elevate elevation runasadmin")
SETTINGS_KEY(KeyWorkingFolder, L"working_folder", Text, UnderFlag, Folder, false, Nothing,
             L"workingdir workingdirectory cwd startin")
SETTINGS_KEY(KeyNewConsole, L"new_console", Flag, Never, None, false, Nothing, L"newwindow console")
SETTINGS_KEY(KeyLogFile, L"log_file", Text, Always, File, false, Nothing, L"log")
SETTINGS_KEY(KeyErrorDetails, L"error_details", Flag, Never, None, false, Nothing, L"")
SETTINGS_KEY(KeyPlayerLanguageFile, L"player_language_file", Text, Always, File, false, Nothing,
             L"languagefile savedlanguage")
SETTINGS_KEY(KeyGameLanguageFile, L"game_language_file", Text, Always, File, false, Nothing,
             L"gamesettings gameinifile")
SETTINGS_KEY(KeyGameLanguageKey, L"game_language_key", Text, Never, None, false, Nothing, L"")
SETTINGS_KEY(KeyChooseLanguage, L"choose_language", Word, Never, None, false, Nothing,
             L"languagedialog languagepicker")
SETTINGS_KEY(KeySingleInstance, L"single_instance", Flag, Never, None, false, Nothing, L"")
