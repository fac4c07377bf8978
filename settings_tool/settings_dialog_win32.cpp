/*
 * Builds the settings dialog's template in memory and runs it modally. BuildTemplate lays out the
 * controls in dialog units. Run registers the trackbar class and hands the template to
 * DialogBoxIndirectParamW with the object as its parameter, and Proc routes each message back to
 * that object through DWLP_USER. Init fills the sliders and the resolution list and shows the
 * loaded values through ShowValues; slider moves refresh the read-only boxes, and the save button
 * ends the dialog with 1 only when Save succeeds. `dialog` is set only between WM_INITDIALOG and
 * the end of Run, and Item and the control readers all go through it.
 */
#include "settings_dialog_win32.h"

#include <commctrl.h>

#include <cstdio>
#include <vector>

#include "wide_text_win32.h"

namespace {

// A dialog template in memory (DLGTEMPLATE and its DLGITEMTEMPLATEs), in dialog units.
class DialogTemplate {
 public:
  // The header is written in the order DLGTEMPLATE needs: style, extended style, control count,
  // position and size, menu, class, title, then the font that DS_SETFONT asks for.
  DialogTemplate(const char* title, short cx, short cy) {
    DWORD style = DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    PutLong(style);
    PutLong(0);
    // An index, not a pointer, because every push_back may move the vector's storage.
    count_ = words_.size();
    words_.push_back(0);  // number of controls, counted by Add
    // x and y stay 0 because DS_CENTER places the dialog.
    for (short v : {short(0), short(0), cx, cy}) words_.push_back(static_cast<WORD>(v));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard dialog class
    PutText(title);
    // DS_SETFONT makes the point size and typeface after the title required.
    words_.push_back(8);  // point size
    PutText("MS Shell Dlg");
  }

  // `atom` names a system class (0x80 button, 0x81 edit, 0x82 static, 0x85 combo box);
  // 0 takes `className` instead.
  void Add(WORD atom, const wchar_t* className, int id, const char* text, DWORD style, short x, short y, short cx,
           short cy) {
    // The offset is counted in WORDs from the start of words_, so an odd count needs one pad WORD.
    if (words_.size() % 2) words_.push_back(0);  // every control starts on a DWORD
    PutLong(style | WS_CHILD | WS_VISIBLE);
    PutLong(0);
    for (short v : {x, y, cx, cy}) words_.push_back(static_cast<WORD>(v));
    words_.push_back(static_cast<WORD>(id));
    if (atom) {
      // 0xFFFF tells the dialog manager that the next WORD is a predefined class, not a name.
      words_.push_back(0xFFFF);
      words_.push_back(atom);
    } else {
      // The class name is copied as WORDs and ends with a 0 WORD.
      for (const wchar_t* c = className; *c; ++c) words_.push_back(static_cast<WORD>(*c));
      words_.push_back(0);
    }
    PutText(text);
    words_.push_back(0);  // no creation data
    ++words_[count_];
  }

  // The pointer is into words_, so it is valid only while this object lives and is not changed;
  // Run keeps `t` alive across the whole modal call.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void PutLong(DWORD v) {
    words_.push_back(LOWORD(v));
    words_.push_back(HIWORD(v));
  }
  void PutText(const char* utf8) {
    for (wchar_t c : Widen(utf8)) words_.push_back(static_cast<WORD>(c));
    words_.push_back(0);
  }

  std::vector<WORD> words_;
  std::size_t count_ = 0;
};

constexpr WORD kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kComboBox = 0x85;

// Every label of the dialog: its font must draw them all.
constexpr const char kLabels[] = "全屏阴影分辨率难度死区大小保存 退出取消";

