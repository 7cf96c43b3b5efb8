#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/widgets/text_look.h"
#include "engine/widgets/widget.h"

namespace engine {

class Texture;

/// A widget button. A click (press and release on the same button, mouse or finger) sends the
/// message "OnClick" to its object, as key navigation does: the button's own handler then runs
/// its click bindings, and any other behaviour there that handles "OnClick" runs as well. A
/// button that is not interactable, or not active and enabled, ignores clicks and the message.
///
/// Highlighted: by whichever the player used last (see WidgetCanvas::pointerLeads): the
/// pointer lights the button the mouse is over (unless `highlightEnabled` is off or it is not
/// interactable), the keys the one code has switched on with setHighlighted(true). So one
/// button at a time looks chosen, never one by the mouse and another by the keys.
class Button final : public Behaviour, public Widget {
 public:
  /// The message a click sends to the button's object.
  static constexpr const char* kClickMessage = "OnClick";

  Button();

  Vec2 size{320, 100};  ///< widget units
  std::shared_ptr<const Texture> picture;
  /// Shown instead of `picture` while highlighted; none: `picture`.
  std::shared_ptr<const Texture> highlightPicture;
  /// Drawn while highlighted over the button and everything on it (its children: a lock, a
  /// label), stretched over the button grown by a tenth of its size on every side so the art
  /// can follow the button's outline. None: nothing.
  std::shared_ptr<const Texture> focusFrame;
  Color color{1, 1, 1, 1};              ///< tint of the picture
  std::optional<Color> highlightColor;  ///< tint while highlighted; unset: `color`
  std::string text;
  /// The string table's words under this key, when it has them, stand in for `text`.
  std::string textKey;
  TextLook look;
  std::optional<Color> highlightTextColor;  ///< unset: the look's colour
  bool interactable = true;
  /// Off: the mouse hovering over it no longer highlights it (code still can).
  bool highlightEnabled = true;
  /// Run in order on every click; an exception in one is logged and the rest still run.
  std::vector<std::function<void()>> onClick;

  [[nodiscard]] bool highlighted() const;
  /// What the button says: the table's words for `textKey`, else `text`.
  [[nodiscard]] const std::string& shownText() const;
  /// The highlight that key navigation drives, apart from the mouse's hover.
  void setHighlighted(bool on) { forced_ = on; }
  /// The mouse is over it (and it takes clicks).
  [[nodiscard]] bool hovered() const { return hovered_; }

  void onDisable() override { hovered_ = false; }

  void awake() override;
  [[nodiscard]] Vec2 extent() const override { return size; }
  void paint(DrawList& out, const Rect& box, float pixelsPerUnit) const override;
  /// Even a button that takes no clicks covers what lies behind it.
  [[nodiscard]] bool catchesPointer() const override { return true; }
  void paintOver(DrawList& out, const Rect& box, float pixelsPerUnit) const override;

 private:
  friend class WidgetCanvas;
  void runBindings();

  bool forced_ = false;
  bool hovered_ = false;
};

}  // namespace engine
