/*
 * Registers the script API once, through a GoogleTest global environment that runs before the
 * first test, and runs script lines as an OnStart event for one tick.
 */
#include "support/script_api_run.h"

#include <gtest/gtest.h>

#include "script/api_register.h"
#include "script/compiler.h"
#include "script/task.h"

namespace api_run {
namespace {

class Api : public testing::Environment {
 public:
  explicit Api(std::vector<const script_api::HandlerTable*> tables) : tables_(std::move(tables)) {}
  void SetUp() override {
    // Every table is provided before any of the three Register calls runs.
    for (const auto* t : tables_) script_api::Provide(*t);
    script_api::RegisterCommands();
    script_api::RegisterEngineVariables();
    script_api::RegisterFunctions();
  }

 private:
  std::vector<const script_api::HandlerTable*> tables_;
};

}  // namespace

void* RegisterApi(std::initializer_list<const script_api::HandlerTable*> tables) {
  // GoogleTest takes ownership of the environment; the returned pointer lets the call initialise a
  // namespace-scope variable.
  return testing::AddGlobalTestEnvironment(new Api(tables));
}

void RunScript(std::vector<std::string> lines) {
  lines.insert(lines.begin(), "[OnStart]");
  TScript script;
  // On failure ASSERT_TRUE returns from this void function, so no task is bound or run.
  ASSERT_TRUE(script::LoadScriptText(script, lines, "t.script")) << script.loadError;
  TScriptTask task;
  task.Bind(&script);
  task.RaiseEvent(kOnStart, "OnStart");
  task.Tick();
}

}  // namespace api_run
