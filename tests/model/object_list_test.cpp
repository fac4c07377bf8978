// Object list files: one type per section, the render settings, and the load errors with
// their ":" + section layout.
#include "effects/animation.h"
#include "model/object3d_list.h"
#include "model_fixture.h"

namespace {

// A two-part mesh, with Gun under Body, shared by every section that loads Meshes/ship.txt.
const std::string kMesh = PartText("Body", "", "0,0,0", "0,0,0") + PartText("Gun", "body", "0,0,5", "0,0,0");

class ObjectListTest : public ModelFileTest {
 protected:
  // Loads list.txt (written with the given text) and returns the report boxes.
  std::string Load(const std::string& list) {
    // Each call overwrites list.txt, so the list written last is the one loaded.
    root.Write("Models/list.txt", list);
    // Only the reports raised during this load are captured and returned.
    ReportCapture capture;
    data.LoadFromFile("$/Models/list.txt");
    return capture.Take();
  }
  void SetUp() override {
    ModelFileTest::SetUp();
    root.Write("Models/Meshes/ship.txt", kMesh);
    // The posture file declares one frame, which is what gives Ship a PostureCount of 1.
    root.Write("Models/Meshes/ship.pos", "FrameCount=1\n[1]\n0,0,0,0,0,0\n0,0,1,0,0,0\n");
  }
  CObject3DData data;
};

TEST_F(ObjectListTest, EverySectionIsATypeWithItsSettings) {
  // Ship's mesh path is relative to the list's folder, while Plain's uses the "$" root form. Both
  // resolve to the same file.
  std::string reports = Load(
      "[Ship]\n3dData=Meshes/ship.txt\nanimation=ship.pos\ntexture=hull.png\nNoZBuffer=1\nRenderMode=ADD\n"
      "NoCulling=2\n"
      "[Plain]\n3dData=$/Models/Meshes/ship.txt\ntexture=hull.png\nNoZBuffer=2\nRenderMode=Inv\n");
  ASSERT_EQ(data.Count(), 2);
  // Section lookup ignores case: "SHIP" and "plain" find the sections written as [Ship] and
  // [Plain].
  TObject3DComplex* ship = data.Find("SHIP");
  ASSERT_NE(ship, nullptr);
  EXPECT_EQ(ship->PartCount(), 2);
  EXPECT_EQ(ship->PostureCount(), 1);
  // NoZBuffer=1 turns the depth test off. RenderMode ADD maps to 1, Inv to 2, and NoCulling=2
  // still stores 1.
  EXPECT_EQ(ship->depthTest, 0);
  EXPECT_EQ(ship->renderMode, 1);
  EXPECT_EQ(ship->noCulling, 1);
  EXPECT_EQ(ship->usesShaders, 0);
  TObject3DComplex* plain = data.Find("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->depthTest, 1);  // only exactly 1 turns the depth test off
  EXPECT_EQ(plain->renderMode, 2);
  EXPECT_EQ(plain->noCulling, 0);
  // Plain has no animation line, so it has no postures.
  EXPECT_EQ(plain->PostureCount(), 0);
  EXPECT_EQ(data.Find("other"), nullptr);
  // A list that loads cleanly raises no reports at all.
  EXPECT_EQ(reports.find("TObject3DComplex"), std::string::npos) << reports;
  data.Release();
  EXPECT_EQ(data.Count(), 0);
}

TEST_F(ObjectListTest, LoadErrorsNameTheSectionAndKeepWhatWasLoaded) {
  // Each case loads into a fresh CObject3DData with the section named Obj. The type is kept even
  // when loading fails, and parts records how much of it was built.
  struct Case {
    const char* what;
    std::string section;
    std::string report;  // what the box says after "[TObject3DComplex] "
    int parts;
  } cases[] = {
      {"missing mesh", "3dData=Meshes/none.txt\ntexture=a.png\n", "Mesh Load Error::Obj", 0},
      {"missing posture file", "3dData=Meshes/ship.txt\nanimation=none.pos\n", "AnimFile Load Error::Obj", 2},
      {"shaders without a vertex shader", "3dData=Meshes/ship.txt\n", "Obj3D Shader Load Error:Obj:Obj", 2},
      {"animation group not loaded", "3dData=Meshes/ship.txt\ntexture=a.png\nanim1=Boom\n",
       ":Cant Find AnimationData:Boom:Obj", 2},
  };
  for (const Case& c : cases) {
    CObject3DData fresh;
    root.Write("Models/list.txt", "[Obj]\n" + c.section);
    ReportCapture capture;
    fresh.LoadFromFile("$/Models/list.txt");
    std::string reports = capture.Take();
    // Reports arrive with the "[TObject3DComplex] " prefix and end with a newline, so the match
    // also checks that nothing trails the message.
    EXPECT_NE(reports.find("[TObject3DComplex] " + c.report + "\n"), std::string::npos) << c.what << ": " << reports;
    ASSERT_EQ(fresh.Count(), 1) << c.what;
    EXPECT_EQ(fresh.Find("obj")->PartCount(), c.parts) << c.what;
  }
}

TEST_F(ObjectListTest, AnEffectTypeFoundByNameIsAttachedInOrder) {
  effects::CAnimationSet anims;
  root.Write("fx/a.txt", "MaxAnimCount=4\n[Fire]\nframecount=1\n[Boom]\nframecount=1\n");
  anims.LoadFromDir("$/fx", "a.txt");
  data.animations = &anims;
  // Smoke is not in the animation set. Loading of groups stops there, so anim4=Boom after it is
  // not attached.
  std::string reports = Load("[Obj]\n3dData=Meshes/ship.txt\ntexture=a.png\nanim1=Boom\nanim2=Fire\nanim3=Smoke\nanim4=Boom\n");
  TObject3DComplex* t = data.Find("Obj");
  ASSERT_NE(t, nullptr);
  // The groups before the missing one stay.
  EXPECT_EQ(t->animationGroups,
            (std::vector<const effects::CAnimationDefinition*>{anims.Find("boom"), anims.Find("fire")}));
  EXPECT_NE(reports.find(":Cant Find AnimationData:Smoke:Obj"), std::string::npos) << reports;
  // This loader has no stripe set bound, so any stripe name fails, and the report carries the
  // stripe name and section.
  EXPECT_NE(Load("[S]\n3dData=Meshes/ship.txt\ntexture=a.png\nstripe1=Trail\n").find(":Cant Find Stripe Data:Trail:S"),
            std::string::npos);
}

TEST_F(ObjectListTest, BadMeshesNeverLeaveAHalfBuiltType) {
  // The triangle refers to vertex 7 while only three vertices are declared.
  root.Write("Models/Meshes/bad.txt", "[P]\nparent=\noffset=\nrotation=\n3\n0\n0\n0\n1\n0,1,7\n");
  std::string reports = Load("[Bad]\n3dData=Meshes/bad.txt\ntexture=a.png\n[Good]\n3dData=Meshes/ship.txt\ntexture=a.png\n");
  EXPECT_NE(reports.find("Mesh Load Error::Bad"), std::string::npos) << reports;
  // The failed type remains in the list but with no parts, rather than with a partial mesh.
  EXPECT_EQ(data.Find("bad")->PartCount(), 0);
  EXPECT_EQ(data.Find("good")->PartCount(), 2);  // the next section still loads
}

}  // namespace
