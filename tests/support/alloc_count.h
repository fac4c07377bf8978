// Counts heap allocations, so hot paths (stepping, drawing) can be shown not to allocate
// once warm. Link the orvane_test_alloc library to replace operator new. The sanitizers
// bring their own allocator: there nothing is replaced and nothing is counted.
#pragma once

namespace alloc_count {

// False under the sanitizers; tests then skip their allocation checks.
bool Counting();
long Allocations();

// Runs step warm times, then counted times; the allocations of the counted runs.
template <typename Step>
long AllocationsOnceWarm(int warm, int counted, Step step) {
  for (int i = 0; i < warm; ++i) step();
  const long before = Allocations();
  for (int i = 0; i < counted; ++i) step();
  return Allocations() - before;
}

}  // namespace alloc_count
