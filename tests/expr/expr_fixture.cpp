/*
 * Gives every expression test the same clean start. Box reports are captured into a static list.
 * All name tables are emptied and refilled with the result variables, a direct and a getter engine
 * variable, the functions Max and Count, one task variable and fresh global inputs. TearDown
 * unhooks the sink and task names so nothing leaks into later tests.
 */
#include "expr_fixture.h"

#include "shell/report.h"

float ExprTest::engineValue = 0.0f;

// A function-local static, so the capture-free sink lambda can reach it.
std::vector<std::string>& ExprTest::Reports() {
  static std::vector<std::string> reports;
  return reports;
}

void ExprTest::SetUp() {
  Reports().clear();
  report::SetSink([](report::Kind kind, std::string_view text) {
    if (kind == report::Kind::Box) Reports().emplace_back(text);
  });
  expr::ClearVariables();
  expr::ClearFunctions();
  expr::ClearConstants();
  expr::RegisterResultVariables();
  engineValue = 5.0f;
  expr::RegisterVariable("Position.X", TVarBinding::Direct("Position.X", &engineValue));
  expr::RegisterVariable("Unit.Speed",
                         TVarBinding::Functions("Unit.Speed", [] { return 0.5f; }, nullptr));
  // Reads v[0] unguarded; a call always passes at least one argument, since an empty list counts
  // as one.
  expr::RegisterFunction("Max", [](const float* v, int n) {
    float m = v[0];
    for (int i = 1; i < n; ++i) m = v[i] > m ? v[i] : m;
    return m;
  });
  expr::RegisterFunction("Count", [](const float*, int n) { return static_cast<float>(n); });
  expr::SetTaskVariableNames({"score"});
  expr::ResetGlobalInputs();
  // a=7 b=3 c=2 d=5 e=0 x=1.5 y=-2 z=0 t="text"
  const float numbers[] = {7, 3, 2, 5, 0, 1.5f, -2, 0};
  localValues.clear();
  // Eight numeric locals, then t, a text whose stored 99 is never read: text locals evaluate to 0.
  for (float n : numbers) localValues.push_back({0, n, {}});
  localValues.push_back({1, 99.0f, "text"});
}

void ExprTest::TearDown() {
  report::SetSink(nullptr);
  expr::SetTaskVariableNames({});
}

float ExprTest::Eval(const std::string& text) {
  CExpression e = Compile(text);
  return e.Evaluate(localValues, {}, taskValues);
}

std::string ExprTest::CompileError(const std::string& text) {
  try {
    Compile(text);
  } catch (const CStringException& ex) {
    return ex.message;
  }
  return "(none)";
}
