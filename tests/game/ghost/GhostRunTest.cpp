// The ghost file's text: frames read back bit for bit, and anything short of a whole run is refused
// with a reason.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/platform/DataFolder.h"
#include "ghost/GhostFile.h"
#include "ghost/GhostRun.h"
#include "support/TempFolder.h"

namespace game {
namespace {

// Builds runs of a chosen length, writes them as text and reads them back, expecting equal fields
// or a refusal with a reason. Sample gives the valid run from which the damaged texts are made, by
// editing its text or by spoiling a frame before writing. The last test checks how a track's path
// becomes a file name and sets the data folder for that, then clears it.
GhostRun Sample(size_t frames) {
  GhostRun run{.track = "Levels/World1/World1_Level3",
               .digest = "00ff00ff00ff00ff",
               .game = "0.1.0",
               .time = 31.25,
               .frames = {}};
  // Values such as 0.1 and 1/3 have no exact binary form, so a format that rounded them would fail
  // the exact comparison.
  for (size_t i = 0; i < frames; ++i)
    run.frames.push_back({{0.1f * float(i), 1.0f / 3.0f, 1e-7f + float(i) * 7.3f}, -12.5f + float(i)});
  return run;
}

TEST(GhostRun, FramesReadBackExactlyWhateverTheirCount) {
  for (size_t frames : {1u, 2u, 3u, 1801u}) {
    const GhostRun run = Sample(frames);
    std::string problem;
    const auto read = GhostRun::FromText(run.ToText(), problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(read->track, run.track);
    EXPECT_EQ(read->digest, run.digest);
    EXPECT_EQ(read->game, run.game);
    EXPECT_EQ(read->time, run.time);
    EXPECT_EQ(read->frames, run.frames) << frames << " frames";
  }
  // Three minutes of frames stay within a few hundred kilobytes.
  EXPECT_LT(Sample(GhostRun::kMaxFrames).ToText().size(), 300u * 1024u);
}

TEST(GhostRun, DamagedTextIsRefused) {
  const std::string good = Sample(4).ToText();
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    // Edits a fresh copy of the good text. If `from` were not there, replace would throw, so a
    // changed text format cannot pass unnoticed as an undamaged case.
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  GhostRun nan = Sample(2);
  nan.frames[1].position.y = std::numeric_limits<float>::quiet_NaN();
  for (const std::string& text :
       {good.substr(0, good.size() / 2),           // torn
        std::string("not a ghost"),                // not JSON
        replaced("\"frames\":4", "\"frames\":5"),  // count and path disagree
        replaced("\"frames\":4", "\"frames\":0"),  // no frames
        replaced("\"time\":31.25", "\"time\":-1"), replaced("\"format\":1", "\"format\":2"),
        replaced("\"path\":\"", "\"path\":\"*"),  // not base64
        nan.ToText()}) {
    // Declared anew for each text, so a reason left by an earlier case cannot satisfy the check.
    std::string problem;
    EXPECT_FALSE(GhostRun::FromText(text, problem)) << text.substr(0, 80);
    EXPECT_FALSE(problem.empty());
  }
}

TEST(GhostFile, TheFileIsNamedAfterTheTrackAndNothingElse) {
  tests::TempFolder folder{"ghost"};
  engine::DataFolder::SetPath(folder.withSlash());
  EXPECT_TRUE(GhostFile::PathFor("Levels/World1/World1_Level7").ends_with("/ghosts/World1_Level7.json"));
  // Only the part after the last slash counts, and its dot is dropped: "x.y" becomes "xy", and the
  // ".." parts never reach the file name.
  EXPECT_TRUE(GhostFile::PathFor("Levels/Test/../../x.y").ends_with("/ghosts/xy.json"));
  // Nothing follows the last slash, so there is no name and the path is empty.
  EXPECT_EQ(GhostFile::PathFor("Levels/World1/"), "");
  // The data folder is a process-wide setting, so it is cleared for the tests that follow.
  engine::DataFolder::SetPath("");
}

}  // namespace
}  // namespace game
