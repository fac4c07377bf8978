// Names that cross files: what the loaded data files define (unit types, sounds, layout
// controls...) and where scripts and data files name them as literals. A name nothing
// defines is a warning at the line that names it, with the closest defined name.
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class NameLedger {
 public:
  void Define(const std::string& kind, const std::string& name);
  // where: "file:line" as printed.
  void Use(const std::string& kind, const std::string& name, const std::string& where);
  // The names of a script's text (one statement a line) that its commands' arguments
  // give as literals; where is the script's printed name. A script path is looked up by
  // exists (the names defined of kind "script" are only the suggestions).
  void UseScript(std::string_view text, const std::string& where, bool (*exists)(const std::string& path));

  struct Finding {
    std::string where;
    std::string text;
  };
  // Every use of a kind that some load defined names of, whose name none defines.
  std::vector<Finding> Unresolved() const;

  // For an engine message that a name was not found ("Fighter:Cant Find WeaponData:Bolt"):
  // "did you mean Bolt2?" when a defined name of that kind is close; else empty.
  std::string Suggest(std::string_view message) const;
  // The name such a message did not find, or empty for other messages.
  static std::string MissingName(std::string_view message);

  // The kind of name the types a load command loads are (its files' sections), or "".
  static std::string KindLoadedBy(std::string_view command);

 private:
  struct Use_ {
    std::string kind, name, where;
  };
  std::map<std::string, std::vector<std::string>> defined_;  // kind -> names as written
  std::map<std::string, std::set<std::string>> lower_;       // kind -> names as compared
  std::vector<Use_> uses_;
};
