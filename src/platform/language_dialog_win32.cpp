// The launcher's language dialog on Windows: a dialog of its own, built in
// memory, with a prompt, an owner-drawn list and two buttons. USER32 and
// GDI32 are loaded only when it is due, as a launch without it never needs
// them.
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstddef>
#include <cwchar>
#include <vector>

#include "platform/platform.h"
#include "platform/win32_library.h"

namespace {

// The USER32 and GDI32 functions of the dialog, looked up when it is due:
// USER32's first, then GDI32's, each in the order of its names below.
struct DialogFunctions {
  INT_PTR(WINAPI* DialogBoxIndirectParam)(HINSTANCE, LPCDLGTEMPLATEW, HWND, DLGPROC, LPARAM);
  BOOL(WINAPI* EndDialog)(HWND, INT_PTR);
  HWND(WINAPI* GetDlgItem)(HWND, int);
  LRESULT(WINAPI* SendMessage)(HWND, UINT, WPARAM, LPARAM);
  HWND(WINAPI* SetFocus)(HWND);
  BOOL(WINAPI* SystemParametersInfo)(UINT, UINT, PVOID, UINT);
  HDC(WINAPI* GetDC)(HWND);
  int(WINAPI* ReleaseDC)(HWND, HDC);
  BOOL(WINAPI* MapDialogRect)(HWND, LPRECT);
  BOOL(WINAPI* GetWindowRect)(HWND, LPRECT);
  BOOL(WINAPI* GetClientRect)(HWND, LPRECT);
  BOOL(WINAPI* SetWindowPos)(HWND, HWND, int, int, int, int, UINT);
  int(WINAPI* GetSystemMetrics)(int);
  BOOL(WINAPI* SetWindowText)(HWND, LPCWSTR);
  DWORD(WINAPI* GetSysColor)(int);
  HBRUSH(WINAPI* GetSysColorBrush)(int);
  int(WINAPI* FillRect)(HDC, const RECT*, HBRUSH);
  int(WINAPI* DrawText)(HDC, LPCWSTR, int, LPRECT, UINT);
  BOOL(WINAPI* DrawFocusRect)(HDC, const RECT*);
  LRESULT(WINAPI* CallWindowProc)(WNDPROC, HWND, UINT, WPARAM, LPARAM);
  LONG(WINAPI* GetMessageTime)();
  int(WINAPI* GetObject)(HANDLE, int, LPVOID);
  HFONT(WINAPI* CreateFontIndirect)(const LOGFONTW*);
  HGDIOBJ(WINAPI* SelectObject)(HDC, HGDIOBJ);
  BOOL(WINAPI* DeleteObject)(HGDIOBJ);
  DWORD(WINAPI* GetGlyphIndices)(HDC, LPCWSTR, int, LPWORD, DWORD);
  BOOL(WINAPI* GetTextMetrics)(HDC, LPTEXTMETRICW);
  BOOL(WINAPI* GetTextExtentPoint32)(HDC, LPCWSTR, int, LPSIZE);
  COLORREF(WINAPI* SetTextColor)(HDC, COLORREF);
  int(WINAPI* SetBkMode)(HDC, int);
  int(WINAPI* GetTextFace)(HDC, int, LPWSTR);
  // The window's long of a pointer's size: its own name on 64-bit Windows.
  LONG_PTR(WINAPI* SetWindowLong)(HWND, int, LONG_PTR);
};

constexpr char UserFunctionNames[] =
    "DialogBoxIndirectParamW\0EndDialog\0GetDlgItem\0SendMessageW\0SetFocus\0"
    "SystemParametersInfoW\0GetDC\0ReleaseDC\0MapDialogRect\0GetWindowRect\0GetClientRect\0"
    "SetWindowPos\0GetSystemMetrics\0SetWindowTextW\0"
    "GetSysColor\0GetSysColorBrush\0FillRect\0DrawTextW\0DrawFocusRect\0CallWindowProcW\0"
    "GetMessageTime\0";
constexpr char GdiFunctionNames[] =
    "GetObjectW\0CreateFontIndirectW\0SelectObject\0DeleteObject\0GetGlyphIndicesW\0"
    "GetTextMetricsW\0GetTextExtentPoint32W\0SetTextColor\0SetBkMode\0GetTextFaceW\0";

constexpr std::size_t NameCount(const char* names) {
  std::size_t count = 0;
  for (std::size_t at = 0; names[at] != '\0'; ++at) {
    while (names[at] != '\0') ++at;
    ++count;
  }
  return count;
}
static_assert(offsetof(DialogFunctions, GetObject) ==
                      NameCount(UserFunctionNames) * sizeof(FARPROC) &&
                  offsetof(DialogFunctions, SetWindowLong) ==
                      (NameCount(UserFunctionNames) + NameCount(GdiFunctionNames)) *
                          sizeof(FARPROC),
              "a name for each function");

DialogFunctions Dialog;

bool BindDialogFunctions() {
  HMODULE user32 = LoadSystemLibrary(L"user32.dll");
  typedef decltype(Dialog.SetWindowLong) SetWindowLongFunction;
  Dialog.SetWindowLong = FunctionOf<SetWindowLongFunction>(
      user32, sizeof(void*) == 8 ? "SetWindowLongPtrW" : "SetWindowLongW");
  return Dialog.SetWindowLong != nullptr && BindFunctions(user32, UserFunctionNames, &Dialog) &&
         BindFunctions(LoadSystemLibrary(L"gdi32.dll"), GdiFunctionNames, &Dialog.GetObject);
}

const int PromptId = 101;
const int LanguageListId = 100;

// A font the dialog made, by the face (empty: none) and character set it
// asked for.
struct MadeFont {
  const wchar_t* Face;
  BYTE Charset;
  HFONT Font;
};

// The dialog lists fewer languages than the tables hold, and makes fewer
// fonts than two for each.
const std::size_t FontsMost = 2 * DialogItemsMost;

// What each item is drawn with. `Kind` tells the tests which font it is:
// 0 the dialog's own, 1 to n the faces of its script (each only where
// Windows has it), n + 1 its character set alone, EnglishKind none (its
// English name in the dialog's font).
const int EnglishKind = 0xFFFF;

struct ItemLook {
  HFONT NameFont;
  int NameKind;
  HFONT WordsFont;
  int WordsKind;
};

// The dialog as it runs: one at a time, on the launcher's only thread.
struct DialogRun {
  LanguageDialogRequest* Request;
  HFONT Base;
  LOGFONTW BaseLook;
  MadeFont Fonts[FontsMost];
  std::size_t FontCount;
  ItemLook Looks[DialogItemsMost];
  std::size_t LookCount;
  WNDPROC ListProcedure;
  HWND Window;
  int Pad;  // a row's room around its name
  wchar_t Typed[32];
  std::size_t TypedCount;
  LONG TypedAt;
};

DialogRun Run;

// The font of that face (empty: none) and character set, made once.
HFONT FontOf(const wchar_t* face, BYTE charset) {
  for (std::size_t i = 0; i < Run.FontCount; ++i) {
    const MadeFont& made = Run.Fonts[i];
    if (std::wcscmp(made.Face, face) == 0 && made.Charset == charset) return made.Font;
  }
  if (Run.FontCount == FontsMost) return nullptr;
  LOGFONTW look = Run.BaseLook;
  look.lfCharSet = charset;
  // Cut to the field, terminator included.
  std::size_t length = 0;
  for (; length + 1 < LF_FACESIZE && face[length] != L'\0'; ++length) {
    look.lfFaceName[length] = face[length];
  }
  look.lfFaceName[length] = L'\0';
  HFONT font = Dialog.CreateFontIndirect(&look);
  if (font == nullptr) Run.Request->FontRefused = true;
  Run.Fonts[Run.FontCount++] = {face, charset, font};
  return font;
}

// Whether the font has a glyph for every character of the text (its own
// glyphs: Windows' fallback for what it lacks draws boxes in a dialog). A
// font asked for by its face must be that face: Windows gives another for
// a face it does not have, which may draw the script in a neighbour's
// forms (Chinese ones for Japanese).
bool HasGlyphs(HDC dc, HFONT font, const wchar_t* face, const wchar_t* text) {
  const int length = static_cast<int>(std::wcslen(text));
  WORD glyphs[64];
  wchar_t given[LF_FACESIZE] = {};
  if (font == nullptr || length > 64) return false;
  const HGDIOBJ old = Dialog.SelectObject(dc, font);
  const DWORD got = Dialog.GetGlyphIndices(dc, text, length, glyphs, GGI_MARK_NONEXISTING_GLYPHS);
  Dialog.GetTextFace(dc, LF_FACESIZE, given);
  Dialog.SelectObject(dc, old);
  if (got == GDI_ERROR || (*face != L'\0' && std::wcscmp(given, face) != 0)) return false;
  for (int i = 0; i < length; ++i) {
    if (glyphs[i] == 0xFFFF) return false;
  }
  return true;
}

// Whether the font has the glyphs of the item's name, or of its words.
bool HasAll(HDC dc, HFONT font, const wchar_t* face, const DialogLanguage& item, bool words) {
  if (!words) return HasGlyphs(dc, font, face, item.Name);
  return HasGlyphs(dc, font, face, item.Prompt) && HasGlyphs(dc, font, face, item.Ok) &&
         HasGlyphs(dc, font, face, item.Quit);
}

// The first font of the item's candidates that has the glyphs of its name
// (or words): the dialog's own, the faces of its script, then its
// character set alone.
HFONT FontFor(HDC dc, const DialogLanguage& item, bool words, int& kind) {
  kind = 0;
  if (HasAll(dc, Run.Base, L"", item, words)) return Run.Base;
  for (const wchar_t* face = item.Faces; *face != L'\0'; face += std::wcslen(face) + 1) {
    ++kind;
    HFONT font = FontOf(face, item.Charset);
    if (HasAll(dc, font, face, item, words)) return font;
  }
  ++kind;
  HFONT font = FontOf(L"", item.Charset);
  if (HasAll(dc, font, L"", item, words)) return font;
  kind = EnglishKind;
  return Run.Base;
}

// The prompt and the buttons in the item's language, or in English where no
// font has its letters.
void ShowWordsOf(HWND dialog, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= Run.LookCount) return;
  const ItemLook& look = Run.Looks[static_cast<std::size_t>(index)];
  const DialogLanguage& words = look.WordsKind == EnglishKind
                                    ? Run.Request->English
                                    : Run.Request->Items[static_cast<std::size_t>(index)];
  const struct {
    int Id;
    const wchar_t* Text;
  } controls[] = {{PromptId, words.Prompt}, {IDOK, words.Ok}, {IDCANCEL, words.Quit}};
  for (const auto& control : controls) {
    HWND window = Dialog.GetDlgItem(dialog, control.Id);
    Dialog.SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(look.WordsFont), TRUE);
    Dialog.SetWindowText(window, control.Text);
  }
  // For the tests, which font the words are in.
  Dialog.SetWindowLong(Dialog.GetDlgItem(dialog, PromptId), GWLP_USERDATA, look.WordsKind);
}

