// Object.EmitAnim, Object.CreateStripe, Object.PullStripe and Object.KillStripe: from a
// part of the current instance into the scene's sets its type was loaded against, and
// from the current animation instance when there is no current instance.
#include <memory>
#include <numbers>

#include "../effects/effects_fixture.h"
#include "effects/animation.h"
#include "effects/billboards.h"
#include "effects/object_fallback.h"
#include "effects/stripes.h"
#include "model/object3d_list.h"
#include "model/object_commands.h"
#include "model/object_instance.h"
#include "model_fixture.h"
#include "render/camera.h"
#include "script/script_number.h"

namespace {

using namespace model::commands;

// Builds a ship type with two parts whose list entry names the animations Boom and Puff and the
// stripe Trail. The effect sets are loaded and attached to data before the list is read, so
// anim1=boom and anim2=PUFF resolve against them whatever their letter case. The ship's instance
// is then made current for the commands.
class EmitTest : public ModelFileTest {
 protected:
  EmitTest() : renderer(gfx::CreateNullDevice({640, 480, false})) {}
  void SetUp() override {
    ModelFileTest::SetUp();
    camera.Rebuild();
    // Both effect sets are given the one rebuilt camera.
    anims.camera = stripes.camera = &camera;
    root.Write("fx/a.txt", "MaxAnimCount=16\n[Boom]\nframecount=2\n[Puff]\nframecount=2\n");
    root.Write("fx/s.txt", "MaxStripeCount=4\nSegmentCount=2\nCPPerSegment=1\nAllowedIdleTime=5\n[Trail]\nwidth=1\n");
    anims.LoadFromDir("$/fx", "a.txt");
    stripes.LoadFromDir("$/fx", "s.txt");
    data.animations = &anims;
    data.stripes = &stripes;
    // Turret is a child of Body and sits 10 along z from it.
    root.Write("Models/ship.txt", PartText("Body", "", "0,0,0", "0,0,0") + PartText("Turret", "body", "0,0,10", "0,0,0"));
    root.Write("Models/list.txt", "[Ship]\n3dData=ship.txt\ntexture=a.png\nanim1=boom\nanim2=PUFF\nstripe1=trail\n");
    data.LoadFromFile("$/Models/list.txt");
    type = data.Find("ship");
    ASSERT_NE(type, nullptr);
    object.Create(type);
    // The owner stands at (100, 0, 0), turned a quarter about z.
    object.Update(Matrix::RotationZ(std::numbers::pi_v<float> / 2),
                  Multiply(Matrix::RotationZ(std::numbers::pi_v<float> / 2), Matrix::Translation(100, 0, 0)));
    // TearDown clears this and the current animation instance, so each test starts with neither
    // set.
    CurrentObjectInstance::Set(&object);
  }
  void TearDown() override {
    CurrentObjectInstance::Set(nullptr);
    effects::SetCurrentAnimationInstance(nullptr);
  }
  // The newest animation is read as the last live entry of group 0.
  const effects::CAnimationInstance& Last() { return anims.Group(0)->live[anims.LiveCount() - 1]; }

