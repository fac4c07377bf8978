/*
 * Keeps the command table that RegisterCommand fills and FindCommand searches, keyed by the
 * lowercased name so lookups ignore letter case. Each command is owned by a unique_ptr, so the
 * pointers FindCommand returns stay valid as the map grows, until ClearCommands empties the table.
 */
#include "script/command.h"

#include <memory>
#include <unordered_map>

#include "platform/ascii.h"

namespace script {
namespace {
std::unordered_map<std::string, std::unique_ptr<TScriptCommand>>& Table() {
  static std::unordered_map<std::string, std::unique_ptr<TScriptCommand>> table;
  return table;
}

// Letters match in either case. Any other letter gives kNone, which accepts any argument.
int ParamKind(char letter) {
  switch (letter) {
    case 'i': case 'I': return TScriptArg::kInteger;
    case 'v': case 'V': return TScriptArg::kNumber;
    case 's': case 'S': return TScriptArg::kText;
    default: return TScriptArg::kNone;
  }
}
}  // namespace

// A name already registered, in any letter case, is ignored. Signature letters past
// kMaxCommandArgs are dropped.
void RegisterCommand(std::string_view name, std::string_view signature, CommandHandler handler) {
  std::string key = ascii::Lower(name);
  if (Table().contains(key)) return;
  auto command = std::make_unique<TScriptCommand>();
  command->name = name;
  command->declaredCount = static_cast<int>(std::min<std::size_t>(signature.size(), kMaxCommandArgs));
  for (int i = 0; i < command->declaredCount; ++i) command->paramKinds[i] = ParamKind(signature[i]);
  command->handler = handler;
  Table().emplace(std::move(key), std::move(command));
}

TScriptCommand* FindCommand(std::string_view name) {
  auto it = Table().find(ascii::Lower(name));
  return it == Table().end() ? nullptr : it->second.get();
}

void ClearCommands() { Table().clear(); }

}  // namespace script
