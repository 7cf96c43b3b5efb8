/*
 * Stores a level button's number and lock and mirrors them onto the object's direct children; a
 * click on an unlocked button loads the scene with that number as its index. A missing child is
 * skipped, but the stored number or lock still changes.
 */
#include "game/select/button_level.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"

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
    label->setText(std::to_string(number));
}

void ButtonLevel::SetStars(int stars) {
  engine::Object* row = object().findChild("Stars");
  if (!row) return;
  row->setActive(!isLock);
  int i = 0;
  for (engine::Object* star : row->children()) {
    // With stars = 2 the children at 0 and 1 get Star and the one at 2 gets StarOff; a child
    // without a Panel still uses up a position.
    if (auto* panel = star->getComponent<engine::Panel>()) panel->picture = i < stars ? Star : StarOff;
    ++i;
  }
}

void ButtonLevel::OnClick() {
  if (isLock) return;
  engine().loadScene(level);
}

}  // namespace game
