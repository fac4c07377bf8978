/*
 * Holds one process-wide copy of the binding; Bind replaces it whole.
 */
#include "devtools/binding.h"

namespace devtools {
namespace {
Binding g_bound;
}

void Bind(const Binding& binding) { g_bound = binding; }
const Binding& Bound() { return g_bound; }

}  // namespace devtools
