// ID handles: a unit or formation ID (a 32-bit integer) carried inside a script number
// with its bit pattern unchanged. Small IDs are tiny subnormal floats, so nothing may
// compute with a handle and no build flag may flush subnormals to zero (the build keeps
// strict IEEE arithmetic: no -ffast-math, -Ofast or DAZ/FTZ). Scripts store, compare and
// pass handles back; a handle whose number value is 0 means none.
#pragma once
#include <bit>
#include <cstdint>

namespace world {

inline float IdToHandle(std::int32_t id) { return std::bit_cast<float>(id); }
inline std::int32_t HandleToId(float handle) { return std::bit_cast<std::int32_t>(handle); }

// A unit's ID keeps its slot index (from 0) in the low 8 bits.
constexpr std::int32_t UnitId(std::int32_t formationId, int slot) { return formationId * 256 + slot; }
constexpr std::int32_t FormationOfUnitId(std::int32_t unitId) { return unitId >> 8; }
constexpr int SlotOfUnitId(std::int32_t unitId) { return unitId & 255; }

}  // namespace world
