// The dialog's labels are Chinese. "MS Shell Dlg" draws them only where the system links
// it to a Chinese font (Windows set up for East Asian text does; Wine does not), so the
// dialog checks its font and, when that lacks a character, takes one that has them all.
#pragma once
#include <windows.h>

#include <string>

class DialogFont {
 public:
  DialogFont() = default;
  ~DialogFont();
  DialogFont(const DialogFont&) = delete;
  DialogFont& operator=(const DialogFont&) = delete;

  // Gives the dialog and its controls a font of the same size that draws every
  // character of `text`, unless the dialog's own font does. The font lives as long as
  // this object.
  void Fit(HWND dialog, const std::wstring& text);

  // How many characters of the window's text its font cannot draw.
  static int MissingGlyphs(HWND window);

 private:
  HFONT font_ = nullptr;
};
