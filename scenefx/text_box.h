// The text box: coloured lines stacked from the bottom of a rectangle, newest at the
// bottom, each expiring after a number of logic steps; lines pushed past the top edge
// are dropped. One per scene; its lines survive scene changes.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "math/color.h"
#include "render/text_layout.h"

struct CFontEntry;

struct TextBoxLine {
  std::string text;
  Color4 color{1, 1, 1, 1};
  int age = 0;  // logic steps since it was added
};

// How the text box measures and draws its lines (the font, or a stand-in in tests).
class TextBoxPainter {
 public:
  virtual ~TextBoxPainter() = default;
  // Height of text wrapped to width.
  virtual int Measure(std::string_view text, int width) = 0;
  // Text word-wrapped into rect, aligned to its bottom edge.
  virtual void Draw(std::string_view text, const TextRect& rect, std::uint32_t argb) = 0;
};

class CTextBox {
 public:
  // TextBox.Create: edges on the 640 x 480 screen, converted to back-buffer pixels
  // (truncated); life in steps (truncated). Existing lines stay.
  void Create(CFontEntry* font, float left, float top, float right, float bottom, float life, int backWidth,
              int backHeight);
  // TextBox.Add: the new line goes in front (it is drawn at the bottom).
  void Add(std::string_view text, const Color4& color);
  // TextBox.Clear. The scene leaves the lines alone when it stops.
  void Clear() { lines.clear(); }
  void Release() {
    lines.clear();
    font = nullptr;
  }

  // Once per logic step: every line ages; lines older than the life span go.
  void Step();
  // With the font on the renderer's device; nothing without a device or a font.
  void Draw();
  // Lays the lines out bottom-up and drops those past the top edge.
  void Draw(TextBoxPainter& painter);

  TextRect rect;  // back-buffer pixels
  CFontEntry* font = nullptr;
  int life = 0;
  std::deque<TextBoxLine> lines;  // newest first
};
