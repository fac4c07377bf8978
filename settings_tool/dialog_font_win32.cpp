/*
 * Makes a dialog able to show a given text when its font lacks some characters. GDI counts the
 * missing glyphs; if any are missing, the three usual faces are tried, then every face enumerated
 * for the GB2312 charset. The first face that draws the whole text, at the dialog font's size and
 * style, is kept. The object owns that font until its destructor and sends it to the dialog and
 * each child.
 */
#include "dialog_font_win32.h"

#include <algorithm>
#include <vector>

namespace {

int Missing(HDC dc, HFONT font, const std::wstring& text) {
  HGDIOBJ old = ::SelectObject(dc, font);
  std::vector<WORD> glyphs(text.size());
  DWORD n = ::GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                               GGI_MARK_NONEXISTING_GLYPHS);
  ::SelectObject(dc, old);
  // On a GDI error every character counts as missing, so no font is chosen on an error.
  if (n == GDI_ERROR) return static_cast<int>(text.size());
  // The flag makes the call mark each character the font has no glyph for as 0xFFFF.
  return static_cast<int>(std::count(glyphs.begin(), glyphs.end(), WORD(0xFFFF)));
}

bool DrawsAll(HDC dc, HFONT font, const std::wstring& text) { return Missing(dc, font, text) == 0; }

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces) {
  std::wstring name = font->lfFaceName;
  auto* list = reinterpret_cast<std::vector<std::wstring>*>(faces);
  // '@' names are the same faces turned for vertical text.
  if (!name.empty() && name[0] != L'@' && std::find(list->begin(), list->end(), name) == list->end())
    list->push_back(name);
  // Returning non-zero keeps the enumeration going; the find above stops the preferred faces from
  // being added twice.
  return 1;
}

// The usual faces of Chinese Windows dialogs first, then every face with Chinese text.
std::vector<std::wstring> ChineseFaces(HDC dc) {
  std::vector<std::wstring> faces = {L"Microsoft YaHei UI", L"Microsoft YaHei", L"SimSun"};
  LOGFONTW query{};
  query.lfCharSet = GB2312_CHARSET;
  ::EnumFontFamiliesExW(dc, &query, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
  return faces;
}

BOOL CALLBACK SetFont(HWND control, LPARAM font) {
  ::SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
  return TRUE;
}

}  // namespace

DialogFont::~DialogFont() {
  if (font_) ::DeleteObject(font_);
}

void DialogFont::Fit(HWND dialog, const std::wstring& text) {
  auto current = reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
  LOGFONTW shape{};
  if (!current || !::GetObjectW(current, sizeof shape, &shape)) return;
  HDC dc = ::GetDC(dialog);
  if (!DrawsAll(dc, current, text)) {
    for (const std::wstring& face : ChineseFaces(dc)) {
      // Starts from the dialog font's height, weight and other fields, so only the face and
      // charset change.
      LOGFONTW candidate = shape;
      candidate.lfCharSet = DEFAULT_CHARSET;
      // Longer names are cut to 31 characters and always zero-terminated.
      face.copy(candidate.lfFaceName, LF_FACESIZE - 1);
      candidate.lfFaceName[std::min<std::size_t>(face.size(), LF_FACESIZE - 1)] = L'\0';
      HFONT font = ::CreateFontIndirectW(&candidate);
      if (font && DrawsAll(dc, font, text)) {
        font_ = font;
        break;
      }
      // A face that fails is deleted at once; only the chosen font stays in font_.
      if (font) ::DeleteObject(font);
    }
  }
  ::ReleaseDC(dialog, dc);
  if (!font_) return;
  ::SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  ::EnumChildWindows(dialog, SetFont, reinterpret_cast<LPARAM>(font_));
}

int DialogFont::MissingGlyphs(HWND window) {
  // The extra character leaves room for the terminator; the string is then cut to the count
  // actually copied.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  HDC dc = ::GetDC(window);
  int missing = Missing(dc, reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)), text);
  ::ReleaseDC(window, dc);
  return missing;
}
