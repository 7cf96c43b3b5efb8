/*
 * Checks that the time label gives the seconds of a limited clock and a fixed phrase for an
 * untimed one, in three languages. Each case calls label(), which sets clock and language, loads a
 * scene with a single GuiScore, adds seconds and returns the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/lang/language.h"
#include "game/overlay/gui_score.h"
#include "game/play/score.h"
#include "game/progress/settings.h"
#include "tests/support/game_fixture.h"

namespace {

using game::GuiScore;
using game::Score;

struct LabelCase {
  const char* language;
  const char* timed;    ///< the label of a clock of 30 seconds
  const char* untimed;  ///< the label of a clock that does not run
};

class UntimedLabelTest : public testing_support::GameFixture,
                         public testing::WithParamInterface<LabelCase> {
 protected:
  std::string label(game::ClockAssist clock) {
    game::SettingValues v = settings().Values();
    v.play.clock = clock;
    v.language = GetParam().language;
    // Changed before the scene is loaded, so the display starts with this clock and language.
    settings().Change(v);
    // These 30 seconds and the 5 added below make the 35 in the expected labels.
    Score::Time = 30;
    load(R"({"objects": [{"name": "Display", "components": [{"type": "GuiScore"}]}]})");
    GuiScore::IsShowing = true;
    frames(1);
    Score::AddTime(5);  // a clock caught: the label still says there is no limit
    // No frame runs after the seconds were added, so the text has to follow the time at once.
    return object("Display").getComponent<GuiScore>()->timeText();
  }
};

TEST_P(UntimedLabelTest, TheTimeLabelSaysThereIsNoLimitInsteadOfTheSeconds) {
  EXPECT_EQ(label(game::ClockAssist::normal), GetParam().timed);
  EXPECT_EQ(label(game::ClockAssist::untimed), GetParam().untimed);
  EXPECT_EQ(label(game::ClockAssist::twice), GetParam().timed) << "a longer clock shows seconds";
}

INSTANTIATE_TEST_SUITE_P(Languages, UntimedLabelTest,
                         testing::Values(LabelCase{"en", "35 sec", "No limit"},
                                         LabelCase{"de", "35 s", "Ohne Limit"},
                                         LabelCase{"fr", "35 s", "Sans limite"}),
                         [](const auto& p) { return std::string(p.param.language); });

}  // namespace