DialogTemplate BuildTemplate() {
  using Dlg = COrvaneSettingsDlg;
  // The size is in dialog units, which scale with the 8-point font.
  DialogTemplate t("OrvaneSettings", 320, 127);
  const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP, label = SS_LEFT;
  const DWORD slider = TBS_HORZ | TBS_BOTTOM | TBS_NOTICKS | WS_TABSTOP;
  const DWORD valueBox = ES_READONLY | ES_AUTOHSCROLL | WS_BORDER;
  // The labels get id -1 because nothing reads them back.
  t.Add(kButton, nullptr, Dlg::kFullscreen, "全屏", check, 14, 10, 70, 12);
  t.Add(kButton, nullptr, Dlg::kShadow, "阴影", check, 100, 10, 70, 12);
  t.Add(kStatic, nullptr, -1, "分辨率", label, 14, 34, 56, 10);
  // The 80-unit height includes the drop-down list. CBS_DROPDOWN lets the player type a size that
  // is not listed.
  t.Add(kComboBox, nullptr, Dlg::kResolution, "", CBS_DROPDOWN | CBS_SORT | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP,
        76, 32, 110, 80);
  t.Add(kStatic, nullptr, -1, "难度", label, 14, 56, 56, 10);
  // Trackbars have no predefined atom, so they are named by class, and that class must be
  // registered before the dialog is made.
  t.Add(0, TRACKBAR_CLASSW, Dlg::kDifficulty, "", slider, 72, 52, 170, 16);
  t.Add(kEdit, nullptr, Dlg::kDifficultyText, "", valueBox, 250, 54, 56, 12);
  t.Add(kStatic, nullptr, -1, "死区大小", label, 14, 78, 56, 10);
  t.Add(0, TRACKBAR_CLASSW, Dlg::kDeadzone, "", slider, 72, 74, 170, 16);
  t.Add(kEdit, nullptr, Dlg::kDeadzoneText, "", valueBox, 250, 76, 56, 12);
  t.Add(kButton, nullptr, Dlg::kSave, "保存 退出", BS_DEFPUSHBUTTON | WS_TABSTOP, 184, 104, 64, 15);
  t.Add(kButton, nullptr, Dlg::kCancel, "取消", BS_PUSHBUTTON | WS_TABSTOP, 256, 104, 50, 15);
  return t;
}

}  // namespace

COrvaneSettingsDlg::COrvaneSettingsDlg(const std::string& root) { files_ = LoadSettingsFiles(root, values_); }

bool COrvaneSettingsDlg::Run() {
  // ICC_BAR_CLASSES registers the trackbar class. Without it the trackbar controls cannot be
  // created and the dialog call fails with -1.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&controls);
  DialogTemplate t = BuildTemplate();
  // `this` arrives as the lParam of WM_INITDIALOG, where Proc stores it.
  INT_PTR result = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), t.Get(), nullptr, Proc,
                                             reinterpret_cast<LPARAM>(this));
  // The window is gone once the modal call returns.
  dialog = nullptr;
  if (result == -1) std::fprintf(stderr, "orvane-settings: cannot show the dialog: %s\n",
                                 SystemErrorText(::GetLastError()).c_str());
  // Only EndDialog(hwnd, 1) after a successful save gives 1. Cancel and close give 0, and a
  // failure gives -1.
  return result == 1;
}

INT_PTR CALLBACK COrvaneSettingsDlg::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Before WM_INITDIALOG stores the pointer, DWLP_USER reads back as 0.
  auto* self = reinterpret_cast<COrvaneSettingsDlg*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
  if (!self && message != WM_INITDIALOG) return FALSE;  // the controls are still being made
  switch (message) {
    case WM_INITDIALOG:
      self = reinterpret_cast<COrvaneSettingsDlg*>(lparam);
      ::SetWindowLongPtrW(hwnd, DWLP_USER, lparam);
      self->dialog = hwnd;
      self->Init();
      ::SetFocus(self->Item(kSave));
      // Returning FALSE stops the dialog manager from moving the focus to the first tab stop.
      return FALSE;  // the focus is set
    case WM_HSCROLL:
      // Every trackbar notification but the end of a drag: the boxes show what saving writes.
      if (LOWORD(wparam) != TB_ENDTRACK) self->RefreshValueTexts();
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == kSave && HIWORD(wparam) == BN_CLICKED) {
        // A failed save keeps the dialog open, so the player can retry or cancel.
        if (self->Save()) ::EndDialog(hwnd, 1);
        return TRUE;
      }
      if (LOWORD(wparam) == kCancel && HIWORD(wparam) == BN_CLICKED) {
        ::EndDialog(hwnd, 0);
        return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      ::EndDialog(hwnd, 0);
      return TRUE;
    case WM_TIMER:
      // The timer exists only when onTimer was set at Init, but the check also covers it being
      // cleared later.
      if (wparam == kScriptTimer && self->onTimer) self->onTimer(*self);
      return TRUE;
    default:
      return FALSE;
  }
}

