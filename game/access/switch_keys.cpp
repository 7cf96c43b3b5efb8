/*
 * Answers whether the player's two switches went down, are held or went up, by reading single keys
 * and touches. press joins its sources with a plain or and keeps no state, so each source answers
 * for itself: with Space held, a new touch still reports down.
 */
#include "game/access/switch_keys.h"

#include <algorithm>
#include <string_view>

#include "engine/input/input.h"
#include "engine/input/keys.h"

namespace game {
namespace {

bool keyIs(const engine::Input& in, engine::Key k, SwitchKeys::Edge edge) {
  switch (edge) {
    case SwitchKeys::Edge::down:
      return in.getKeyDown(k);
    case SwitchKeys::Edge::held:
      return in.getKey(k);
    case SwitchKeys::Edge::up:
      return in.getKeyUp(k);
  }
  return false;
}

bool anyKeyOf(const engine::Input& in, std::string_view button, SwitchKeys::Edge edge) {
  const auto* b = in.mapping().button(button);
  // A button the mapping does not have, or one with no keys, counts as not pressed.
  return b && std::any_of(b->keys.begin(), b->keys.end(),
                          [&](engine::Key k) { return keyIs(in, k, edge); });
}

bool anyTouch(const engine::Input& in, SwitchKeys::Edge edge) {
  return std::any_of(in.touches().begin(), in.touches().end(), [&](const engine::Touch& t) {
    switch (edge) {
      case SwitchKeys::Edge::down:
        return t.phase == engine::TouchPhase::Began;
      case SwitchKeys::Edge::held:
        // A cancelled touch is neither held here nor up below, so it ends a hold without counting
        // as a release, and a caller that acts on up does nothing.
        return t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Cancelled;
      case SwitchKeys::Edge::up:
        return t.phase == engine::TouchPhase::Ended;
    }
    return false;
  });
}

}  // namespace

bool SwitchKeys::press(const engine::Input& input, Edge edge) {
  return keyIs(input, engine::Key::Space, edge) || anyKeyOf(input, "Fire1", edge) ||
         anyKeyOf(input, "Submit", edge) || anyTouch(input, edge);
}

bool SwitchKeys::stepDown(const engine::Input& input) {
  return anyKeyOf(input, "Pause", Edge::down);
}

}  // namespace game
