// Registration of the script API from the central table and the provided handlers.
#pragma once

namespace script_api {

// Every command, in table order.
void RegisterCommands();
// Result0..Result31, then the named engine variables, in table order.
void RegisterEngineVariables();
// Every value function, in table order.
void RegisterFunctions();

}  // namespace script_api
