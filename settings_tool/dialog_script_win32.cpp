// The test steps of dialog_script.h on the Win32 dialog. Keys are posted to the focused
// control, so the dialog manager handles them exactly as a key the player presses.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "dialog_script.h"
#include "settings_dialog_win32.h"
#include "wide_text_win32.h"

namespace {

// Maps a script's control to the dialog's item id; a value outside the listed cases gives 0.
int ControlId(DialogControl control) {
  using Dlg = COrvaneSettingsDlg;
  switch (control) {
    case DialogControl::fullscreen: return Dlg::kFullscreen;
    case DialogControl::shadow: return Dlg::kShadow;
    case DialogControl::resolution: return Dlg::kResolution;
    case DialogControl::difficulty: return Dlg::kDifficulty;
    case DialogControl::deadzone: return Dlg::kDeadzone;
    case DialogControl::save: return Dlg::kSave;
    case DialogControl::cancel: return Dlg::kCancel;
  }
  return 0;
}

// Carries out script steps on a live COrvaneSettingsDlg through window messages, so the dialog
// reacts as it does to real input; it keeps a reference, so the dialog must outlive it.
class Win32Driver : public DialogDriver {
 public:
  explicit Win32Driver(COrvaneSettingsDlg& dlg) : dlg_(dlg) {}

