// Evaluation of compiled expressions of 1, 8 and 30 operations, against muparser on the
// same expressions (fully bracketed, so both group them alike). Prints the ratios.
#include <benchmark/benchmark.h>
#include <muParser.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include "script/expr/expr.h"

namespace {

// operations is the count the compiled expression must have; orvane and muparser hold the same
// expression, each in its engine's syntax.
struct Case {
  int operations;
  const char* orvane;
  const char* muparser;
};

#define T1 "(((a + b) * (c - d)) / (e + 1))"
#define T2 "(sin(a) * cos(b))"
#define T3 "(sqrt(abs(c * d)) + ((a - b) * c))"
// T4A and T4B differ only in the logical and: & for orvane and && for muparser.
#define T4A "(((a > b) & (c < d)) * (e - (a / b)))"
#define T4B "(((a > b) && (c < d)) * (e - (a / b)))"
#define T5 "(((d * d) - (c * c)) / ((a + b) + c))"

const Case kCases[] = {
    {1, "a + b", "a + b"},
    {8, "(((a + b) * c) - (d / (e + 1))) + (sin(a) * 2)",
     "(((a + b) * c) - (d / (e + 1))) + (sin(a) * 2)"},
    {30, "((((" T1 " + " T2 ") - " T3 ") + " T4A ") + " T5 ")",
     "((((" T1 " + " T2 ") - " T3 ") + " T4B ") + " T5 ")"},
};

// These are a to e in the order of kNames; Locals and MuParser both index them the same way.
const double kValues[] = {1.5, 0.5, 2.0, 3.0, 0.25};
const std::vector<std::string> kNames{"a", "b", "c", "d", "e"};

std::vector<TScriptValue> Locals() {
  std::vector<TScriptValue> locals;
  // The values are narrowed to float here while muparser keeps doubles; the tolerance in
  // SameResults absorbs the difference.
  for (double v : kValues) locals.push_back({0, static_cast<float>(v), {}});
  return locals;
}

struct MuParser {
  explicit MuParser(const char* text) {
    for (size_t i = 0; i < kNames.size(); ++i) {
      // The parser keeps pointers into vars, so vars must live as long as the parser does.
      vars[i] = kValues[i];
      parser.DefineVar(kNames[i], &vars[i]);
    }
    parser.SetExpr(text);
  }
  double vars[5];
  mu::Parser parser;
};

void Orvane(benchmark::State& state, const Case& c) {
  CExpression e = expr::CompileExpression(c.orvane, kNames);
  // A compiled count that differs from the case's count marks the benchmark as an error.
  if (static_cast<int>(e.operations.size()) != c.operations)
    state.SkipWithError("operation count differs");
  std::vector<TScriptValue> locals = Locals();
  TExprContext context{locals, {}, {}};
  for (auto _ : state) benchmark::DoNotOptimize(e.Evaluate(context));
}

void Muparser(benchmark::State& state, const Case& c) {
  MuParser mu(c.muparser);
  for (auto _ : state) benchmark::DoNotOptimize(mu.parser.Eval());
}

// Keeps the per-iteration CPU times (the median when repeated) so the two engines can be
// shown side by side.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Keeps plain runs and median aggregates; a later run of the same name overwrites an earlier
      // one in times.
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median)
        times[run.run_name.str()] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

bool SameResults() {
  bool same = true;
  for (const Case& c : kCases) {
    CExpression e = expr::CompileExpression(c.orvane, kNames);
    std::vector<TScriptValue> locals = Locals();
    double ours = e.Evaluate(locals);
    double theirs = MuParser(c.muparser).parser.Eval();
    std::printf("%2d operations: orvane %.6f  muparser %.6f  (%zu compiled operations)\n",
                c.operations, ours, theirs, e.operations.size());
    // The tolerance is relative: for a result of 100, the engines may differ by up to 0.0101.
    same = same && std::fabs(ours - theirs) <= 1e-4 * (1 + std::fabs(theirs));
  }
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  // Benchmarks run only once both engines agree on every case; a mismatch exits with status 1.
  if (!SameResults()) {
    std::fprintf(stderr, "the two engines disagree\n");
    return 1;
  }
  for (const Case& c : kCases) {
    std::string n = std::to_string(c.operations);
    // Names like "orvane/8" are the keys the ratio table looks up after the run.
    benchmark::RegisterBenchmark(("orvane/" + n).c_str(), Orvane, c);
    benchmark::RegisterBenchmark(("muparser/" + n).c_str(), Muparser, c);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n%-12s %12s %12s %18s\n", "operations", "orvane ns", "muparser ns",
              "muparser/orvane");
  for (const Case& c : kCases) {
    std::string n = std::to_string(c.operations);
    auto ours = reporter.times.find("orvane/" + n), theirs = reporter.times.find("muparser/" + n);
    // A case filtered out of the run has no time, so it is left out of the table.
    if (ours == reporter.times.end() || theirs == reporter.times.end()) continue;
    std::printf("%-12d %12.2f %12.2f %17.2fx\n", c.operations, ours->second, theirs->second,
                theirs->second / ours->second);
  }
  benchmark::Shutdown();
  return 0;
}
