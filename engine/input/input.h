#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/keys.h"
#include "engine/input/mapping.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int fingerId = 0;
  float x = 0, y = 0;  ///< screen pixels, origin top left
  TouchPhase phase = TouchPhase::Began;
  /// It began on a control of a GUI (a button): the touch is the control's, not the game's.
  bool onControl = false;
};

/// What kind of device a press came from, as the player holds it.
enum class InputDevice : unsigned char { Keyboard, Mouse, Touch, Pad, Remote };

/// A pointer or touch event kept for the GUI passes of the frame.
struct PointerEvent {
  enum class Kind { Down, Up, Move } kind = Kind::Move;
  float x = 0, y = 0;  ///< screen pixels, origin top left
  int fingerId = -1;   ///< -1 for the mouse
};

/// What the player is doing this frame: keys and buttons that went down, are held or went up,
/// the named axes and buttons of the mapping, touches with phases, and the pointer events
/// waiting for the GUI. The platform (or an input script) feeds it between frames.
class Input {
 public:
  Input();

  // --- queries (behaviours) -----------------------------------------------------------------
  [[nodiscard]] bool getKey(Key k) const { return held_[index(k)]; }
  [[nodiscard]] bool getKeyDown(Key k) const { return down_[index(k)]; }
  [[nodiscard]] bool getKeyUp(Key k) const { return up_[index(k)]; }
  /// By name as `keyName` spells it; an unknown name is never held.
  [[nodiscard]] bool getKey(std::string_view name) const;
  [[nodiscard]] bool getKeyDown(std::string_view name) const;
  [[nodiscard]] bool getKeyUp(std::string_view name) const;

  /// Named buttons of the mapping ("Submit", "Fire1"); any bound key counts, except the left
  /// mouse button while its press belongs to a control (pointerOnControl).
  [[nodiscard]] bool getButton(std::string_view name) const;
  [[nodiscard]] bool getButtonDown(std::string_view name) const;
  [[nodiscard]] bool getButtonUp(std::string_view name) const;
  /// Named axes ("Horizontal", "Vertical"): -1..1 from keys and pad axes, the larger wins.
  [[nodiscard]] float getAxisRaw(std::string_view name) const;

