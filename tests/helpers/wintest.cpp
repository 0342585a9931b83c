// Windows-side helper of the end-to-end tests.
//   wintest dialog EXE REPORT TIMEOUT_MS
//     Waits for a message box of the process whose image is EXE, reports its
//     text, caption and buttons in REPORT, and presses OK. Exit 0 when one
//     was found, 1 when none came in time. With a last argument "icon" it
//     also moves the box to the screen's corner and names its icon.
//   wintest pick EXE REPORT TIMEOUT_MS ITEM|cancel|close
//     Waits for the list dialog of the process whose image is EXE, reports
//     its caption, the list's items and the one selected, and its buttons in
//     REPORT, with the font of each item and of the dialog's words (which
//     must have their glyphs) and the list's rows; then types ITEM's first
//     letters, reports the item and words they gave, and selects ITEM and
//     presses OK; or presses Quit, or closes the dialog, or (none) leaves it
//     open; "selected" presses OK on the item selected as it came (the focus
//     unasked). Exit 0 when one was found, 1 when none came in time, 2 when
//     it held no such item.
//   wintest shot EXE BMP TIMEOUT_MS
//     Waits for the dialog of the process whose image is EXE and writes its
//     pixels to BMP (the manual's picture of the language dialog).
//   wintest hold FILE exclusive|shared READY RELEASE
//     Opens FILE (exclusive: no sharing at all; shared: for writing, sharing
//     read and write), creates READY, and holds it until RELEASE exists.
//   wintest pipe NAME READY RELEASE
//     Makes the named pipe \\.\pipe\NAME, which a client may open and then
//     waits on for ever, as it never writes; creates READY, and keeps it
//     until RELEASE exists.
//   wintest run REPORT EXE COMMANDLINE
//     Starts EXE with exactly COMMANDLINE (its first word need not be EXE's
//     name), waits for it, and reports its whole exit code in REPORT.
//   wintest terminate EXE
//     Ends every process whose image is EXE, as Task Manager would.
//   wintest append FILE READY MEGABYTES
//     Opens FILE for appending, sharing read and write, creates READY, and
//     appends settings lines until it has added MEGABYTES.
//   wintest fold REPORT
//     Compares the launcher's own file-name case fold with Windows' for
//     every UTF-16 code unit (ntdll's uppercase table, and CompareStringOrdinal
//     ignoring case), and reports how many differ and the first of them.
//   wintest short FILE REPORT
//     Reports the short 8.3 name Windows gives FILE's last name.
#include <windows.h>

#include <tlhelp32.h>  // after windows.h, which it needs

#include <algorithm>
#include <string>
#include <vector>

#include "base/name_case.h"
#include "language/language_names.h"
#include "report_file.h"

