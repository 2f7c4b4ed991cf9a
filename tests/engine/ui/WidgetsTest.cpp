// The interface builders: what they make works under the pointer, and the kit's components are scene
// data that dumps and reads back with every field and reference.
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiContent.h"
#include "engine/ui/UiScreen.h"
#include "engine/ui/Widgets.h"
#include "support/UiFixture.h"

namespace engine::testing {
namespace {

using WidgetsTest = UiFixture;

// Taps the button where its label lies and then where a separate image covers it, and expects both
// presses to reach the button's listener. Comparing the whole list also catches a press that is
// lost or counted twice.
TEST_F(WidgetsTest, LabelsAndImagesLetPressesThroughToTheButtonsTheyDecorate) {
  std::vector<std::string> clicks;
  Button& play = ButtonWidget(*canvas, "Play", {.size = {400, 140}}, "PLAY");
  play.onClick.AddListener(play, [&] { clicks.push_back("Play"); });
  // ASSERT, because the next check dereferences the same lookup.
  ASSERT_NE(play.transform().Find("Label"), nullptr);
  EXPECT_EQ(play.transform().Find("Label")->gameObject().GetComponent<Text>()->text, "PLAY");
  // An icon drawn over the button's right end, as a sibling on top of it.
  ImageWidget(*canvas, "Arrow", {.position = {150, 0}, .size = {80, 80}}, "arrow");
  Tap(CentreOf(play.gameObject()));
  // The 80 wide icon centred at 150 spans 110 to 190, inside the button's right edge at 200, so
  // this tap lands on icon and button together.
  Tap(CentreOf(*engine.scene().Find("Arrow")));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Play"}));
  // Qualified because the fixture has a Panel() of its own, which would hide the builder inside a
  // test body.
  EXPECT_EQ(engine::Panel(*canvas, "Back", {}, glm::vec4(1), "panel").GetComponent<Image>()->type,
            Image::Type::Sliced)
      << "a bordered sprite is nine-sliced";
}

// Builds a small settings menu, dumps it, reads it into an empty scene and dumps that again. Equal
// dumps show that nothing changed on the way; the field checks after them catch a value that both
// dumps would leave out.
TEST_F(WidgetsTest, KitComponentsDumpAndReadBackAsSceneData) {
  RegisterUiContent();
  Template menu("Settings");
  GameObject& list = Column(menu.root(), "List", {.size = {800, 600}}, 24, RectOffset::All(30));
  list.AddComponent<ContentSizeFitter>(
      [](ContentSizeFitter& f) { f.verticalFit = ContentSizeFitter::FitMode::PreferredSize; });
  list.GetComponent<LayoutGroup>()->fillCrossAxis = true;
  ToggleWidget(list, "Music", {.size = {100, 100}}, true);
  // The builder returns the Slider, so a field it takes no argument for can be set afterwards.
  SliderWidget(list, "Volume", {.size = {700, 50}}, 0.75f).direction = Slider::Direction::RightToLeft;
  menu.root().AddComponent<UiScreen>([](UiScreen& s) {
    s.appear = UiScreen::Appear::Fade;
    s.hideSeconds = 0.5f;
  });

  const Json dumped = content::Dump(menu);
  Scene read("Read");  // not live: no lifecycle call changes what was read
  content::ReadObjects(dumped, read, "settings test");
  EXPECT_TRUE(content::SameContent(content::Dump(read), dumped)) << content::Format(dumped);

  // Guards front() below, which needs at least one root.
  ASSERT_EQ(read.Roots().size(), 1u);
  const GameObject& copy = *read.Roots().front();
  const GameObject& column = copy.transform().Find("List")->gameObject();
  const LayoutGroup& group = *column.GetComponent<LayoutGroup>();
  EXPECT_EQ(group.spacing, 24);
  EXPECT_EQ(group.padding.bottom, 30);
  // Not set by this test: the value comes from Column() and must survive the round trip too.
  EXPECT_EQ(group.childAlignment, TextAnchor::UpperCenter);
  EXPECT_TRUE(group.fillCrossAxis);
  EXPECT_EQ(column.GetComponent<ContentSizeFitter>()->verticalFit, ContentSizeFitter::FitMode::PreferredSize);
  const GameObject& music = column.transform().Find("Music")->gameObject();
  EXPECT_TRUE(music.GetComponent<Toggle>()->isOn);
  // The named child must exist, since the result of Find() is dereferenced at once.
  const auto child = [](const GameObject& parent, const char* name) -> const GameObject& {
    return parent.transform().Find(name)->gameObject();
  };
  // Compares addresses inside the scene that was read: the reference must lead to the copy's own
  // Checkmark, not to the template's.
  EXPECT_EQ(music.GetComponent<Toggle>()->graphic.Get(), child(music, "Checkmark").GetComponent<Image>());
  const GameObject& volume = column.transform().Find("Volume")->gameObject();
  const Slider& slider = *volume.GetComponent<Slider>();
  // Exact comparison is fine because 0.75, like the 0.5 below, has an exact binary value.
  EXPECT_EQ(slider.value, 0.75f);
  EXPECT_EQ(slider.direction, Slider::Direction::RightToLeft);
  // Both references must likewise resolve to the children of the slider that was read.
  EXPECT_EQ(slider.fillRect.Get(), child(volume, "Fill").GetComponent<RectTransform>());
  EXPECT_EQ(slider.handleRect.Get(), child(volume, "Handle").GetComponent<RectTransform>());
  EXPECT_EQ(copy.GetComponent<UiScreen>()->appear, UiScreen::Appear::Fade);
  EXPECT_EQ(copy.GetComponent<UiScreen>()->hideSeconds, 0.5f);
}

}  // namespace
}  // namespace engine::testing
