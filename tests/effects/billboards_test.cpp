// Billboard groups through a small owner of the kind units, weapons and features are:
// a position record and a billboard instance, stepped and submitted every frame. Also
// the Object.* fallback onto the current animation instance.
#include <cmath>
#include <string>

#include "effects/animation.h"
#include "effects/billboards.h"
#include "effects/object_fallback.h"
#include "effects/stripes.h"
#include "effects_fixture.h"
#include "render/camera.h"
#include "script/script_number.h"

namespace {

using namespace effects;

// Pairs a position record with a billboard instance whose owner points at that record, so the
// instance reads its placement from it; a copied Owner's bb would still point at the source's
// record.
struct Owner {
  explicit Owner(const CBillboardType* t) {
    bb.type = t;
    bb.owner = &record;
  }
  // Rebuilding the matrices after setting position and yaw is what puts the billboard's centre at
  // p, as the corner checks in DirectionModes expect.
  void Place(Vector3 p, float ry = 0) {
    record.translation.position = p;
    record.rotationY.angle = ry;
    record.RebuildMatrices();
  }
  PositionRecord record;
  CBillboardInstance bb;
};

// Anims, stripes and billboards share one camera, and the billboard set reaches the other two
// through pointers; the animation and stripe files are loaded first so that billboard types can
// look up their anim and stripe names while they load.
class BillboardTest : public ::testing::Test {
 protected:
  BillboardTest() : renderer(gfx::CreateNullDevice({640, 480, false})) {
    camera.Rebuild();
    anims.camera = stripes.camera = set.camera = &camera;
    set.animations = &anims;
    set.stripes = &stripes;
    files.Write("fx/a.txt", "MaxAnimCount=16\n[Boom]\nframecount=2\n[Puff]\nframecount=2\n");
    files.Write("fx/s.txt", "MaxStripeCount=4\nSegmentCount=2\nCPPerSegment=1\nAllowedIdleTime=5\n[Trail]\nwidth=1\n");
    anims.LoadFromDir(files.Dir("fx"), "a.txt");
    stripes.LoadFromDir(files.Dir("fx"), "s.txt");
  }
  // The current animation instance is cleared first, then the billboard set is released before the
  // stripes and animations it refers to.
  ~BillboardTest() override {
    SetCurrentAnimationInstance(nullptr);
    set.Release();
    stripes.Release();
    anims.Release();
  }
  void Load(const std::string& text) {
    files.Write("bb/g.txt", text);
    set.LoadFromDir(files.Dir("bb"), "*.txt");
  }

  CurrentRenderer renderer;
  CCamera camera;
  EffectFiles files;
  CAnimationSet anims;
  CStripeSet stripes;
  CBillboardSet set;
};

const char* kShips =
    "name=ships\nsizex=64\nsizey=64\nMaxBBCount=2\nRenderMode=add\n"
    "[Still]\npicsizex=16\npicsizey=16\nframecount=1\n"
    "[Blink]\npicsizex=16\npicsizey=16\nframecount=4\nFrameCountPerLine=4\nTimePerFrame=3\nRenderSizex=4\nRenderSizey=2\n"
    "direction=FullPerp\nanim1=boom\nanim2=PUFF\nstripe1=trail\n"
    "[Heading]\nframecount=1\nRenderSizex=4\nRenderSizey=2\n"
    "[Flat]\nframecount=1\nRenderSizex=4\nRenderSizey=2\ndirection=DIRY\n"
    "[Typo]\nframecount=1\ndirection=dirq\nanim1=boom\nanim2=nothing\nanim3=puff\nstripe1=none\n";

// With TimePerFrame=3 each frame shows for 3 steps, so 4 frames over 12 steps give 0,0,0 through
// 3,3,3 and wrap to 0 at the thirteenth entry; Still has one frame, so its 10-step colour fade
// never moves.
TEST_F(BillboardTest, FramesLoopAndColourFadesOnlyWithTwoFramesOrMore) {
  ReportCapture reports;
  Load(kShips);
  Owner blink(set.FindType("blink")), still(set.FindType("STILL"));
  blink.bb.colour.StartLinear({1, 1, 1, 1}, {0, 0, 0, 1}, 10);
  still.bb.colour.StartLinear({1, 1, 1, 1}, {0, 0, 0, 1}, 10);
  std::vector<int> shown{blink.bb.frame};
  for (int i = 0; i < 12; ++i) {
    blink.bb.Step();
    still.bb.Step();
    shown.push_back(blink.bb.frame);
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0}));
  EXPECT_FLOAT_EQ(blink.bb.colour.current.r, 0);
  EXPECT_EQ(still.bb.frame, 0);
  EXPECT_FLOAT_EQ(still.bb.colour.current.r, 1);  // one frame: never stepped
  // Unknown names end their key family and are reported; the type stays.
  EXPECT_EQ(reports.Take(),
            "[global] Typo:Cant Find AnimationData:nothing\n[global] Typo:Cant Find Stripe Data:none\n");
  // For Typo, anim1=boom resolves, anim2=nothing is unknown and ends the family, so anim3=puff is
  // never read and one animation remains; the unknown direction dirq leaves the type at kDirPerp.
  const CBillboardType* typo = set.FindType("typo");
  ASSERT_NE(typo, nullptr);
  EXPECT_EQ(typo->animations.size(), 1u);
  EXPECT_EQ(typo->direction, kDirPerp);
  EXPECT_EQ(set.FindType("Flat")->direction, kDirY);
  EXPECT_EQ(set.FindType("Blink")->direction, kFullPerp);
  EXPECT_EQ(set.FindType("Still")->timePerFrame, 1);  // defaults where keys are left out
  EXPECT_FLOAT_EQ(set.FindType("Still")->renderWidth, 1);
}

