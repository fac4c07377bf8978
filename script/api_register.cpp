#include "script/api_register.h"

#include <string>
#include <vector>

#include "shell/report.h"
#include "data/config_file.h"
#include "script/api_descriptions.h"
#include "script/api_handlers.h"
#include "script/expr/functions.h"
#include "script/expr/variables.h"
#include "platform/ascii.h"

namespace script_api {
namespace {

std::vector<const HandlerTable*>& Tables() {
  // The script engine's three tables always come first, and ResetProvided relies on that when it
  // cuts the list back to 3.
  static std::vector<const HandlerTable*> tables{&CoreHandlers(), &MathHandlers(), &FrameHandlers()};
  return tables;
}

// Stand-ins for entries whose owner has not supplied a handler.
void IgnoreCommand(TScriptArg*, int) {}
float ReadZero() { return 0.0f; }
void IgnoreWrite(float) {}
float ReturnZero(const float*, int) { return 0.0f; }

template <typename Entry, typename List>
const Entry* FindHandler(Owner owner, const char* name, List HandlerTable::*list) {
  for (const HandlerTable* table : Tables()) {
    if (table->owner != owner) continue;
    // Tables are searched in order and the first name match wins, so an earlier table hides a
    // later one for the same owner.
    for (const Entry& e : table->*list)
      if (ascii::EqualNoCase(e.name, name)) return &e;
  }
  return nullptr;
}

// A handler that names no entry of its owner would silently never run.
template <typename Central, typename List>
void CheckHandlerNames(std::span<const Central> central, List HandlerTable::*list) {
  for (const HandlerTable* table : Tables()) {
    for (const auto& h : table->*list) {
      bool known = false;
      for (const Central& c : central)
        if (c.owner == table->owner && ascii::EqualNoCase(c.name, h.name)) { known = true; break; }
      // Only a warning: the handler stays listed, but FindHandler is only asked for central names,
      // so it never runs.
      if (!known) report::Warning("ScriptApi", std::string("no such API entry for its owner: ") + h.name);
    }
  }
}

}  // namespace

const char* OwnerName(Owner owner) {
  static constexpr const char* kNames[kOwnerCount] = {"script", "app", "audio", "input", "render",
                                                      "gui", "effects", "model", "world", "terrain"};
  // Read by the owner's enum value, so this order is what pairs each name with its Owner.
  return kNames[static_cast<int>(owner)];
}

void Provide(const HandlerTable& table) {
  // Tables are compared by address, so providing the same table twice adds nothing.
  for (const HandlerTable* t : Tables())
    if (t == &table) return;
  Tables().push_back(&table);
}

bool IsBuilt(EntryKind kind, Owner owner, const char* name) {
  switch (kind) {
    case EntryKind::Command: {
      const auto* h = FindHandler<CommandHandlerEntry>(owner, name, &HandlerTable::commands);
      return h && h->handler;
    }
    case EntryKind::Variable: {
      const auto* h = FindHandler<VariableHandlerEntry>(owner, name, &HandlerTable::variables);
      // A getter or a value makes a variable count as built; a setter alone does not.
      return h && (h->getter || h->value);
    }
    case EntryKind::Function: {
      const auto* h = FindHandler<FunctionHandlerEntry>(owner, name, &HandlerTable::functions);
      return h && h->function;
    }
  }
  return false;
}

void ResetProvided() { Tables().resize(3); }

void RegisterCommands() {
  CheckHandlerNames(Commands(), &HandlerTable::commands);
  for (const CommandEntry& c : Commands()) {
    const auto* h = FindHandler<CommandHandlerEntry>(c.owner, c.name, &HandlerTable::commands);
    script::RegisterCommand(c.name, c.signature, h && h->handler ? h->handler : &IgnoreCommand);
  }
}

void RegisterEngineVariables() {
  expr::RegisterResultVariables();
  CheckHandlerNames(Variables(), &HandlerTable::variables);
  for (const VariableEntry& v : Variables()) {
    const auto* h = FindHandler<VariableHandlerEntry>(v.owner, v.name, &HandlerTable::variables);
    TVarBinding binding;
    // A value pointer is bound directly, so reads and writes need no calls; it is used only when
    // the central entry is an engine float.
    if (h && v.access == kEngineFloat && h->value) {
      binding = TVarBinding::Direct(v.name, h->value);
    } else if (h && h->getter) {
      // Read-only entries get no setter, whatever the handler supplies.
      binding = TVarBinding::Functions(v.name, h->getter, v.access == kReadOnly ? nullptr : h->setter);
    } else {
      // An unhandled variable reads 0 and, unless it is read-only, accepts writes and discards
      // them.
      binding = TVarBinding::Functions(v.name, &ReadZero, v.access == kReadOnly ? nullptr : &IgnoreWrite);
    }
    expr::RegisterVariable(v.name, binding);
  }
}

void RegisterFunctions() {
  CheckHandlerNames(Functions(), &HandlerTable::functions);
  for (const FunctionEntry& f : Functions()) {
    const auto* h = FindHandler<FunctionHandlerEntry>(f.owner, f.name, &HandlerTable::functions);
    // A missing or null function returns 0 for any arguments.
    expr::RegisterFunction(f.name, h && h->function ? h->function : &ReturnZero);
  }
}

}  // namespace script_api
