/*
 * Checks the recording of an earlier run that is replayed as a ghost: points kept once a second
 * and beam positions kept about ten times a second. One made-up run of five seconds feeds the
 * tests, which look at what is kept, what is answered between and beyond the samples, and whether
 * the JSON form reads back or names the damaged place.
 */
#include "game/replay/ghost_track.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/replay/replay_file.h"

namespace {

using game::GhostBeamSample;
using game::GhostTrack;

// The time is left at 0, since note is given the time separately and the kept samples carry that
// one.
GhostBeamSample beamTo(float x) { return {0, 0, 4, x, 0}; }

/// A run at 60 frames a second: points 10 a second from the third second on, the beam showing
/// from 1.0 s to 1.5 s, reaching from x 0 to x 5.
GhostTrack played() {
  GhostTrack t;
  for (int frame = 1; frame <= 60 * 5; ++frame) {
    const float at = static_cast<float>(frame) / 60;
    // The cast drops the fraction, so points rise in steps: 10 at 3 s, 20 at 4 s, 30 at 5 s.
    const int points = at < 3 ? 0 : 10 * static_cast<int>(at - 2);
    std::optional<GhostBeamSample> beam;
    if (at >= 1 && at <= 1.5f) beam = beamTo((at - 1) * 10);
    t.note(at, points, beam);
  }
  return t;
}

TEST(GhostTrack, KeepsThePointsOfEachSecondAndTheBeamEveryTenth) {
  const GhostTrack t = played();
  EXPECT_EQ(t.points, (std::vector<int>{0, 0, 0, 10, 20, 30}));
  // 1.0 to 1.5 s at a sample a tenth: six samples, not thirty frames.
  ASSERT_EQ(t.beam.size(), 6u);
  EXPECT_FLOAT_EQ(t.beam.front().at, 1.0f);
  // Samples can only fall on frames, which are about 0.017 s apart, so the spacing may be off by
  // one frame.
  for (std::size_t i = 1; i < t.beam.size(); ++i)
    EXPECT_NEAR(t.beam[i].at - t.beam[i - 1].at, 0.1f, 0.02f);

  struct Case {
    float at;
    int points;
  };
  // The second argument, 77, is the answer past the recorded seconds: 5.2 s still gives the 30 of
  // second 5, 6 s gives 77. Times below zero give 0.
  for (const Case c : {Case{-1, 0}, Case{0.5f, 0}, Case{3.99f, 10}, Case{5.2f, 30}, Case{6, 77}})
    EXPECT_EQ(t.pointsAt(c.at, 77), c.points) << c.at;
}

TEST(GhostTrack, TheBeamMovesBetweenSamplesAndGoesOutAfterTheLast) {
  const GhostTrack t = played();
  EXPECT_FALSE(t.beamAt(0.9f));
  const auto mid = t.beamAt(1.25f);
  ASSERT_TRUE(mid);
  // At 1.25 s the beam reaches (1.25 - 1) * 10 = 2.5. The older sample, near 1.2 s, has about 2,
  // which lies outside the tolerance.
  EXPECT_NEAR(mid->toX, 2.5f, 0.2f);  // between the samples either side, not the older one
  EXPECT_FLOAT_EQ(mid->fromY, 4);
  EXPECT_TRUE(t.beamAt(1.55f));  // the last sample stays a moment
  EXPECT_FALSE(t.beamAt(1.5f + GhostTrack::kBeamHold + 0.1f));
  EXPECT_FALSE(GhostTrack{}.beamAt(1));
}

TEST(GhostTrack, ReadsBackWhatItWroteAndNamesADamagedPlace) {
  const GhostTrack t = played();
  // Goes through text and not just the JSON object, so the rounding of written numbers is covered;
  // the tolerances below allow for it.
  const GhostTrack back = GhostTrack::fromJson(nlohmann::json::parse(t.toJson().dump()), "f");
  EXPECT_EQ(back.points, t.points);
  ASSERT_EQ(back.beam.size(), t.beam.size());
  for (std::size_t i = 0; i < t.beam.size(); ++i) {
    EXPECT_NEAR(back.beam[i].at, t.beam[i].at, 0.001f);
    EXPECT_NEAR(back.beam[i].toX, t.beam[i].toX, 0.01f);
  }

  struct Case {
    const char* json;
    const char* says;
  };
  // 3000000000 is whole but above 2147483647, the largest 32-bit int, so it must be refused and
  // not wrapped.
  for (const Case c : {
           Case{R"([])", "f: ghost is not an object"},
           Case{R"({"beam": []})", "f: ghost.points is missing"},
           Case{R"({"points": [0, "10"], "beam": []})", "f: ghost.points[1] is not a whole number"},
           Case{R"({"points": [3000000000], "beam": []})", "ghost.points[0] is not a whole number"},
           Case{R"({"points": [], "beam": [[1, 2, 3]]})", "ghost.beam[0] is not [at, fromX"},
           Case{R"({"points": [], "beam": [[2, 0, 0, 0, 0], [1, 0, 0, 0, 0]]})",
                "ghost.beam[1] is out of order"},
           Case{R"({"points": [], "beam": [[-1, 0, 0, 0, 0]]})", "ghost.beam[0] is out of range"},
       }) {
    try {
      (void)GhostTrack::fromJson(nlohmann::json::parse(c.json), "f");
      ADD_FAILURE() << c.json << " was read";
    } catch (const game::ReplayError& err) {
      EXPECT_NE(std::string(err.what()).find(c.says), std::string::npos) << err.what();
    }
  }
}

}  // namespace
