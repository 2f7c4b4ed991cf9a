/*
 * Maps component names and C++ types to entries that can make a component and hold a default
 * instance of it. Names serve the content reader, which makes components from the keys in a file;
 * types serve lookups that start from a live component. Both indexes lead to the same entries and
 * must change together.
 */
#include "engine/core/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>

namespace engine {

namespace {

// byName owns the entries and byType points into them; unique_ptr keeps their addresses fixed.
struct Table {
  std::map<std::string, std::unique_ptr<ComponentRegistry::Entry>> byName;
  std::unordered_map<std::type_index, ComponentRegistry::Entry*> byType;
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

void ComponentRegistry::Add(const std::string& name, std::type_index type,
                            std::function<std::unique_ptr<Component>()> make) {
  Table& table = TheTable();
  // Registering a name again destroys its old entry below, so the type index must let go of it
  // first.
  if (auto old = table.byName.find(name); old != table.byName.end()) table.byType.erase(old->second->type);
  std::shared_ptr<const Component> defaults = make();
  auto entry = std::make_unique<Entry>(Entry{name, type, std::move(make), std::move(defaults)});
  table.byType[type] = entry.get();
  table.byName[name] = std::move(entry);
}

const ComponentRegistry::Entry* ComponentRegistry::Find(const std::string& name) {
  const Table& table = TheTable();
  auto it = table.byName.find(name);
  return it == table.byName.end() ? nullptr : it->second.get();
}

const ComponentRegistry::Entry* ComponentRegistry::Of(const Component& component) {
  const Table& table = TheTable();
  // typeid of a reference gives the dynamic type, and the match is exact: an unregistered subclass
  // is not found through its base.
  auto it = table.byType.find(typeid(component));
  return it == table.byType.end() ? nullptr : it->second;
}

std::vector<const ComponentRegistry::Entry*> ComponentRegistry::All() {
  std::vector<const Entry*> entries;
  // The map is ordered, so entries come out sorted by name.
  for (const auto& [name, entry] : TheTable().byName) entries.push_back(entry.get());
  return entries;
}

// Only the mangled text is known here, so the types are compared by name one by one; an
// unregistered type gets its demangled name.
std::string ComponentRegistry::NameOf(const char* mangled) {
  for (const auto& [type, entry] : TheTable().byType)
    if (std::strcmp(type.name(), mangled) == 0) return entry->name;
  int status = 0;
  char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string out = status == 0 && text ? text : mangled;
  std::free(text);
  return out;
}

}  // namespace engine