  [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
  [[nodiscard]] std::size_t touchCount() const { return touches_.size(); }

  [[nodiscard]] float pointerX() const { return pointerX_; }
  [[nodiscard]] float pointerY() const { return pointerY_; }
  /// Empty while the pointer events are withheld (see withhold).
  [[nodiscard]] const std::vector<PointerEvent>& pointerEvents() const {
    return withholdPointer_ ? noPointerEvents_ : pointerEvents_;
  }
  /// The mouse's latest press landed on a control of a GUI; it stays the control's until the
  /// next press.
  [[nodiscard]] bool pointerOnControl() const { return pointerOnControl_; }
  /// Whether the touch events of this platform count as touches for the game (phones, or a
  /// touch screen on the desktop).
  [[nodiscard]] bool touchSupported() const { return touchSupported_; }
  /// The window lost focus (or the app went to the background) just before this frame:
  /// everything held was let go. True for that one frame; the game pauses on it.
  [[nodiscard]] bool focusLost() const { return focusLost_; }
  void setTouchSupported(bool on) { touchSupported_ = on; }
  /// The device of the latest press: a key, a mouse button, a finger, a pad's button or its
  /// stick pushed well over. None before the first; it outlives frames and scenes, so a screen
  /// can speak of the device the player is using.
  [[nodiscard]] std::optional<InputDevice> lastDevice() const { return lastDevice_; }

  // --- feeding (platform, input scripts, tests) ---------------------------------------------
  /// Starts a new frame: what went down or up last frame is forgotten, began touches become
  /// stationary, ended and cancelled ones leave, the pointer queue empties. What went down and
  /// up again within the last frame counted as held for it, and is let go now (an up this
  /// frame; a touch ends this frame).
  void beginFrame();
  void keyDown(Key k);
  void keyUp(Key k);
  void padAxis(PadAxis axis, float value);
  void touchBegan(int id, float x, float y);
  void touchMoved(int id, float x, float y);
  void touchEnded(int id, float x, float y);
  void touchCancelled(int id, float x, float y);
  void pointerDown(float x, float y);
  void pointerUp(float x, float y);
  void pointerMove(float x, float y);
  /// Lets go of everything held without reporting releases (focus lost).
  void releaseAll();
  /// Decides, once for each press of this frame (mouse and fingers, in order), whether it
  /// landed on a control: `onControl(x, y)` hit-tests a screen pixel against the controls as the
  /// screen shows them. The engine calls it before the frame's hooks.
  void claimPresses(const std::function<bool(float x, float y)>& onControl);
  /// Lets go of everything and raises focusLost() for this frame.
  void loseFocus();
  /// Feeds one event the way the platform or an input script reports it (a pad button is its
  /// key). Quit is the main loop's business and changes nothing here.
  void apply(const InputEvent& event);

  /// The mapping file's buttons and axes: the defaults, and the mapping in effect.
  void setMapping(InputMapping mapping) {
    defaultMapping_ = mapping;
    mapping_ = std::move(mapping);
  }
  /// The mapping in effect from now on (the player's bindings over the defaults).
  void overrideMapping(InputMapping mapping) { mapping_ = std::move(mapping); }
  [[nodiscard]] const InputMapping& mapping() const { return mapping_; }
  [[nodiscard]] const InputMapping& defaultMapping() const { return defaultMapping_; }

  // --- keys read elsewhere --------------------------------------------------------------------
  /// From now on the named buttons read as never pressed, and with `pointerEvents` the GUIs'
  /// pointer queue reads empty, until the next call: for a reader that takes those keys
  /// itself and stands in for them (a switch). Keys, touches and the pointer's place read as
  /// ever. An empty list and false give everything back.
  void withhold(std::vector<std::string> buttons, bool pointerEvents) {
    withheldButtons_ = std::move(buttons);
    withholdPointer_ = pointerEvents;
  }
  [[nodiscard]] bool withheld(std::string_view button) const;

  // --- listening for one key (a rebind screen) -----------------------------------------------
  /// Asks that the keys of the next frame be heard rather than pressed: every key but the mouse
  /// buttons that goes down then is kept from the game (no query sees it go down, be held or go
  /// up) and the first of them is heardKey() for that frame. Call it every frame while waiting;
  /// a frame without the call ends the listening.
  void listenForKey() { listenAsked_ = true; }
  /// The key heard this frame while listening, if one went down.
  [[nodiscard]] std::optional<Key> heardKey() const { return heard_; }

 private:
  static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
  Touch* findTouch(int id);
  void touchEvent(int id, float x, float y, TouchPhase phase);
  /// A key whose press belongs to a control, which the named buttons and axes then ignore.
  [[nodiscard]] bool claimed(Key k) const { return k == Key::Mouse0 && pointerOnControl_; }

  std::array<bool, kKeyCount> held_{};
  std::array<bool, kKeyCount> down_{};
  std::array<bool, kKeyCount> up_{};
  std::array<bool, kKeyCount> releaseNext_{};  // went down and up within this frame
  std::array<float, kPadAxisCount> padAxes_{};
  std::vector<Touch> touches_;
  std::vector<int> endNext_;  // fingers that began and ended within this frame
  std::vector<PointerEvent> pointerEvents_;
  float pointerX_ = 0, pointerY_ = 0;
  bool touchSupported_ = false;
  bool focusLost_ = false;
  bool pointerOnControl_ = false;
  bool listenAsked_ = false;  // for the next frame
  bool listening_ = false;    // this frame
  std::optional<Key> heard_;
  std::optional<InputDevice> lastDevice_;
  std::array<bool, kKeyCount> heldBack_{};  // heard while listening, until they go up
  InputMapping mapping_;
  InputMapping defaultMapping_;
  std::vector<std::string> withheldButtons_;
  bool withholdPointer_ = false;
  std::vector<PointerEvent> noPointerEvents_;
};

}  // namespace engine
