#pragma once

#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/draw/draw_list.h"
#include "engine/widgets/widget_space.h"

namespace engine {

class Button;
class Component;
class Engine;
class Object;
class Widget;

/// Runs the widgets of the scene. After the per-frame hooks (and the tweens, when that module
/// was added first) it hit-tests the frame's pointer and touch events against the active
/// buttons, front to back, turns press-and-release on one button into a click, and marks the
/// button under the mouse as hovered. In the GUI passes it builds the draw list of every
/// active widget; the renderer draws it over the world and under the immediate-mode GUI.
///
/// It also keeps which device leads the highlight: a pointer or touch event hands it to the
/// pointer (buttons light under the mouse), a key or pad press, or a stick or arrow leaving
/// rest, to the keys (buttons light where key navigation put them). The keys lead at first.
///
/// Order: parents before children, siblings as they were added, roots in creation order; what
/// is drawn later lies in front and gets the pointer first. Widgets on inactive objects, and
/// disabled buttons, neither draw nor take the pointer.
class WidgetCanvas final : public Module {
 public:
  explicit WidgetCanvas(Engine& engine);
  WidgetCanvas(const WidgetCanvas&) = delete;
  WidgetCanvas& operator=(const WidgetCanvas&) = delete;

  void lateUpdate(float scaledDelta) override;
  void guiPasses() override;
  /// Hands the passes' draw list to the frame being drawn.
  void drawScreen(Frame& frame) override;

  /// What the last GUI pass drew, in the platform's screen pixels.
  [[nodiscard]] const DrawList& drawList() const { return drawList_; }
  /// The widget space of the screen as it is now.
  [[nodiscard]] WidgetSpace space() const;
  /// The button that would take a pointer at this screen pixel now: the front-most widget there
  /// that catches the pointer, if it is a button that takes clicks; else nullptr.
  [[nodiscard]] Button* buttonAt(const Vec2& pixel) const;
  /// Whether a widget at this pixel catches the pointer (a button, or a panel that blocks it):
  /// a press there is the widgets'.
  [[nodiscard]] bool controlAt(const Vec2& pixel) const override;
  /// A widget's object joins the canvas when the widget wakes: only those objects are laid out,
  /// so a level of thousands of blocks costs the canvas nothing.
  void enlist(Object& o);
  /// Whether the pointer was used after the keys, and so owns the buttons' highlight.
  [[nodiscard]] bool pointerLeads() const { return pointerLeads_; }

  // Scanning: a switch steps the keys' highlight over the buttons the screen shows and presses
  // the lit one, the way key navigation would.
  /// The buttons that take clicks and that the screen shows now, in reading order (see
  /// engine::readingOrder): active, enabled and interactable, at least half on the screen, and
  /// not covered at their centre by a widget in front that catches the pointer (a panel shown
  /// over them).
  [[nodiscard]] std::vector<Button*> shownButtons() const;
  /// The first of shownButtons() that the keys light (Button::setHighlighted); none: nullptr.
  [[nodiscard]] Button* keyHighlight() const;
  /// Hands the highlight to the keys and moves it to the shown button after the lit one in
  /// reading order, going round (the first one when none is lit); the other shown buttons go
  /// dark. Returns the button now lit, or nullptr when the screen shows none.
  Button* stepHighlight();
  /// Clicks the keys' highlighted shown button as "Submit" does on a navigated group (its
  /// click message); false when none is lit.
  bool pressHighlight();
  /// How much larger than their looks' size the widgets' texts are drawn (1: as the looks say).
  /// Boxes keep their size: a text that no longer fits shrinks where its look says shrinkToFit.
  void setTextScale(float scale) { textScale_ = scale > 0 ? scale : 1; }
  [[nodiscard]] float textScale() const { return textScale_; }

 private:
  struct Placed {
    Object* object;
    Component* component;
    Widget* widget;
    Rect box;             // screen pixels
    float pixelsPerUnit;  // the screen's, times the object's scale
    std::size_t end;      // index after the last widget of its object's subtree
  };
  struct Press {
    int pointer;  // -1 the mouse, else a finger
    ObjectRef button;
  };

  void place(std::vector<Placed>& out) const;
  void placeTree(Object& o, const WidgetSpace& space, std::vector<Placed>& out) const;
  [[nodiscard]] static Button* hit(const std::vector<Placed>& placed, const Vec2& pixel);
  void pointerDown(int pointer, const Vec2& at);
  void pointerUp(int pointer, const Vec2& at, bool cancelled);

  Engine& engine_;
  DrawList drawList_;
  std::vector<Placed> placed_;  // reused; valid within one pass
  std::vector<std::size_t> open_;    // reused: the widgets painting, whose children come next
  std::vector<ObjectRef> enlisted_;  // roots of the trees that hold widgets, in waking order
  bool stale_ = true;           // a click ran code that may have moved or shown widgets
  std::vector<Press> presses_;
  std::optional<Vec2> mouse_;  // where the mouse was last seen; none once a finger is used
  bool pointerLeads_ = false;
  bool axesAtRest_ = true;  // "Horizontal" and "Vertical" both at 0 last frame
  float textScale_ = 1;
};

}  // namespace engine
