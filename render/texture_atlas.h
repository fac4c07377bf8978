// A texture with numbered sub-rectangles, for the screen interface's image sheets.
#pragma once
#include <string>
#include <string_view>

#include "render/array_list.h"
#include "render/texture.h"

class CTextureAtlas;

struct AtlasRect {
  float left = 0, top = 0, right = 1, bottom = 1;  // texture coordinates
  CTextureAtlas* atlas = nullptr;
};

class CTextureAtlas {
 public:
  static constexpr std::string_view kClassName = "CTextureAtlas";

  CTextureAtlas() : defaultRect{0, 0, 1, 1, this} {}
  CTextureAtlas(const CTextureAtlas&) = delete;
  CTextureAtlas& operator=(const CTextureAtlas&) = delete;

  // Width and height come from the layout file, not from the image. On failure
  // warns "Texture load error:" + name.
  bool Load(gfx::Device* device, std::string_view name, int width, int height);
  // A pixel rectangle; returns its index.
  int AddRect(int x0, int y0, int x1, int y1);
  // The stored rectangle, or the whole image past the end.
  const AtlasRect& Rect(int index);
  int Count() const { return rects.Count(); }
  // Forgets the rectangles, the name and the texture.
  void Clear();

  ArrayList<AtlasRect> rects{kClassName, "rects"};
  CTexture texture;
  AtlasRect defaultRect;
  std::string name;
  int width = 0, height = 0;
};
