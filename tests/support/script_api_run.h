// Script entries as scripts reach them: the API registered once from the handler tables
// a test program names, and script lines run as an OnStart for one tick.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "script/api_handlers.h"

namespace api_run {

// A GoogleTest environment that provides the tables and registers every command,
// variable and function before the first test. Call once per program, at namespace scope:
//   [[maybe_unused]] auto* const g_env = api_run::RegisterApi({&world::ScriptApi()});
void* RegisterApi(std::initializer_list<const script_api::HandlerTable*> tables);
// Compiles the lines as the body of OnStart and ticks a task running it once; a script
// that fails to load fails the test.
void RunScript(std::vector<std::string> lines);

}  // namespace api_run
