/*
 * Breaks GBK text into lines and places each character. LayoutText calls NextTextLine over the
 * whole text twice. The first pass counts the lines and finds the widest, to size the block and to
 * get the height that vertical alignment needs. The second pass, run only when a sink is given,
 * hands each drawn character to the sink with its pen position. Both passes take their widths from
 * the caller's TextMetrics, which must give the same advances each time.
 */
#include "render/text_layout.h"

#include <algorithm>

#include "platform/font.h"

namespace {

// Chinese, Japanese and Korean characters and full-width forms: a line may break
// before and after each of them.
bool IsWide(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
         (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
         (cp >= 0xFF00 && cp <= 0xFFEF);
}

int Clamp(int v) { return std::clamp(v, -kMaxTextCoord, kMaxTextCoord); }

}  // namespace

int ToTextCoord(float pixels) {
  if (!(pixels == pixels)) return 0;  // NaN
  return static_cast<int>(std::clamp(pixels, float(-kMaxTextCoord), float(kMaxTextCoord)));
}

// Scans from pos one code point at a time. When wrapping, a break opportunity is recorded before
// each non-space character that follows a space or is next to a wide character; the line ends at
// the last visible character before it. Example: limit 35 and "ab cd" with every advance 10. At
// 'c' the width would reach 40 > 35. The line is "ab" (end 2, width 20), and the next line starts
// at 3.
TextLine NextTextLine(TextMetrics& metrics, std::string_view text, std::size_t pos, int limit,
                      unsigned format) {
  const bool single = format & kTextSingleLine;
  const bool wrap = (format & kTextWordBreak) && !single;
  TextLine line{pos, pos, pos, 0, false};
  int width = 0;
  std::size_t visibleEnd = pos;  // end of the last non-space character
  int visibleWidth = 0;
  std::size_t breakEnd = 0, breakNext = 0;  // last break opportunity, if breakNext > pos
  int breakWidth = 0;
  bool prevSpace = false, prevWide = false;
  std::size_t i = pos;
  while (i < text.size()) {
    const std::size_t start = i;
    const char32_t cp = platform::NextGbkCodePoint(text, i);
    // A line break ends the line whatever its width, and end stays before the break characters so
    // they are never drawn; "\r\n" is consumed as one break. In single-line mode these characters
    // are laid out like any other.
    if (!single && (cp == '\n' || cp == '\r')) {
      if (cp == '\r' && i < text.size() && text[i] == '\n') ++i;
      return TextLine{pos, start, i, width, true};
    }
    const bool space = cp == ' ';
    const bool wide = IsWide(cp);
    const int advance = metrics.Advance(cp);
    // The first character of a line is always taken and spaces never cause a break, so every call
    // moves forward. A word that alone overflows the line is cut before the character that
    // overflows.
    if (wrap && !space && start > pos) {
      if (prevSpace || wide || prevWide) {
        breakEnd = visibleEnd;
        breakWidth = visibleWidth;
        breakNext = start;
      }
      if (width + advance > limit) {
        if (breakNext > pos) return TextLine{pos, breakEnd, breakNext, breakWidth, false};
        return TextLine{pos, start, start, width, false};  // a word wider than the line
      }
    }
    width += advance;
    // Spaces add to the running width but not to the visible width, so spaces before a wrap are
    // neither drawn nor counted.
    if (!space) {
      visibleEnd = i;
      visibleWidth = width;
    }
    prevSpace = space;
    prevWide = wide;
  }
  // At the end of the text the line keeps its trailing spaces in both end and width.
  line.end = line.next = text.size();
  line.width = width;
  return line;
}

TextRect LayoutText(TextMetrics& metrics, std::string_view text, const TextRect& asked, unsigned format,
                    GlyphSink* sink) {
  // Whatever lies beyond the reach of text coordinates is off every screen: clamping the
  // rectangle there keeps what is seen and every sum below inside int.
  const TextRect rect{Clamp(asked.left), Clamp(asked.top), Clamp(asked.right), Clamp(asked.bottom)};
  // Starts as an empty rectangle at the top-left corner, and empty text returns it with no lines.
  TextRect out{rect.left, rect.top, rect.left, rect.top};
  if (text.empty()) return out;
  const int limit = rect.Width();
  // A negative line height counts as 0.
  const int lineHeight = std::clamp(metrics.LineHeight(), 0, kMaxTextCoord);

  int lines = 0, widest = 0;
  // A trailing line break yields one more, empty line, because the loop stops only at a line that
  // did not end in a break; "a\n" gives 2 lines.
  for (std::size_t pos = 0;;) {
    const TextLine l = NextTextLine(metrics, text, pos, limit, format);
    ++lines;
    widest = std::max(widest, l.width);
    if (!l.hardBreak && l.next >= text.size()) break;
    pos = l.next;
  }
  // Multiplied in long long and capped at kMaxTextCoord, so a huge line count cannot overflow int.
  const int total = static_cast<int>(std::min<long long>(static_cast<long long>(lines) * lineHeight, kMaxTextCoord));
  out.right = rect.left + widest;
  out.bottom = rect.top + total;
  if (!sink) return out;

  int y = rect.top;
  // Bottom wins over VCenter, and both use the height of the whole block. A block taller than the
  // rectangle starts above its top: rect height 100, total 140, VCenter gives y = top - 20.
  if (format & kTextBottom) y = rect.bottom - total;
  else if (format & kTextVCenter) y = rect.top + (rect.Height() - total) / 2;
  for (std::size_t pos = 0;; y += lineHeight) {
    const TextLine l = NextTextLine(metrics, text, pos, limit, format);
    int x = rect.left;
    // Horizontal alignment uses each line's own width; Right wins over Center.
    if (format & kTextRight) x = rect.right - l.width;
    else if (format & kTextCenter) x = rect.left + (limit - l.width) / 2;
    // Characters are decoded again and advanced with the same metrics, so the drawn positions
    // match the widths used for breaking.
    for (std::size_t i = l.begin; i < l.end;) {
      const char32_t cp = platform::NextGbkCodePoint(text, i);
      sink->Place(cp, x, y);
      x += metrics.Advance(cp);
    }
    if (!l.hardBreak && l.next >= text.size()) break;
    pos = l.next;
  }
  return out;
}

int MeasureTextHeight(TextMetrics& metrics, std::string_view text, int widthLimit) {
  // With top alignment the rectangle's height plays no part, so 9999 matters only as a bottom that
  // is never read; the result is lines x line height.
  return LayoutText(metrics, text, TextRect{0, 0, widthLimit, 9999}, kTextWordBreak, nullptr).bottom;
}
