/*
 * Builds a scene with a heading, a hint and a promotion box, and leaves all behaviour to the
 * engine's and the SDK's components. Build creates the visible objects first, then adds the
 * components on the promotion's root that refer to them. The video player is given the picture and
 * the sound source as its outputs, and the SDK's box is given the panel and the two texts. That
 * order matters, since each component takes the addresses of things made before it.
 */
#include "demo/PromoDemo.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "sdk/PlimvoBox.h"

namespace app {

namespace {

// Places an object relative to a point of its parent. Without an anchor that is the parent's
// centre; the heading passes {0.5, 1} for the top edge and the hint {0.5, 0} for the bottom one.
engine::GameObject& Element(engine::Scene& scene, const char* name, engine::GameObject& parent,
                            const glm::vec2& at, const glm::vec2& size,
                            const glm::vec2& anchor = glm::vec2(0.5f)) {
  engine::GameObject& object = scene.CreateObject(name, &parent.transform());
  object.AddComponent<engine::RectTransform>([&](engine::RectTransform& rt) {
    rt.SetAnchor(anchor);
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
  });
  return object;
}

// Returns the new text so that a caller can keep its address, as Build does for the title and the
// button.
engine::Text& Label(engine::GameObject& object, const std::string& text, float size, const glm::vec4& color) {
  return object.AddComponent<engine::Text>([&](engine::Text& t) {
    t.text = text;
    t.fontSize = size;
    t.color = color;
  });
}

void Build(engine::Scene& scene) {
  engine::GameObject& camera = scene.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.AddComponent<engine::Camera>();
  engine::GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  Label(Element(scene, "Heading", canvas, {0, -160}, {1000, 120}, {0.5f, 1}), "More games", 72, glm::vec4(1));
  Label(Element(scene, "Hint", canvas, {0, 160}, {1000, 100}, {0.5f, 0}),
        "Promotions appear 20 s after start, once their video is here", 34, {0.8f, 0.85f, 0.95f, 1});

  // The promotion box: the player and the tap on the root, what is seen under "Box".
  engine::GameObject& promo = Element(scene, "Promotion", canvas, {0, 40}, {920, 900});
  // Same size as the root and centred on it, so the root, which carries the Button, covers the
  // same rectangle as the panel that is seen.
  engine::GameObject& box = Element(scene, "Box", promo, {0, 0}, {920, 900});
  box.AddComponent<engine::Image>([](engine::Image& panel) {
    panel.sprite = engine::Sprites::Get("panel");
    panel.type = engine::Image::Type::Sliced;
    panel.color = {0.12f, 0.14f, 0.22f, 0.95f};
  });
  // Offsets count from the centre of the box, whose half height is 450. The video takes 392 down
  // to -92, the title -125 to -215 and the button -265 to -395, so none of them overlap.
  engine::GameObject& screen = Element(scene, "Video", box, {0, 150}, {860, 484});
  engine::RawImage& picture = screen.AddComponent<engine::RawImage>();
  // Empty here, like the button's text below; both are handed to the SDK's component at the end.
  engine::Text& title = Label(Element(scene, "Title", box, {0, -170}, {860, 90}), "", 56, glm::vec4(1));
  // Only looks like a button: it has an image and a text, while the Button component is on the
  // root.
  engine::GameObject& button = Element(scene, "Install", box, {0, -330}, {520, 130});
  button.AddComponent<engine::Image>([](engine::Image& image) {
    image.sprite = engine::Sprites::Get("pill");
    image.type = engine::Image::Type::Sliced;
    image.color = {1.0f, 0.55f, 0.15f, 1};
  });
  engine::Text& buttonText = Label(Element(scene, "Label", button, {0, 0}, {500, 120}), "", 52, glm::vec4(1));

  promo.AddComponent<engine::Button>();
  // Does not start by itself; it serves as the video player's audio output.
  engine::AudioSource& sound = promo.AddComponent<engine::AudioSource>([](engine::AudioSource& source) {
    source.playOnAwake = false;
    source.spatial = false;
  });
  // The picture and the sound source must exist by now, as their addresses are stored here.
  promo.AddComponent<engine::VideoPlayer>([&](engine::VideoPlayer& player) {
    player.targetImage = &picture;
    player.audioOutput = &sound;
  });
  promo.AddComponent<sdk::PlimvoBox>([&](sdk::PlimvoBox& promotion) {
    promotion.box = &box;
    promotion.titleText = &title;
    promotion.buttonText = &buttonText;
    // Nothing in this scene asks for the box to be shown, so that is left to the component through
    // this flag.
    promotion.showWhenAvailable = true;
  });
}

}  // namespace

void RegisterPromoDemo(engine::SceneManager& scenes) { scenes.Register("PromoDemo", Build); }

}  // namespace app
