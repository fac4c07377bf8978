// Text layout in the manner of the Windows DrawText the game data was written for:
// lines break at "\n" ("\r\n", "\r"), and with word wrapping also between words and
// around Chinese characters; a word wider than the rectangle is cut. Alignment applies
// to the whole block of lines. Coordinates are integer pixels; text is GBK.
#pragma once
#include <algorithm>
#include <climits>
#include <cstddef>
#include <string_view>

// Format flags; the values are those of DrawText so data can pass them through.
enum : unsigned {
  kTextTop = 0x0,
  kTextLeft = 0x0,
  kTextCenter = 0x1,
  kTextRight = 0x2,
  kTextVCenter = 0x4,
  kTextBottom = 0x8,
  kTextWordBreak = 0x10,
  kTextSingleLine = 0x20,
  kTextNoClip = 0x100,
};

struct TextRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return Span(left, right); }
  int Height() const { return Span(top, bottom); }

 private:
  static int Span(int from, int to) {
    return static_cast<int>(std::clamp(static_cast<long long>(to) - from, static_cast<long long>(INT_MIN),
                                       static_cast<long long>(INT_MAX)));
  }
};

// How far from the origin text coordinates reach. Nothing beyond can be seen on any back
// buffer, and the layout's sums of coordinates and sizes stay far inside int.
constexpr int kMaxTextCoord = 1 << 24;
// A position or size in pixels as a text coordinate: truncated toward zero and clamped
// to +-kMaxTextCoord; NaN gives 0.
int ToTextCoord(float pixels);

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual int Advance(char32_t cp) = 0;
  virtual int LineHeight() const = 0;
};

// Receives each character with its pen x and the top of its line.
class GlyphSink {
 public:
  virtual ~GlyphSink() = default;
  virtual void Place(char32_t cp, int penX, int lineTop) = 0;
};

// One laid-out line: text[begin, end) is drawn; the next line starts at text[next].
struct TextLine {
  std::size_t begin = 0, end = 0, next = 0;
  int width = 0;
  bool hardBreak = false;  // ended by a line break character
};

TextLine NextTextLine(TextMetrics& metrics, std::string_view text, std::size_t pos, int limit,
                      unsigned format);

// Lays text out in rect and hands every character to sink (may be null). Returns the
// rectangle the text occupies: rect's left and top, bottom = top + lines x line
// height, right = left + the widest line. Empty text has no lines.
TextRect LayoutText(TextMetrics& metrics, std::string_view text, const TextRect& rect, unsigned format,
                    GlyphSink* sink);

// Height of text wrapped to widthLimit: the bottom of the computed rectangle for
// (0, 0, widthLimit, 9999).
int MeasureTextHeight(TextMetrics& metrics, std::string_view text, int widthLimit);
