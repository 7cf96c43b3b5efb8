/*
 * Fills a level button from a LevelCell and answers its presses. The button's parts are looked up
 * by name below its object, and a part that isn't there is skipped. The lock and level number
 * stored while filling decide later whether OnClick() loads the level, plays its best run or
 * refuses with sound, caption and shake.
 */
#include "game/select/button_level.h"

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "game/access/caption_cues.h"
#include "game/progress/settings.h"
#include "game/screens/level_grid.h"
#include "game/select/levels_buttons.h"

namespace game {

ButtonLevel::ButtonLevel() { onMessage(engine::Button::kClickMessage, [this] { OnClick(); }); }

void ButtonLevel::SetLock(bool lock) {
  isLock = lock;
  if (engine::Object* child = object().findChild("Lock")) child->setActive(lock);
}

void ButtonLevel::SetLevel(int number) {
  level = number;
  engine::Object* child = object().findChild("Label");
  if (auto* label = child ? child->getComponent<engine::Label>() : nullptr)
    label->setText(LevelGrid::label(number));
}

void ButtonLevel::show(const LevelCell& cell) {
  SetLevel(cell.level);
  // The lock goes before the stars: SetStars() reads isLock, and a button filled again would
  // otherwise show or hide its stars by the previous cell's lock.
  SetLock(cell.locked);
  SetStars(cell.stars);
  // Stars earned with an assist carry its badge.
  if (engine::Object* badge = object().findChild("Assisted"))
    badge->setActive(cell.assisted && !cell.locked);
  // The points of the level's best run, on a tag between the number and the stars; the number
  // moves up to make room.
  if (engine::Object* tag = object().findChild("Best")) {
    const bool shown = cell.best && !cell.locked;
    tag->setActive(shown);
    // Set in both cases, so the number drops back to 0 when a refilled button loses its tag. The
    // whole local position is replaced, x and z included.
    if (engine::Object* number = object().findChild("Label"))
      number->transform().setLocalPosition({0, shown ? kNumberRaise : 0, 0});
    engine::Object* word = tag->findChild("Word");
    if (auto* label = word ? word->getComponent<engine::Label>() : nullptr; label && cell.best)
      label->setText(std::to_string(*cell.best));
  }
}

void ButtonLevel::SetStars(int stars) {
  engine::Object* row = object().findChild("Stars");
  if (!row) return;
  row->setActive(!isLock);
  // Counts each child, even one without a Panel: with `stars` at 2, children 0 and 1 are lit and
  // the rest dimmed.
  int i = 0;
  for (engine::Object* star : row->children()) {
    if (auto* panel = star->getComponent<engine::Panel>()) panel->picture = i < stars ? Star : StarOff;
    ++i;
  }
}

void ButtonLevel::showWatch(bool shown) {
  if (engine::Object* badge = object().findChild("Watch")) badge->setActive(shown);
}

void ButtonLevel::OnClick() {
  engine::Object* page = object().parent();
  // Watching is checked before the lock, so on a watching page a locked button stays silent and
  // still.
  if (const auto* grid = page ? page->getComponent<LevelsButtons>() : nullptr;
      grid && grid->watching()) {
    if (!isLock && grid->bestReplays().of(level)) grid->bestReplays().watch(engine(), level);
    return;
  }
  if (!isLock) {
    engine().loadScene(level);
    return;
  }
  if (auto* audio = engine().module<engine::Audio>(); audio && LockedSound)
    audio->playOneShot(LockedSound);
  captions::locked(engine(), object());
  // Reduced motion drops only the shake; the sound and the caption have already been given.
  if (Settings::of(engine()).ReduceMotion()) return;
  // A press during a shake starts it afresh from the button's own place.
  engine::Tweens::of(engine()).shakePosition(object(), {kShakeUnits, 0, 0}, kShakeSeconds);
}

}  // namespace game