namespace {

struct DialogSearch {
  std::wstring ExpectedImage;
  HWND Found;
};

std::wstring ImageOfWindow(HWND window) {
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (process == nullptr) return L"";
  wchar_t image[MAX_PATH * 4];
  DWORD size = MAX_PATH * 4;
  std::wstring result;
  if (QueryFullProcessImageNameW(process, 0, image, &size)) result.assign(image, size);
  CloseHandle(process);
  return result;
}

BOOL CALLBACK FindDialog(HWND window, LPARAM parameter) {
  DialogSearch* search = reinterpret_cast<DialogSearch*>(parameter);
  wchar_t className[64];
  if (!IsWindowVisible(window) || GetClassNameW(window, className, 64) == 0) return TRUE;
  if (lstrcmpW(className, L"#32770") != 0) return TRUE;
  if (lstrcmpiW(ImageOfWindow(window).c_str(), search->ExpectedImage.c_str()) != 0) return TRUE;
  search->Found = window;
  return FALSE;
}

std::wstring WindowText(HWND window) {
  wchar_t text[1024];
  const int length = GetWindowTextW(window, text, 1024);
  return std::wstring(text, length > 0 ? length : 0);
}

// Paints width x height pixels with `paint` into a bitmap like the screen's,
// and gives them as 32-bit BGRX, top row first.
template <typename Paint>
std::vector<unsigned char> PaintedPixels(int width, int height, Paint paint) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  paint(memory, screen);
  SelectObject(memory, old);
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
  BITMAPINFO format = {};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  GetDIBits(memory, bitmap, 0, height, pixels.data(), &format, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The pixels of a rectangle of the screen.
std::vector<unsigned char> ScreenPixels(const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  return PaintedPixels(width, height, [&](HDC memory, HDC screen) {
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  });
}

// The pixels of a system icon drawn on a background of the given colour.
std::vector<unsigned char> DrawnIcon(LPCWSTR id, int width, int height, COLORREF background) {
  return PaintedPixels(width, height, [&](HDC memory, HDC) {
    HBRUSH brush = CreateSolidBrush(background);
    RECT all = {0, 0, width, height};
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    DrawIconEx(memory, 0, 0, LoadIconW(nullptr, id), 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
  });
}

// Names the icon that a message box shows, by comparing what is on the
// screen with each system icon drawn on the same background. Icon handles
// of another process cannot be read, but its pixels can.
std::wstring IconName(HWND dialog, HWND iconControl) {
  if (iconControl == nullptr) return L"none";
  SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(700);
  RECT area;
  GetWindowRect(iconControl, &area);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return L"none";
  const std::vector<unsigned char> shown = ScreenPixels(area);
  const COLORREF background = RGB(shown[2], shown[1], shown[0]);
  bool blank = true;
  for (size_t i = 0; i + 3 < shown.size() && blank; i += 4) {
    blank = shown[i] == shown[0] && shown[i + 1] == shown[1] && shown[i + 2] == shown[2];
  }
  if (blank) return L"blank";
  struct Known {
    LPCWSTR Id;
    const wchar_t* Name;
  };
  static const Known known[] = {{MAKEINTRESOURCEW(32513), L"error"},
                                {MAKEINTRESOURCEW(32515), L"warning"},
                                {MAKEINTRESOURCEW(32516), L"information"},
                                {MAKEINTRESOURCEW(32514), L"question"}};
  for (const Known& k : known) {
    if (DrawnIcon(k.Id, width, height, background) == shown) return k.Name;
  }
  return L"other";
}

BOOL CALLBACK CollectChild(HWND child, LPARAM parameter) {
  reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(child);
  return TRUE;
}

int WatchDialog(const std::wstring& image, const std::wstring& reportPath, DWORD timeout,
                bool checkIcon) {
  DialogSearch search = {image, nullptr};
  const DWORD start = GetTickCount();
  while (search.Found == nullptr) {
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
    if (search.Found != nullptr) break;
    if (GetTickCount() - start > timeout) {
      WriteReportFile(reportPath, "found=0\n");
      return 1;
    }
    Sleep(50);
  }
  HWND dialog = search.Found;
  std::vector<HWND> children;
  EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&children));
  std::wstring text;
  std::wstring buttons;
  int buttonCount = 0;
  HWND iconControl = nullptr;
  HWND okButton = nullptr;
  for (HWND child : children) {
    wchar_t className[64] = {};
    GetClassNameW(child, className, 64);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (!(style & WS_VISIBLE)) continue;
    if (lstrcmpiW(className, L"Button") == 0) {
      ++buttonCount;
      if (!buttons.empty()) buttons += L',';
      buttons += WindowText(child);
      if (GetDlgCtrlID(child) == IDOK) okButton = child;
    } else if (lstrcmpiW(className, L"Static") == 0) {
      if ((style & SS_TYPEMASK) == SS_ICON) {
        if (SendMessageW(child, STM_GETICON, 0, 0) != 0) iconControl = child;
      } else if (!WindowText(child).empty()) {
        text = WindowText(child);
      }
    }
  }
  std::string report = "found=1\n";
  AddRecord(report, "text", text);
  AddRecord(report, "caption", WindowText(dialog));
  AddRecord(report, "icon", checkIcon ? IconName(dialog, iconControl) : L"unchecked");
  AddRecord(report, "buttons", buttons);
  AddRecord(report, "buttoncount", std::to_wstring(buttonCount));
  AddRecord(report, "okbutton", okButton != nullptr ? L"1" : L"0");
  WriteReportFile(reportPath, report);
  if (okButton != nullptr) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(okButton));
  } else {
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  }
  return 0;
}

