// Where a finished run placed among its level's records, as the win and loss panels say it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/label.h"
#include "game/play/score.h"
#include "game/progress/levels.h"
#include "game/progress/settings.h"
#include "tests/support/game_fixture.h"

namespace {

using game::Score;

/// A level's outcome alone: the manager and the two panels, each with its place badge.
std::string outcomeScene() {
  // The name is also the prefix of the three paths, so "WinPanel" gives "WinPanel/Target" and each
  // panel fills its own labels. Panel and badge start inactive, so a badge found active was
  // switched on by the run under test.
  auto panel = [](const std::string& name) {
    return R"({"name": ")" + name + R"(", "active": false,
      "components": [{"type": "Panel", "size": [900, 640]},
        {"type": "GuiResult", "Target": ")" +
           name + R"(/Target", "Best": ")" + name + R"(/Best", "Place": ")" + name + R"(/Place"}],
      "children": [
        {"name": "Score", "components": [{"type": "Label"}]},
        {"name": "Target", "components": [{"type": "Label"}]},
        {"name": "Best", "components": [{"type": "Label"}]},
        {"name": "Place", "active": false,
         "children": [{"name": "Word", "components": [{"type": "Label"}]}]}]})";
  };
  return R"({"objects": [
    {"name": "Manager", "components": [{"type": "GuiManager", "WinPanel": "WinPanel", "LostPanel": "LostPanel"}]},
    )" + panel("WinPanel") +
         "," + panel("LostPanel") + "]}";
}

struct Words {
  const char* language;
  const char* first;
  const char* second;
  const char* third;
};

class RecordPlaceTest : public testing_support::GameFixture,
                        public testing::WithParamInterface<Words> {
 protected:
  RecordPlaceTest() {
    // The language is set before finish() loads a scene, so the badge is worded in it from the
    // start.
    game::Levels::resetStatics();
    game::SettingValues v = settings().Values();
    v.language = GetParam().language;
    settings().Change(v);
  }
  /// Level 7 (target 50) finished with `points` and `seconds` left; what its panel's badge
  /// says, or "" when the badge is hidden.
  std::string finish(int points, int seconds) {
    // Each call loads the scene afresh, which hides the badge again, while the level's records
    // carry over from call to call. An empty result therefore speaks for this run alone.
    loadAs("Level7", outcomeScene());
    Score::PointsMinInLevel = 50;
    Score::Points = points;
    Score::Time = seconds + 1;
    Score::AddTime(-1);  // no sweet is left: the level ends with `seconds` on the clock
    // Has to agree with the target of 50 set above; exactly 50 points counts as a win.
    const char* panel = points >= 50 ? "WinPanel" : "LostPanel";
    engine::Object* badge = object(panel).findChild("Place");
    if (!badge->activeSelf()) return "";
    return badge->findChild("Word")->getComponent<engine::Label>()->text();
  }
};

// The order of the runs matters, since each is placed among those before it. After 80, 60 and 90
// the table is 90, 80, 60; the second 60 has 3 seconds left against 9 and gets no place, then 70
// pushes the old 60 out.
TEST_P(RecordPlaceTest, ThePanelSaysWhereTheRunPlacedAndNothingWhenItDidNot) {
  const Words& w = GetParam();
  EXPECT_EQ(finish(80, 5), w.first) << "the first run is the record";
  EXPECT_EQ(finish(60, 9), w.second);
  EXPECT_EQ(finish(90, 0), w.first) << "more points beat it";
  EXPECT_EQ(finish(60, 3), "") << "behind three better runs: no place";
  EXPECT_EQ(finish(70, 0), w.third);
  EXPECT_EQ(finish(20, 30), "") << "a loss behind them";

  std::vector<int> points, timeLeft;
  for (const auto& r : scores().RunsOf(7).runs()) {
    points.push_back(r.points);
    timeLeft.push_back(r.timeLeft);
  }
  EXPECT_EQ(points, (std::vector<int>{90, 80, 70}));
  EXPECT_EQ(timeLeft, (std::vector<int>{0, 5, 0})) << "the seconds left at the end";
}

// Both runs stay under the target of 50, so the badge read is the loss panel's.
TEST_P(RecordPlaceTest, ALossThatPlacesIsNamedToo) {
  EXPECT_EQ(finish(20, 0), GetParam().first) << "the level's only run so far";
  EXPECT_EQ(finish(10, 0), GetParam().second);
}

// The language code becomes the suffix of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Languages, RecordPlaceTest,
                         testing::Values(Words{"en", "New record!", "2nd best", "3rd best"},
                                         Words{"de", "Neuer Rekord!", "2. Platz", "3. Platz"},
                                         Words{"fr", "Nouveau record !", "2e meilleur",
                                               "3e meilleur"}),
                         [](const auto& p) { return std::string(p.param.language); });

}  // namespace
