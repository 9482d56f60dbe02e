#pragma once

// A component of a generated object's template that reacts each time the object is placed
// for a number.
class PrefabInterface {
 public:
  virtual ~PrefabInterface() = default;
  virtual void Place(int index) = 0;
};
