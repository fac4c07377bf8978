/*
 * Parses an order section into entries and walks them forward and backward to choose the block
 * each new tile shows. Parse links each loop end and its start through partner. Next and Previous
 * follow those links, wrapping around the list, and give up after WalkBound moves. Disabled loop
 * names match ignoring ASCII case.
 */
#include "terrain/terrain_order.h"

#include "platform/ascii.h"
#include "terrain/tile_set_data.h"

void DisabledLoops::Add(std::string_view name) {
  // Empty names are ignored, and a name already present in any letter case is kept only once.
  if (!name.empty() && !Contains(name)) names_.emplace_back(name);
}

bool DisabledLoops::Contains(std::string_view name) const {
  for (const auto& n : names_)
    if (ascii::EqualNoCase(n, name)) return true;
  return false;
}

TerrainOrder::ParseResult TerrainOrder::Parse(const std::vector<std::string>& lines,
                                              const HeightBlockManager& blocks) {
  entries_.clear();
  entries_.reserve(lines.size());
  // Index of the loop start still waiting for its "]", or -1 when none is open.
  int open = -1;
  for (int i = 0; i < int(lines.size()); ++i) {
    const std::string& line = lines[i];
    OrderEntry e;
    e.index = int(entries_.size());
    if (!line.empty() && line[0] == '[') {
      e.kind = OrderEntry::kLoopStart;
      // For the line "[sea", loopName is "sea".
      e.loopName = line.substr(1);
      open = e.index;  // loops do not nest: a new start leaves the last one unclosed
    } else if (!line.empty() && line[0] == ']') {
      // Returning here keeps the entries pushed so far, so the order stays usable up to the bad
      // line.
      if (open < 0) return {Stop::NoLoopStart, i, {}};
      e.kind = OrderEntry::kLoopEnd;
      e.partner = open;
      entries_[open].partner = e.index;
      open = -1;
    } else {
      e.block = blocks.Find(line);
      if (!e.block) return {Stop::UnknownBlock, i, line};
    }
    entries_.push_back(std::move(e));
  }
  return {};
}

int TerrainOrder::Next(int i, const DisabledLoops& disabled) const {
  if (entries_.empty()) return -1;
  int j = Wrap(i + 1);
  // The bound stops a held loop with no block in it: "[a" followed at once by "]" would otherwise
  // jump back to itself forever.
  for (int moves = 0; moves < WalkBound(); ++moves) {
    const OrderEntry& e = entries_[j];
    switch (e.kind) {
      case OrderEntry::kBlock: return j;
      case OrderEntry::kLoopStart: j = Wrap(j + 1); break;
      case OrderEntry::kLoopEnd:
        // A held loop goes back to its first entry; a released one is passed.
        j = disabled.Contains(entries_[e.partner].loopName) ? Wrap(j + 1) : Wrap(e.partner + 1);
        break;
    }
  }
  return -1;
}

int TerrainOrder::Previous(int i) const {
  if (entries_.empty()) return -1;
  int j = Wrap(i - 1);
  for (int moves = 0; moves < WalkBound(); ++moves) {
    const OrderEntry& e = entries_[j];
    switch (e.kind) {
      case OrderEntry::kBlock: return j;
      case OrderEntry::kLoopEnd: j = Wrap(j - 1); break;
      case OrderEntry::kLoopStart:
        // Walking backwards into a loop enters it at its last entry; an unclosed start
        // is passed.
        j = e.partner >= 0 ? Wrap(e.partner - 1) : Wrap(j - 1);
        break;
    }
  }
  return -1;
}
