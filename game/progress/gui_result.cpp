/*
 * Fills in the result part of an end-of-level panel and animates its stars. show() writes the
 * texts, fixes how many stars are earned and resets the clock; update() then advances that clock,
 * and each star's size and opacity follow from it through starProgress(). Until show() has run,
 * update() does nothing. Objects or labels that are not set are skipped.
 */
#include "game/progress/gui_result.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "engine/assets/strings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "game/access/caption_cues.h"

namespace game {
namespace {

void setLabel(const engine::ObjectRef& ref, std::string text) {
  engine::Object* o = ref.get();
  if (auto* label = o ? o->getComponent<engine::Label>() : nullptr) label->setText(std::move(text));
}

/// Grows past its size and settles back: the pop of a star landing.
float popScale(float t) {
  // Runs from 0 at t = 0 to 1 at t = 1, overshooting between: t = 0.5 gives 1 - 0.4 + 0.55 = 1.15.
  constexpr float s = 2.2f;
  const float u = t - 1;
  return 1 + (s + 1) * u * u * u + s * u * u;
}

}  // namespace

void GuiResult::show(int target, int best, int stars, bool assisted) {
  const engine::Strings& words = engine::Strings::of(engine());
  setLabel(Target, words.format("result.target", {std::to_string(target)}));
  setLabel(Best, words.format("result.best", {std::to_string(best)}));
  // A repeated call refreshes the two texts above but leaves badge, star count and clock alone.
  if (shown) return;  // the stars already on their way keep going
  shown = true;
  if (engine::Object* badge = Assisted.get()) badge->setActive(assisted);
  // With no Stars this is 0, which also keeps update() idle.
  earned = std::clamp(stars, 0, static_cast<int>(Stars.size()));
  clock = 0;
  chimed = 0;
  for (std::size_t i = 0; i < Stars.size(); ++i) {
    engine::Object* o = Stars[i].get();
    auto* panel = o ? o->getComponent<engine::Panel>() : nullptr;
    if (!panel) continue;
    panel->picture = static_cast<int>(i) < earned ? Star : StarOff;
    // Clock 0 makes earned stars start tiny and transparent, before the first update().
    placeStar(i);
  }
}

void GuiResult::showPlace(std::optional<int> place) {
  engine::Object* badge = Place.get();
  if (!badge) return;
  static constexpr const char* kWords[] = {"records.first", "records.second", "records.third"};
  // Also guards the index below: place 2 reads kWords[1], place 4 hides the badge.
  const bool placed = place && *place >= 1 && *place <= static_cast<int>(std::size(kWords));
  badge->setActive(placed);
  if (!placed) return;
  engine::Object* word = badge->findChild("Word");
  if (auto* label = word ? word->getComponent<engine::Label>() : nullptr)
    label->setText(std::string(engine::Strings::of(engine()).text(kWords[*place - 1])));
}

float GuiResult::starProgress(std::size_t i) const {
  // Unearned stars count as settled, so they stand at full size with the StarOff picture.
  if (!shown || static_cast<int>(i) >= earned) return 1;
  const float begin = kFirstStarDelay + StarDelay * static_cast<float>(i);
  return std::clamp((clock - begin) / kPopSeconds, 0.0f, 1.0f);
}

void GuiResult::placeStar(std::size_t i) {
  engine::Object* o = Stars[i].get();
  auto* panel = o ? o->getComponent<engine::Panel>() : nullptr;
  if (!panel) return;
  const float p = starProgress(i);
  const float scale = p <= 0 ? 0.01f : p >= 1 ? 1.0f : std::max(0.01f, popScale(p));
  o->transform().setLocalScale({scale, scale, 1});
  panel->color.a = p;
}

void GuiResult::update() {
  if (!shown || earned == 0) return;
  // When the last earned star finishes: three stars at the default delay give 0.35 + 0.6 + 0.25 =
  // 1.2 seconds.
  const float settled = kFirstStarDelay + StarDelay * static_cast<float>(earned - 1) + kPopSeconds;
  if (clock >= settled) return;
  // Real time: the level is over, and a paused clock must not hold the stars back.
  clock = std::min(settled, clock + engine().time().unscaledDeltaTime);
  for (std::size_t i = 0; i < Stars.size(); ++i) placeStar(i);
  // A loop, since one long frame may start several stars.
  while (chimed < earned && starProgress(static_cast<std::size_t>(chimed)) > 0) {
    if (auto* source = object().getComponent<engine::AudioSource>(); source && StarSound)
      source->playOneShot(StarSound, 0.8f);
    // Counted even without a sound, or the loop would not end.
    ++chimed;
    captions::star(engine(), object(), chimed);
  }
}

}  // namespace game
