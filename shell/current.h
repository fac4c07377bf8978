// The "current" objects: for each family (position record, target finder, object
// instance, unit, formation, weapon, feature) the one object its script commands and
// variables act on. An owner makes its object current before it ticks the object's
// task; the object stays current until another one is made current or it is freed.
//
// All of them live here, one per family type, and follow one rule: the family type's
// destructor calls CurrentObject<T>::Forget(this), so a freed object is never reached
// (its commands then do nothing and its variables read 0). Copies and moves do not
// carry the reference; it names one object by address.
#pragma once

template <typename T>
class CurrentObject {
 public:
  static T* Get() { return object_; }
  static void Set(T* object) { object_ = object; }
  // Clears the reference if it names object (its owner is going away).
  static void Forget(const T* object) {
    if (object_ == object) object_ = nullptr;
  }

 private:
  static inline T* object_ = nullptr;
};
