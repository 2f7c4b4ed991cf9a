// The ghost of the best run on the test straight, where the player's racer rides to the finish by
// itself: the first finish is saved, the next race shows it and replays its frames exactly, and a
// damaged file or one of a changed track is left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/MeshRenderer.h"
#include "ghost/BestRunGhost.h"
#include "ghost/GhostContent.h"
#include "ghost/GhostFile.h"
#include "ghost/GhostSettings.h"
#include "level/StageFixture.h"
#include "racer/BodyMover.h"

namespace game::testing {
namespace {

constexpr const char* kTrack = "Levels/Test/Straight";

class GhostTest : public StageFixture {
 protected:
  GhostTest() : StageFixture(RegisterGhostContent) {
    configure = [](LevelGenerator& g) { g.forcedLevel = engine::TemplateRef(kTrack); };
    extend = [](engine::Scene& scene) { scene.CreateObject("Ghost").AddComponent<BestRunGhost>(); };
    GhostSettings::SetEnabled(true);
  }

  BestRunGhost& ghost() { return *engine.scene().Find("Ghost")->GetComponent<BestRunGhost>(); }
  BodyMover& player() { return *generator().playerObject->GetComponent<BodyMover>(); }

  // A stage raced from its start until the player's racer is through the finish; `eachFrame` runs
  // after every frame of the race.
  void Race(const std::function<void(int frame)>& eachFrame = {}) {
    LoadStage();
    controller().StartRace();
    for (int frame = 0; frame < 60 * 60 && !player().finished; ++frame) {
      engine.RunFrames(1);
      if (eachFrame) eachFrame(frame);
    }
    ASSERT_TRUE(player().finished);
  }
};

TEST_F(GhostTest, TheFirstFinishIsSavedAndTheNextRaceRidesItExactly) {
  Race();
  const auto saved = engine::trace::CapturedEvents("ghost_saved");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0]["track"], kTrack);
  const auto stored = GhostFile::Load(kTrack, GhostFile::TrackDigest(kTrack));
  ASSERT_TRUE(stored);
  EXPECT_EQ(saved[0]["frames"], stored->frames.size());
  EXPECT_EQ(saved[0]["time"], stored->time);
  EXPECT_GT(stored->frames.back().position.z, stored->frames.front().position.z + 20)
      << "the run goes down the road";
  EXPECT_EQ(Count("ghost_shown"), 0u) << "nothing stored before the first run";

  std::vector<GhostFrame> shown;
  Race([&](int) {
    const engine::Transform& at = ghost().rider()->transform();
    shown.push_back({at.position(), at.eulerAngles().y});
  });
  const auto shownEvents = engine::trace::CapturedEvents("ghost_shown");
  ASSERT_EQ(shownEvents.size(), 1u);
  EXPECT_EQ(shownEvents[0]["track"], kTrack);
  EXPECT_EQ(shownEvents[0]["time"], saved[0]["time"]);
  // The n-th frame of the race shows the n-th frame of the run, as it was recorded.
  ASSERT_GE(shown.size(), stored->frames.size());
  for (size_t n = 0; n < stored->frames.size(); ++n) {
    ASSERT_EQ(shown[n].position, stored->frames[n].position) << "frame " << n;
    ASSERT_NEAR(shown[n].heading, stored->frames[n].heading, 1e-3f) << "frame " << n;
  }
  // A second run is kept only when it is faster.
  const auto savedAgain = engine::trace::CapturedEvents("ghost_saved");
  if (savedAgain.size() == 2) {
    EXPECT_LT(savedAgain[1]["time"].get<double>(), saved[0]["time"].get<double>());
  }
  EXPECT_LE(savedAgain.size(), 2u);

  // The rider touches nothing and is counted by nothing.
  engine::GameObject* rider = ghost().rider();
  EXPECT_EQ(rider->GetComponentInChildren<engine::Rigidbody>(true), nullptr);
  EXPECT_EQ(rider->GetComponentInChildren<engine::BoxCollider>(true), nullptr);
  for (const auto& racer : controller().finishedList) EXPECT_NE(racer.Get(), rider);
  EXPECT_EQ(controller().finishedList.size() + controller().unfinishedList.size(), 6u)
      << "the player and five bots";
  const auto* part = rider->GetComponentInChildren<engine::MeshRenderer>();
  ASSERT_NE(part, nullptr);
  EXPECT_LT(part->drawColor().a, 1.0f) << "translucent, so drawn after the opaque scene";
}

TEST_F(GhostTest, ADamagedFileOrOneOfAChangedTrackIsLeftOutAndReplaced) {
  const std::string path = GhostFile::PathFor(kTrack);
  GhostRun changed{.track = kTrack, .digest = "0000000000000000", .game = "0", .time = 1.0, .frames = {{}}};
  for (const std::string& text : {std::string("{\"format\":1,\"frames\":"), changed.ToText()}) {
    ASSERT_TRUE(GhostFile::Save(changed));
    ASSERT_TRUE(engine::DataFolder::WriteAtomic(path, text));
    Race();
    EXPECT_EQ(ghost().rider(), nullptr);
    EXPECT_EQ(Count("ghost_shown"), 0u);
    ASSERT_TRUE(GhostFile::Load(kTrack, GhostFile::TrackDigest(kTrack))) << "the finished run took its place";
    engine::trace::StopCapture();
    engine::trace::StartCapture();
  }
}

TEST_F(GhostTest, WithTheSettingOffNothingIsRecordedOrShown) {
  GhostSettings::SetEnabled(false);
  Race();
  Race();
  EXPECT_EQ(Count("ghost_saved") + Count("ghost_shown"), 0u);
  EXPECT_FALSE(engine::DataFolder::Read(GhostFile::PathFor(kTrack)));
}

}  // namespace
}  // namespace game::testing
