// Listener lists of interface widgets (a button's clicks, a toggle's or a slider's new value). Every
// listener belongs to an owner and goes when the owner goes.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// Callbacks run in the order they were added, each with the object it belongs to (usually the
/// component that added it). A listener whose owner has been destroyed is skipped and dropped, so a
/// listener never runs on a dead object. A copy of an event starts with no listeners: a widget copied
/// by Instantiate does not call the template's listeners (give the copy its own).
template <typename... Args>
class UiEventOf {
 public:
  UiEventOf() = default;
  UiEventOf(const UiEventOf&) {}
  UiEventOf& operator=(const UiEventOf&) = delete;
  UiEventOf(UiEventOf&&) noexcept = default;
  UiEventOf& operator=(UiEventOf&&) noexcept = default;

  /// Adds a listener that lives as long as `owner`. Returns its id (never 0) for RemoveListener;
  /// ids are per event.
  int AddListener(const Object& owner, std::function<void(Args...)> listener) {
    auto entry = std::make_shared<Entry>();
    entry->id = nextId_++;
    entry->owner = owner.Id();
    entry->call = std::move(listener);
    listeners_.push_back(std::move(entry));
    return listeners_.back()->id;
  }
  /// Removes one listener; false when the id is not (or no longer) one of this event's. A listener
  /// removed while the event runs does not run after its removal.
  bool RemoveListener(int id) {
    const auto it =
        std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& e) { return e->id == id; });
    if (it == listeners_.end()) return false;
    (*it)->removed = true;
    listeners_.erase(it);
    return true;
  }
  void RemoveAllListeners() {
    for (const auto& entry : listeners_) entry->removed = true;
    listeners_.clear();
  }
  /// Listeners whose owners are alive.
  size_t listenerCount() const {
    return size_t(std::count_if(listeners_.begin(), listeners_.end(),
                                [](const auto& e) { return Object::IsAlive(e->owner); }));
  }

  /// Runs every listener with a live owner, in order. Listeners added during the call run from the
  /// next Invoke on. A listener may add or remove listeners, itself included.
  void Invoke(Args... args) {
    std::erase_if(listeners_, [](const auto& e) { return !Object::IsAlive(e->owner); });
    // The snapshot keeps each callback alive while it runs, even if it removes itself.
    const auto snapshot = listeners_;
    for (const auto& entry : snapshot)
      if (!entry->removed && Object::IsAlive(entry->owner)) entry->call(args...);
  }

 private:
  struct Entry {
    int id = 0;
    ObjectId owner;
    std::function<void(Args...)> call;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> listeners_;
  int nextId_ = 1;
};

/// A list of callbacks without arguments (a button's clicks).
using UiEvent = UiEventOf<>;

}  // namespace engine
