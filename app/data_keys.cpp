/*
 * Records which key shapes each kind of load asks for and in which file sections, then lists the
 * lines of those sections that nothing read. Asked and Took fill the ledger while loads run.
 * Unknown must come after them; it walks each file section by section, reporting non-key lines,
 * repeated keys and keys of unasked shapes.
 */
#include "app/data_keys.h"

#include "data/config_file.h"
#include "platform/ascii.h"
#include "script/check_hints.h"

namespace {

// A key's shape: lower case, every run of digits one '#'.
std::string Shape(std::string_view key) {
  // Digit runs collapse, so "Name12" and "name3" both become "name#".
  std::string out;
  for (char c : ascii::Lower(key)) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit) out += c;
    else if (out.empty() || out.back() != '#') out += '#';
  }
  return out;
}

}  // namespace

void KeyLedger::Asked(const std::string& kind, const std::string& file, int section, std::string_view key) {
  Kind& k = kinds_[kind];
  // Only the first spelling of a shape is kept, as a suggestion for ClosestName.
  if (k.shapes.insert(Shape(key)).second) k.spelled.emplace_back(key);
  // A file keeps the kind of the first load that asked in it, and only that kind's shapes are
  // known there.
  kindOf_.try_emplace(file, kind);
  asked_.insert({file, section});
}

void KeyLedger::Took(const std::string& file, int section) { taken_.insert({file, section}); }

std::vector<KeyLedger::Finding> KeyLedger::Unknown(FileLines& files) const {
  std::vector<Finding> out;
  for (const auto& [file, kindName] : kindOf_) {
    const Kind& kind = kinds_.at(kindName);
    const std::vector<std::string>& lines = files.Of(file);
    int section = 0;
    std::map<std::string, int> seen;  // the section's keys so far, lower case -> line
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string t = cfg::Trim(lines[i]);
      if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
        section = static_cast<int>(i + 1);
        seen.clear();
        continue;
      }
      const std::pair<std::string, int> here{file, section};
      // Only sections asked in and not recorded by Took are checked; blank lines pass.
      if (!asked_.count(here) || taken_.count(here) || t.empty()) continue;
      const std::string key = data_lines::KeyOf(lines[i]);
      if (key.empty()) {
        out.push_back({file, static_cast<int>(i + 1),
                       "'" + t + "': not a key line (key=value), a [section] or a comment; the loader skips it"});
        continue;
      }
      if (auto [first, added] = seen.try_emplace(ascii::Lower(key), static_cast<int>(i + 1)); !added) {
        out.push_back({file, static_cast<int>(i + 1),
                       key + ": a second key of this name in the section; the loader reads only the first (line " +
                           std::to_string(first->second) + ")"});
        continue;
      }
      if (kind.shapes.count(Shape(key))) continue;
      const std::string close = script::ClosestName(key, kind.spelled);
      out.push_back({file, static_cast<int>(i + 1),
                     key + ": unknown key" + (close.empty() ? std::string(": nothing that loads this file reads it")
                                                            : "; did you mean " + close + "?")});
    }
  }
  return out;
}
