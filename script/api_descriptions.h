// The one-line descriptions of the script API entries, kept beside the API table, and
// the reference text generated from both (docs/api-reference.md, orvane --list-api).
#pragma once
#include <span>
#include <string>
#include <string_view>

namespace script_api {

struct ApiDescription {
  const char* name;
  const char* args;  // argument names, ", " between; "..." after the last: any number more
  const char* text;  // what the entry does, one line
};

// Entries whose names start with prefix are described by the entry of source + the rest
// of the name, with note added.
struct MirrorFamily {
  const char* prefix;
  const char* source;
  const char* note;
};

std::span<const ApiDescription> CommandDescriptions();
std::span<const ApiDescription> VariableDescriptions();
std::span<const ApiDescription> FunctionDescriptions();
std::span<const MirrorFamily> MirrorFamilies();

enum class EntryKind { Command, Variable, Function };

struct Described {
  bool found = false;
  std::string args;
  std::string text;
};
// The description of an entry of the table (ignoring letter case, mirrors followed).
Described Describe(EntryKind kind, std::string_view name);

// docs/api-reference.md, whole.
std::string ApiReferenceMarkdown();
// One line per entry whose name starts with prefix (ignoring case; empty: all).
std::string ApiListing(std::string_view prefix);

}  // namespace script_api
