// Keys a data file holds that its loader never asks for: the ledger of what each kind
// of file's loader read (told by ConfigFile's watcher while the game's own loaders run),
// so the known keys can never drift from the loaders.
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/data_lines.h"

class KeyLedger {
 public:
  // kind: what loaded the file (a load command); section as ConfigFile's watcher gives it.
  void Asked(const std::string& kind, const std::string& file, int section, std::string_view key);
  // A section read as raw lines, not keys.
  void Took(const std::string& file, int section);

  struct Finding {
    std::string file;
    int line = 0;
    std::string text;
  };
  // In every section the loaders asked keys of: each key that no loader of that file's
  // kind asked for in any section ("key: unknown key; did you mean known?"; numbered
  // keys count by their shape: weapon1, weapon7 are "weapon#"), each key met a second
  // time, and each line that is no key, header or comment.
  std::vector<Finding> Unknown(FileLines& files) const;

 private:
  struct Kind {
    std::set<std::string> shapes;
    std::vector<std::string> spelled;  // each shape once, as the loader asks for it
  };
  std::map<std::string, Kind> kinds_;
  std::map<std::string, std::string> kindOf_;  // file -> the kind that first asked of it
  std::set<std::pair<std::string, int>> asked_, taken_;
};
