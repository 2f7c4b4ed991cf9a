/*
 * Builds a scene of labelled tiles, one for each name the sprite list returns. Registration only
 * hands over the builder; when it runs it makes the camera and canvas, then a column whose rows
 * hold up to three tiles. Each name serves both to look up the sprite and as the caption under it.
 */
#include "demo/SpriteGallery.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Widgets.h"

namespace app {

namespace {

constexpr int kColumns = 3;
constexpr glm::vec2 kTile{320, 280};
constexpr float kGap = 20;
constexpr glm::vec4 kTileColor{0.10f, 0.12f, 0.18f, 0.85f};
constexpr glm::vec4 kSpriteColor{1.0f, 0.72f, 0.25f, 1};

void Build(engine::Scene& scene) {
  engine::GameObject& camera = scene.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<engine::Camera>();
  engine::GameObject& canvas = engine::CanvasObject(scene);
  engine::GameObject& grid = engine::Column(canvas, "Grid", engine::Place::Fill(), kGap,
                                            {.left = 30, .top = 30}, engine::TextAnchor::UpperLeft);
  const auto names = engine::Sprites::Names();
  engine::GameObject* row = nullptr;
  for (size_t i = 0; i < names.size(); ++i) {
    // A new row starts at 0, 3, 6 and so on, so index 0 sets the pointer before its first use.
    // Seven names give rows of 3, 3 and 1; the width is 3 * 320 + 2 * 20 = 1000.
    if (i % kColumns == 0)
      row = &engine::Row(grid, "Row", {.size = {kColumns * kTile.x + (kColumns - 1) * kGap, kTile.y}}, kGap,
                         {}, engine::TextAnchor::UpperLeft);
    engine::GameObject& tile = engine::Panel(*row, "Tile", {.size = kTile}, kTileColor);
    // Every sprite drawn as it is, sliced ones too, so the gallery shows the atlas pixels by name.
    engine::Image& sprite =
        engine::ImageWidget(tile, "Sprite", {.anchor = {0.5f, 1}, .position = {0, -30}, .size = {200, 180}},
                            names[i].c_str(), kSpriteColor);
    sprite.type = engine::Image::Type::Simple;
    sprite.preserveAspect = true;
    engine::Label(tile, "Name", {.anchor = {0.5f, 0}, .position = {0, 10}, .size = {kTile.x, 50}}, names[i],
                  {.fontSize = 36});
  }
}

}  // namespace

void RegisterSpriteGallery(engine::SceneManager& scenes) { scenes.Register("SpriteGallery", Build); }

}  // namespace app
