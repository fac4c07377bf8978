// Object instances and the "Object." commands on the current instance.
#include <cmath>
#include <numbers>

#include "model/object3d_list.h"
#include "model/object_commands.h"
#include "model/object_instance.h"
#include "model_fixture.h"
#include "script/expr/variables.h"

namespace {

using namespace model::commands;
constexpr float kPi = std::numbers::pi_v<float>;

// Hands a command its slot array and the number of filled slots.
template <typename F>
void Call(F f, Slots a) { f(a.s, a.count); }

// The two-part type gets two postures given as x, y, z, rx, ry, rz. Posture 1 places the body at y
// = 5 with rx a quarter turn and rz 3, and the turret at (1,1,1) with rz 3. Posture 2 lists only
// the body, at zero.
class InstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeTwoPartType(type);
    type.postures = {{{0, 5, 0, kPi / 2, 0, 3}, {1, 1, 1, 0, 0, 3}}, {{0, 0, 0, 0, 0, 0}}};
    object.Create(&type);
    CurrentObjectInstance::Set(&object);
  }
  void TearDown() override { CurrentObjectInstance::Set(nullptr); }
  void Step(int n = 1) {
    // Every step places the owner at (100,0,0) with no rotation.
    for (int i = 0; i < n; ++i) object.Update(Matrix::Identity(), Matrix::Translation(100, 0, 0));
  }
  Vector3 PartWorld(int i) { return object.parts[i].world.TranslationPart(); }

  TObject3DComplex type;
  CObject3DComplexStatus object;
};

TEST_F(InstanceTest, PartsStartAtTheirOffsetsAndChildrenFollowTheirParent) {
  Step();
  EXPECT_EQ(PartWorld(0).x, 100);
  // The turret's world z of 10 is its offset on top of the body.
  EXPECT_EQ(PartWorld(1).z, 10);
  Call(Move, {0, 1, 0, 0, 30, 30});  // linear over 30 steps
  Step(29);
  EXPECT_LT(PartWorld(0).z, 30);
  Step();
  // After 29 of the 30 steps the body is still short of z = 30, and the last step lands on it
  // exactly; the turret then sits at 30 + 10 = 40.
  EXPECT_FLOAT_EQ(PartWorld(0).z, 30);
  EXPECT_FLOAT_EQ(PartWorld(1).z, 40);  // the turret rides on the body
  EXPECT_FLOAT_EQ(PartWorld(1).x, 100);
}

TEST_F(InstanceTest, MovePartIndexIsRoundedAndPartNamesFindPartsInAnyCase) {
  MakeTwoPartType(type);  // a third and fourth part (copies), so index 2 exists
  object.Create(&type);
  // Move rounds 1.6 to part 2, whereas EmitAnim truncates the same index to 1.
  Call(Move, {1.6f, 0, 7, 8, 9});
  EXPECT_EQ(object.parts[2].motion.translation.position.x, 7);
  EXPECT_EQ(object.parts[1].motion.translation.position.x, 0);
  // Upper-case names still find the lower-cased part names.
  Call(Hide, Slots{}.Text("TURRET"));
  EXPECT_FALSE(object.parts[1].visible);
  Call(Show, Slots{1});
  EXPECT_TRUE(object.parts[1].visible);
  // Indices 9 and -1 and an unknown name are skipped without a warning being checked.
  Call(Hide, Slots{9, -1}.Text("nothing"));  // parts that do not exist are skipped
  // One result is written per name, in order, with -1 for a name that is not found.
  Call(GetPartIndex, Slots{}.Text("Turret").Text("wing").Text("body"));
  EXPECT_EQ(expr::results[0], 1);
  EXPECT_EQ(expr::results[1], -1);
  EXPECT_EQ(expr::results[2], 0);
}

TEST_F(InstanceTest, PosturesSwitchUnlockedPartsTheShorterWay) {
  Call(SwitchPosture, {0, 0, 0});  // postures count from 1
  EXPECT_EQ(object.parts[0].motion.translation.position.y, 0);
  Call(LockPart, {1});
  // The body starts at rz = -3 and heads for 3 over 20 steps. The short way runs through -pi and
  // covers 2pi - 6, about 0.283, so after 10 steps it is near -3 - 0.14, that is -pi. Over the
  // same steps y goes from 0 to 2.5 and rx reaches pi/4.
  object.parts[0].motion.rotationZ.SetAngle(-3);
  Call(SwitchPosture, {1, 1, 20});
  Step(10);
  const PositionRecord& body = object.parts[0].motion;
  EXPECT_NEAR(body.translation.position.y, 2.5f, 1e-5f);
  EXPECT_NEAR(body.rotationX.angle, kPi / 4, 1e-5f);
  EXPECT_NEAR(std::abs(body.rotationZ.angle), kPi, 1e-4f);  // from -3 to 3 through -pi, not through 0
  Step(10);
  EXPECT_FLOAT_EQ(body.translation.position.y, 5);
  EXPECT_EQ(object.parts[1].motion.translation.position.z, 10);  // locked: stays
  Call(UnlockPart, {1});
  // A step count of 0 applies the posture at once.
  Call(SwitchPosture, {1, 0, 0});
  EXPECT_EQ(object.parts[1].motion.translation.position.x, 1);
  EXPECT_FLOAT_EQ(object.parts[1].motion.rotationZ.angle, 3);
  Call(SwitchPosture, {2, 0, 0});  // a short posture leaves the parts it lacks alone
  EXPECT_EQ(object.parts[1].motion.translation.position.x, 1);
  Call(SwitchPosture, {3, 0, 0});  // out of range: nothing
  // Posture 2 had set the body's y to 0, and the out-of-range switch left it there.
  EXPECT_EQ(object.parts[0].motion.translation.position.y, 0);
}