// With MaxBBCount 2 the third submit is dropped, so one draw call carries two quads, four
// triangles, and the batch empties after the draw.
TEST_F(BillboardTest, FullBatchDropsLaterQuadsAndEachGroupDrawsOnce) {
  Load(kShips);
  Owner a(set.FindType("Still")), b(set.FindType("Still")), c(set.FindType("Blink"));
  a.bb.Submit();
  b.bb.Submit();
  c.bb.Submit();  // MaxBBCount 2
  EXPECT_EQ(set.Group(0)->batchCount, 2);
  set.Draw();
  EXPECT_EQ(renderer.Device().Stats().drawCalls, 1);
  EXPECT_EQ(renderer.Device().Stats().triangles, 4);
  EXPECT_EQ(set.Group(0)->batchCount, 0);
  set.Draw();  // nothing submitted: nothing drawn
  EXPECT_EQ(renderer.Device().Stats().drawCalls, 1);
}

struct DirectionCase {
  const char* type;
  float ry;            // owner's yaw
  Vector3 wantA, wantB;  // the half axes (corner 0 = p + A + B)
};

TEST_F(BillboardTest, DirectionModes) {
  Load(kShips);
  const DirectionCase cases[] = {
      // Heading along +z under a camera looking along (0, -0.78, 0.62): across it, on the ground.
      {"Heading", 0, Vector3{1, 0, 0} * (2 * Length(Cross({0, 0, 1}, camera.direction))), {0, 0, 1}},
      // Fullperp ignores the owner's rotation.
      {"Blink", 1.0f, camera.right * 2, camera.up * 1},
      // diry: B = hh * (-R02, R01, R00); A = the same with y zeroed, normalised.
      {"Flat", 0, {0, 0, 2}, {0, 0, 1}},
  };
  for (const DirectionCase& c : cases) {
    Owner o(set.FindType(c.type));
    o.Place({5, 6, 7}, c.ry);
    Vector3 corners[4];
    BillboardCorners(o.bb, &camera, corners);
    Vector3 a = (corners[0] - corners[2]) * 0.5f, b = (corners[0] - corners[1]) * 0.5f;
    EXPECT_NEAR(Length(a - c.wantA), 0, 1e-4) << c.type;
    EXPECT_NEAR(Length(b - c.wantB), 0, 1e-4) << c.type;
    EXPECT_NEAR(Length((corners[0] + corners[3]) * 0.5f - Vector3{5, 6, 7}), 0, 1e-4) << c.type;
  }
  // A dirperp billboard heading straight at the camera collapses to a line.
  Owner towards(set.FindType("Heading"));
  // An identity rotation heads along +z, the same direction the camera at z -100 looks, so the
  // cross product that sets the width is zero and corners 0 and 2 coincide.
  towards.record.rotation = Matrix::Identity();
  CCamera ahead;
  ahead.SetPosition(0, {0, 0, -100}, 0, 0, 0, 0);
  ahead.SetLookAt(0, {0, 0, 0}, 0, 0, 0, 0);
  Vector3 corners[4];
  BillboardCorners(towards.bb, &ahead, corners);
  EXPECT_NEAR(Length(corners[0] - corners[2]), 0, 1e-5);
}

TEST_F(BillboardTest, BadDataLoadsWithoutCrashing) {
  {
    ReportCapture reports;
    // A zero sizey and a zero frame count still load one group, which the loop below steps,
    // submits and draws; only the oversized capacity is reported.
    Load("MaxBBCount=99999\nsizex=1\nsizey=0\n[A]\nframecount=0\nTimePerFrame=0\n");
    EXPECT_EQ(reports.Take(), "[CObj3DBBRenderGroup] warning:MaxBBCount clamped to 16384\n");
  }
  ASSERT_EQ(set.GroupCount(), 1);
  Owner o(set.FindType("A"));
  for (int i = 0; i < 5; ++i) {
    o.bb.Step();
    o.bb.Submit();
    set.Draw();
  }
  set.Release();
  ReportCapture reports;
  // A section header with trailing text fails the whole file, leaving no group.
  Load("MaxBBCount=1\n[A] // note\nframecount=1\n");
  EXPECT_EQ(reports.Take(), "[CObj3DBBRenderGroup] A Load Fail\n[global] Obj3D BB Render Group Load Fail at:g.txt\n");
  EXPECT_EQ(set.GroupCount(), 0);
}

