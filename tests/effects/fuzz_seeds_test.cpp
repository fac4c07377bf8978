// Every seed of the effect loaders' fuzz corpora goes through the fuzz targets' code
// once, so the targets build and the seeds stay harmless in every test run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/effect_fuzz_support.h"

namespace {

TEST(EffectFuzzSeeds, EveryCorpusFileLoadsAndRuns) {
  const std::pair<const char*, effects_fuzz::Loader> corpora[] = {
      {"animation_group", effects_fuzz::Loader::Animation},
      {"stripe_group", effects_fuzz::Loader::Stripe},
      {"billboard_group", effects_fuzz::Loader::Billboard},
      {"overlay_file", effects_fuzz::Loader::Overlay},
  };
  for (const auto& [name, kind] : corpora) {
    const auto dir = std::filesystem::path(std::getenv("ORVANE_SOURCE_DIR")) / "fuzz" / "corpus" / name;
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(effects_fuzz::Run(kind, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
      ++seeds;
    }
    EXPECT_GE(seeds, 2) << name;
  }
}

}  // namespace