// The window that has the keyboard focus in the thread of `window`.
HWND GetFocusOf(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus
                                                                            : nullptr;
}

// The dialog of the image, or null when none came in time.
HWND WaitForDialog(const std::wstring& image, DWORD timeout) {
  DialogSearch search = {image, nullptr};
  const DWORD start = GetTickCount();
  while (search.Found == nullptr && GetTickCount() - start <= timeout) {
    EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
    if (search.Found == nullptr) Sleep(50);
  }
  return search.Found;
}

// The row of the language tables whose name the dialog shows.
const NativeNameRow* RowNamed(const std::wstring& text) {
  for (std::size_t i = 0; i < NativeNameTableSize; ++i) {
    const NativeNameRow& row = NativeNameTable[i];
    const wchar_t* distinct = RowWord(row, DialogWord::Distinct);
    if (text == row.Native || (distinct != nullptr && text == distinct)) return &row;
  }
  return nullptr;
}

// The font the launcher says it drew with: `kind` 0 its dialog's font (the
// system's message font), 1 to n a face of the script, n + 1 the script's
// character set alone, 0xFFFF none (the English name in the dialog's font).
// Made here again as the launcher makes it, so that this process can ask
// for its glyphs.
HFONT FontOfKind(const NativeNameRow* row, LRESULT kind) {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  LOGFONTW look = metrics.lfMessageFont;
  look.lfCharSet = DEFAULT_CHARSET;
  if (kind > 0 && kind != 0xFFFF && row != nullptr) {
    const ScriptFonts& script = ScriptFontTable[row->Script];
    // The kind-th face; past the last, the empty name of the set alone.
    const wchar_t* face = script.Faces;
    for (LRESULT i = 1; i < kind && *face != L'\0'; ++i) face += lstrlenW(face) + 1;
    lstrcpynW(look.lfFaceName, face, LF_FACESIZE);
    look.lfCharSet = script.Charset;
  }
  return CreateFontIndirectW(&look);
}

// The face Windows chose for the font, and whether it has every glyph of
// the text.
bool FontHasGlyphs(HFONT font, const std::wstring& text, std::wstring& face) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  wchar_t name[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, name);
  face = name;
  std::vector<WORD> glyphs(text.size() + 1);
  const DWORD got = GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                                     GGI_MARK_NONEXISTING_GLYPHS);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  bool all = got != GDI_ERROR;
  for (std::size_t i = 0; all && i < text.size(); ++i) all = glyphs[i] != 0xFFFF;
  return all;
}

std::wstring ItemText(HWND list, int index) {
  wchar_t text[256] = {};
  if (index >= 0 && SendMessageW(list, LB_GETTEXTLEN, index, 0) < 255) {
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
  }
  return text;
}

// The prompt and the buttons, "prompt|ok|quit", and whether the font the
// launcher says they are in has their glyphs.
std::wstring DialogWords(HWND dialog, HWND list, bool& drawn) {
  HWND prompt = GetDlgItem(dialog, 101);
  std::wstring words = WindowText(prompt) + L'|' + WindowText(GetDlgItem(dialog, IDOK)) + L'|' +
                       WindowText(GetDlgItem(dialog, IDCANCEL));
  const std::wstring selected =
      ItemText(list, static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0)));
  HFONT font = FontOfKind(RowNamed(selected), GetWindowLongW(prompt, GWLP_USERDATA));
  std::wstring face;
  std::wstring letters = words;
  letters.erase(std::remove(letters.begin(), letters.end(), L'|'), letters.end());
  drawn = FontHasGlyphs(font, letters, face);
  DeleteObject(font);
  return words;
}

