// The content format: templates and scenes read from files, dumped back, checked and tuned.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "support/TempFolder.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// A component with a field of every kind the format knows.
class Probe final : public Behaviour<Probe> {
 public:
  enum class Mode { Walk, Fly };
  struct Entry {
    std::vector<glm::vec3> points;
    int level = 0;
    // An entry describes itself the way a component does, so the points inside the entries list
    // are read and dumped by name as well.
    void Describe(Fields& f) { f("points", points)("level", level); }
  };

  float speed = 1;
  int count = 0;
  bool on = false;
  std::string label;
  glm::vec4 color{1};
  Mode mode = Mode::Walk;
  Ref<GameObject> target;
  Ref<Probe> partner;
  TemplateRef spawn;
  std::vector<Ref<GameObject>> spots;
  std::vector<Entry> entries;
  // Left out of Describe, so it is neither read from a file nor written by a dump.
  int validated = 0;

  // The names given here are the keys the JSON in these tests uses, so renaming one breaks the
  // files and the expected messages. The calls chain because each returns something that takes the
  // next field.
  void Describe(Fields& f) override {
    f("speed", speed)("count", count)("on", on)("label", label)("color", color);
    // The pairs tie the text in a file to the value. Text outside them, such as "Swim", is refused
    // with a message that lists "Walk, Fly".
    f.Enum("mode", mode, {{"Walk", Mode::Walk}, {"Fly", Mode::Fly}});
    f("target", target)("partner", partner)("spawn", spawn)("spots", spots)("entries", entries);
  }
  void OnValidate() override { ++validated; }
};

// Gives each test its own content folder and engine. Tests write JSON into the folder, load it
// through the engine's templates or scenes, and look at the objects, the dump or the error.
class ContentTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the engine already exists when the root is
  // set. Both the root and the Probe registration must be in place before the first file is
  // loaded.
  ContentTest() {
    root_.MakeFolder("scenes");
    content::SetRoot(root_.path().string());
    ComponentRegistry::Register<Probe>("Probe");
  }
  // The root is set through a free function and not held by the fixture, so it is reset here,
  // before the folder it names goes away with the members.
  ~ContentTest() override { content::SetRoot(""); }

  void Write(const std::string& relative, const std::string& text) {
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the whole text is in the
    // file before a load reads it.
    std::ofstream(file) << text;
    // Makes the next load read the new text. Template references taken before a Write must not be
    // used after it.
    engine.templates().Clear();
  }
  // The first line the load of `path` logs, with the template's file name stripped to its tail.
  std::string LoadError(const std::string& path) {
    try {
      engine.templates().LoadOrThrow(path);
    } catch (const ContentError& error) {
      // The empty string is kept for a load that succeeded, so a caller has to check for it before
      // searching the message.
      return error.what();
    }
    return "";
  }

  // Declared before the engine and so destroyed after it: the folder outlasts everything loaded
  // from it.
  tests::TempFolder root_{"content"};
  Engine engine;
};

// The small template that other files place, spawn and tune. It sets speed and label but leaves
// count at 0, which the tuning test relies on.
constexpr const char* kPad =
    R"({"objects": [{"name": "Pad", "components": [{"Probe": {"speed": 5, "label": "pad"}}],
  "children": [{"name": "Spot", "position": [0, 1, 0]}]}]})";

