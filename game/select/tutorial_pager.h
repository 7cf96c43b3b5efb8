#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/select/key_gate.h"

namespace engine {
class Button;
}

namespace game {

/// Turns the pages of a tutorial panel with keys, a d-pad or a remote: left and right press
/// `Prev` and `Next`, releasing "Submit" presses `Next` (on the last page, without one,
/// `Close`), and the back keys (KeyGate::backDown) press `Close`. The button "Submit" would
/// press wears the highlight, so the keys' next step is always in sight. Keys already down
/// when the page shows do nothing on it (see KeyGate).
class TutorialPager final : public engine::Behaviour {
 public:
  using ButtonRef = engine::Ref<engine::Button>;

  ButtonRef Prev;   ///< unset on the first page
  ButtonRef Next;   ///< unset on the last page
  ButtonRef Close;  ///< the way out

  void onEnable() override;
  void update() override;

  /// The button "Submit" presses now: `Next`, else `Close`.
  [[nodiscard]] engine::Button* submitButton() const;

 private:
  bool latched = true;  // a direction is held: it stepped already (or was held as the page showed)
  KeyGate keys;
};

}  // namespace game
