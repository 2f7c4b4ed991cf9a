// A registry of live components in the order they were enabled (cameras, blob shadows).
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

/// Components add themselves in OnEnable and remove themselves in OnDisable and their destructor.
/// Removal keeps the order of the rest (Camera::main depends on it); these lists are short.
template <typename T>
class ActiveList {
 public:
  void Add(T* item) {
    if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
  }
  void Remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace engine