// The text's size in the font.
SIZE TextSize(HDC dc, HFONT font, const wchar_t* text) {
  SIZE size = {0, 0};
  const HGDIOBJ old = Dialog.SelectObject(dc, font);
  Dialog.GetTextExtentPoint32(dc, text, static_cast<int>(std::wcslen(text)), &size);
  Dialog.SelectObject(dc, old);
  return size;
}

int FontHeight(HDC dc, HFONT font) {
  TEXTMETRICW metrics = {};
  const HGDIOBJ old = Dialog.SelectObject(dc, font);
  Dialog.GetTextMetrics(dc, &metrics);
  Dialog.SelectObject(dc, old);
  return metrics.tmHeight;
}

int Larger(int a, int b) { return a > b ? a : b; }

// Dialog units in pixels of this dialog's font.
RECT Units(HWND dialog, int x, int y) {
  RECT rect = {0, 0, x, y};
  Dialog.MapDialogRect(dialog, &rect);
  return rect;
}

void Place(HWND window, int x, int y, int width, int height) {
  Dialog.SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Chooses every item's fonts, then lays the dialog out: the list as tall as
// its items in whole rows, up to what fits the screen's work area (a scroll
// bar for the rest), as wide as its widest name; the prompt above, the
// buttons below; centred on the screen.
void LayOut(HWND dialog) {
  HWND list = Dialog.GetDlgItem(dialog, LanguageListId);
  HDC dc = Dialog.GetDC(dialog);
  const DialogLanguage* items = Run.Request->Items;
  const RECT unit = Units(dialog, 4, 4);
  const int pad = Larger(1, unit.bottom / 4);
  Run.Pad = pad;
  int rowHeight = FontHeight(dc, Run.Base);
  int wordsHeight = rowHeight;
  int widest = 0;
  int promptWidth = 0;
  for (std::size_t i = 0; i < Run.Request->Count; ++i) {
    ItemLook look = {};
    look.NameFont = FontFor(dc, items[i], false, look.NameKind);
    look.WordsFont = FontFor(dc, items[i], true, look.WordsKind);
    const DialogLanguage& words = look.WordsKind == EnglishKind ? Run.Request->English : items[i];
    const wchar_t* name = look.NameKind == EnglishKind ? items[i].Language : items[i].Name;
    rowHeight = Larger(rowHeight, FontHeight(dc, look.NameFont));
    wordsHeight = Larger(wordsHeight, FontHeight(dc, look.WordsFont));
    widest = Larger(widest, TextSize(dc, look.NameFont, name).cx);
    promptWidth = Larger(promptWidth, TextSize(dc, look.WordsFont, words.Prompt).cx);
    Dialog.SendMessage(list, LB_SETITEMDATA, i, static_cast<LPARAM>(look.NameKind));
    Run.Looks[Run.LookCount++] = look;
  }
  Dialog.ReleaseDC(dialog, dc);
  rowHeight += 2 * pad;
  Dialog.SendMessage(list, LB_SETITEMHEIGHT, 0, rowHeight);

  const RECT margin = Units(dialog, 7, 7);
  const RECT button = Units(dialog, 50, 14);
  // Every language's button words fit the usual width.
  const int buttonWidth = button.right;
  const int buttonHeight = Larger(button.bottom, wordsHeight + 2 * pad + 4);
  RECT outer = {};
  RECT inner = {};
  Dialog.GetWindowRect(list, &outer);
  Dialog.GetClientRect(list, &inner);
  const int listBorder = (outer.bottom - outer.top) - inner.bottom;
  Dialog.GetWindowRect(dialog, &outer);
  Dialog.GetClientRect(dialog, &inner);
  const int frameWidth = (outer.right - outer.left) - inner.right;
  const int frameHeight = (outer.bottom - outer.top) - inner.bottom;
  // The main screen's work area, where a dialog without an owner shows.
  RECT work = {0, 0, 1024, 768};
  Dialog.SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  const int workWidth = work.right - work.left;
  const int workHeight = work.bottom - work.top;
  // Everything but the list's rows.
  const int fixed = frameHeight + 4 * margin.bottom + wordsHeight + buttonHeight + listBorder;
  const int count = static_cast<int>(Run.Request->Count);
  const int fitting = Larger(1, (workHeight - fixed) / rowHeight);
  const int rows = count < fitting ? count : fitting;
  const int scroll = count > rows ? Dialog.GetSystemMetrics(SM_CXVSCROLL) : 0;
  int width = Larger(widest + 4 * pad + listBorder + scroll, promptWidth);
  width = Larger(width, 2 * buttonWidth + margin.right);
  width = Larger(width, Units(dialog, 166, 0).right);
  if (width > workWidth - frameWidth - 2 * margin.right) {
    width = workWidth - frameWidth - 2 * margin.right;
  }
  const int listTop = margin.bottom + wordsHeight + margin.bottom;
  const int listHeight = rows * rowHeight + listBorder;
  const int buttonTop = listTop + listHeight + margin.bottom;
  Place(Dialog.GetDlgItem(dialog, PromptId), margin.right, margin.bottom, width, wordsHeight);
  Place(list, margin.right, listTop, width, listHeight);
  const int quitLeft = margin.right + width - buttonWidth;
  Place(Dialog.GetDlgItem(dialog, IDCANCEL), quitLeft, buttonTop, buttonWidth, buttonHeight);
  Place(Dialog.GetDlgItem(dialog, IDOK), quitLeft - margin.right - buttonWidth, buttonTop,
        buttonWidth, buttonHeight);
  const int windowWidth = width + 2 * margin.right + frameWidth;
  const int windowHeight = buttonTop + buttonHeight + margin.bottom + frameHeight;
  Dialog.SetWindowPos(dialog, nullptr, work.left + (workWidth - windowWidth) / 2,
                      work.top + Larger(0, (workHeight - windowHeight) / 2), windowWidth,
                      windowHeight, SWP_NOZORDER);
}

void DrawItem(const DRAWITEMSTRUCT& draw) {
  const bool selected = (draw.itemState & ODS_SELECTED) != 0;
  RECT rect = draw.rcItem;
  Dialog.FillRect(draw.hDC, &rect,
                  Dialog.GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (draw.itemID < Run.LookCount) {
    const ItemLook& look = Run.Looks[draw.itemID];
    const DialogLanguage& item = Run.Request->Items[draw.itemID];
    const wchar_t* name = look.NameKind == EnglishKind ? item.Language : item.Name;
    Dialog.SetTextColor(draw.hDC,
                        Dialog.GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    Dialog.SetBkMode(draw.hDC, TRANSPARENT);
    const HGDIOBJ old = Dialog.SelectObject(draw.hDC, look.NameFont);
    RECT text = rect;
    text.left += 2 * Run.Pad;
    Dialog.DrawText(draw.hDC, name, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    Dialog.SelectObject(draw.hDC, old);
  }
  if ((draw.itemState & ODS_FOCUS) != 0) Dialog.DrawFocusRect(draw.hDC, &rect);
}

// The list's keys: the letters typed within a second of each other find an
// item by the beginning of its whole name.
LRESULT CALLBACK ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && wParam >= 32) {
    const LONG now = Dialog.GetMessageTime();
    if (now - Run.TypedAt > 1000) Run.TypedCount = 0;
    Run.TypedAt = now;
    if (Run.TypedCount + 1 < sizeof(Run.Typed) / sizeof(Run.Typed[0])) {
      Run.Typed[Run.TypedCount++] = static_cast<wchar_t>(wParam);
    }
    Run.Typed[Run.TypedCount] = L'\0';
    const int current = static_cast<int>(Dialog.SendMessage(list, LB_GETCURSEL, 0, 0));
    // A longer beginning may still be the current item's; a first letter
    // moves on from it.
    const int from = Run.TypedCount > 1 ? current : current + 1;
    const int found =
        Run.Request->TypeAhead(Run.Request->Items, Run.Request->Count, Run.Typed, from);
    if (found >= 0 && found != current) {
      Dialog.SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(found), 0);
      // As a click would: the dialog's words follow the selection.
      ShowWordsOf(Run.Window, found);
    }
    return 0;
  }
  return Dialog.CallWindowProc(Run.ListProcedure, list, message, wParam, lParam);
}

INT_PTR CALLBACK LanguageDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    HWND list = Dialog.GetDlgItem(dialog, LanguageListId);
    Run.Window = dialog;
    Run.Base = reinterpret_cast<HFONT>(Dialog.SendMessage(dialog, WM_GETFONT, 0, 0));
    Dialog.GetObject(Run.Base, sizeof(Run.BaseLook), &Run.BaseLook);
    for (std::size_t i = 0; i < Run.Request->Count; ++i) {
      Dialog.SendMessage(list, LB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(Run.Request->Items[i].Name));
    }
    LayOut(dialog);
    Dialog.SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(Run.Request->Selected), 0);
    ShowWordsOf(dialog, Run.Request->Selected);
    Run.ListProcedure = reinterpret_cast<WNDPROC>(
        Dialog.SetWindowLong(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProcedure)));
    Dialog.SetFocus(list);
    return FALSE;  // the focus is set
  }
  if (message == WM_MEASUREITEM) {
    // Measured again once the fonts are known (LB_SETITEMHEIGHT).
    reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
    return TRUE;
  }
  if (message == WM_DRAWITEM) {
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  HWND list = Dialog.GetDlgItem(dialog, LanguageListId);
  if (id == LanguageListId && HIWORD(wParam) == LBN_SELCHANGE) {
    ShowWordsOf(dialog, static_cast<int>(Dialog.SendMessage(list, LB_GETCURSEL, 0, 0)));
    return TRUE;
  }
  if (id == IDOK || (id == LanguageListId && HIWORD(wParam) == LBN_DBLCLK)) {
    const LRESULT chosen = Dialog.SendMessage(list, LB_GETCURSEL, 0, 0);
    if (chosen != LB_ERR) Dialog.EndDialog(dialog, chosen + 1);
    return TRUE;
  }
  if (id == IDCANCEL) {
    Dialog.EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

// A dialog template in memory: DLGTEMPLATE and its items, in WORDs. A
// title too long for it is cut.
struct DialogTemplate {
  alignas(4) WORD Words[1024];
  std::size_t Count;
  void Put(WORD value) {
    // The last two words end the title and the template, whatever came before.
    if (Count < 1000) Words[Count++] = value;
  }
  void Align() {
    if (Count % 2 != 0) Put(0);
  }
  void Long(DWORD value) {
    Put(LOWORD(value));
    Put(HIWORD(value));
  }
  void Text(const wchar_t* text) {
    for (std::size_t i = 0; text[i] != L'\0' && i < 256; ++i) Put(static_cast<WORD>(text[i]));
    Put(0);
  }
  void Item(DWORD style, short x, short y, short width, short height, WORD id, WORD atom) {
    Align();
    Long(style | WS_CHILD | WS_VISIBLE);
    Long(0);
    for (short value : {x, y, width, height}) Put(static_cast<WORD>(value));
    Put(id);
    Put(0xFFFF);
    Put(atom);
    Put(0);  // no text: the words come with the language selected
    Put(0);  // no creation data
  }
};

}  // namespace

int ShowLanguageDialog(LanguageDialogRequest& request) {
  if (!BindDialogFunctions()) return -2;
  HMODULE user32 = LoadSystemLibrary(L"user32.dll");
  // Each monitor's own DPI (Windows 10 1703 and later scale a dialog of
  // such a thread as it moves); older Windows scale it as a bitmap.
  typedef HANDLE(WINAPI * DpiContextFunction)(HANDLE);
  const DpiContextFunction setDpiContext =
      FunctionOf<DpiContextFunction>(user32, "SetThreadDpiAwarenessContext");
  HANDLE oldContext = nullptr;
  if (setDpiContext != nullptr) oldContext = setDpiContext(reinterpret_cast<HANDLE>(-4));
  typedef UINT(WINAPI * DpiFunction)();
  const DpiFunction systemDpi = FunctionOf<DpiFunction>(user32, "GetDpiForSystem");
  const int dpi = systemDpi != nullptr ? static_cast<int>(systemDpi()) : 96;
  // The system's message font, in points as the template takes it.
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  const bool haveFont =
      Dialog.SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0) &&
      metrics.lfMessageFont.lfFaceName[0] != L'\0';
  const LONG height = haveFont ? metrics.lfMessageFont.lfHeight : 0;
  const WORD points =
      haveFont ? static_cast<WORD>(MulDiv(height < 0 ? -height : height, 72, dpi)) : 9;
  static DialogTemplate form;
  form.Count = 0;
  form.Long(DS_MODALFRAME | DS_SETFONT | DS_CENTER | DS_SETFOREGROUND | WS_POPUP | WS_CAPTION |
            WS_SYSMENU);
  form.Long(0);
  form.Put(4);
  for (short value : {0, 0, 180, 160}) form.Put(static_cast<WORD>(value));
  form.Put(0);  // no menu
  form.Put(0);  // the dialog class
  form.Text(request.Title);
  form.Put(points != 0 ? points : 9);
  form.Text(haveFont ? metrics.lfMessageFont.lfFaceName : L"MS Shell Dlg");
  // Laid out again once the fonts are chosen.
  form.Item(SS_LEFT | SS_NOPREFIX, 7, 7, 166, 10, PromptId, 0x0082);
  form.Item(WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS | LBS_OWNERDRAWFIXED |
                LBS_NOINTEGRALHEIGHT,
            7, 21, 166, 112, LanguageListId, 0x0083);
  form.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 69, 139, 50, 14, IDOK, 0x0080);
  form.Item(BS_PUSHBUTTON | WS_TABSTOP, 123, 139, 50, 14, IDCANCEL, 0x0080);
  Run.Request = &request;
  Run.FontCount = 0;
  Run.LookCount = 0;
  Run.TypedCount = 0;
  const INT_PTR result = Dialog.DialogBoxIndirectParam(
      GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(form.Words), nullptr,
      LanguageDialogProcedure, 0);
  for (std::size_t i = 0; i < Run.FontCount; ++i) {
    if (Run.Fonts[i].Font != nullptr) Dialog.DeleteObject(Run.Fonts[i].Font);
  }
  // Only a context that was set has one to go back to.
  if (oldContext != nullptr) setDpiContext(oldContext);
  if (result == -1) return -2;
  return static_cast<int>(result) - 1;
}
