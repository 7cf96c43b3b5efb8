#include <gtest/gtest.h>

#include <string>

#include "engine/widgets/label.h"
#include "game/play/score.h"
#include "game/progress/levels.h"
#include "game/progress/settings.h"
#include "game/screens/level_grid.h"
#include "tests/support/game_fixture.h"

namespace {

using game::LevelCell;
using game::LevelGrid;
using game::Score;

/// A level's outcome alone: the manager and the two panels, each with its result, its labels
/// and its "assisted" badge.
std::string outcomeScene() {
  auto panel = [](const std::string& name) {
    return R"({"name": ")" + name + R"(", "active": false,
      "components": [{"type": "Panel", "size": [900, 640]},
        {"type": "GuiResult", "Target": ")" +
           name + R"(/Target", "Best": ")" + name + R"(/Best", "Assisted": ")" + name +
           R"(/Assisted"}],
      "children": [
        {"name": "Score", "components": [{"type": "Label"}]},
        {"name": "Target", "components": [{"type": "Label"}]},
        {"name": "Best", "components": [{"type": "Label"}]},
        {"name": "Assisted", "active": false}]})";
  };
  return R"({"objects": [
    {"name": "Manager", "components": [{"type": "GuiManager", "WinPanel": "WinPanel", "LostPanel": "LostPanel"}]},
    {"name": "Block", "tag": "Candy", "components": [{"type": "Cube"}]},)" +
         panel("WinPanel") + "," + panel("LostPanel") + "]}";
}

class AssistedResultTest : public testing_support::GameFixture {
 protected:
  AssistedResultTest() { game::Levels::resetStatics(); }
  /// Level 7 finished with `points` of a target of 50, with the aim line on or off.
  void finish(int points, bool aimLine) {
    game::SettingValues v = settings().Values();
    v.play.aimLine = aimLine;
    settings().Change(v);
    loadAs("Level7", outcomeScene());
    Score::PointsMinInLevel = 50;
    Score::Points = points;
    Score::Time = 1;
    Score::AddTime(-1);
  }
  bool badge(const char* panel) { return object(panel).findChild("Assisted")->activeSelf(); }
  std::string best(const char* panel) {
    return object(panel).findChild("Best")->getComponent<engine::Label>()->text();
  }
};

TEST_F(AssistedResultTest, AnAssistedWinIsStoredApartUnlocksAsAnyWinAndShowsTheBadge) {
  finish(80, true);
  EXPECT_TRUE(object("WinPanel").activeSelf());
  EXPECT_TRUE(badge("WinPanel"));
  EXPECT_EQ(best("WinPanel"), "Best 80");
  EXPECT_EQ(scores().AssistedOf(7), (game::LevelRecord{80, 3}));
  EXPECT_EQ(scores().Of(7), std::nullopt);
  EXPECT_EQ(game::Levels::MaxAllowLevel(), 8) << "the next level opens";

  // The same level without an assist: its own record, its own best, no badge.
  finish(60, false);
  EXPECT_FALSE(badge("WinPanel"));
  EXPECT_EQ(best("WinPanel"), "Best 60") << "the best of the record this run counts towards";
  EXPECT_EQ(scores().Of(7), (game::LevelRecord{60, 1}));
  EXPECT_EQ(scores().AssistedOf(7), (game::LevelRecord{80, 3}));
  EXPECT_EQ(scores().LastAssisted(), false);

  finish(10, true);  // an assisted loss
  EXPECT_TRUE(object("LostPanel").activeSelf());
  EXPECT_TRUE(badge("LostPanel"));
  EXPECT_EQ(scores().LastAssisted(), true);
}

struct CellCase {
  const char* name;
  std::optional<int> own, assisted;  ///< stars of each record; none: no record
  int stars;
  bool mark;
};

class AssistedCellTest : public testing_support::GameFixture,
                         public testing::WithParamInterface<CellCase> {};

// A cell shows the more stars of the two records, marked only when those were earned with an
// assist; on a tie the level's own record stands.
TEST_P(AssistedCellTest, ShowsTheBetterStarsAndTheMarkOnlyWhenTheAssistEarnedThem) {
  const CellCase& c = GetParam();
  if (c.own) scores().RecordLevel(3, 100, *c.own);
  if (c.assisted) scores().RecordLevel(3, 100, *c.assisted, true);
  const LevelGrid grid(engine(), 45);
  const LevelCell cell = grid.cell(1, 2);
  EXPECT_EQ(cell.stars, c.stars);
  EXPECT_EQ(cell.assisted, c.mark);
  EXPECT_FALSE(LevelGrid(engine(), 2).cell(1, 2).assisted) << "a locked cell shows no mark";
}

INSTANTIATE_TEST_SUITE_P(Records, AssistedCellTest,
                         testing::Values(CellCase{"onlyOwn", 2, std::nullopt, 2, false},
                                         CellCase{"onlyAssisted", std::nullopt, 2, 2, true},
                                         CellCase{"assistedBetter", 1, 3, 3, true},
                                         CellCase{"ownBetter", 3, 1, 3, false},
                                         CellCase{"tieIsTheOwn", 2, 2, 2, false},
                                         CellCase{"assistedLossOnly", std::nullopt, 0, 0, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