int PickInList(const std::wstring& image, const std::wstring& reportPath, DWORD timeout,
               const std::wstring& pick) {
  HWND dialog = WaitForDialog(image, timeout);
  if (dialog == nullptr) {
    WriteReportFile(reportPath, "found=0\n");
    return 1;
  }
  // Its controls may still be filling in.
  Sleep(300);
  std::vector<HWND> children;
  EnumChildWindows(dialog, CollectChild, reinterpret_cast<LPARAM>(&children));
  HWND list = nullptr;
  std::wstring buttons;
  for (HWND child : children) {
    wchar_t className[64] = {};
    GetClassNameW(child, className, 64);
    if (lstrcmpiW(className, L"ListBox") == 0) list = child;
    if (lstrcmpiW(className, L"Button") == 0) {
      if (!buttons.empty()) buttons += L',';
      buttons += WindowText(child);
    }
  }
  std::wstring items;
  std::wstring fonts;
  std::wstring lacking;
  std::wstring english;
  int wanted = -1;
  const int count = list == nullptr ? 0 : static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const std::wstring text = ItemText(list, i);
    if (i > 0) items += L'|';
    items += text;
    if (pick == text) wanted = i;
    // Each item's font, as the launcher tells it, must have its glyphs.
    const NativeNameRow* row = RowNamed(text);
    const LRESULT kind = SendMessageW(list, LB_GETITEMDATA, i, 0);
    HFONT font = FontOfKind(row, kind);
    std::wstring face;
    const bool drawn = FontHasGlyphs(font, kind == 0xFFFF ? row->Language : text, face);
    DeleteObject(font);
    if (!fonts.empty()) fonts += L'|';
    fonts += text + L':' + face;
    if (!drawn || row == nullptr) lacking += (lacking.empty() ? L"" : L"|") + text;
    if (kind == 0xFFFF) english += (english.empty() ? L"" : L"|") + text;
  }
  const int selected =
      list == nullptr ? -1 : static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
  // OK on the item the launcher selected, whichever it is.
  const bool asSelected = pick == L"selected";
  if (asSelected) wanted = selected;
  std::wstring selectedText = selected >= 0 && selected < count ? ItemText(list, selected) : L"";
  if (selectedText.empty()) selectedText = L"none";
  std::string report = "found=1\n";
  AddRecord(report, "caption", WindowText(dialog));
  AddRecord(report, "items", items);
  AddRecord(report, "selected", selectedText);
  AddRecord(report, "buttons", buttons);
  AddRecord(report, "fonts", fonts);
  AddRecord(report, "lacking", lacking);
  AddRecord(report, "english", english);
  bool wordsDrawn = false;
  AddRecord(report, "words", list == nullptr ? L"" : DialogWords(dialog, list, wordsDrawn));
  AddRecord(report, "wordsdrawn", wordsDrawn ? L"1" : L"0");
  // The list's rows: whole ones, and a scroll bar only when some are hidden.
  RECT client = {};
  RECT window = {};
  RECT dialogArea = {};
  if (list != nullptr) {
    GetClientRect(list, &client);
    GetWindowRect(dialog, &dialogArea);
    const int rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    SCROLLBARINFO bar = {};
    bar.cbSize = sizeof(bar);
    GetScrollBarInfo(list, OBJID_VSCROLL, &bar);
    const bool scroll = (GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) != 0 &&
                        (bar.rgstate[0] & (STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE)) == 0;
    AddRecord(report, "rows", std::to_wstring(rowHeight > 0 ? client.bottom / rowHeight : 0));
    AddRecord(report, "wholerows", rowHeight > 0 && client.bottom % rowHeight == 0 ? L"1" : L"0");
    AddRecord(report, "scrollbar", scroll ? L"1" : L"0");
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const bool fits = dialogArea.left >= work.left && dialogArea.top >= work.top &&
                      dialogArea.right <= work.right && dialogArea.bottom <= work.bottom;
    AddRecord(report, "onscreen", fits ? L"1" : L"0");
  }
  (void)window;
  // Another test's dialog may take the front meanwhile: the focus is read
  // while this one is active, and asked again for a while.
  bool listFocused = false;
  for (int tries = 0; tries < 30 && !listFocused && list != nullptr && !asSelected; ++tries) {
    SetForegroundWindow(dialog);
    Sleep(100);
    listFocused = GetFocusOf(dialog) == list;
  }
  AddRecord(report, "focus", listFocused ? L"list" : L"other");
  if (wanted >= 0 && !asSelected) {
    // Typed as a player would: the whole name's first letters find it, and
    // the dialog's words follow.
    for (std::size_t i = 0; i < pick.size() && i < 12; ++i) {
      PostMessageW(list, WM_CHAR, pick[i], 1);
      Sleep(20);
    }
    Sleep(300);
    AddRecord(report, "typed",
              ItemText(list, static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0))));
    bool typedDrawn = false;
    AddRecord(report, "typedwords", DialogWords(dialog, list, typedDrawn));
    AddRecord(report, "typedwordsdrawn", typedDrawn ? L"1" : L"0");
  }
  WriteReportFile(reportPath, report);
  if (pick == L"close") {
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  } else if (pick == L"cancel") {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  } else if (pick == L"none") {
    // Left open: the test ends it.
  } else if (wanted >= 0) {
    SendMessageW(list, LB_SETCURSEL, wanted, 0);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  } else {
    return 2;
  }
  return 0;
}

