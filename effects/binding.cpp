/*
 * One process-wide Binding: Bind copies it in, Bound reads it back.
 */
#include "effects/binding.h"

namespace effects {
namespace {
Binding g_bound;
}  // namespace

void Bind(const Binding& binding) { g_bound = binding; }
const Binding& Bound() { return g_bound; }

}  // namespace effects
