/*
 * Words the button each frame by whether the daily level is ready, and opens that level on
 * request.
 */
#include "game/select/daily_button.h"

#include "engine/assets/strings.h"
#include "engine/core/object.h"
#include "engine/widgets/button.h"
#include "game/daily/daily_level.h"

namespace game {

void DailyButton::update() {
  auto* button = object().getComponent<engine::Button>();
  if (!button) return;
  const engine::Strings& words = engine::Strings::of(engine());
  button->text = std::string(dailyLevelReady(engine()) ? words.text("stats.daily")
                                                       : words.text("stats.dailyPreparing"));
}

void DailyButton::OpenDaily() {
  // Readiness is asked again here, because update() changes only the words: an early press does
  // nothing.
  if (dailyLevelReady(engine())) (void)openDailyLevel(engine());
}

}  // namespace game
