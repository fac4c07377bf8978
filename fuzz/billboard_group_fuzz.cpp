// fuzz-deps: orvane_effects
// Fuzz target: one billboard group file, loaded and then used for a few frames.
#include "fuzz/effect_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return effects_fuzz::Run(effects_fuzz::Loader::Billboard, data, size);
}
