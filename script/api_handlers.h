// Handler tables: how a subsystem carries out the script API entries it owns.
//
// The central table (script/api_table.h) fixes every name, signature and the order of
// registration. A subsystem supplies its behaviour as one HandlerTable (usually in its
// own "<folder>/script_api.cpp"), listing handlers by name for entries whose owner it is:
//
//   const script_api::HandlerTable& render::ScriptApi() {
//     static const script_api::CommandHandlerEntry commands[] = {{"Camera.Shake", &CameraShake}};
//     static const script_api::VariableHandlerEntry variables[] = {{"Bloom.SizeX", &GetSizeX, &SetSizeX}};
//     static const script_api::HandlerTable table{script_api::Owner::Render, commands, variables, {}};
//     return table;
//   }
//
// and the app hands it over with script_api::Provide(render::ScriptApi()) before the API
// is registered (start-up). Entries nobody handles are registered anyway and do nothing
// (commands), read 0 and ignore writes (variables) or return 0 (functions), so every
// script compiles whatever subsystems exist. Names match ignoring letter case; a handler
// for an entry of another owner or an unknown name is reported at registration.
#pragma once
#include <span>

#include "script/api_table.h"
#include "script/command.h"
#include "script/expr/functions.h"
#include "script/expr/variables.h"

namespace script_api {

struct CommandHandlerEntry {
  const char* name;
  CommandHandler handler;
};

// Read/write and read-only entries use getter/setter (a read-only entry's setter is
// ignored); engine-float entries use value, the float the owner keeps for the whole run.
struct VariableHandlerEntry {
  const char* name;
  VarGetter getter = nullptr;
  VarSetter setter = nullptr;
  float* value = nullptr;
};

struct FunctionHandlerEntry {
  const char* name;
  ExprFunctionPtr function;
};

struct HandlerTable {
  Owner owner;
  std::span<const CommandHandlerEntry> commands;
  std::span<const VariableHandlerEntry> variables;
  std::span<const FunctionHandlerEntry> functions;
};

// Adds a table (kept by reference: it must live for the whole run). Several tables may
// serve one owner; the first that names an entry wins.
void Provide(const HandlerTable& table);
// Forgets every provided table except the script engine's own (tests only).
void ResetProvided();

enum class EntryKind;
// Whether a handed-over table carries the entry of that owner out (false: it is
// registered as a stand-in that does nothing).
bool IsBuilt(EntryKind kind, Owner owner, const char* name);

// The tables this folder supplies itself.
const HandlerTable& CoreHandlers();   // ReportMsg, thread commands
const HandlerTable& MathHandlers();   // math commands and value functions
const HandlerTable& FrameHandlers();  // Frame.Command, Frame.QuitGame (owner App)

}  // namespace script_api
