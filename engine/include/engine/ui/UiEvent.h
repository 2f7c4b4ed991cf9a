// A list of callbacks run in the order they were added (a button's click listeners).
#pragma once

#include <functional>
#include <vector>

namespace engine {

class UiEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  /// Runs every listener in order. Listeners added during the call run from the next Invoke on.
  void Invoke() const {
    const auto listeners = listeners_;
    for (const auto& listener : listeners) listener();
  }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
