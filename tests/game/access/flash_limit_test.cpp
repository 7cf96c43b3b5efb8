#include "game/access/flash_limit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/tween/tweens.h"
#include "game/play/cube.h"
#include "game/progress/settings.h"
#include "tests/support/game_fixture.h"

namespace {

using game::FlashGate;

/// The flashes a gate shows of bursts at these times.
std::vector<float> shownOf(const std::vector<float>& bursts) {
  FlashGate gate;
  std::vector<float> shown;
  for (const float t : bursts)
    if (gate.pass(t)) shown.push_back(t);
  return shown;
}

TEST(FlashGate, ABurstTooSoonAfterTheLastFlashShownIsLeftOut) {
  struct Case {
    const char* name;
    std::vector<float> bursts, shown;
  };
  const std::vector<Case> cases{
      {"none", {}, {}},
      {"one", {4}, {4}},
      {"fiveAtOnce", {1, 1, 1, 1, 1}, {1}},
      {"everyFrame", {0, 1 / 60.f, 2 / 60.f, 3 / 60.f, 0.3f, 0.34f, 0.36f}, {0, 0.36f}},
      // The gap counts from the last flash shown, not the last burst.
      {"aSteadyChain", {0, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f}, {0, 0.4f, 0.8f, 1.2f}},
      {"farApart", {0, 0.5f, 1, 10}, {0, 0.5f, 1, 10}},
      {"justTheGap",
       {0, FlashGate::kMinGap, 2 * FlashGate::kMinGap},
       {0, FlashGate::kMinGap, 2 * FlashGate::kMinGap}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(shownOf(k.bursts), k.shown);
  }
}

TEST(FlashGate, NoSecondEverHoldsMoreThanThree) {
  // A long chain of bursts at random moments, many of them at the same frame.
  engine::Random random{7};
  std::vector<float> bursts;
  float t = 0;
  for (int i = 0; i < 2000; ++i) {
    t += static_cast<float>(random.range(0, 6)) / 60.0f;
    bursts.push_back(t);
  }
  const std::vector<float> shown = shownOf(bursts);
  ASSERT_GT(shown.size(), 100u);
  for (std::size_t i = 0; i + 3 < shown.size(); ++i)
    EXPECT_GT(shown[i + 3] - shown[i], 1.0f) << "a second from " << shown[i] << " holds four";
}

/// A row of bombs one unit apart: each one's burst reaches its neighbours.
std::string bombs(int count) {
  std::string s = R"({"templates": [{"name": "Burst", "components": [{"type": "ParticleEffect"}]}],
      "objects": [{"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
                   "components": [{"type": "Camera"}]})";
  for (int i = 0; i < count; ++i)
    s += R"(, {"name": "Bomb)" + std::to_string(i) + R"(", "tag": "Candy", "position": [)" +
         std::to_string(i * 4) + R"(, 0], "components": [{"type": "Cube", "Candy": "explosion",
           "Zvuky": ["block_burst"], "particleExlopsion": "Burst"}, {"type": "BoxCollider"},
           {"type": "AudioSource"}]}, {"name": "Sweet)" +
         std::to_string(i) + R"(", "tag": "Candy", "position": [)" + std::to_string(i * 4 + 1) +
         R"(, 0], "components": [{"type": "Cube", "Candy": "score", "Zvuky": ["block_burst"],
           "particleExlopsion": "Burst"}, {"type": "BoxCollider"}, {"type": "AudioSource"}]})";
  return s + "]}";
}

class FlashLimitTest : public testing_support::GameFixture {
 protected:
  [[nodiscard]] int effects() {
    int n = 0;
    for (const auto& o : engine().objects())
      if (o->name() == "Burst" && !o->destroying()) ++n;
    return n;
  }
  /// Sets the option off or on, loads ten bombs, each with a sweet beside it, bursts one
  /// every `gap` frames and notes, per burst, how many sparks' effects it started and whether
  /// the camera shook.
  std::vector<std::pair<int, bool>> chain(bool limit, int gap) {
    game::SettingValues values = settings().Values();
    values.play.limitFlashes = limit;
    settings().Change(values);
    load(bombs(10));
    std::vector<std::pair<int, bool>> out;
    for (int i = 0; i < 10; ++i) {
      const int before = effects();
      const std::uint64_t tweens = engine::Tweens::of(engine()).nextId();
      object("Bomb" + std::to_string(i)).getComponent<game::Cube>()->ExplosionWithDamage();
      // A block's burst starts no tween but the camera's shake.
      out.emplace_back(effects() - before, engine::Tweens::of(engine()).nextId() != tweens);
      frames(gap);
    }
    return out;
  }
};

TEST_F(FlashLimitTest, OffEveryBurstFlashesAsBefore) {
  for (const auto& [started, shook] : chain(false, 6)) {
    EXPECT_EQ(started, 2);  // the bomb's own sparks and its neighbour's
    EXPECT_TRUE(shook);
  }
}

TEST_F(FlashLimitTest, OnAChainOfBurstsFlashesAtMostThreeTimesASecond) {
  // A burst every tenth of a second: the first flashes, sparks and shake together (its
  // neighbour's sparks merge into it), and the next to flash is the first 0.35 s on.
  const std::vector<std::pair<int, bool>> got = chain(true, 6);
  for (std::size_t i = 0; i < got.size(); ++i) {
    const bool flash = i % 4 == 0;
    EXPECT_EQ(got[i].first, flash ? 1 : 0) << "burst " << i;
    EXPECT_EQ(got[i].second, flash) << "burst " << i;
  }
  // Every block burst all the same.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(object("Sweet" + std::to_string(i)).transform().localScale(),
              (engine::Vec3{0, 0, 0}));
}

}  // namespace
