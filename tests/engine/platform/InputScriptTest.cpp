/*
 * Parses input scripts written as JSON lines and plays them through an engine one frame at a time,
 * comparing what Input reports with the frame numbers in the script. A parsed script is moved into
 * the engine's InputSystem, and the static Input calls then read that engine's state after each
 * frame. Bad scripts are judged by the error text the parser fills in. The last test reaches the
 * same path through the input-script option and a file in the temporary data folder.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/InputSystem.h"
#include "engine/platform/Options.h"
#include "support/TempDataFolder.h"

namespace engine {
namespace {

// Seven events; the comment line and the blank line add none. Frame 6 stands before frame 4 on
// purpose, so playing must go by the frame number and not by the order of lines. The first "up"
// has no position, which only a "down" or a "move" must give.
constexpr const char* kTapAndKey =
    R"(# a tap at frame 3, a drag release at 5, X pressed at 4 and released at 6
{"frame":3,"pointer":"down","x":270,"y":700}
{"frame":3,"pointer":"up"}

{"frame":6,"key":"X","action":"up"}
{"frame":4,"key":"x","action":"down"}
{"frame":4,"pointer":"down","x":10,"y":20}
{"frame":5,"pointer":"move","x":15,"y":25}
{"frame":5,"pointer":"up","x":16,"y":26}
)";

struct FrameInput {
  bool pointerDown, pointerUp, keyDown, keyUp;
  bool operator==(const FrameInput&) const = default;
};

// Element i holds what was seen after frame i + 1, so the press at frame 3 is at index 2. Frames
// are run singly because down and up show only in their own frame and a longer run would skip past
// them.
std::vector<FrameInput> RunAndRecord(Engine& engine, int frames) {
  std::vector<FrameInput> seen;
  for (int i = 0; i < frames; ++i) {
    engine.RunFrames(1);
    seen.push_back({Input::GetMouseButtonDown(), Input::GetMouseButtonUp(), Input::GetKeyDown(Key::X),
                    Input::GetKeyUp(Key::X)});
  }
  return seen;
}

TEST(InputScriptTest, EventsArriveInTheFramesTheyName) {
  std::string error;
  auto script = InputScript::Parse(kTapAndKey, &error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->events().size(), 7u);

  Engine engine;
  engine.Service<InputSystem>().Play(std::move(*script));
  const auto seen = RunAndRecord(engine, 7);
  const std::vector<FrameInput> expected = {
      {false, false, false, false}, {false, false, false, false}, {true, true, false, false},
      {true, false, true, false},   {false, true, false, false},  {false, false, false, true},
      {false, false, false, false},
  };
  EXPECT_EQ(seen, expected);
  // Frame 5 moves to (15, 25) and then releases at (16, 26); the later event of the frame decides
  // the position.
  EXPECT_EQ(Input::mousePosition(), glm::vec2(16, 26));
  EXPECT_TRUE(engine.Service<InputSystem>().script()->finished());
}

TEST(InputScriptTest, MalformedLinesAreRejectedWithTheirLineNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"{\"frame\":1,\"pointer\":\"down\",\"x\":1,\"y\":2}\nnot json", "line 2: not a JSON object"},
      {"{\"pointer\":\"down\",\"x\":1,\"y\":2}", "line 1: \"frame\" must be an integer"},
      {"{\"frame\":1.5,\"key\":\"X\",\"action\":\"down\"}", "line 1: \"frame\" must be an integer"},
      {"{\"frame\":1,\"pointer\":\"tap\",\"x\":1,\"y\":2}", "line 1: \"pointer\" must be"},
      {"{\"frame\":1,\"pointer\":\"down\"}", "line 1: a pointer \"down\" needs"},
      {"{\"frame\":1,\"pointer\":\"move\",\"x\":1}", "line 1: \"x\" and \"y\""},
      {"\n\n{\"frame\":1,\"key\":\"Q\",\"action\":\"down\"}", "line 3: unknown key \"Q\""},
      {"{\"frame\":1,\"key\":\"X\"}", "line 1: \"action\" must be"},
      {"{\"frame\":1}", "line 1: needs \"pointer\", \"key\" or \"tap\""},
      {"{\"frame\":1,\"tap\":\"\"}", "line 1: \"tap\" must name an object"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, &error)) << text;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test and the message may go on after it.
    EXPECT_EQ(error.rfind(message, 0), 0u) << "got \"" << error << "\" for " << text;
  }
}

using InputScriptFileTest = testing::TempDataFolderTest;

TEST_F(InputScriptFileTest, TheInputScriptOptionPlaysTheFile) {
  const std::string path = folder() + "script.jsonl";
  // The unnamed stream closes at the end of the statement, so the text is on disk before the
  // option is acted on.
  std::ofstream(path) << "{\"frame\":2,\"key\":\"Space\",\"action\":\"down\"}\n";
  Engine engine;
  Options::Set("input-script", path);
  BeginLogCapture();
  EXPECT_TRUE(Input::InitFromOptions());
  EndLogCapture();
  engine.RunFrames(1);
  EXPECT_FALSE(Input::GetKey(Key::Space));
  engine.RunFrames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));

  Options::Set("input-script", folder() + "missing.jsonl");
  BeginLogCapture();
  EXPECT_FALSE(Input::InitFromOptions());
  const std::string log = EndLogCapture();
  EXPECT_NE(log.find("error: input script: cannot read"), std::string::npos) << log;
  // Options outlive the engine of this test, and a later test would otherwise still find the path
  // of the missing script.
  Options::Clear();
}

}  // namespace
}  // namespace engine
