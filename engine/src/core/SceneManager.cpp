#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

SceneManager::SceneManager() : active_(std::make_unique<Scene>("")) { active_->Activate(); }

SceneManager::~SceneManager() { Shutdown(); }

void SceneManager::Register(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) const { return builders_.count(name) != 0; }

void SceneManager::Load(const std::string& name) {
  if (!IsRegistered(name)) {
    LogError("SceneManager: no scene named \"", name, "\" is registered; staying in \"", active_->name(), "\"");
    return;
  }
  pending_ = name;
}

void SceneManager::ApplyPendingLoad() {
  if (pending_.empty()) return;
  const std::string name = std::exchange(pending_, {});
  auto next = std::make_unique<Scene>(name);
  if (active_) {
    active_->MoveSurvivorsTo(*next);
    Unload();
  }
  active_ = std::move(next);
  builders_.at(name)(*active_);
  active_->Activate();
  trace::Write("scene_loaded", {{"scene", name}});
  // Listeners whose owner is gone leave first; a listener may add or remove listeners.
  std::erase_if(loadedListeners_,
                [](const Listener& listener) { return !listener.owner.IsNull() && !Object::IsAlive(listener.owner); });
  const auto listeners = loadedListeners_;
  for (const Listener& listener : listeners)
    if (listener.owner.IsNull() || Object::IsAlive(listener.owner)) listener.fn(*active_);
}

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
  built_.erase(path);
}

GameObject* TemplateRegistry::Load(const std::string& path) {
  if (auto it = built_.find(path); it != built_.end()) return &it->second->root();
  auto builder = builders_.find(path);
  if (builder == builders_.end()) return nullptr;
  auto made = std::make_unique<Template>(path.substr(path.find_last_of('/') + 1));
  builder->second(*made);
  GameObject& root = made->root();
  built_[path] = std::move(made);
  return &root;
}

}  // namespace engine
