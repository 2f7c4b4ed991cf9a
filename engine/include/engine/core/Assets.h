// Shared assets by name: what content files name instead of holding (meshes, materials, sprites,
// sound clips, mixers and mixer groups). Each module declares its kinds and fills the names.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

/// Specialised by the module that owns a kind of asset: `static constexpr const char* kKind` names
/// it in messages ("sound clip"). Only declared kinds can be fields.
template <typename T>
struct AssetTraits;

template <typename T>
concept AssetKind = requires {
  AssetTraits<T>::kKind;
};

/// Main thread only; the names live for the program's run (engines come and go in tests).
class Assets {
 public:
  /// Makes an asset on demand for a name nobody added (primitive meshes, palette materials, sprites).
  /// Returns nullptr for names it does not know.
  using Provider = std::function<std::shared_ptr<const void>(const std::string& name)>;

  template <AssetKind T>
  static void Add(const std::string& name, std::shared_ptr<T> asset) {
    AddErased(typeid(T), name, std::shared_ptr<const void>(asset, asset.get()));
  }
  template <AssetKind T>
  static std::shared_ptr<T> Find(const std::string& name) {
    auto found = FindErased(typeid(T), name);
    return std::shared_ptr<T>(found, const_cast<T*>(static_cast<const T*>(found.get())));
  }
  /// The name an asset was added or provided under, or "" for one made elsewhere.
  template <AssetKind T>
  static std::string NameOf(const T* asset) {
    return NameOfErased(typeid(T), asset);
  }
  /// Every name added or provided so far, and those the provider lists.
  template <AssetKind T>
  static std::vector<std::string> Names() {
    return NamesErased(typeid(T));
  }
  template <AssetKind T>
  static void SetProvider(Provider provider, std::function<std::vector<std::string>()> names = {}) {
    SetProviderErased(typeid(T), std::move(provider), std::move(names));
  }
  /// Forgets every asset added (providers stay); tests.
  static void Clear();

 private:
  static void AddErased(std::type_index type, const std::string& name, std::shared_ptr<const void> asset);
  static std::shared_ptr<const void> FindErased(std::type_index type, const std::string& name);
  static std::string NameOfErased(std::type_index type, const void* asset);
  static std::vector<std::string> NamesErased(std::type_index type);
  static void SetProviderErased(std::type_index type, Provider provider,
                                std::function<std::vector<std::string>()> names);
};

}  // namespace engine
