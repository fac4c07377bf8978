// The expression compiler on any text, and evaluation of what compiles.
// fuzz-deps: orvane_expr
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/support.h"
#include "script/expr/expr.h"

namespace {

// Sum adds count arguments. Sine reads only the first and returns 0 when there is none.
float Sum(const float* args, int count) {
  float s = 0.0f;
  for (int i = 0; i < count; ++i) s += args[i];
  return s;
}
float Sine(const float* args, int count) { return count > 0 ? std::sin(args[0]) : 0.0f; }

// "Unit.Speed" is bound to this variable by address, so it has static storage and lives as long as
// every compiled expression.
float g_var = 2.0f;

void SetUp() {
  fuzz::ScratchRoot();
  expr::RegisterFunction("Sum", &Sum);
  expr::RegisterFunction("sin", &Sine);
  expr::RegisterConstant("Two", 1, 2.0f, "2");
  expr::RegisterConstant("Title", 2, 0.0f, "Hello");
  expr::RegisterVariable("Unit.Speed", TVarBinding::Direct("Unit.Speed", &g_var));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The static initialiser runs SetUp once per process, so all registrations exist before the
  // first compile.
  static const bool ready = (SetUp(), true);
  (void)ready;
  static const std::vector<std::string> locals{"a", "b", "c"};
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    CExpression e = expr::CompileExpression(text, locals);
    // The three slots match the locals a, b and c; c keeps its default value.
    std::vector<TScriptValue> values(3);
    values[0].number = 1.5f;
    values[1].number = -2.0f;
    e.Evaluate(values);
  } catch (const CStringException&) {
    // a compile error is the expected answer to most inputs
  }
  return 0;
}
