// Feature type files: keys, lists, first definition wins and the load messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/data_fixture.h"
#include "world/feature_data.h"

namespace {

using world_test::Message;
using V = std::vector<std::string>;
using FeatureFiles = world_test::DataFiles;

TEST_F(FeatureFiles, ReadsEveryKey) {
  Write("f/a.txt",
        "[Tower]\nOBJ3D=tower\nobjscale=4\nanim1=boom\nsound1=hum.wav\nsound2=bang.wav\n"
        "stripe1=smoke\nscript=tower.script\n[Glow]\nobj3d=flash\n[Empty]\n");
  Write("f/tower.script", "[OnStart]\n");
  FeatureDataManager features;
  features.LoadFromDir("$\\f", "*.txt");
  // Lookup ignores case: section [Tower] is found as "tower" and keeps its own spelling in name.
  const FeatureData* t = features.Find("tower");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name, "Tower");
  // OBJ3D names "tower", one of the fixture's 3D objects. Glow's lower-case obj3d names the
  // animation "flash" and gives Animation2D.
  EXPECT_EQ(t->visual.kind, world::VisualKind::Object3D);
  EXPECT_FLOAT_EQ(t->scale, 4);
  EXPECT_EQ(t->animations, (V{"boom"}));
  EXPECT_EQ(t->sounds, (V{"hum.wav", "bang.wav"}));
  EXPECT_EQ(t->stripes, (V{"smoke"}));
  EXPECT_EQ(t->scriptFile, "tower.script");
  EXPECT_NE(t->script.events[kOnStart], nullptr);
  EXPECT_EQ(features.Find("glow")->visual.kind, world::VisualKind::Animation2D);
  // A section with no keys gets no visual and a scale of 0.
  EXPECT_EQ(features.Find("empty")->visual.kind, world::VisualKind::None);
  EXPECT_EQ(features.Find("empty")->scale, 0);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(FeatureFiles, LoadMessagesWithTheFileNameAsCaption) {
  struct Case {
    const char* keys;
    std::vector<Message> messages;
    std::size_t sounds;
  } cases[] = {
      {"anim1=dust\nsound1=hum.wav\n", {{"k.txt", "F:Cant Find AnimationData:dust"}}, 1},
      {"sound1=hum.wav\nsound2=zap.wav\nsound3=bang.wav\n", {{"k.txt", "F:Cant Find Sound:zap.wav"}}, 1},
      {"stripe1=fire\n", {{"k.txt", "F:Cant Find Stripe Data:fire"}}, 0},
      {"obj3d=saucer\nsound1=hum.wav\n", {{"k.txt", "cant find object:saucer:for feature: F"}}, 0},
  };
  for (const Case& c : cases) {
    FeatureDataManager features;
    // SetUp clears the messages only once, so each case clears them itself before loading.
    Messages().clear();
    Write("f/k.txt", std::string("[F]\n") + c.keys);
    features.LoadFromDir("$\\f", "k.txt");
    EXPECT_EQ(Messages(), c.messages) << c.keys;
    ASSERT_NE(features.Find("F"), nullptr);
    // The sound count shows where the list stopped. An unknown "zap.wav" leaves only the sound
    // before it, and an unknown 3D object leaves none.
    EXPECT_EQ(features.Find("F")->sounds.size(), c.sounds) << c.keys;
  }
}

TEST_F(FeatureFiles, FirstDefinitionWinsSilently) {
  Write("f/a.txt", "[Rock]\nobjscale=1\n");
  Write("f/b.txt", "[ROCK]\nobjscale=2\n");
  FeatureDataManager features;
  features.LoadFromDir("$\\f", "a.txt");
  // ROCK in b.txt matches the loaded Rock, so the first definition stays with scale 1 and no
  // message is written.
  features.LoadFromDir("$\\f", "b.txt");
  EXPECT_EQ(features.Count(), 1u);
  EXPECT_EQ(features.Find("rock")->scale, 1);
  // Release drops every loaded type, leaving a count of 0.
  features.Release();
  EXPECT_EQ(features.Count(), 0u);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
