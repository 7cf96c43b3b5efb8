/*
 * Exercises the overlay's static events and flags, raising the events through OverlaySignalsAccess
 * instead of playing a level. Events and flags belong to the classes and outlive a scene, whereas
 * a component's own subscriptions must end with it; the last test checks both sides.
 */
#include <gtest/gtest.h>

#include "game/overlay/camera_fade.h"
#include "game/overlay/gui_pause_button.h"
#include "game/overlay/gui_score.h"
#include "game/overlay/gui_start_counter.h"
#include "game/play/score.h"
#include "tests/game/overlay/overlay_fixture.h"

namespace {

using game::GuiStartCounter;

class OverlaySignalsTest : public testing_support::GameFixture {};

using testing_support::Counter;

TEST_F(OverlaySignalsTest, RaisingWithoutSubscribersDoesNothing) {
  EXPECT_NO_THROW(game::OverlaySignalsAccess::go());
  EXPECT_NO_THROW(game::OverlaySignalsAccess::start());
  EXPECT_NO_THROW(game::OverlaySignalsAccess::pause());
}

TEST_F(OverlaySignalsTest, SubscribedTwiceRunsTwiceAndUnsubscribeTakesOneAway) {
  Counter c;
  const auto h = game::CameraFade::FadeAction::bind<&Counter::hit>(&c);
  const engine::Connection first = game::CameraFade::OnGo.subscribe(h);
  const engine::Connection second = game::CameraFade::OnGo.subscribe(h);
  game::OverlaySignalsAccess::go();
  EXPECT_EQ(c.calls, 2);
  // Takes the handler, not a connection, and removes one of its two registrations, so the next
  // raise adds one call: 2 + 1 = 3.
  game::CameraFade::OnGo.unsubscribe(h);
  game::OverlaySignalsAccess::go();
  EXPECT_EQ(c.calls, 3);
  game::CameraFade::OnGo.unsubscribe(h);
  game::CameraFade::OnGo.unsubscribe(h);  // nothing left: does nothing
  game::OverlaySignalsAccess::go();
  EXPECT_EQ(c.calls, 3);
}

TEST_F(OverlaySignalsTest, StartCounterSetsAndRestarts) {
  GuiStartCounter::StartCounter(3);
  EXPECT_EQ(GuiStartCounter::StartTime, 3);
  EXPECT_TRUE(GuiStartCounter::running());
  // No counter component is loaded here, so the state stays as StartCounter left it. Zero time
  // left means that the first numeral is due at the next physics step instead of after a full
  // wait.
  EXPECT_EQ(GuiStartCounter::timeLeft(), 0.0f);
  GuiStartCounter::StartCounter(0);
  EXPECT_EQ(GuiStartCounter::StartTime, 0);
  EXPECT_TRUE(GuiStartCounter::running());
}

TEST_F(OverlaySignalsTest, FlagsAndSubscriptionsSurviveOrLeaveWithTheScene) {
  // A score display listens to three score events, as every level's does.
  constexpr const char* kLevel =
      R"({"objects": [{"name": "Display", "components": [{"type": "GuiScore"}]}]})";
  load(kLevel);
  frames(1);
  game::GuiScore::IsShowing = true;
  game::GuiPauseButton::IsPause = true;
  const std::size_t subscribed = game::Score::OnTimeZero.count();
  EXPECT_EQ(subscribed, 1u);

  load(kLevel);  // the old scene's listener unsubscribes when destroyed
  frames(1);
  // Still one and not two: a listener left behind by the old scene would add to the count with
  // every level loaded.
  EXPECT_EQ(game::Score::OnTimeZero.count(), 1u);
  EXPECT_TRUE(game::GuiScore::IsShowing) << "statics keep their values across scene loads";
  EXPECT_TRUE(game::GuiPauseButton::IsPause);

  // This scene brings no score display, so the count has to fall to zero.
  engine().loadScene("Menu");
  frames(1);
  EXPECT_EQ(game::Score::OnTimeZero.count(), 0u);
}

}  // namespace
