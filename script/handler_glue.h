// Glue for a subsystem's script handlers (its script_api.cpp): the numbers of a call,
// script numbers as integers, fixed-arity number commands and the result variables.
// With it a script_api.cpp is its handler table and one thin function per entry:
//
//   void OnShake(script_glue::Numbers a) { if (g_camera) g_camera->Shake(Arg(a, 0), IntArg(a, 1)); }
//   {"Camera.Shake", &script_glue::NumberCommand<&OnShake, 2>},
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <type_traits>

#include "math/vector.h"
#include "script/command.h"
#include "script/expr/variables.h"
#include "script/script_number.h"

namespace script_glue {

using script::ToInt;
// The numbers of one call, in parameter order.
using Numbers = std::span<const float>;

// The number at i; 0 past the end (an argument the handler was not given).
inline float Arg(Numbers a, std::size_t i) { return i < a.size() ? a[i] : 0.0f; }
inline int IntArg(Numbers a, std::size_t i) { return ToInt(Arg(a, i)); }
inline Vector3 PointArg(Numbers a, std::size_t i) { return {Arg(a, i), Arg(a, i + 1), Arg(a, i + 2)}; }

// The number fields of the first N slots of a call. The slots are the command's own and
// always hold 32, so those past the call's argument count still hold the previous call's
// values; a handler that must not see them checks the count.
template <int N>
struct SlotNumbers {
  std::array<float, N> v{};
  explicit SlotNumbers(const TScriptArg* slots) {
    for (int i = 0; i < N; ++i) v[i] = slots[i].number;
  }
  Numbers Span() const { return v; }
};

// A command of N number parameters carried out by Fn(numbers) or Fn(numbers, count).
template <auto Fn, int N>
void NumberCommand(TScriptArg* slots, int count) {
  SlotNumbers<N> n(slots);
  if constexpr (std::is_invocable_v<decltype(Fn), Numbers, int>)
    Fn(n.Span(), count);
  else
    Fn(n.Span());
}

// The arguments of a value function; those a script left out read as 0 (up to 8 kept).
struct FunctionArgs {
  std::array<float, 8> v{};
  FunctionArgs(const float* args, int count) { std::copy_n(args, std::clamp(count, 0, 8), v.begin()); }
  float operator[](int i) const { return v[i]; }
};

// Result writers: commands that produce values leave them in Result0, Result1, ...
inline std::span<float> Results(std::size_t n) { return {expr::results.data(), std::min(n, expr::results.size())}; }
// out[i] = v when out has room for it.
inline void Put(std::span<float> out, std::size_t i, float v) {
  if (i < out.size()) out[i] = v;
}
inline void WriteResults(const Vector3& v) {
  expr::results[0] = v.x;
  expr::results[1] = v.y;
  expr::results[2] = v.z;
}

}  // namespace script_glue