TEST_F(ContentTest, EveryKindOfFieldReadsAndDumpsBackIdentically) {
  Write("Props/Pad.json", kPad);
  // References come in two forms: "#end" finds an object by its id, and "Track/Pad/Spot" walks
  // down the names from the root. The placed child gives no name, so it is "Pad" from its
  // template, and that is the name the paths use. Its "set" block changes two fields of the
  // template's Probe.
  const std::string track = R"({"objects": [{
    "name": "Track", "id": "track", "tag": "Road", "position": [1, 2.5, -3], "rotation": [0, 90, 0], "scale": [2, 1, 1],
    "components": [{"Probe": {"speed": 7.25, "count": -3, "on": true, "label": "Сʼ", "color": [0.1, 0.2, 0.3, 1],
      "mode": "Fly", "target": "#end", "partner": "Track/Pad", "spawn": "Props/Pad",
      "spots": ["Track/Pad/Spot", "#end", null], "entries": [{"points": [[0, 0, 1], [0.5, 0, 2]], "level": 2}],
      "enabled": false}}],
    "children": [
      {"name": "End", "id": "end", "active": false},
      {"template": "Props/Pad", "position": [0, 0, 10], "set": {"Probe": {"speed": 9, "target": "Track/Pad/Spot"}}}
    ]}]})";
  Write("Levels/Track.json", track);

  GameObject& root = engine.templates().LoadOrThrow("Levels/Track");
  const Probe& probe = *root.GetComponent<Probe>();
  EXPECT_FLOAT_EQ(probe.speed, 7.25f);
  EXPECT_EQ(probe.count, -3);
  EXPECT_TRUE(probe.on);
  EXPECT_FALSE(probe.enabled());
  EXPECT_EQ(probe.mode, Probe::Mode::Fly);
  EXPECT_EQ(probe.target.Get()->name, "End");
  EXPECT_EQ(probe.partner.Get()->name(), "Pad");
  // The field leads to the same template object that Load returns, not to a second copy of it.
  EXPECT_EQ(probe.spawn.Get(), engine.templates().Load("Props/Pad"));
  ASSERT_EQ(probe.spots.size(), 3u);
  // World height: Spot sits 1 above Pad, Pad adds 0 and Track adds 2.5, which makes 3.5. Track's
  // turn about the y axis and its scale of 2 along x leave the height alone.
  EXPECT_EQ(probe.spots[0].Get()->transform().position().y, 1.0f + 2.5f);
  // A null in the list keeps its place as an empty reference, which is why the size above is 3 and
  // not 2.
  EXPECT_FALSE(probe.spots[2]);
  ASSERT_EQ(probe.entries.size(), 1u);
  EXPECT_EQ(probe.entries[0].points[1], glm::vec3(0.5f, 0, 2));
  // Children keep the order of the file: End is 0 and the placed Pad is 1.
  const GameObject& placed = root.transform().GetChild(1)->gameObject();
  EXPECT_EQ(placed.templatePath, "Props/Pad");
  EXPECT_EQ(placed.GetComponent<Probe>()->label, "pad");  // from the template
  // The placement's own value wins over the 5 in the template, while the label it does not mention
  // stays.
  EXPECT_FLOAT_EQ(placed.GetComponent<Probe>()->speed, 9);

  const Json dumped = content::Dump(root.store());
  EXPECT_TRUE(content::SameContent(dumped, Json::parse(track))) << content::Format(dumped);
  // And again from the dump: a fixed point.
  Write("Levels/Again.json", content::Format(dumped));
  EXPECT_TRUE(
      content::SameContent(content::Dump(engine.templates().LoadOrThrow("Levels/Again").store()), dumped));
}