// The ranges are set here, before ShowControls moves the thumbs, so each position lands inside its
// slider's range.
void COrvaneSettingsDlg::Init() {
  ::SendMessageW(Item(kDifficulty), TBM_SETRANGE, FALSE, MAKELPARAM(kDifficultyMin, kDifficultyMax));
  ::SendMessageW(Item(kDeadzone), TBM_SETRANGE, FALSE, MAKELPARAM(kDeadzoneMin, kDeadzoneMax));
  for (HWND slider : {Item(kDifficulty), Item(kDeadzone)}) {
    ::SendMessageW(slider, TBM_SETLINESIZE, 0, 1);
    ::SendMessageW(slider, TBM_SETPAGESIZE, 0, 5);
  }
  // CBS_SORT orders the list whatever the insertion order. Each temporary wide string lives until
  // its SendMessageW returns.
  for (const std::string& choice : ResolutionChoices())
    ::SendMessageW(Item(kResolution), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(choice).c_str()));
  font_.Fit(dialog, Widen(kLabels));
  ShowControls(ShowValues(values_));
  // The timer dies with the window, so nothing kills it explicitly.
  if (onTimer) ::SetTimer(dialog, kScriptTimer, 50, nullptr);
}

std::string COrvaneSettingsDlg::TextOf(HWND window) {
  // One extra character leaves room for the terminator. The string is then cut to the count
  // GetWindowTextW actually copied.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Narrow(text);
}

// The positions are returned raw; CollectValues clamps them into the slider ranges.
DialogState COrvaneSettingsDlg::ReadControls() const {
  DialogState state;
  state.fullscreen = ::IsDlgButtonChecked(dialog, kFullscreen) == BST_CHECKED;
  state.shadow = ::IsDlgButtonChecked(dialog, kShadow) == BST_CHECKED;
  state.resolution = TextOf(Item(kResolution));
  state.difficultyPos = static_cast<int>(::SendMessageW(Item(kDifficulty), TBM_GETPOS, 0, 0));
  state.deadzonePos = static_cast<int>(::SendMessageW(Item(kDeadzone), TBM_GETPOS, 0, 0));
  return state;
}

void COrvaneSettingsDlg::ShowControls(const DialogState& state) {
  ::CheckDlgButton(dialog, kFullscreen, state.fullscreen ? BST_CHECKED : BST_UNCHECKED);
  ::CheckDlgButton(dialog, kShadow, state.shadow ? BST_CHECKED : BST_UNCHECKED);
  ::SetDlgItemTextW(dialog, kResolution, Widen(state.resolution).c_str());
  ::SendMessageW(Item(kDifficulty), TBM_SETPOS, TRUE, state.difficultyPos);
  ::SendMessageW(Item(kDeadzone), TBM_SETPOS, TRUE, state.deadzonePos);
  RefreshValueTexts();
}

void COrvaneSettingsDlg::RefreshValueTexts() {
  // The positions are read back from the trackbars, so the boxes show what the trackbars hold:
  // difficulty 10 shows "1.000000" and deadzone 20 shows "0.200000".
  DialogState state = ReadControls();
  ::SetDlgItemTextW(dialog, kDifficultyText, Widen(DifficultyText(state.difficultyPos)).c_str());
  ::SetDlgItemTextW(dialog, kDeadzoneText, Widen(DeadzoneText(state.deadzonePos)).c_str());
}

void COrvaneSettingsDlg::ReportError(const std::string& message) {
  // The flush lets a process reading stdout see the line while the dialog is still open.
  if (reportToStdout) {
    std::printf("message: 保存失败: %s\n", message.c_str());
    std::fflush(stdout);
    return;
  }
  ::MessageBoxW(dialog, Widen("保存失败\n\n" + message).c_str(), L"OrvaneSettings", MB_OK | MB_ICONERROR);
}
