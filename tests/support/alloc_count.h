// Counts heap allocations, so hot paths (stepping, drawing) can be shown not to allocate
// once warm. Link the orvane_test_alloc library to replace operator new. The sanitizers
// bring their own allocator: there nothing is replaced and nothing is counted.
#pragma once

namespace alloc_count {

// False under the sanitizers; tests then skip their allocation checks.
bool Counting();
long Allocations();

}  // namespace alloc_count
