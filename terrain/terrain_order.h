// The order of a terrain: which block each new tile shows. Entries are blocks, loop
// starts and loop ends; a loop repeats its blocks until a script releases it by name.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class CTerrainTileSetData;
class HeightBlockManager;

struct OrderEntry {
  enum Kind { kBlock = 1, kLoopStart = 2, kLoopEnd = 3 };
  Kind kind = kBlock;
  const CTerrainTileSetData* block = nullptr;  // kBlock
  std::string loopName;                        // kLoopStart: the text after "["
  int partner = -1;  // kLoopStart: its loop end; kLoopEnd: its loop start; -1 when unclosed
  int index = 0;     // its own position
};

// Loops released by Terrain.DisableLoop; names match ignoring ASCII letter case.
class DisabledLoops {
 public:
  void Add(std::string_view name);
  bool Contains(std::string_view name) const;

 private:
  std::vector<std::string> names_;
};

class TerrainOrder {
 public:
  // The outcome of parsing: where it stopped and why.
  enum class Stop { None, NoLoopStart, UnknownBlock };
  struct ParseResult {
    Stop stop = Stop::None;
    int line = 0;          // index of the offending line
    std::string name;      // the unknown block's name
  };

  // Walks the lines of an "order" section, each exactly as written: "[" + name opens a
  // loop, "]" closes the open one, anything else names a block. Parsing stops at a "]"
  // with no open loop or at an unknown block; the entries before it stay.
  ParseResult Parse(const std::vector<std::string>& lines, const HeightBlockManager& blocks);
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }
  int Size() const { return int(entries_.size()); }
  const OrderEntry& operator[](int i) const { return entries_[i]; }

  // The block entry that follows i (wrapping to 0), skipping loop starts and released
  // loop ends and jumping back from the end of a loop still held. -1 with no entries, or
  // when the walk finds no block within a bound (an order of nothing but loop markers, a
  // held loop with nothing in it).
  int Next(int i, const DisabledLoops& disabled) const;
  // The mirror walk: a loop start jumps to the last entry of its loop (whatever the
  // released loops), a loop end is skipped.
  int Previous(int i) const;

 private:
  int Wrap(int i) const { return i >= Size() ? 0 : i < 0 ? Size() - 1 : i; }
  // Moves a walk may make before it gives up: every entry twice over.
  int WalkBound() const { return 2 * Size() + 2; }

  std::vector<OrderEntry> entries_;
};