// Writes the dialog's pixels as a 24-bit BMP, for the manual's picture.
int ShootDialog(const std::wstring& image, const std::wstring& bitmapPath, DWORD timeout) {
  HWND dialog = WaitForDialog(image, timeout);
  if (dialog == nullptr) return 1;
  Sleep(500);
  SetForegroundWindow(dialog);
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sleep(500);
  RECT area;
  GetWindowRect(dialog, &area);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  const std::vector<unsigned char> pixels = ScreenPixels(area);
  const int stride = (width * 3 + 3) / 4 * 4;
  std::string bytes(54 + static_cast<size_t>(stride) * height, '\0');
  auto put = [&](size_t at, unsigned long value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, static_cast<unsigned long>(bytes.size()), 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<unsigned long>(width), 4);
  put(22, static_cast<unsigned long>(height), 4);
  put(26, 1, 2);
  put(28, 24, 2);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const size_t from = (static_cast<size_t>(y) * width + x) * 4;
      const size_t to = 54 + static_cast<size_t>(height - 1 - y) * stride + x * 3;
      for (int c = 0; c < 3; ++c) bytes[to + c] = static_cast<char>(pixels[from + c]);
    }
  }
  HANDLE file = CreateFileW(bitmapPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return written == bytes.size() ? 0 : 1;
}

int HoldFile(const std::wstring& path, const std::wstring& mode, const std::wstring& ready,
             const std::wstring& release) {
  const bool exclusive = mode == L"exclusive";
  HANDLE file = CreateFileW(path.c_str(), exclusive ? GENERIC_READ : GENERIC_WRITE,
                            exclusive ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  WriteReportFile(ready, "ready=1\n");
  for (int i = 0; i < 1200 && !FileExists(release); ++i) Sleep(50);
  CloseHandle(file);
  return 0;
}

int ServePipe(const std::wstring& name, const std::wstring& ready, const std::wstring& release) {
  HANDLE pipe = CreateNamedPipeW((L"\\\\.\\pipe\\" + name).c_str(), PIPE_ACCESS_DUPLEX,
                                 PIPE_TYPE_BYTE | PIPE_WAIT, 4, 4096, 4096, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) return 2;
  WriteReportFile(ready, "ready=1\n");
  for (int i = 0; i < 1200 && !FileExists(release); ++i) Sleep(50);
  CloseHandle(pipe);
  return 0;
}

int AppendToFile(const std::wstring& path, const std::wstring& ready, int megabytes) {
  HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 2;
  WriteReportFile(ready, "ready=1\n");
  const std::string line = "appended=" + std::string(1000, 'x') + "\r\n";
  std::string block;
  while (block.size() < 64 * 1024) block += line;
  for (long long written = 0; written < megabytes * 1024LL * 1024;) {
    DWORD count = 0;
    if (!WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &count, nullptr)) break;
    written += count;
  }
  CloseHandle(file);
  return 0;
}

}  // namespace

