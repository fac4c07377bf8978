// The tiles of the strip, front (highest z) to back, in a ring that grows by doubling
// and never shrinks: adding and removing tiles at either end allocates nothing once the
// ring has held its largest strip.
#pragma once
#include <cstddef>
#include <vector>

struct TerrainTile {
  int entry = -1;  // its order entry (a block)
  float z = 0;     // centre of the tile along z
};

class TileRing {
 public:
  bool Empty() const { return count_ == 0; }
  int Size() const { return int(count_); }
  // i = 0 is the front tile.
  TerrainTile& operator[](int i) { return slots_[Slot(i)]; }
  const TerrainTile& operator[](int i) const { return slots_[Slot(i)]; }
  TerrainTile& Front() { return (*this)[0]; }
  TerrainTile& Back() { return (*this)[Size() - 1]; }

  void PushFront(const TerrainTile& t) {
    Grow();
    head_ = head_ == 0 ? slots_.size() - 1 : head_ - 1;
    slots_[head_] = t;
    ++count_;
  }
  void PushBack(const TerrainTile& t) {
    Grow();
    slots_[Slot(int(count_))] = t;
    ++count_;
  }
  void PopFront() {
    head_ = Slot(1);
    --count_;
  }
  void PopBack() { --count_; }
  void Clear() { head_ = count_ = 0; }

 private:
  std::size_t Slot(int i) const { return (head_ + std::size_t(i)) % slots_.size(); }
  void Grow() {
    if (count_ < slots_.size()) return;
    std::vector<TerrainTile> bigger(slots_.empty() ? 16 : slots_.size() * 2);
    for (std::size_t i = 0; i < count_; ++i) bigger[i] = slots_[Slot(int(i))];
    slots_.swap(bigger);
    head_ = 0;
  }

  std::vector<TerrainTile> slots_;
  std::size_t head_ = 0, count_ = 0;
};
