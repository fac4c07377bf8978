// ArrayList: the engine's growable list of fixed blocks. Elements are stored by value
// in blocks of blockSize default-constructed slots chained in creation order; they
// never move, so pointers from Append and Get stay valid until Clear.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "shell/report.h"

template <typename T>
class ArrayList {
 public:
  explicit ArrayList(std::string_view owner = "", std::string_view name = "", int blockSize = 20)
      : ownerName(owner), secondName(name), blockSize_(blockSize > 0 ? blockSize : 20) {}
  ~ArrayList() { Clear(); }
  ArrayList(const ArrayList&) = delete;
  ArrayList& operator=(const ArrayList&) = delete;

  // Stores a copy (or the moved value) in the next slot and returns that slot.
  T* Append(T value) {
    if (count_ >= blockSize_ * blocks_) {
      auto block = std::make_unique<Block>();
      block->items = std::make_unique<T[]>(blockSize_);
      block->capacity = blockSize_;
      Block* raw = block.get();
      if (last_) last_->next = std::move(block);
      else first_ = std::move(block);
      last_ = raw;
      ++blocks_;
    }
    ++count_;
    lastFill_ = count_ - (blocks_ - 1) * blockSize_;
    last_->used = lastFill_;
    T* slot = &last_->items[lastFill_ - 1];
    *slot = std::move(value);
    return slot;
  }

  // Element index (from 0). Out of range: reports "ArrayList Index Out Of Bounds" and
  // returns the first element, or null when the list is empty.
  T* Get(int index) {
    if (index < 0 || index >= count_) {
      report::ListError(ownerName, secondName, "ArrayList Index Out Of Bounds");
      return first_ ? &first_->items[0] : nullptr;
    }
    Block* b = first_.get();
    while (index >= blockSize_) {
      index -= blockSize_;
      b = b->next.get();
    }
    return &b->items[index];
  }
  const T* Get(int index) const { return const_cast<ArrayList*>(this)->Get(index); }

  int Count() const { return count_; }
  int BlockSize() const { return blockSize_; }
  int BlockCount() const { return blocks_; }
  int LastBlockFill() const { return lastFill_; }

  // Frees every block (destroying the elements) and resets the counters.
  void Clear() {
    // Unlink iteratively so a long chain cannot overflow the stack.
    while (first_) first_ = std::move(first_->next);
    last_ = nullptr;
    count_ = blocks_ = lastFill_ = 0;
  }

  // Visits the elements in order without the per-index walk.
  template <typename F>
  void ForEach(F&& f) {
    int left = count_;
    for (Block* b = first_.get(); b && left > 0; b = b->next.get())
      for (int i = 0; i < b->used && left > 0; ++i, --left) f(b->items[i]);
  }
  template <typename F>
  void ForEach(F&& f) const {
    int left = count_;
    for (const Block* b = first_.get(); b && left > 0; b = b->next.get())
      for (int i = 0; i < b->used && left > 0; ++i, --left) f(std::as_const(b->items[i]));
  }

  std::string ownerName;
  std::string secondName;

 private:
  struct Block {
    std::unique_ptr<T[]> items;
    int capacity = 0;
    int used = 0;
    std::unique_ptr<Block> next;
  };

  std::unique_ptr<Block> first_;
  Block* last_ = nullptr;
  int count_ = 0;
  int blockSize_;
  int lastFill_ = 0;
  int blocks_ = 0;
};
