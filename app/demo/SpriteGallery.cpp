#include "demo/SpriteGallery.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

constexpr int kColumns = 3;
constexpr glm::vec2 kCell{340, 300};

engine::GameObject& Cell(engine::Scene& scene, engine::GameObject& parent, const char* name, const glm::vec2& at,
                         const glm::vec2& size) {
  engine::GameObject& object = scene.CreateObject(name, &parent.transform());
  object.AddComponent<engine::RectTransform>([&](engine::RectTransform& rt) {
    rt.SetAnchor({0, 1});
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
  });
  return object;
}

void Build(engine::Scene& scene) {
  engine::GameObject& camera = scene.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<engine::Camera>();
  engine::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  const auto names = engine::Sprites::Names();
  for (size_t i = 0; i < names.size(); ++i) {
    const glm::vec2 origin(30 + float(i % kColumns) * kCell.x, -30 - float(i / kColumns) * kCell.y);
    engine::GameObject& tile = Cell(scene, canvas, "Tile", origin, kCell - glm::vec2(20));
    tile.AddComponent<engine::Image>([](engine::Image& image) { image.color = {0.10f, 0.12f, 0.18f, 0.85f}; });
    engine::GameObject& sprite = Cell(scene, tile, "Sprite", {60, -30}, {200, 180});
    sprite.AddComponent<engine::Image>([&](engine::Image& image) {
      image.sprite = engine::Sprites::Get(names[i]);
      image.color = {1.0f, 0.72f, 0.25f, 1};
      image.preserveAspect = true;
    });
    engine::GameObject& label = Cell(scene, tile, "Name", {0, -220}, {320, 50});
    label.AddComponent<engine::Text>([&](engine::Text& text) {
      text.text = names[i];
      text.fontSize = 36;
    });
  }
}

}  // namespace

void RegisterSpriteGallery(engine::SceneManager& scenes) { scenes.Register("SpriteGallery", Build); }

}  // namespace app