  // Gathers what the script checks: the title and label texts, the default button, the combo box
  // list, both slider ranges, the control state and the two value boxes.
  DialogLook Look() const override {
    using Dlg = COrvaneSettingsDlg;
    DialogLook look;
    look.title = Dlg::TextOf(dlg_.dialog);
    look.fullscreenLabel = Dlg::TextOf(dlg_.Item(Dlg::kFullscreen));
    look.shadowLabel = Dlg::TextOf(dlg_.Item(Dlg::kShadow));
    look.saveLabel = Dlg::TextOf(dlg_.Item(Dlg::kSave));
    look.cancelLabel = Dlg::TextOf(dlg_.Item(Dlg::kCancel));
    LRESULT def = ::SendMessageW(dlg_.dialog, DM_GETDEFID, 0, 0);
    // DM_GETDEFID sets DC_HASDEFID in the high word only when a default button exists, with its id
    // in the low word; both must hold for save to count as default.
    look.saveIsDefault = HIWORD(def) == DC_HASDEFID && LOWORD(def) == Dlg::kSave;
    HWND list = dlg_.Item(Dlg::kResolution);
    int count = static_cast<int>(::SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // The buffer is the reported length plus one for the terminator; the resize keeps just the
      // characters CB_GETLBTEXT says it copied.
      std::wstring text(static_cast<std::size_t>(::SendMessageW(list, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
      text.resize(static_cast<std::size_t>(
          ::SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
      look.choices.push_back(Narrow(text));
    }
    HWND difficulty = dlg_.Item(Dlg::kDifficulty), deadzone = dlg_.Item(Dlg::kDeadzone);
    look.difficultyMin = static_cast<int>(::SendMessageW(difficulty, TBM_GETRANGEMIN, 0, 0));
    look.difficultyMax = static_cast<int>(::SendMessageW(difficulty, TBM_GETRANGEMAX, 0, 0));
    look.deadzoneMin = static_cast<int>(::SendMessageW(deadzone, TBM_GETRANGEMIN, 0, 0));
    look.deadzoneMax = static_cast<int>(::SendMessageW(deadzone, TBM_GETRANGEMAX, 0, 0));
    look.state = dlg_.ReadControls();
    look.difficultyText = Dlg::TextOf(dlg_.Item(Dlg::kDifficultyText));
    look.deadzoneText = Dlg::TextOf(dlg_.Item(Dlg::kDeadzoneText));
    return look;
  }

  // The labels, check boxes and push buttons: every control with a text of its own.
  int MissingGlyphs() const override {
    int missing = 0;
    for (HWND child = ::GetWindow(dlg_.dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
      wchar_t kind[32];
      ::GetClassNameW(child, kind, 32);
      if (!::lstrcmpiW(kind, L"Static") || !::lstrcmpiW(kind, L"Button")) missing += DialogFont::MissingGlyphs(child);
    }
    return missing;
  }

  void SetCheck(DialogControl box, bool on) override {
    ::CheckDlgButton(dlg_.dialog, ControlId(box), on ? BST_CHECKED : BST_UNCHECKED);
  }
  void SetResolutionText(const std::string& text) override {
    ::SetWindowTextW(dlg_.Item(COrvaneSettingsDlg::kResolution), Widen(text).c_str());
  }
  void ChooseResolution(int entry) override {
    ::SendMessageW(dlg_.Item(COrvaneSettingsDlg::kResolution), CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
  }
  // The slider moves and tells the dialog, as a drag of its thumb does.
  void MoveSlider(DialogControl slider, double position) override {
    HWND bar = dlg_.Item(ControlId(slider));
    ::SendMessageW(bar, TBM_SETPOS, TRUE, static_cast<LPARAM>(position));
    LRESULT now = ::SendMessageW(bar, TBM_GETPOS, 0, 0);
    ::SendMessageW(dlg_.dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, now), reinterpret_cast<LPARAM>(bar));
  }
  // TRUE in lParam makes wParam the window to focus, and going through the dialog manager keeps
  // its default-button handling as a Tab would.
  void Focus(DialogControl control) override {
    ::SendMessageW(dlg_.dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(dlg_.Item(ControlId(control))), TRUE);
  }

  void Press(DialogPress what) override {
    switch (what) {
      case DialogPress::save: ::SendMessageW(dlg_.Item(COrvaneSettingsDlg::kSave), BM_CLICK, 0, 0); break;
      case DialogPress::cancel: ::SendMessageW(dlg_.Item(COrvaneSettingsDlg::kCancel), BM_CLICK, 0, 0); break;
      case DialogPress::enter: PressKey(VK_RETURN); break;
      case DialogPress::escape: PressKey(VK_ESCAPE); break;
      case DialogPress::close: ::SendMessageW(dlg_.dialog, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    }
  }

  bool Snapshot(const std::string&) override { return false; }  // not on this front end

 private:
  // Posts rather than sends, so the keys queue behind pending messages and pass through the
  // dialog's message loop; with nothing focused they go to the dialog itself.
  void PressKey(WPARAM key) {
    HWND focus = ::GetFocus();
    if (!focus) focus = dlg_.dialog;
    UINT scan = ::MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    ::PostMessageW(focus, WM_KEYDOWN, key, 1 | (static_cast<LPARAM>(scan) << 16));
    ::PostMessageW(focus, WM_KEYUP, key, 1 | (static_cast<LPARAM>(scan) << 16) | (3LL << 30));
  }

  COrvaneSettingsDlg& dlg_;
};

// One script run: its driver, its parsed steps and the GetTickCount64 time in milliseconds after
// which it gives up.
struct Running {
  Win32Driver driver;
  DialogScript script;
  ULONGLONG deadline;
};
Running* g_running = nullptr;

// Called through dlg.onTimer: the deadline is checked first, then at most one step runs, and only
// while the dialog is visible.
void Tick(COrvaneSettingsDlg& dlg) {
  if (::GetTickCount64() > g_running->deadline) DialogScript::GiveUp();
  if (::IsWindowVisible(dlg.dialog) && !g_running->script.Done()) g_running->script.RunNext(g_running->driver);
}

}  // namespace

void StartDialogScript(COrvaneSettingsDlg& dlg, const std::string& text) {
  // Static, so it is built on the first call only; each call restarts the deadline, e.g. a
  // 30-second limit gives now plus 30000 ms.
  static Running run{Win32Driver(dlg), DialogScript(text), 0};
  run.deadline = ::GetTickCount64() + 1000ULL * run.script.TimeLimitSeconds();
  g_running = &run;
  dlg.reportToStdout = true;
  dlg.onTimer = Tick;
}
