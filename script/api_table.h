// The central script API table: every native command, engine variable and value function
// in registration order, with its signature and owning subsystem. Behaviour lives in the
// owners' handler tables (script/api_handlers.h); this table only fixes names and order.
#pragma once
#include <cstdint>
#include <span>

namespace script_api {

// The subsystem that carries an entry out, i.e. which handler table binds it.
enum class Owner : std::uint8_t { Script, App, Audio, Input, Render, Gui, Effects, Model, World, Terrain };
constexpr int kOwnerCount = 10;
const char* OwnerName(Owner owner);

enum VariableAccess : std::uint8_t {
  kReadWrite,    // getter and setter
  kReadOnly,     // getter only: writes are refused
  kEngineFloat,  // a float the owner keeps; read and written directly
};

struct CommandEntry {
  const char* name;
  const char* signature;  // one letter per declared parameter: "s" text, "v" number
  Owner owner;
};
struct VariableEntry {
  const char* name;
  VariableAccess access;
  Owner owner;
};
struct FunctionEntry {
  const char* name;
  Owner owner;
};

std::span<const CommandEntry> Commands();
std::span<const VariableEntry> Variables();  // the named variables, after Result0..Result31
std::span<const FunctionEntry> Functions();

}  // namespace script_api