// Numbers as the dumper writes them: the shortest text that reads back to the same float, so a dump
// loses nothing, reads back to the same values and dumps again to the same text.
TEST_F(ContentTest, DumpLoadDumpKeepsEveryFloatAndTheText) {
  // Some inputs are not floats and are written as the float they became: 16777217 is 2^24 + 1,
  // which a float cannot hold, so it comes back as 16777216, and 123456.789 needs only the digits
  // 123456.79 to find its float again. Others change only in spelling, as 1e-7 does to 1e-07.
  const struct {
    const char* name;
    const char* object;  // the keys of one object
    const char* dumped;  // how the dump writes them
  } cases[] = {
      {"Rotation", R"("rotation": [88, 0, 45])", R"("rotation":[88,0,45])"},
      {"RotationAnyAngle", R"("rotation": [-90, 359.99, 1e30])", R"("rotation":[-90,359.99,1e+30])"},
      {"Position", R"("position": [0.1, 1e-7, 123456.789])", R"("position":[0.1,1e-07,123456.79])"},
      {"Tiny", R"("position": [1e-45, -3.4028235e38, 16777217])",
       R"("position":[1e-45,-3.4028235e+38,16777216])"},
      {"NegativeZero", R"("position": [-0.0, 0, 2.5])", R"("position":[-0.0,0,2.5])"},
      {"Field", R"("components": [{"Probe": {"speed": 0.3, "color": [0.2, 0.7, 1e-5, 1]}}])",
       R"("components":[{"Probe":{"speed":0.3,"color":[0.2,0.7,1e-05,1]}}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("Levels/First.json", std::string(R"({"objects": [{"name": "T", )") + c.object + "}]}");
    // What the first load read, kept: writing the second file clears the loaded templates.
    const GameObject& first = engine.templates().LoadOrThrow("Levels/First");
    const Json dumped = content::Dump(first.store());
    const Probe* read = first.GetComponent<Probe>();
    // Rows without a Probe get zeros that are not compared, as their second file has no Probe
    // either.
    const float speed = read ? read->speed : 0;
    const glm::vec4 color = read ? read->color : glm::vec4(0);
    const glm::vec3 position = first.transform().localPosition();
    const glm::quat rotation = first.transform().localRotation();
    // Compared as compact text, so the order of the keys and the spelling of each number count as
    // well as the values.
    EXPECT_EQ(dumped.dump(), std::string(R"({"objects":[{"name":"T",)") + c.dumped + "}]}");
    Write("Levels/Second.json", content::Format(dumped));
    const GameObject& second = engine.templates().LoadOrThrow("Levels/Second");
    // The text is what tells -0.0 from 0: the float comparisons below treat the two as equal.
    EXPECT_EQ(content::Dump(second.store()).dump(), dumped.dump());
    // The same floats, bit for bit: a dump never moves a value.
    EXPECT_EQ(second.transform().localPosition(), position);
    // No tolerance is allowed: the angles written to the file must rebuild exactly the same
    // quaternion.
    EXPECT_EQ(second.transform().localRotation(), rotation);
    if (const Probe* again = second.GetComponent<Probe>()) {
      EXPECT_EQ(again->speed, speed);
      EXPECT_EQ(again->color, color);
    }
  }
}

// A reference inside a template has to lead to the matching object in the copy. If it still led to
// the template's own B, changing the target of one copy would change the template.
TEST_F(ContentTest, InstantiatedCopiesPointIntoThemselves) {
  Write(
      "Props/Pair.json",
      R"({"objects": [{"name": "A", "components": [{"Probe": {"target": "A/B"}}], "children": [{"name": "B"}]}]})");
  engine.scenes().Register("Empty", [](Scene&) {});
  engine.scenes().Load("Empty");
  // Load leaves the switch pending. Applying it here gives Instantiate a running scene without
  // stepping a frame.
  engine.scenes().ApplyPendingLoad();
  GameObject& copy = Instantiate(*engine.templates().Load("Props/Pair"));
  // Compares addresses, since the template's B has the same name and a check by name would not
  // tell them apart.
  EXPECT_EQ(copy.GetComponent<Probe>()->target.Get(), &copy.transform().GetChild(0)->gameObject());
}

// One faulty file and the pieces its message must contain. Each piece is searched for on its own,
// so their order in the message does not matter.
struct BrokenCase {
  const char* name;
  std::string file;                   // the content of "Levels/Broken.json"
  std::vector<const char*> mentions;  // the message names all of these
};

// `levels` objects, each the only child of the one before, around `inner` (more of an object).
std::string Nested(int levels, const std::string& inner = "") {
  // Opens levels - 1 wrappers, writes the innermost object and closes the wrappers again:
  // Nested(3) has two objects around the third, and Nested(1) is a single object.
  std::string text;
  for (int i = 1; i < levels; ++i) text += R"({"name": "L", "children": [)";
  // The extra text follows the name directly, so it has to begin with a comma.
  text += R"({"name": "L")" + inner + "}";
  for (int i = 1; i < levels; ++i) text += "]}";
  return text;
}

std::string Objects(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

// A root with `count` children, written out: more items than one list may have, or a template
// whose copies soon pass the objects a file may make.
std::string Wide(size_t count, const std::string& child) {
  // The root counts as an object too: Wide(999, ...) describes 1000 of them.
  std::string children;
  for (size_t i = 0; i < count; ++i) children += (i ? "," : "") + child;
  return Objects(R"({"name": "W", "children": [)" + children + "]}");
}

// GoogleTest finds this by the argument's type and prints the name of a case in place of the bytes
// of the struct.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class BrokenContent : public ContentTest, public ::testing::WithParamInterface<BrokenCase> {};

// Writes the templates that some cases place, then the faulty file, and loads it twice: once
// through the throwing call to read the message, and once through Load, which reports failure with
// a null pointer.
TEST_P(BrokenContent, OneLineNamesFileObjectComponentAndField) {
  Write("Props/Pad.json", kPad);
  // Places itself, so the cycle case reaches the loop one step below its own root.
  Write("Levels/Loop.json", R"({"objects": [{"template": "Levels/Loop"}]})");
  // Makes 1000 objects with its root, so the 101 placements in one case ask for 101,000 and pass
  // the limit of 100,000, though neither file lists that many.
  Write("Props/Thousand.json", Wide(999, R"({"name": "C"})"));
  // 200 levels are within the limit of 256, but placed under the 60 levels of one case they reach
  // 260.
  Write("Props/Tall.json", Objects(Nested(200)));
  Write("Levels/Broken.json", GetParam().file);
  const std::string error = LoadError("Levels/Broken");
  // Stops the test here when the load succeeded, since the checks below need a message to search.
  ASSERT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
  for (const char* mention : GetParam().mentions) EXPECT_NE(error.find(mention), std::string::npos) << error;
  EXPECT_EQ(engine.templates().Load("Levels/Broken"), nullptr);  // logged, no crash
}

// The limit cases go past one bound at a time. 4294967296 is 2^32, too large for a 32-bit int;
// 1e39 fits a double but not a float; 1e400 fits neither. LongList has one item more than the
// 100,000 allowed, and LargeFile fills the limit with spaces so that the JSON after them takes it
// over. The last argument turns each case's name into the test's name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    ::testing::Values(
        BrokenCase{"UnknownComponent",
                   R"({"objects": [{"name": "T", "components": [{"Prob": {}}]}]})",
                   {"T", "unknown component \"Prob\""}},
        BrokenCase{"UnknownField",
                   R"({"objects": [{"name": "T", "components": [{"Probe": {"sped": 1}}]}]})",
                   {"T: Probe", "unknown field \"sped\"", "speed"}},
        BrokenCase{
            "WrongType",
            R"({"objects": [{"name": "T", "children": [{"name": "U", "components": [{"Probe": {"speed": "fast"}}]}]}]})",
            {"T/U: Probe.speed", "expected a number"}},
        BrokenCase{"WrongEnum",
                   R"({"objects": [{"name": "T", "components": [{"Probe": {"mode": "Swim"}}]}]})",
                   {"Probe.mode", "Walk, Fly"}},
        BrokenCase{"DanglingReference",
                   R"({"objects": [{"name": "T", "components": [{"Probe": {"target": "T/Nowhere"}}]}]})",
                   {"T: Probe.target", "dangling reference \"T/Nowhere\""}},
        BrokenCase{"DanglingId",
                   R"({"objects": [{"name": "T", "components": [{"Probe": {"spots": ["#gone"]}}]}]})",
                   {"Probe.spots", "no object with id \"gone\""}},
        BrokenCase{"AmbiguousPath",
                   R"({"objects": [{"name": "T", "components": [{"Probe": {"target": "T/U"}}],
                   "children": [{"name": "U"}, {"name": "U"}]}]})",
                   {"ambiguous"}},
        BrokenCase{"ReferenceToMissingComponent",
                   R"({"objects": [{"name": "T", "components": [{"Probe": {"partner": "T/U"}}],
                   "children": [{"name": "U"}]}]})",
                   {"Probe.partner", "\"T/U\" has no Probe"}},
        BrokenCase{"MissingTemplateField",
                   R"({"objects": [{"name": "T", "components": [{"Probe": {"spawn": "Props/None"}}]}]})",
                   {"Probe.spawn", "no template at \"Props/None\""}},
        BrokenCase{"MissingPlacedTemplate",
                   R"({"objects": [{"name": "T", "children": [{"template": "Props/None"}]}]})",
                   {"Props/None"}},
        BrokenCase{"TemplateCycle",
                   R"({"objects": [{"name": "T", "children": [{"template": "Levels/Loop"}]}]})",
                   {"places itself"}},
        BrokenCase{"DuplicateId",
                   R"({"objects": [{"name": "T", "id": "x", "children": [{"name": "U", "id": "x"}]}]})",
                   {"T/U", "used twice"}},
        BrokenCase{"NotJson", "{\"objects\": [\n{\"name\": \"T\",,}]}", {"line 2", "not valid JSON"}},
        BrokenCase{"TwoRoots", R"({"objects": [{"name": "T"}, {"name": "U"}]})", {"exactly one root"}},
        BrokenCase{"UnknownObjectKey",
                   R"({"objects": [{"name": "T", "colour": 1}]})",
                   {"T", "unknown key \"colour\""}},
        // Numbers the dumper could not write back, and the limits no file passes.
        BrokenCase{"NumberPastADouble",
                   R"({"objects": [{"name": "T", "components": [{"Probe": {"speed": 1e400}}]}]})",
                   {"T: Probe.speed", "1e400 is out of range"}},
        BrokenCase{"PositionPastADouble",
                   R"({"objects": [{"name": "T", "position": [0, -1E+400, 0]}]})",
                   {"T: position", "-1E+400 is out of range"}},
        BrokenCase{"RotationPastAFloat",
                   R"({"objects": [{"name": "T", "rotation": [1e39, 0, 0]}]})",
                   {"T: rotation", "1e+39 is out of range"}},
        BrokenCase{"WholeNumberPastItsField",
                   R"({"objects": [{"name": "T", "components": [{"Probe": {"count": 4294967296}}]}]})",
                   {"T: Probe.count", "from -2147483648 to 2147483647, found 4294967296"}},
        BrokenCase{"WholeFieldGetsAHugeNumber",
                   R"({"objects": [{"name": "T", "components": [{"Probe": {"count": 1e400}}]}]})",
                   {"T: Probe.count", "expected a whole number, found 1e400"}},
        BrokenCase{"NestedPastTheReadersDepth",
                   Objects(Nested(100000)),
                   {"line 1", "nested deeper than 512 levels"}},
        BrokenCase{"LongName",
                   Objects(R"({"name": ")" + std::string(70000, 'n') + R"("})"),
                   {"line 1", "a string of more than 65536 bytes"}},
        BrokenCase{"LongList", Wide(100001, "{}"), {"line 1", "a list of more than 100000 items"}},
        BrokenCase{"TooManyObjectsThroughTemplates",
                   Wide(101, R"({"template": "Props/Thousand"})"),
                   {"W", "more than 100000 objects"}},
        BrokenCase{"TooDeepThroughTemplates",
                   Objects(Nested(60, R"(, "children": [{"template": "Props/Tall"}])")),
                   {"L/L/L", "deeper than 256 levels"}},
        BrokenCase{"LargeFile",
                   std::string(content::kMaxFileBytes, ' ') + R"({"objects": []})",
                   {"larger than the 8388608 bytes"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ContentTest, ASceneWithAProblemNeverReplacesTheRunningOne) {
  Write("scenes/Good.json", R"({"objects": [{"name": "Here"}]})");
  Write("scenes/Bad.json", R"({"objects": [{"name": "There", "components": [{"Nope": {}}]}]})");
  engine.scenes().Load("Good");
  engine.scenes().ApplyPendingLoad();
  // The capture starts before the request and ends after the frames, so it holds the message
  // whichever of them logs it.
  BeginLogCapture();
  engine.scenes().Load("Bad");
  // The frames give the pending load its chance to run; the running scene has to survive that.
  engine.RunFrames(2);
  const std::string log = EndLogCapture();
  EXPECT_EQ(engine.scene().name(), "Good");
  // The name alone would not show that the scene's objects are still there.
  EXPECT_NE(engine.scene().Find("Here"), nullptr);
  EXPECT_NE(log.find("Bad.json: There: unknown component \"Nope\""), std::string::npos) << log;
}

TEST_F(ContentTest, DumpWritesOnlyWhatDiffersFromTheDefaults) {
  Template made("Thing");
  // Built in code with no file behind it, so the dump has only the objects themselves to go by.
  GameObject& child = made.CreateObject("Child", &made.root().transform());
  child.transform().SetLocalEulerAngles({0, -90, 0});  // written as set, not folded into [0, 360)
  made.root().AddComponent<Probe>([](Probe& p) { p.count = 2; });
  const Json dumped = content::Dump(made);
  // Probe differs from its defaults only in count, so speed, color and the rest are absent. The
  // exact text also fixes the order: components come before children, although the child was made
  // first.
  EXPECT_EQ(dumped.dump(), R"({"objects":[{"name":"Thing","components":[{"Probe":{"count":2}}],)"
                           R"("children":[{"name":"Child","rotation":[0,-90,0]}]}]})");
}

TEST_F(ContentTest, TuningChangesTheTemplateForLaterCopies) {
  Write("Props/Pad.json", kPad);
  // The text reads as template path, object path inside it, then component and field, and after
  // the equals sign the value.
  content::Tune("Props/Pad:Pad:Probe.speed=12.5");
  // Text for a string field may stand without quotes.
  content::Tune("Props/Pad:Pad:Probe.label=wide");
  const Probe& probe = *engine.templates().Load("Props/Pad")->GetComponent<Probe>();
  EXPECT_FLOAT_EQ(probe.speed, 12.5f);
  EXPECT_EQ(probe.label, "wide");
  // An unknown field, an object that is not there and a value of the wrong type all end in
  // ContentError, as does the last value, a run of 600 brackets that are never closed.
  EXPECT_THROW(content::Tune("Props/Pad:Pad:Probe.nothing=1"), ContentError);
  EXPECT_THROW(content::Tune("Props/Pad:Pad/Missing:Probe.speed=1"), ContentError);
  EXPECT_THROW(content::Tune("Props/Pad:Pad:Probe.speed=\"fast\""), ContentError);
  EXPECT_THROW(content::Tune("Props/Pad:Pad:Probe.speed=" + std::string(600, '[')), ContentError);
  // Written out instead of EXPECT_THROW because the message is checked too. The failure line is
  // reached only when nothing was thrown.
  try {
    content::Tune("Props/Pad:Pad:Probe.speed=1e400");
    ADD_FAILURE() << "tuned";
  } catch (const ContentError& error) {
    EXPECT_STREQ(error.what(),
                 "Props/Pad:Pad: Probe.speed: 1e400 is out of range: a float lies within ±3.4e38");
  }
  // A value is one value: it cannot set a second field beside its own.
  EXPECT_THROW(content::Tune(R"(Props/Pad:Pad:Probe.speed=1, "count": 5)"), ContentError);
  // Still the default, so the refused text did not set count on its way to the error.
  EXPECT_EQ(engine.templates().Load("Props/Pad")->GetComponent<Probe>()->count, 0);
}

TEST_F(ContentTest, CheckAllRunsTheGamesChecksAndWantsTheDumpersForm) {
  Write("Props/Pad.json", kPad);
  Write("Props/Loose.json",
        R"({"objects": [{"name": "Loose", "position": [0, 0, 0]}]})");  // a default spelt out
  Write("scenes/Main.json", R"({"objects": [{"name": "Camera"}]})");
  // The check gets a label for what is being checked and its objects, and reports by appending to
  // the list. It picks its scene by the label, so the two props pass through it untouched.
  content::AddCheck(
      [](const std::string& what, const ObjectStore& store, std::vector<std::string>& problems) {
        if (what == "scene Main" && store.objects().size() < 2)
          problems.push_back("scene Main: wants two objects");
      });
  const std::vector<std::string> problems = content::CheckAll();
  // One problem comes from the added check, as Main has one object where two are wanted, and one
  // from the default position spelt out in Loose. The lines below rely on that order.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("wants two objects"), std::string::npos);
  EXPECT_NE(problems[1].find("Loose.json: not in the form"), std::string::npos);
  // Pad.json is rewritten here although CheckAll had nothing against it: the check looks past mere
  // layout, while formatting goes by the text.
  EXPECT_EQ(content::FormatAll().size(), 3u);  // every file written by hand gets the dumper's layout
  EXPECT_TRUE(content::FormatAll().empty());
  // Formatting dropped the default from Loose.json, but it cannot add an object to Main, so that
  // problem stays.
  EXPECT_EQ(content::CheckAll().size(), 1u);
}

}  // namespace
}  // namespace engine::testing
