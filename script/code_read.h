// How ops and expression nodes read their operands and write their targets; shared by
// the files of the runnable form only.
#pragma once
#include "script/code.h"
#include "script/expr/inputs.h"
#include "script/expr/variables.h"

namespace script {

// Where an operand of an op is read from; kNode: computed by an expression node.
enum class Src { kLocal, kConst, kTask, kDirect, kGetter, kInput, kNode };
constexpr int kSources = 7;
// What an assignment of a number writes.
enum class Dst { kLocal, kTask, kDirect };
constexpr int kTargets = 3;

template <Src K>
inline float Fetch(TScriptSource s, const TScriptFrame& f) {
  // Lowering only places locals of the function, and runners hold one per name; a
  // local holding text keeps 0 as its number.
  if constexpr (K == Src::kLocal) return f.locals[s.index];
  if constexpr (K == Src::kConst) return s.constant;
  if constexpr (K == Src::kTask) return s.index < f.taskVarCount ? f.taskVars[s.index] : 0.0f;
  if constexpr (K == Src::kDirect) return *s.direct;
  if constexpr (K == Src::kGetter)
    return s.binding->getter ? s.binding->getter() : expr::ReadVariable(*s.binding);
  if constexpr (K == Src::kInput) {
    if (s.index >= f.inputCount) return expr::kNoInputValue;
    const TScriptValue& v = f.inputs[s.index];
    return v.type == 0 ? v.number : 0.0f;
  }
  if constexpr (K == Src::kNode) return s.node->run(*s.node, f);
}

// The operands of a two-operand operation: nodes first (left, then right), then the
// rest, which is the order in which the operation list computes and reads them.
template <Src A, Src B>
inline void FetchPair(TScriptSource sa, TScriptSource sb, const TScriptFrame& f, float& a, float& b) {
  if constexpr (A == Src::kNode) a = Fetch<A>(sa, f);
  if constexpr (B == Src::kNode) b = Fetch<B>(sb, f);
  if constexpr (A != Src::kNode) a = Fetch<A>(sa, f);
  if constexpr (B != Src::kNode) b = Fetch<B>(sb, f);
}

template <Dst D>
inline void Store(TScriptSource d, TScriptFrame& f, float value) {
  // Only locals that never hold text are written here (the others by the generic op).
  if constexpr (D == Dst::kLocal) f.locals[d.index] = value;
  if constexpr (D == Dst::kTask) {
    // A task rebound to a script with fewer task variables may still run older code.
    if (d.index < f.taskVarCount) f.taskVars[d.index] = value;
  }
  if constexpr (D == Dst::kDirect) *d.direct = value;
}

}  // namespace script
