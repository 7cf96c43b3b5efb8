/*
 * Reads the keys each frame and presses at most one of the page's buttons, in the order back,
 * direction, "Submit".
 */
#include "game/select/tutorial_pager.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/widgets/button.h"
#include "game/select/levels_buttons.h"

namespace game {

void TutorialPager::onEnable() {
  // A direction still held from the previous page must be let go before it can turn this one.
  latched = true;
  keys.shown(engine().time().frameCount, true);
}

engine::Button* TutorialPager::submitButton() const {
  if (engine::Button* next = Next.get()) return next;
  return Close.get();
}

void TutorialPager::update() {
  const engine::Input& input = engine().input();
  const long frame = engine().time().frameCount;
  engine::Button* lit = submitButton();
  for (const ButtonRef& b : {Prev, Next, Close})
    if (engine::Button* button = b.get()) button->setHighlighted(button == lit);

  // One press does one thing: a page shown by it must not take it again.
  if (keys.takesKeyDowns(frame) && KeyGate::backDown(input)) {
    LevelsButtons::press(Close);
    return;
  }
  const float h = input.getAxisRaw("Horizontal");
  // A held vertical direction also keeps the latch set, though it turns no page.
  if (h == 0 && input.getAxisRaw("Vertical") == 0) latched = false;
  if (!latched && h != 0) {
    // The latch is set even if Prev or Next is unset and nothing gets pressed.
    latched = true;
    LevelsButtons::press(h > 0 ? Next : Prev);
    return;
  }
  // This makes the same choice as submitButton(), so the lit button is the one pressed.
  if (keys.submitReleased(input, frame)) LevelsButtons::press(Next.get() ? Next : Close);
}

}  // namespace game
