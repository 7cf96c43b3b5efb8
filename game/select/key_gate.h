#pragma once

namespace engine {
class Input;
}

namespace game {

/// What a navigated group of buttons takes besides the arrows: the back keys, and the press
/// latch that keeps keys pressed before the group showed from acting on it. A group that shows
/// in the middle of a key press (an outcome panel at the end of play, a page shown by a button)
/// would otherwise take a press that was meant for what came before.
class KeyGate {
 public:
  /// Escape (a remote's back key arrives as it), Backspace, "ac back", the pad's B and back.
  [[nodiscard]] static bool backDown(const engine::Input& input);

  /// The group shows in `frame`. With `freshOnly`, keys that go down in that frame and a
  /// "Submit" already held do nothing on it; without, every press counts, as it always did.
  void shown(long frame, bool freshOnly);
  /// Whether the keys that went down in `frame` are the group's.
  [[nodiscard]] bool takesKeyDowns(long frame) const { return !freshOnly_ || frame != shownFrame_; }
  /// Call once a frame: whether "Submit" was released this frame in a press the group takes.
  [[nodiscard]] bool submitReleased(const engine::Input& input, long frame);

 private:
  bool freshOnly_ = false;
  long shownFrame_ = -1;
  bool submitHeld_ = false;  // "Submit" went down while the group took keys
};

}  // namespace game
