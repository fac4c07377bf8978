// The list behind the scene's features and weapons: objects in creation order, updated
// in one pass that also visits the objects created during it, and freed when they stop
// being alive. An object that dies in its own update is freed by that pass; freeing the
// list while a script of one of its objects runs only ends the objects, and the pass
// frees them when it is done. T has `alive` and `Destroy()`.
#pragma once
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace world {

template <typename T>
class ObjectList {
 public:
  explicit ObjectList(std::size_t reserve = 0) { objects_.reserve(reserve); }

  // A new object at the end (visited by a pass that is running).
  T& Append() {
    objects_.push_back(std::make_unique<T>());
    return *objects_.back();
  }

  // Calls update(object) for every alive object in list order, then frees the dead.
  template <typename Update>
  void Step(Update&& update) {
    stepping_ = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      T& object = *objects_[i];
      if (object.alive) update(object);
      if (object.alive) {
        if (kept != i) objects_[kept] = std::move(objects_[i]);
        ++kept;
      } else {
        objects_[i].reset();
      }
    }
    objects_.resize(kept);
    stepping_ = false;
    if (afterStep_) std::exchange(afterStep_, nullptr)();
  }

  // Every object goes (during a pass: each ends and the pass frees it).
  void Clear() {
    if (!stepping_) return objects_.clear();
    for (auto& object : objects_)
      if (object) object->Destroy();
  }

  // Clears the list, then runs releaseTypes (which frees the types the objects' scripts
  // run in): at once, or when the pass ends if a script asked for it during the pass.
  void ClearThenRelease(void (*releaseTypes)()) {
    Clear();
    if (stepping_)
      afterStep_ = releaseTypes;
    else
      releaseTypes();
  }

  // Every object present, also during a pass (whose freed places are skipped).
  template <typename Visit>
  void ForEach(Visit&& visit) {
    for (auto& object : objects_)
      if (object) visit(*object);
  }

  std::size_t Size() const { return objects_.size(); }
  // Entry i; between passes every entry holds an object.
  T& At(std::size_t i) { return *objects_[i]; }
  const T& At(std::size_t i) const { return *objects_[i]; }

 private:
  std::vector<std::unique_ptr<T>> objects_;
  bool stepping_ = false;
  void (*afterStep_)() = nullptr;
};

}  // namespace world