int RunProgram(const std::wstring& report, const std::wstring& program, std::wstring commandLine) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  std::string text;
  AddRecord(text, "exitcode", std::to_wstring(code));
  return WriteReportFile(report, text) ? 0 : 1;
}

int TerminateImage(const std::wstring& image) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W entry = {};
  entry.dwSize = sizeof(entry);
  int ended = 0;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    HANDLE process = OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                 entry.th32ProcessID);
    if (process == nullptr) continue;
    wchar_t path[MAX_PATH * 4];
    DWORD size = MAX_PATH * 4;
    if (QueryFullProcessImageNameW(process, 0, path, &size) &&
        lstrcmpiW(path, image.c_str()) == 0 && TerminateProcess(process, 1)) {
      ++ended;
    }
    CloseHandle(process);
  }
  CloseHandle(snapshot);
  return ended > 0 ? 0 : 1;
}

int CompareFold(const std::wstring& report) {
  typedef WCHAR(WINAPI * Upcase)(WCHAR);
  const Upcase upcase = reinterpret_cast<Upcase>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlUpcaseUnicodeChar")));
  if (upcase == nullptr) return 1;
  int differ = 0;
  std::wstring first;
  for (unsigned value = 0; value <= 0xFFFF; ++value) {
    const wchar_t unit = static_cast<wchar_t>(value);
    const wchar_t ours = NameCaseUpper(unit);
    const bool same =
        upcase(unit) == ours && CompareStringOrdinal(&unit, 1, &ours, 1, TRUE) == CSTR_EQUAL;
    if (same) continue;
    if (differ++ < 8) first += std::to_wstring(value) + L":" + std::to_wstring(upcase(unit)) + L" ";
  }
  std::string text;
  AddRecord(text, "differ", std::to_wstring(differ));
  AddRecord(text, "first", first);
  return WriteReportFile(report, text) ? 0 : 1;
}

// The short 8.3 name Windows gives FILE, as "short=NAME" in REPORT.
int ReportShortName(const std::wstring& file, const std::wstring& report) {
  wchar_t shortPath[MAX_PATH] = {};
  const DWORD length = GetShortPathNameW(file.c_str(), shortPath, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  const std::wstring path(shortPath, length);
  std::string text;
  AddRecord(text, "short", path.substr(path.find_last_of(L'\\') + 1));
  return WriteReportFile(report, text) ? 0 : 1;
}

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"dialog" && (argc == 5 || argc == 6)) {
    return WatchDialog(argv[2], argv[3], _wtoi(argv[4]),
                       argc == 6 && lstrcmpW(argv[5], L"icon") == 0);
  }
  if (command == L"shot" && argc == 5) return ShootDialog(argv[2], argv[3], _wtoi(argv[4]));
  if (command == L"pick" && argc == 6) return PickInList(argv[2], argv[3], _wtoi(argv[4]), argv[5]);
  if (command == L"run" && argc == 5) return RunProgram(argv[2], argv[3], argv[4]);
  if (command == L"terminate" && argc == 3) return TerminateImage(argv[2]);
  if (command == L"append" && argc == 5) return AppendToFile(argv[2], argv[3], _wtoi(argv[4]));
  if (command == L"fold" && argc == 3) return CompareFold(argv[2]);
  if (command == L"short" && argc == 4) return ReportShortName(argv[2], argv[3]);
  if (command == L"hold" && argc == 6) return HoldFile(argv[2], argv[3], argv[4], argv[5]);
  if (command == L"pipe" && argc == 5) return ServePipe(argv[2], argv[3], argv[4]);
  return 64;
}
