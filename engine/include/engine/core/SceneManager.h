// Scenes registered by name, loaded at the end of the frame; templates registered by resource path.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

/// A scene's builder fills a fresh scene with objects; the engine then makes it live.
using SceneBuilder = std::function<void(Scene&)>;
using TemplateBuilder = std::function<void(Template&)>;

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  void Register(const std::string& name, SceneBuilder builder);
  bool IsRegistered(const std::string& name) const;

  /// Replaces the active scene at the end of the frame. An unknown name is logged as an error and
  /// the current scene goes on.
  void Load(const std::string& name);
  /// Applies a pending load now (the frame loop calls it at the end of the frame).
  void ApplyPendingLoad();

  Scene& active() { return *active_; }
  bool HasPendingLoad() const { return !pending_.empty(); }

  /// Called after the new scene's Awakes, with the new scene.
  int AddLoadedListener(std::function<void(Scene&)> listener);
  /// The same, bound to `owner`: never called once the owner is destroyed, and dropped then.
  /// Components use Component::ListenSceneLoaded.
  int AddLoadedListener(const Object& owner, std::function<void(Scene&)> listener);
  void RemoveLoadedListener(int id);
  /// Called just before a scene's objects are destroyed by a load or by shutdown, after the
  /// objects that survive the load have moved to the next scene. The scene is still the active
  /// one while its objects' OnDestroy run.
  int AddUnloadingListener(std::function<void(Scene&)> listener);
  void RemoveUnloadingListener(int id);

  void Shutdown();

 private:
  std::map<std::string, SceneBuilder> builders_;
  std::unique_ptr<Scene> active_;
  std::string pending_;
  struct Listener {
    int id;
    ObjectId owner;  // null: lives until removed
    std::function<void(Scene&)> fn;
  };
  void Unload();

  std::vector<Listener> loadedListeners_;
  std::vector<std::pair<int, std::function<void(Scene&)>>> unloadingListeners_;
  int nextListenerId_ = 1;
};

/// Templates by resource path ("Levels/World1/World1_Level7"), built on first load and kept.
class TemplateRegistry {
 public:
  void Register(const std::string& path, TemplateBuilder builder);
  /// The template's root object, or nullptr for a path nobody registered.
  GameObject* Load(const std::string& path);
  bool IsRegistered(const std::string& path) const { return builders_.count(path) != 0; }
  void Clear() { built_.clear(); }

 private:
  std::map<std::string, TemplateBuilder> builders_;
  std::map<std::string, std::unique_ptr<Template>> built_;
};

}  // namespace engine
