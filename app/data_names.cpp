#include "app/data_names.h"

#include "app/data_lines.h"
#include "platform/ascii.h"
#include "script/api_descriptions.h"
#include "script/check_hints.h"
#include "script/command.h"
#include "script/expr/inputs.h"

namespace {

struct Loader {
  const char* command;
  const char* kind;
};
// The loads whose files' sections are names scripts and data use.
constexpr Loader kLoaders[] = {
    {"Scene.LoadAnimationFromDir", "animation"}, {"GAnim2D.LoadFromDir", "animation"},
    {"Scene.LoadStripesFromDir", "stripe"},      {"Scene.LoadObject3DBBFromDir", "billboard"},
    {"Scene.LoadObject3DFromListFile", "object"}, {"Scene.LoadUnitsFromDir", "unit"},
    {"Scene.LoadFormationsFromDir", "formation"}, {"Scene.LoadWeaponsFromDir", "weapon"},
    {"Scene.LoadFeatureFromDir", "feature"},     {"GUI.LoadFromFile", "control"},
    {"SUI.LoadFromFile", "control"},             {"Scene.LoadOEFromFile", "overlay effect"},
    {"start-up", "font"},
};

// Text parameters that name a thing, by the parameter's name in the API table; the
// commands whose parameter is only called "type" say what type.
struct Parameter {
  const char* command;  // "" for any
  const char* name;
  const char* kind;
};
constexpr Parameter kParameters[] = {
    {"", "sound", "sound"},         {"", "control", "control"},          {"", "animation", "animation"},
    {"", "effect", "overlay effect"}, {"", "font", "font"},              {"", "script", "script"},
    {"Feature.Create", "type", "feature"}, {"Scene.CreateFormation", "type", "formation"},
    {"Sky.Init", "type", "object"}, {"", "loop", "terrain loop"},
};

// Engine messages that a name was not found: the text before the name, what ends it
// ("" for the end of the message), and the kinds it may be.
struct NotFound {
  const char* before;
  const char* after;
  std::vector<const char*> kinds;
};
const NotFound kNotFound[] = {
    {":Cant Find AnimationData:", "", {"animation"}},
    {":Cant Find WeaponData:", "", {"weapon"}},
    {":Cant Find Stripe Data:", "", {"stripe"}},
    {":Cant Find Sound:", "", {"sound"}},
    {"Formation Data:Cant Find Unit:", "", {"unit"}},
    {"cant find object:", ":for ", {"object", "billboard", "animation"}},
    {"Cant Find Sub-weapon: ", " for ", {"weapon"}},
    {"TileSet Data Not Found", "", {"terrain block"}},
};

// The names of a command's text parameters, from its description ("control, text");
// empty for the others, which never name a thing.
std::vector<std::string> ParameterNames(std::string_view command) {
  std::vector<std::string> names;
  const script_api::Described d = script_api::Describe(script_api::EntryKind::Command, command);
  const TScriptCommand* c = script::FindCommand(command);
  if (!d.found || !c) return names;
  std::string_view args = d.args;
  while (!args.empty()) {
    const std::size_t comma = args.find(',');
    std::string piece = data_lines::Trimmed(args.substr(0, comma));
    if (std::size_t kind = piece.find(" ("); kind != std::string::npos) piece.resize(kind);
    const std::size_t i = names.size();
    names.push_back(i < c->paramKinds.size() && c->paramKinds[i] == TScriptArg::kText ? piece : std::string());
    if (comma == std::string_view::npos) break;
    args.remove_prefix(comma + 1);
  }
  return names;
}

// Fonts are found by their exact name; every other kind ignores ASCII letter case.
std::string Key(const std::string& kind, std::string_view name) {
  return kind == "font" ? std::string(name) : ascii::Lower(name);
}

std::string KindOf(std::string_view command, const std::string& parameter) {
  for (const Parameter& p : kParameters)
    if (parameter == p.name && (!*p.command || ascii::EqualNoCase(command, p.command))) return p.kind;
  return {};
}

}  // namespace

std::string NameLedger::KindLoadedBy(std::string_view command) {
  for (const Loader& l : kLoaders)
    if (ascii::EqualNoCase(command, l.command)) return l.kind;
  return {};
}

void NameLedger::Define(const std::string& kind, const std::string& name) {
  if (!name.empty() && lower_[kind].insert(Key(kind, name)).second) defined_[kind].push_back(name);
}

void NameLedger::Use(const std::string& kind, const std::string& name, const std::string& where) {
  if (!name.empty()) uses_.push_back({kind, name, where});
}

void NameLedger::UseScript(std::string_view text, const std::string& where, bool (*exists)(const std::string&)) {
  data_lines::ForEachCall(text, [&](int line, const std::string& command, std::string_view args) {
    if (command.find('.') == std::string::npos) return;
    const std::vector<std::string> parameters = ParameterNames(command);
    for (std::size_t i = 0; i < parameters.size() && !args.empty(); ++i) {
      const std::size_t comma = args.find(',');
      std::string arg = data_lines::Trimmed(args.substr(0, comma));
      args = comma == std::string_view::npos ? std::string_view{} : args.substr(comma + 1);
      if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"') arg = arg.substr(1, arg.size() - 2);
      const std::string kind = KindOf(command, parameters[i]);
      // A computed name (an input variable handed over at run time, an expression, a
      // quote cut by a comma) is not checked.
      if (!kind.empty() && !arg.empty() && arg.find_first_of("\"+()") == std::string::npos &&
          expr::InputVariableIndex(arg) < 0 && !(kind == "script" && exists(arg)))
        Use(kind, arg, where + ":" + std::to_string(line));
    }
  });
}

namespace {

const NotFound* MissingIn(std::string_view message, std::string_view& name) {
  for (const NotFound& n : kNotFound) {
    const std::size_t at = message.find(n.before);
    if (at == std::string_view::npos) continue;
    name = message.substr(at + std::string_view(n.before).size());
    if (*n.after) name = name.substr(0, name.find(n.after));
    return &n;
  }
  return nullptr;
}

}  // namespace

std::string NameLedger::MissingName(std::string_view message) {
  std::string_view name;
  return MissingIn(message, name) ? std::string(name) : std::string();
}

std::string NameLedger::Suggest(std::string_view message) const {
  std::string_view name;
  if (const NotFound* n = MissingIn(message, name)) {
    std::vector<std::string> known;
    for (const char* kind : n->kinds)
      if (auto d = defined_.find(kind); d != defined_.end()) known.insert(known.end(), d->second.begin(), d->second.end());
    const std::string close = script::ClosestName(name, known);
    return close.empty() ? std::string() : "did you mean " + close + "?";
  }
  return {};
}

std::vector<NameLedger::Finding> NameLedger::Unresolved() const {
  std::vector<Finding> out;
  for (const Use_& u : uses_) {
    auto names = lower_.find(u.kind);
    if (names == lower_.end() || names->second.count(Key(u.kind, u.name))) continue;
    std::string close = script::ClosestName(u.name, defined_.at(u.kind));
    for (const std::string& d : defined_.at(u.kind))
      if (ascii::EqualNoCase(d, u.name)) close = d;  // a kind found by its exact name
    out.push_back({u.where, "'" + u.name + "': unknown " + u.kind + " (no loaded file defines it)" +
                                (close.empty() ? std::string() : "; did you mean " + close + "?")});
  }
  return out;
}
