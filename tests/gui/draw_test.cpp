// GL read-back of a drawn layer at 800 x 600.
#include <gtest/gtest.h>

#include "gui_env.h"
#include "render/current_renderer.h"
#include "render/gl_fixture.h"

namespace {

// Each test loads button A onto a 64x32 texture it creates, draws one frame, then destroys the
// texture itself.
class UIDraw : public GlTest {
 protected:
  // A 64 x 32 sheet: left half red, right half blue.
  void Load(gui::UILayer& layer, const std::string& extra = "") {
    ASSERT_TRUE(gui_test::LoadLayout(
        layer, "[A]\ntype=button\nposx=100\nposy=60\nsizex=100\nsizey=60\n"
               "L0=0\nU0=0\nR0=31\nD0=31\nL1=32\nU1=0\nR1=63\nD1=31\n" + extra));
    // The vector starts zeroed, so green stays 0. Columns 0-31 are opaque red and columns 32-63
    // opaque blue, so layer 0 samples red and layer 1 samples blue.
    std::vector<uint8_t> px(64 * 32 * 4);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = &px[(y * 64 + x) * 4];
        p[0] = x < 32 ? 255 : 0;
        p[2] = x < 32 ? 0 : 255;
        p[3] = 255;
      }
    layer.atlas.texture.texture = dev().CreateTexture(64, 32, px);
    layer.atlas.width = 64;
    layer.atlas.height = 32;
  }
  void Frame(gui::UILayer& layer, CurrentRenderer& br) {
    // The clear is opaque black, so any pixel the layer leaves uncovered reads 0xFF000000.
    dev().Clear(true, true, true, 0xFF000000, 1, 0);
    br.r.Set2DMode();
    layer.Draw();
  }
};

TEST_F(UIDraw, ButtonLayerCoversItsRectangle) {
  CurrentRenderer br(device_);
  gui::UILayer layer("GUI");
  Load(layer);
  Frame(layer, br);
  // (100, 60)-(200, 120) virtual is (125, 75)-(250, 150) on 800 x 600.
  EXPECT_EQ(Pixel(130, 80), 0xFFFF0000u);
  EXPECT_EQ(Pixel(245, 145), 0xFFFF0000u);
  // Samples five pixels outside the left and right edges stay the black clear colour, so the
  // rectangle is not drawn too wide.
  EXPECT_EQ(Pixel(120, 80), 0xFF000000u);
  EXPECT_EQ(Pixel(255, 145), 0xFF000000u);
  dev().DestroyTexture(layer.atlas.texture.texture);
}

TEST_F(UIDraw, HoverCrossFadeChangesThePixels) {
  CurrentRenderer br(device_);
  gui::UILayer layer("GUI");
  Load(layer);
  // Switching layer 1 to opaque over 10 steps: after 5 steps red and blue both show, and after 10
  // only blue (0xFF0000FF) is left.
  layer.Find("A")->Switch(1, 10, gui::kOpaqueWhite);
  for (int i = 0; i < 5; ++i) layer.Step();
  Frame(layer, br);
  uint32_t mid = Pixel(180, 110);
  EXPECT_GT(Channel(mid, 0), 40);   // some blue
  EXPECT_GT(Channel(mid, 16), 40);  // some red
  for (int i = 0; i < 5; ++i) layer.Step();
  Frame(layer, br);
  EXPECT_EQ(Pixel(180, 110), 0xFF0000FFu);
  dev().DestroyTexture(layer.atlas.texture.texture);
}

TEST_F(UIDraw, FadedLayersAtOrBelowTheCutAreNotDrawn) {
  CurrentRenderer br(device_);
  gui::UILayer layer("GUI");
  Load(layer);
  auto& images = layer.Find("A")->images;
  // Layer 0 at alpha 16/255 is skipped entirely, while layer 1 at 17/255 is still drawn, faintly.
  images[0].color.Set({1, 1, 1, 16 / 255.0f});
  images[1].color.Set({1, 1, 1, 17 / 255.0f});
  Frame(layer, br);
  uint32_t p = Pixel(180, 110);
  EXPECT_EQ(Channel(p, 16), 0);  // no red at all
  EXPECT_GT(Channel(p, 0), 10);  // a little blue
  dev().DestroyTexture(layer.atlas.texture.texture);
}

}  // namespace