  CurrentRenderer renderer;
  CCamera camera;
  effects::CAnimationSet anims;
  effects::CStripeSet stripes;
  CObject3DData data;
  TObject3DComplex* type = nullptr;
  CObject3DComplexStatus object;
};

// Allows 1e-4 per axis and labels any failure with the case text.
void Near(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(EmitTest, TheTypeNamesItsEffectsInOrder) {
  ASSERT_EQ(type->animationGroups.size(), 2u);
  EXPECT_EQ(type->Animation(0), anims.Find("Boom"));
  EXPECT_EQ(type->Animation(1), anims.Find("Puff"));
  // An index past the two named animations yields nullptr, as does a negative stripe index.
  EXPECT_EQ(type->Animation(2), nullptr);
  EXPECT_EQ(type->StripeType(0), stripes.Find("Trail"));
  EXPECT_EQ(type->StripeType(-1), nullptr);
}

TEST_F(EmitTest, EmitAnimPlacesThePointAndVectorThroughThePart) {
  struct Case {
    const char* what;
    float part;
    int mode;
    Vector3 position, velocity;
  } cases[] = {
      // Body sits at the owner; the turret 10 above it. The part index is truncated.
      {"mode 1 on the body", 0, 1, {100, 0, 10}, {1, 0, 0}},
      {"index 1.6 truncates to the turret", 1.6f, 1, {100, 0, 20}, {1, 0, 0}},
      {"mode 2 turns only the vector", 0, 2, {0, 0, 10}, {0, 1, 0}},
      {"mode 3 does both", 1, 3, {100, 0, 20}, {0, 1, 0}},
      {"mode 0 takes world values", 1, 0, {0, 0, 10}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    // The slots hold the animation number (2 is Puff), part, mode, position (0,0,10) and vector
    // (1,0,0). The body's world is a quarter turn about z plus a move to (100,0,0). In mode 1 the
    // position turns, which leaves (0,0,10) as it is, and then moves to (100,0,10), while the
    // vector stays (1,0,0). In mode 2 only the vector turns, to (0,1,0).
    Slots emit{2, c.part, static_cast<float>(c.mode), 0, 0, 10, 1, 0, 0};
    EmitAnim(emit.s, emit.count);
    const effects::CAnimationInstance& a = Last();
    EXPECT_EQ(a.definition, anims.Find("Puff")) << c.what;
    Near(a.position, c.position, c.what);
    Near(a.velocity, c.velocity, c.what);
  }
  // Each of the five cases adds exactly one live animation.
  EXPECT_EQ(anims.LiveCount(), 5);
}

TEST_F(EmitTest, ArgumentCountsAndBadIndices) {
  // Nine slots emit and ten are refused. With eleven, the tenth slot becomes the scale, which is
  // why the scale reads 2 and not the trailing 4.
  Slots ten{1, 0, 0, 0, 0, 0, 0, 0, 0, 2};
  EmitAnim(ten.s, ten.count);
  EXPECT_EQ(anims.LiveCount(), 0);  // ten arguments: nothing
  Slots scaled{1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4};
  EmitAnim(scaled.s, scaled.count);
  ASSERT_EQ(anims.LiveCount(), 1);
  EXPECT_FLOAT_EQ(Last().scale.value, 2);

  // A new capture is installed so that only the warnings after this point are compared.
  auto reports = std::make_unique<ReportCapture>();
  // Part 2 is past the ship's two parts; animation 3 is past its two named animations.
  Slots badPart{1, 2, 0, 0, 0, 0, 0, 0, 0};
  EmitAnim(badPart.s, badPart.count);
  Slots badAnim{3, 0, 0, 0, 0, 0, 0, 0, 0};
  EmitAnim(badAnim.s, badAnim.count);
  const float badStripePart[] = {1, -1, 0, 0, 0, 0};
  // A failed CreateStripe returns a number that NumberToHandle turns into -1.
  EXPECT_EQ(script::NumberToHandle(CreateStripe(badStripePart, 6)), -1);
  const float badStripe[] = {2, 0, 0, 0, 0, 0};
  EXPECT_EQ(script::NumberToHandle(CreateStripe(badStripe, 6)), -1);
  Slots badPull{0, 5, 0, 0, 0, 0, 0, 0, 0};
  PullStripe(badPull.s, badPull.count);
  // Animation numbers appear in the warnings one lower than in the slots: slot 3 is reported as 2.
  EXPECT_EQ(reports->Take(),
            "[CObject3DComplexStatus] warning:obj:Cant Create Anim:part index out of bounds:2\n"
            "[CObject3DComplexStatus] warning:obj:Cant Create Anim:out of bounds:2\n"
            "[CObject3DComplexStatus] warning:obj:Cant Create Stripe: part index out of bounds:-1\n"
            "[CObject3DComplexStatus] warning:obj:Cant Create Stripe:out of bounds:1\n"
            "[CObject3DComplexStatus] warning:obj:Cant Create Stripe: part index out of bounds:5\n");
  // Only the scaled animation from earlier is alive; none of the failed calls added one.
  EXPECT_EQ(anims.LiveCount(), 1);

  // Released animations are no longer reached through the type.
  anims.Release();
  reports = std::make_unique<ReportCapture>();
  EmitAnim(scaled.s, scaled.count);
  // After Release, animation 1, reported as index 0, can no longer be found through the type.
  EXPECT_EQ(reports->Take(), "[CObject3DComplexStatus] warning:obj:Cant Create Anim:out of bounds:0\n");
}

// The stripe's points form a ring, and this reads the newest point as the one just past head,
// wrapping at pointCount.
const effects::StripePoint& Newest(const effects::CStripe& s) { return s.points[(s.head + 1) % s.pointCount]; }

TEST_F(EmitTest, StripesAreCreatedPulledAndKilledFromParts) {
  // Eight slots are refused.
  const float wrongCount[] = {1, 1, 1, 0, 0, 0, 2, 9};
  EXPECT_EQ(script::NumberToHandle(CreateStripe(wrongCount, 8)), -1);
  // The slots hold stripe 1, part 1, mode 1, position (0,0,5) and width 3. The turret is at
  // (100,0,10), so the start point is (100,0,15). With six slots the width comes from the type
  // file's width=1.
  const float create[] = {1, 1, 1, 0, 0, 5, 3};
  const float handle = CreateStripe(create, 7);
  const int h = script::NumberToHandle(handle);
  ASSERT_GE(h, 0);
  Near(stripes.Stripe(h)->points[0].position, {100, 0, 15}, "created at the turret");
  EXPECT_FLOAT_EQ(stripes.Stripe(h)->width, 3);
  const float plain[] = {1, 0, 0, 1, 2, 3};
  EXPECT_FLOAT_EQ(stripes.Stripe(script::NumberToHandle(CreateStripe(plain, 6)))->width, 1);

  // The pull goes through the turret in mode 3. It lands at the turret's origin (100,0,10), and
  // the vector (1,0,0) turns with the quarter turn to (0,1,0). After this nine-slot pull the width
  // reads 1 again.
  Slots pull{handle, 1, 3, 0, 0, 0, 1, 0, 0};
  PullStripe(pull.s, pull.count);
  const effects::CStripe* s = stripes.Stripe(h);
  Near(Newest(*s).position, {100, 0, 10}, "pulled to the turret");
  Near(Newest(*s).velocity, {0, 1, 0}, "vector turned with it");
  EXPECT_FLOAT_EQ(s->width, 1);
  // With ten slots the tenth is the new width; mode 0 leaves (7,8,9) as a world position.
  Slots wide{handle, 1, 0, 7, 8, 9, 0, 0, 0, 4};
  PullStripe(wide.s, wide.count);
  EXPECT_FLOAT_EQ(stripes.Stripe(h)->width, 4);
  Slots eleven{handle, 1, 0, 0, 0, 0, 0, 0, 0, 4, 5};
  PullStripe(eleven.s, eleven.count);  // other counts: nothing
  // The ignored eleven-slot pull left the newest point where the ten-slot pull put it.
  EXPECT_EQ(Newest(*s).position, (Vector3{7, 8, 9}));

  Slots kill{handle};
  KillStripe(kill.s, kill.count);
  EXPECT_EQ(stripes.Stripe(h), nullptr);  // the handle stops working at once
  PullStripe(wide.s, wide.count);         // and pulling it does nothing
  stripes.Step();
  // Two stripes were created and one was killed, so one stays live after the step removes the
  // killed one.
  EXPECT_EQ(stripes.Group(0)->liveCount, 1);  // gone at the step; the other stays
  KillStripe(kill.s, kill.count);              // twice: nothing
}

// With no object instance, the current billboard supplies the type and the owner's world.
TEST_F(EmitTest, WithoutAnInstanceTheBillboardStandsIn) {
  CurrentObjectInstance::Set(nullptr);
  Slots emit{1, 0, 1, 0, 0, 10, 0, 0, 0};
  // With neither an object instance nor a billboard, nothing is emitted.
  EmitAnim(emit.s, emit.count);  // neither: nothing
  EXPECT_EQ(anims.LiveCount(), 0);

  effects::CBillboardSet billboards;
  billboards.camera = &camera;
  billboards.animations = &anims;
  billboards.stripes = &stripes;
  root.Write("bb/g.txt", "MaxBBCount=2\n[Ship]\nframecount=1\nanim1=puff\nstripe1=trail\n");
  billboards.LoadFromDir("$/bb", "*.txt");
  PositionRecord owner;
  // Slot 1 now resolves through the billboard type's anim1=puff rather than through the ship's
  // Boom. Mode 1 moves (0,0,10) by the owner's translation to (50,0,10).
  owner.translation.position = {50, 0, 0};
  owner.RebuildMatrices();
  effects::CBillboardInstance bb;
  bb.type = billboards.FindType("ship");
  bb.owner = &owner;
  effects::SetCurrentAnimationInstance(&bb);

  EmitAnim(emit.s, emit.count);
  ASSERT_EQ(anims.LiveCount(), 1);
  EXPECT_EQ(Last().definition, anims.Find("Puff"));
  Near(Last().position, {50, 0, 10}, "the owner's world");
  // Part 7 would be out of range on the ship, but the billboard path does not use the part.
  const float create[] = {1, 7, 1, 0, 0, 0};  // the part is not used
  const float handle = CreateStripe(create, 6);
  ASSERT_GE(script::NumberToHandle(handle), 0);
  Slots kill{handle};
  KillStripe(kill.s, kill.count);
  EXPECT_EQ(stripes.Stripe(script::NumberToHandle(handle)), nullptr);
}

}  // namespace
