/*
 * Tests texture loading through CTextureList on a null device that needs no window. Entries are
 * keyed by the exact file name, and a failed load still keeps its entry. Failures are reported as
 * message boxes, which ReportCapture reads back from standard error. The tests also cover
 * reloading one CTexture and the CTextureAtlas rectangles, which are normalised by the layout size
 * given to Load.
 */
#include "render/texture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "render/texture_atlas.h"
#include "report_capture.h"

#ifndef TEXT_TEST_DATA
// Without a build-defined data directory, files are looked up in the current directory.
#define TEXT_TEST_DATA "."
#endif

namespace {

std::string Data(const char* name) { return std::string(TEXT_TEST_DATA) + "/" + name; }

int Count(const std::string& haystack, const std::string& needle) {
  int n = 0;
  // Each search restarts one past the previous match, so overlapping occurrences are counted too.
  for (auto at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

class TextureListTest : public testing::Test {
 protected:
  // Each test gets its own null device, so texture ids do not carry over from one test to the
  // next.
  std::unique_ptr<gfx::Device> device = gfx::CreateNullDevice({});
};

}  // namespace

TEST_F(TextureListTest, SameNameSharesOneEntryAndOneLoad) {
  CTextureList list(device.get());
  CTexture* a = list.AddTexture(Data("quad.png"));
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->IsLoaded());
  EXPECT_EQ(a->width, 16);
  // The id is kept to show that the second AddTexture did not load the file again.
  const auto id = a->texture.id;
  CTexture* b = list.AddTexture(Data("quad.png"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(b->texture.id, id);
  EXPECT_EQ(list.entries.Count(), 1);
}

TEST_F(TextureListTest, LetterCaseMakesADifferentEntry) {
  CTextureList list(device.get());
  CTexture* a = list.AddTexture(Data("quad.png"));
  CTexture* b = list.AddTexture(Data("QUAD.PNG"));
  ASSERT_NE(a, b);
  EXPECT_EQ(list.entries.Count(), 2);
  EXPECT_TRUE(b->IsLoaded());  // the same file, found ignoring case, loaded a second time
  EXPECT_NE(a->texture.id, b->texture.id);
}

TEST_F(TextureListTest, MissingFileKeepsAnEntryWithoutTextureAndIsNotRetried) {
  CTextureList list(device.get());
  // The capture starts after the list is built, so it collects only the messages from the two
  // AddTexture calls.
  ReportCapture capture;
  CTexture* a = list.AddTexture(Data("none.png"));
  CTexture* b = list.AddTexture(Data("none.png"));
  const std::string out = capture.Take();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_FALSE(a->IsLoaded());
  // Exactly one warning for two calls, because the failed entry is reused instead of being loaded
  // again.
  EXPECT_EQ(Count(out, "warning:cant open tex file :" + Data("none.png")), 1) << out;
  EXPECT_NE(out.find("[CTexture]"), std::string::npos) << out;
}

// A file that is there but no image says so, in its own words.
TEST_F(TextureListTest, AFileThatIsNoImageIsToldApartFromAMissingOne) {
  // Written to the test temp directory and removed right after the load, before any assertion can
  // return early.
  const std::string path = testing::TempDir() + "/not_an_image.png";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("plain text, not pixels", f);
  std::fclose(f);
  CTextureList list(device.get());
  ReportCapture capture;
  CTexture* t = list.AddTexture(path);
  const std::string out = capture.Take();
  std::remove(path.c_str());
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->IsLoaded());
  EXPECT_EQ(Count(out, "[CTexture] warning:cant decode tex file :" + path), 1) << out;
  // A decode failure must not also be reported as a failure to open.
  EXPECT_EQ(Count(out, "cant open tex file"), 0) << out;
}

TEST_F(TextureListTest, EmptyNameIsRefused) {
  CTextureList list(device.get());
  ReportCapture capture;
  // An empty name returns null and adds no entry, unlike a missing file, which keeps one.
  EXPECT_EQ(list.AddTexture(""), nullptr);
  EXPECT_NE(capture.Take().find("warning:AddTexture do not accept Empty string param"), std::string::npos);
  EXPECT_EQ(list.entries.Count(), 0);
}

TEST_F(TextureListTest, ReloadReleasesThePreviousTexture) {
  CTexture t;
  t.fileName = Data("quad.bmp");
  ASSERT_TRUE(t.Load(device.get()));
  int w = 0, h = 0;
  // The handle from the first load. After the second Load, the device no longer reports a size for
  // it, which shows it was released.
  const gfx::Texture first = t.texture;
  ASSERT_TRUE(t.Load(device.get()));
  EXPECT_FALSE(device->TextureSize(first, w, h));
  EXPECT_TRUE(device->TextureSize(t.texture, w, h));
  // A null device makes Load fail.
  EXPECT_FALSE(t.Load(nullptr));
}

TEST_F(TextureListTest, AtlasRectanglesAreNormalisedByTheLayoutSize) {
  CTextureAtlas atlas;
  // The layout size of 256 by 129 sets the normalisation, not the 16 by 16 image. The rectangle
  // 51,32 to 102,64 becomes 51/255 = 0.2, 32/128 = 0.25, 102/255 = 0.4 and 64/128 = 0.5, so each
  // divisor is the layout size less one.
  ASSERT_TRUE(atlas.Load(device.get(), Data("quad.png"), 256, 129));
  EXPECT_EQ(atlas.width, 256);  // from the layout, not the 16 x 16 image
  EXPECT_EQ(atlas.AddRect(0, 0, 255, 128), 0);
  EXPECT_EQ(atlas.AddRect(51, 32, 102, 64), 1);
  EXPECT_EQ(atlas.Count(), 2);
  const AtlasRect& r = atlas.Rect(1);
  EXPECT_FLOAT_EQ(r.left, 0.2f);
  EXPECT_FLOAT_EQ(r.top, 0.25f);
  EXPECT_FLOAT_EQ(r.right, 0.4f);
  EXPECT_FLOAT_EQ(r.bottom, 0.5f);
  EXPECT_EQ(r.atlas, &atlas);
  EXPECT_FLOAT_EQ(atlas.Rect(0).right, 1.0f);
  // Indices past the end, and negative ones, return the shared default rectangle, which covers the
  // whole texture.
  for (int past : {2, 100, -1}) {
    const AtlasRect& d = atlas.Rect(past);
    EXPECT_EQ(&d, &atlas.defaultRect);
    EXPECT_EQ(d.left, 0);
    EXPECT_EQ(d.top, 0);
    EXPECT_EQ(d.right, 1);
    EXPECT_EQ(d.bottom, 1);
  }
  // Clear drops the rectangles and unloads the texture.
  atlas.Clear();
  EXPECT_EQ(atlas.Count(), 0);
  EXPECT_FALSE(atlas.texture.IsLoaded());
}

TEST_F(TextureListTest, MissingAtlasImageWarns) {
  CTextureAtlas atlas;
  ReportCapture capture;
  EXPECT_FALSE(atlas.Load(device.get(), Data("none.png"), 64, 64));
  const std::string out = capture.Take();
  EXPECT_NE(out.find("warning:Texture load error:" + Data("none.png")), std::string::npos) << out;
  // After a failed load, Rect(0) falls back to the default rectangle, whose right edge is 1.
  EXPECT_EQ(atlas.Rect(0).right, 1);
}
