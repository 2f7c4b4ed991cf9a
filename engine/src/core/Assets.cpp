/*
 * Keeps named assets in one table per C++ type, with the types erased to const void. A lookup by
 * name first tries what is stored, then asks the type's provider and remembers what it makes. The
 * reverse lookup, from asset to name, uses a second map filled at the same time. The tables are
 * shared by the whole process.
 */
#include "engine/core/Assets.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace engine {

namespace {

struct Kind {
  std::map<std::string, std::shared_ptr<const void>> byName;
  std::unordered_map<const void*, std::string> names;
  Assets::Provider provider;
  std::function<std::vector<std::string>()> providerNames;
};

std::unordered_map<std::type_index, Kind>& Kinds() {
  static std::unordered_map<std::type_index, Kind> kinds;
  return kinds;
}

// A null asset is stored by name but gets no reverse entry; FindErased then returns that null
// without asking the provider.
void Remember(Kind& kind, const std::string& name, const std::shared_ptr<const void>& asset) {
  kind.byName[name] = asset;
  if (asset) kind.names[asset.get()] = name;
}

}  // namespace

void Assets::AddErased(std::type_index type, const std::string& name, std::shared_ptr<const void> asset) {
  Remember(Kinds()[type], name, asset);
}

std::shared_ptr<const void> Assets::FindErased(std::type_index type, const std::string& name) {
  // Creates an empty Kind for a type not seen before. The reference stays valid if the provider
  // looks up other types, because unordered_map does not move its elements when it grows.
  Kind& kind = Kinds()[type];
  if (auto it = kind.byName.find(name); it != kind.byName.end()) return it->second;
  if (!kind.provider) return nullptr;
  std::shared_ptr<const void> made = kind.provider(name);
  // A null result is not remembered, so the next lookup asks the provider again.
  if (made) Remember(kind, name, made);
  return made;
}

std::string Assets::NameOfErased(std::type_index type, const void* asset) {
  if (!asset) return {};
  Kind& kind = Kinds()[type];
  if (auto it = kind.names.find(asset); it != kind.names.end()) return it->second;
  // Provided assets may have been made before anyone asked by name (a sprite taken in code):
  // ask the provider for each name it knows until one matches.
  if (kind.provider && kind.providerNames)
    for (const std::string& name : kind.providerNames())
      if (FindErased(type, name).get() == asset) return name;
  return {};
}

std::vector<std::string> Assets::NamesErased(std::type_index type) {
  Kind& kind = Kinds()[type];
  std::vector<std::string> names;
  for (const auto& [name, asset] : kind.byName) names.push_back(name);
  // Adds names whose assets have not been made yet, without making them; the count test keeps a
  // name from appearing twice.
  if (kind.providerNames)
    for (const std::string& name : kind.providerNames())
      if (!kind.byName.count(name)) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

void Assets::SetProviderErased(std::type_index type, Provider provider,
                               std::function<std::vector<std::string>()> names) {
  Kind& kind = Kinds()[type];
  kind.provider = std::move(provider);
  kind.providerNames = std::move(names);
}

void Assets::Clear() {
  // Providers stay in place, so their assets can be made again by name.
  for (auto& [type, kind] : Kinds()) {
    kind.byName.clear();
    kind.names.clear();
  }
}

}  // namespace engine
