// English for the script check: what an engine message means for the game maker, and
// the warnings about calls that load but may not do what they seem to.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace script {

// A short explanation of an engine error text (GBK) met while compiling statement (its
// trimmed text, may be empty). Empty when there is nothing to add.
std::string ExplainError(std::string_view text, std::string_view statement);

// Warnings for a call of command (declaring declaredCount parameters) with these
// argument texts: a count that differs from the declared one, a text argument with a
// blank before its quote, a quoted text cut by a comma.
std::vector<std::string> CallWarnings(std::string_view command, int declaredCount,
                                      const std::vector<std::string_view>& args);

// The command name closest to name (small typos only), or empty.
std::string ClosestCommand(std::string_view name);

// Of candidates, the one closest to name ignoring ASCII case (small typos only: an edit
// distance of at most a third of the name, 1 to 3), or empty.
std::string ClosestName(std::string_view name, const std::vector<std::string>& candidates);

// The API family ("Camera.") whose name is closest to the family part of prefix (the
// text before its first '.', or all of it), however far; empty only for an empty table.
std::string ClosestFamily(std::string_view prefix);

}  // namespace script
