// Component types by the names content files use. Engine modules register their own components;
// the game registers its own, explicitly, in one place.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

/// Main thread only; registrations live for the program's run and may be repeated (the last wins).
class ComponentRegistry {
 public:
  struct Entry {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> make;
    /// A default-made instance: dumps write only the fields that differ from it.
    std::shared_ptr<const Component> defaults;
  };

  template <typename T>
  static void Register(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>);
    Add(name, typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
  }

  /// The entry for a name in the files, or nullptr.
  static const Entry* Find(const std::string& name);
  /// The entry for a component's dynamic type, or nullptr for an unregistered type.
  static const Entry* Of(const Component& component);
  /// Every entry, by name.
  static std::vector<const Entry*> All();
  /// For messages: the name in the files of the type whose typeid name is `mangled`, else the
  /// type's C++ name; text that names no type comes back as it is.
  static std::string NameOf(const char* mangled);

 private:
  static void Add(const std::string& name, std::type_index type,
                  std::function<std::unique_ptr<Component>()> make);
};

}  // namespace engine
