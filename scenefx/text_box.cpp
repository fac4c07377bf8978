/*
 * Keeps a newest-first deque of coloured lines, ages and expires them on each step, and lays them
 * out upward from the bottom of a back-buffer rectangle, trimming any pushed past the top. Draw()
 * wraps the entry's font in a FontPainter; Draw(painter) does the layout.
 */
#include "scenefx/text_box.h"

#include "render/renderer.h"
#include "script/script_number.h"

namespace {

class FontPainter final : public TextBoxPainter {
 public:
  explicit FontPainter(CFont& font) : font_(font) {}
  int Measure(std::string_view text, int width) override { return font_.MeasureHeight(text, width); }
  void Draw(std::string_view text, const TextRect& rect, std::uint32_t argb) override {
    font_.DrawText(text, rect, kTextBottom | kTextWordBreak, argb);
  }

 private:
  CFont& font_;
};

}  // namespace

void CTextBox::Create(CFontEntry* f, float left, float top, float right, float bottom, float lifeSteps,
                      int backWidth, int backHeight) {
  font = f;
  // Scales a 640 x 480 coordinate to the back buffer; for example, left 320 with a width of 1280
  // gives 640.
  auto px = [](float v, int size, float screen) { return ToTextCoord(v * float(size) / screen); };
  rect = {px(left, backWidth, 640), px(top, backHeight, 480), px(right, backWidth, 640), px(bottom, backHeight, 480)};
  life = script::ToInt(lifeSteps);
}

void CTextBox::Add(std::string_view text, const Color4& color) { lines.push_front({std::string(text), color, 0}); }

void CTextBox::Step() {
  // Only an age above life expires a line, so with life 3 a line lasts through three steps and
  // goes on the fourth.
  for (TextBoxLine& l : lines) ++l.age;
  // Lines are newest first, so the expired ones are at the back.
  while (!lines.empty() && lines.back().age > life) lines.pop_back();
}

void CTextBox::Draw() {
  if (!font || !font->created || !RenderDevice()) return;
  FontPainter painter(font->font);
  Draw(painter);
}

void CTextBox::Draw(TextBoxPainter& painter) {
  const int width = rect.Width();
  // A 64-bit sum, so the heights of many lines cannot overflow before the comparison.
  long long total = 0;
  for (const TextBoxLine& l : lines) total += painter.Measure(l.text, width);
  // A short block sits at the top of the rectangle.
  int blockBottom = total < rect.Height() ? rect.top + int(total) : rect.bottom;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TextBoxLine& l = lines[i];
    // Each line is bottom-aligned in a rectangle whose bottom has risen by the heights of the
    // newer lines below it.
    painter.Draw(l.text, {rect.left, rect.top, rect.right, blockBottom}, ToArgb(l.color));
    blockBottom -= painter.Measure(l.text, width);
    if (blockBottom <= rect.top) {
      lines.resize(i + 1);  // the older lines have left the box
      break;
    }
  }
}