TEST_F(InstanceTest, MapsGoThroughThePartsWorldTransforms) {
  Call(RotateAroundY, {1, 0, kPi / 2});  // turret turned a quarter about y
  Step();
  Call(MapPartPositionToGlobal, {0, 0, 0, 10});
  EXPECT_FLOAT_EQ(expr::results[0], 100);
  EXPECT_FLOAT_EQ(expr::results[2], 10);
  // The vector (0,0,1) turned a quarter about y becomes (1,0,0), and the owner's translation is
  // not applied.
  Call(MapPartSpeedToGlobal, {1, 0, 0, 1});  // only the rotation acts
  EXPECT_NEAR(expr::results[0], 1, 1e-6f);
  EXPECT_NEAR(expr::results[2], 0, 1e-6f);
  // A known value is planted so the check can show that a failed map writes no results.
  expr::results[0] = 42;
  ReportCapture capture;
  Call(MapPartPositionToGlobal, {5, 0, 0, 0});
  EXPECT_NE(capture.Take().find("obj:Cant Map pos vector:part index out of bounds:5"), std::string::npos);
  EXPECT_EQ(expr::results[0], 42);
}

TEST_F(InstanceTest, MaterialsPartValuesAndTheSelectedPart) {
  // Channel values from 0 to 255 are scaled to 0..1, so 51 becomes 0.2.
  Call(ChangePartDiffuse, {1, 255, 0, 51, 255});
  EXPECT_EQ(object.parts[1].material.diffuse, (Color4{1, 0, 0.2f, 1}));
  Call(ChangePartSpecularPower, {0, 12});
  EXPECT_EQ(object.parts[0].material.power, 12);
  {
    ReportCapture capture;
    Call(ChangePartAmbient, {7, 1, 1, 1, 1});
    EXPECT_NE(capture.Take().find("warning:"), std::string::npos);
  }
  float part = 1;
  // GetPartPosZ reads a part by index; PartPosZ reads the selected part and gives 0 when none is
  // selected.
  EXPECT_EQ(GetPartPosZ(&part, 1), 10);
  EXPECT_EQ(PartPosZ(), 0);  // nothing selected
  Call(SelectPart, Slots{}.Text("turret"));
  EXPECT_EQ(PartPosZ(), 10);
  SetPartPosY(4);
  EXPECT_EQ(object.parts[1].motion.translation.position.y, 4);
  // Selecting an index out of range clears the selection.
  Call(SelectPart, {5});
  EXPECT_EQ(object.selectedPart, nullptr);
}

TEST_F(InstanceTest, WithoutACurrentInstanceNothingHappens) {
  CurrentObjectInstance::Set(nullptr);
  Call(Move, {0, 0, 9, 9, 9});
  EXPECT_EQ(object.parts[0].motion.translation.position.x, 0);
  expr::results[0] = 5;
  Call(GetPartIndex, Slots{}.Text("body"));
  // Without a current instance, GetPartIndex still writes -1.
  EXPECT_EQ(expr::results[0], -1);
  float part = 0;
  EXPECT_EQ(GetPartRotX(&part, 1), 0);
}

TEST_F(InstanceTest, AGoneInstanceOrTypeIsNeverReached) {
  {
    // When the current instance is destroyed, the current pointer drops back to null.
    CObject3DComplexStatus temporary;
    temporary.Create(&type);
    CurrentObjectInstance::Set(&temporary);
  }
  EXPECT_EQ(CurrentObjectInstance::Get(), nullptr);
  auto gone = std::make_unique<TObject3DComplex>();
  MakeTwoPartType(*gone);
  object.Create(gone.get());
  // Destroying the type empties the instance built from it: no type and no parts.
  gone.reset();
  EXPECT_EQ(object.type, nullptr);
  EXPECT_EQ(object.PartCount(), 0);
  Step();  // an emptied instance steps and draws nothing
  object.Draw();
  ReportCapture capture;
  // A null type and a type without parts are both reported.
  object.Create(nullptr);
  TObject3DComplex empty;
  object.Create(&empty);
  std::string reports = capture.Take();
  EXPECT_NE(reports.find("[CObject3DComplexStatus] Input is NULL"), std::string::npos);
  EXPECT_NE(reports.find("[CObject3DComplexStatus] Input Obj has no part"), std::string::npos);
}

}  // namespace