// Object.* argument slots: numbers only.
struct Slots {
  // Puts the given numbers in slot order and counts them; later slots keep their defaults.
  explicit Slots(std::initializer_list<float> values) {
    int i = 0;
    for (float v : values) s[i++].number = v;
    count = i;
  }
  TScriptArg s[kMaxCommandArgs];
  int count = 0;
};

TEST_F(BillboardTest, ObjectCommandsFallBackToTheCurrentAnimationInstance) {
  Load(kShips);
  Owner ship(set.FindType("Blink"));
  ship.Place({100, 0, 0});
  // Slot 0 picks anim2 (Puff), slot 2 is mode 1, and slots 3 to 5 are the point (0, 0, 10), which
  // the owner at x 100 places at (100, 0, 10).
  Slots emit{2, 0, 1, 0, 0, 10, 0, 0, 0};
  EmitAnimFromBillboard(emit.s, emit.count);  // no current instance: nothing
  EXPECT_EQ(anims.LiveCount(), 0);
  SetCurrentAnimationInstance(&ship.bb);
  EmitAnimFromBillboard(emit.s, emit.count);
  ASSERT_EQ(anims.LiveCount(), 1);
  const CAnimationInstance& puff = anims.Group(0)->live[0];
  EXPECT_EQ(puff.definition, anims.Find("Puff"));
  EXPECT_EQ(puff.position, (Vector3{100, 0, 10}));  // mode 1: the point in the owner's world
  // Ten arguments emit nothing, while eleven emit a scaled animation whose scale starts at the
  // tenth value, 2.
  Slots ten{1, 0, 0, 0, 0, 0, 0, 0, 0, 2};
  EmitAnimFromBillboard(ten.s, ten.count);  // ten arguments: nothing
  Slots scaled{1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4};
  EmitAnimFromBillboard(scaled.s, scaled.count);
  EXPECT_EQ(anims.LiveCount(), 2);
  EXPECT_FLOAT_EQ(anims.Group(0)->live[1].scale.value, 2);
  {
    ReportCapture reports;
    // Animation index 3 is past the type's two animations, and stripe index 0 is below stripe1, so
    // both are reported and the stripe call returns handle -1.
    Slots bad{3, 0, 0, 0, 0, 0, 0, 0, 0};
    EmitAnimFromBillboard(bad.s, bad.count);
    float none = CreateStripeFromBillboard(std::array<float, 6>{0, 0, 0, 0, 0, 0}.data(), 6);
    EXPECT_EQ(script::NumberToHandle(none), -1);
    EXPECT_EQ(reports.Take(),
              "[CObject3DComplexStatus] warning:obj:Cant Create Anim:out of bounds:2\n"
              "[CObject3DComplexStatus] warning:obj:Cant Create Stripe:out of bounds:-1\n");
  }
  // Stripe 1 in mode 1 starts at (0, 0, 5) offset by the owner, so at (100, 0, 5), and the seventh
  // value sets its width to 3.
  const float create[] = {1, 0, 1, 0, 0, 5, 3};
  const float handle = CreateStripeFromBillboard(create, 7);
  const int h = script::NumberToHandle(handle);
  ASSERT_GE(h, 0);
  EXPECT_EQ(stripes.Stripe(h)->points[0].position, (Vector3{100, 0, 5}));
  EXPECT_FLOAT_EQ(stripes.Stripe(h)->width, 3);
  // Slot 0 is the stripe handle; in mode 0 the point (7, 8, 9) is used as given, without the
  // owner's offset.
  Slots pull{handle, 0, 0, 7, 8, 9, 0, 0, 0};
  PullStripeFromBillboard(pull.s, pull.count);
  EXPECT_EQ(stripes.Stripe(h)->points[0].position, (Vector3{7, 8, 9}));
  // Released animations are no longer reached through the type.
  anims.Release();
  EXPECT_EQ(set.FindType("Blink")->Animation(0), nullptr);
  // An owner going away clears the reference.
  {
    // Destroying brief at the end of this scope clears the current-instance reference.
    Owner brief(set.FindType("Still"));
    SetCurrentAnimationInstance(&brief.bb);
  }
  EXPECT_EQ(CurrentAnimationInstance(), nullptr);
}

}  // namespace
