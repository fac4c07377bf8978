// What the effect loaders' fuzz targets share: one input becomes one group or overlay
// file in a scratch folder, loaded on the null device and then used for a few frames
// (emits, creates, pulls, submits, steps, draws), so a file that loads badly but
// crashes only later is found too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "effects/animation.h"
#include "effects/billboards.h"
#include "effects/overlays.h"
#include "effects/stripes.h"
#include "platform/dialog.h"
#include "platform/gfx/device.h"
#include "render/camera.h"
#include "render/renderer.h"

namespace effects_fuzz {

// Picks which effect set Run loads the input into and exercises.
enum class Loader { Animation, Stripe, Billboard, Overlay };

// This fixture is built once per process through TheWorld. It holds a null device at 640x480, the
// texture cache bound to that device, a scratch folder and a rebuilt camera.
struct World {
  World() {
    platform::SetDialogMode(platform::DialogMode::Stderr);
    renderer.device = gfx::CreateNullDevice({640, 480, false});
    // textures.device borrows the pointer owned by renderer.device, so it is valid only while the
    // renderer keeps that device.
    renderer.textures.device = renderer.device.get();
    std::string tmpl = (std::filesystem::temp_directory_path() / "orvane-fuzz-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place. If it fails, dir stays empty and Run returns at once
    // for every input.
    if (mkdtemp(tmpl.data())) dir = tmpl;
    camera.Rebuild();
  }
  // Returns the folder, not the file, because the LoadFromDir calls scan it with "*.txt". Each
  // call overwrites the same f.txt, so every input replaces the one before.
  std::string Write(const char* sub, const uint8_t* data, std::size_t size) {
    std::filesystem::create_directories(std::filesystem::path(dir) / sub);
    std::ofstream(std::filesystem::path(dir) / sub / "f.txt", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return dir + "/" + sub;
  }

  Renderer renderer;
  CCamera camera;
  std::string dir;
};

inline World& TheWorld() {
  static World w;
  return w;
}

// Names the billboard files may refer to.
inline void LoadNamedEffects(World& w, effects::CAnimationSet& anims, effects::CStripeSet& stripes) {
  static const char kAnim[] = "MaxAnimCount=4\n[Boom]\nframecount=2\n";
  static const char kStripe[] = "MaxStripeCount=2\nSegmentCount=2\nCPPerSegment=1\n[Trail]\nwidth=1\n";
  // Subtracting 1 from sizeof leaves out the terminating NUL, so only the text reaches the file.
  anims.LoadFromDir(w.Write("named_a", reinterpret_cast<const uint8_t*>(kAnim), sizeof kAnim - 1), "*.txt");
  stripes.LoadFromDir(w.Write("named_s", reinterpret_cast<const uint8_t*>(kStripe), sizeof kStripe - 1), "*.txt");
}

// g_pD3DRenderer points at the fixture's renderer for the whole run and is put back before
// returning. anims and stripes are new for each input and released at the end.
inline int Run(Loader kind, const uint8_t* data, std::size_t size) {
  World& w = TheWorld();
  if (w.dir.empty()) return 0;
  Renderer* previous = g_pD3DRenderer;
  g_pD3DRenderer = &w.renderer;
  effects::CAnimationSet anims;
  effects::CStripeSet stripes;
  anims.camera = stripes.camera = &w.camera;
  // Odd input sizes turn viewFilter on, so both settings get covered without using any input
  // bytes.
  anims.viewFilter = size % 2 == 1;
  switch (kind) {
    case Loader::Animation: {
      anims.LoadFromDir(w.Write("a", data, size), "*.txt");
      for (int i = 0; i < anims.GroupCount(); ++i)
        anims.Group(i)->animations.ForEach([&](const effects::CAnimationDefinition& d) {
          anims.Emit(&d, {1, 2, 3}, {1, 0, 0});
          anims.EmitScaled(&d, {0, 0, 0}, {0, 1, 0}, 0.5f, 3);
        });
      for (int f = 0; f < 8; ++f) {
        anims.Step();
        anims.Draw();
        anims.DrawScreen();
      }
      break;
    }
    case Loader::Stripe: {
      stripes.LoadFromDir(w.Write("s", data, size), "*.txt");
      int handles[8];
      int n = 0;
      for (int i = 0; i < stripes.GroupCount(); ++i)
        stripes.Group(i)->types.ForEach([&](const effects::CStripeType& t) {
          // At most 8 handles are kept, the size of handles; any further types are left out.
          if (n < 8) handles[n++] = stripes.Create(&t, {0, 0, 0}, 1);
        });
      for (int f = 0; f < 8; ++f) {
        // The pull point moves one unit along x each frame (0 to 7), so every stripe is pulled
        // somewhere new.
        for (int i = 0; i < n; ++i) stripes.Pull(handles[i], {float(f), 0, 0}, {0, 1, 0}, 2);
        stripes.Step();
        stripes.Draw();
      }
      break;
    }
    case Loader::Billboard: {
      // The named effects are loaded before the billboard file so the names it refers to can
      // resolve. set uses anims and stripes, and is released before both of them.
      LoadNamedEffects(w, anims, stripes);
      effects::CBillboardSet set;
      set.camera = &w.camera;
      set.animations = &anims;
      set.stripes = &stripes;
      set.LoadFromDir(w.Write("b", data, size), "*.txt");
      PositionRecord record;
      effects::CBillboardInstance bb[4];
      int n = 0;
      for (int i = 0; i < set.GroupCount(); ++i)
        set.Group(i)->types.ForEach([&](const effects::CBillboardType& t) {
          if (n < 4) bb[n++].type = &t;
        });
      for (int f = 0; f < 8; ++f) {
        for (int i = 0; i < n; ++i) {
          bb[i].owner = &record;
          bb[i].Step();
          bb[i].Submit();
        }
        set.Draw();
      }
      set.Release();
      break;
    }
    case Loader::Overlay: {
      effects::COverlayManager oe;
      // The overlay loader takes a file rather than a folder, so "/f.txt" is appended.
      oe.LoadFromFile(w.Write("o", data, size) + "/f.txt");
      for (auto& e : oe.effects) {
        // Every loaded overlay is made visible, with nonzero scroll speeds and a full colour,
        // before the frames run; DrawLayer is then called for layers 0 to 3.
        e.visible = true;
        e.uSpeed = 0.37f;
        e.vSpeed = -0.21f;
        e.colour.Set({1, 1, 1, 1});
      }
      for (int f = 0; f < 8; ++f) {
        oe.Step();
        for (int layer = 0; layer < 4; ++layer) oe.DrawLayer(layer);
      }
      oe.Release();
      break;
    }
  }
  stripes.Release();
  anims.Release();
  g_pD3DRenderer = previous;
  return 0;
}

}  // namespace effects_fuzz
