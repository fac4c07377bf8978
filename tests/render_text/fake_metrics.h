// Metrics of a made-up monospace font: ASCII 10 pixels, Chinese 20, lines 16.
#pragma once
#include "render/text_layout.h"

class FakeMetrics : public TextMetrics {
 public:
  int Advance(char32_t cp) override { return cp < 0x20 ? 0 : cp < 0x80 ? 10 : 20; }
  int LineHeight() const override { return 16; }
};
