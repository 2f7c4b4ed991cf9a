/*
 * Switches between scenes and builds templates on demand. Load only records a name;
 * ApplyPendingLoad later builds that scene, moves surviving objects into it, tears down the old
 * one and activates the new one before telling the listeners. For scenes and templates alike, a
 * builder registered in code wins over content of the same name. The template registry keeps what
 * it has built, and the errors of failed outermost loads, until the path is registered again or
 * Clear is called.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Content.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

SceneManager::SceneManager() : active_(std::make_unique<Scene>("")) { active_->Activate(); }

SceneManager::~SceneManager() { Shutdown(); }

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) const {
  return builders_.count(name) != 0 || content::HasScene(name);
}

std::vector<std::string> SceneManager::Names() const {
  std::vector<std::string> names = content::List().scenes;
  for (const auto& [name, builder] : builders_)
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

void SceneManager::Load(const std::string& name) {
  if (!IsRegistered(name)) {
    LogError("SceneManager: no scene named \"", name, "\" is registered; staying in \"", active_->name(),
             "\"");
    return;
  }
  // A second valid Load before the switch replaces the first; a rejected name leaves the earlier
  // request in place.
  pending_ = name;
}

void SceneManager::Build(const std::string& name, Scene& scene) const {
  if (auto builder = builders_.find(name); builder != builders_.end())
    builder->second(scene);
  else
    content::ReadScene(name, scene);
}

void SceneManager::ApplyPendingLoad() {
  if (pending_.empty()) return;
  // Emptied before building, so a failed build is not retried, and a Load made by a hook or
  // listener during the switch waits for the next call.
  const std::string name = std::exchange(pending_, {});
  // Built while the old scene still runs: a scene with a problem never replaces it.
  auto next = std::make_unique<Scene>(name);
  try {
    Build(name, *next);
  } catch (const ContentError& error) {
    LogError("scene \"", name, "\" not loaded: ", error.what());
    return;
  }
  if (active_) {
    // Must come before Unload, whose DestroyAll takes every object still in the old scene.
    active_->MoveSurvivorsTo(*next);
    Unload();
  }
  active_ = std::move(next);
  active_->Activate();
  trace::Write("scene_loaded", {{"scene", name}});
  // Listeners whose owner is gone leave first; a listener may add or remove listeners.
  std::erase_if(loadedListeners_, [](const Listener& listener) {
    return !listener.owner.IsNull() && !Object::IsAlive(listener.owner);
  });
  // Iterating a copy means a listener added during the loop first hears the next load, while one
  // removed by id is still called this time.
  const auto listeners = loadedListeners_;
  for (const Listener& listener : listeners)
    if (listener.owner.IsNull() || Object::IsAlive(listener.owner)) listener.fn(*active_);
}

// Needs an active scene and leaves active_ null. ApplyPendingLoad refills it at once; after
// Shutdown it stays null, so a second Shutdown does nothing.
void SceneManager::Unload() {
  const auto listeners = unloadingListeners_;
  for (auto& [id, listener] : listeners) listener(*active_);
  // The objects go while the scene is still the active one, so their OnDestroy find a scene to
  // talk to; then the scene itself.
  active_->DestroyAll();
  active_.reset();
}

int SceneManager::AddLoadedListener(std::function<void(Scene&)> listener) {
  loadedListeners_.push_back({nextListenerId_, {}, std::move(listener)});
  return nextListenerId_++;
}

int SceneManager::AddLoadedListener(const Object& owner, std::function<void(Scene&)> listener) {
  loadedListeners_.push_back({nextListenerId_, owner.Id(), std::move(listener)});
  return nextListenerId_++;
}

void SceneManager::RemoveLoadedListener(int id) {
  std::erase_if(loadedListeners_, [id](const Listener& listener) { return listener.id == id; });
}

int SceneManager::AddUnloadingListener(std::function<void(Scene&)> listener) {
  // Both listener lists draw ids from the same counter, so an id given to the wrong Remove
  // function matches nothing.
  unloadingListeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void SceneManager::RemoveUnloadingListener(int id) {
  std::erase_if(unloadingListeners_, [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::Shutdown() {
  if (active_) Unload();
}

void TemplateRegistry::Register(const std::string& path, TemplateBuilder builder) {
  builders_[path] = std::move(builder);
  // Destroys the template built earlier, so the next Load runs the new builder; root pointers
  // already handed out for this path are invalid from here on.
  built_.erase(path);
  failed_.erase(path);
}

bool TemplateRegistry::IsRegistered(const std::string& path) const {
  return builders_.count(path) != 0 || built_.count(path) != 0 || content::HasTemplate(path);
}

GameObject* TemplateRegistry::Load(const std::string& path) {
  if (auto it = built_.find(path); it != built_.end()) return &it->second->root();
  if (failed_.count(path)) return nullptr;
  try {
    return &LoadOrThrow(path);
  } catch (const ContentError& error) {
    LogError(error.what());
    return nullptr;
  }
}

GameObject& TemplateRegistry::LoadOrThrow(const std::string& path) {
  if (auto it = built_.find(path); it != built_.end()) return it->second->root();
  if (auto it = failed_.find(path); it != failed_.end()) throw ContentError(it->second);
  // loading_ is the stack of paths being built. If "a" places "b" and "b" places "a", it holds [a,
  // b] when "a" is asked for again, and this throws. Both are popped on the way out, and only "a"
  // is remembered as failed.
  if (std::find(loading_.begin(), loading_.end(), path) != loading_.end())
    throw ContentError("template \"" + path + "\" places itself (through the templates it places)");
  loading_.push_back(path);
  std::unique_ptr<Template> made;
  try {
    if (auto builder = builders_.find(path); builder != builders_.end()) {
      // The root is named after the last path segment: "props/cone" gives "cone". Without a slash,
      // npos + 1 wraps to 0 and the whole path is used.
      made = std::make_unique<Template>(path.substr(path.find_last_of('/') + 1));
      builder->second(*made);
    } else if (content::HasTemplate(path)) {
      made = content::ReadTemplate(path);
    } else {
      throw ContentError("no template at \"" + path + "\" (looked for " + content::TemplateFile(path) + ")");
    }
  } catch (const ContentError& error) {
    loading_.pop_back();
    // Only the outermost load remembers: an inner failure is reported through the one that placed it.
    if (loading_.empty()) failed_[path] = error.what();
    throw;
  }
  loading_.pop_back();
  GameObject& root = made->root();
  // Only the owning pointer moves, so the reference taken above stays valid.
  built_[path] = std::move(made);
  return root;
}

// Compares addresses, so a copy of a template's root yields an empty path.
std::string TemplateRegistry::PathOf(const GameObject* root) const {
  for (const auto& [path, made] : built_)
    if (&made->root() == root) return path;
  return {};
}

std::vector<std::string> TemplateRegistry::Paths() const {
  std::vector<std::string> paths = content::List().templates;
  for (const auto& [path, builder] : builders_)
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

void TemplateRegistry::Clear() {
  built_.clear();
  failed_.clear();
}

}  // namespace engine
