/*
 * Keeps the single set of lookups that other subsystems bind; each Has query forwards the name to
 * its pointer.
 */
#include "world/data_links.h"

namespace world {
namespace {
DataLinks g_links;

// An unbound lookup answers false, so that kind counts as not loaded.
bool Ask(bool (*lookup)(std::string_view), std::string_view name) { return lookup && lookup(name); }
}  // namespace

DataLinks SetDataLinks(const DataLinks& links) {
  DataLinks previous = g_links;
  g_links = links;
  return previous;
}

bool HasObject3DType(std::string_view name) { return Ask(g_links.object3D, name); }
bool HasAnimationType(std::string_view name) { return Ask(g_links.animation2D, name); }
bool HasStripeType(std::string_view name) { return Ask(g_links.stripe, name); }
bool HasSound(std::string_view name) { return Ask(g_links.sound, name); }
bool HasBillboardType(std::string_view name) { return Ask(g_links.billboard, name); }

}  // namespace world
