// The command table: native commands that statements of the form Name(arguments) call.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "script/script.h"

// slots[0..count) hold the call's arguments; count may differ from the signature.
using CommandHandler = void (*)(TScriptArg* slots, int count);

struct TScriptCommand {
  std::string name;  // as registered
  std::array<int, kMaxCommandArgs> paramKinds{};  // TScriptArg kinds; 0 = any
  // Filled by the runtime before each call; shared by every call site of the command,
  // so a slot a call leaves out keeps the previous call's value.
  std::array<TScriptArg, kMaxCommandArgs> slots;
  int declaredCount = 0;
  CommandHandler handler = nullptr;
};

namespace script {

// signature: one letter per parameter, "i" integer, "v" number, "s" text, else any.
// The first registration of a name (any letter case) wins; entries never move.
void RegisterCommand(std::string_view name, std::string_view signature, CommandHandler handler);
TScriptCommand* FindCommand(std::string_view name);
void ClearCommands();  // tests only: scripts that use the commands must be gone

}  // namespace script
