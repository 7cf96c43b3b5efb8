#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/draw/draw_list.h"
#include "engine/gui/gui_matrix.h"
#include "engine/gui/gui_navigation.h"
#include "engine/gui/style.h"

namespace engine {

class Behaviour;
class Engine;
class Object;
class Texture;

/// The event a GUI pass handles.
struct GuiEvent {
  enum class Type { Repaint, PointerDown, PointerUp, PointerMove, Used };
  Type type = Type::Repaint;
  Vec2 screen;  ///< pointer position in screen pixels
  int pointerId = -1;  ///< -1 the mouse, else a finger
};

/// The immediate-mode GUI. Every frame it runs one pass per queued pointer or touch event and
/// then one repaint pass; in each pass the behaviours with a GUI hook run their onGui() in depth
/// order (lower depth in front: events go front to back and a control that takes an event stops
/// it for the rest; repaint goes back to front). Inside onGui() a behaviour calls the controls
/// below; buttons return true in the pass that completes their click (press and release on the
/// same control). The matrix and the skin start afresh for every behaviour's pass; its depth is
/// the one it last set (0 until it sets one). Equal depths keep creation order in every pass.
///
/// A button is known by its id: the id scopes open around it plus its key, which is the `key`
/// argument when given, else its text, else its picture's name, else its style's name. Two
/// buttons of one behaviour that still share an id are told apart by their order among
/// themselves, so give repeated or unnamed buttons a key or a scope of their own.
///
/// Keys and pads reach the buttons through the focus: moveFocus() highlights the nearest button
/// on the screen in a direction, and the focused button is clicked when "Submit" is released.
/// Nothing has the focus until the first move; any pointer or touch event hides the highlight,
/// and the next move shows it again. While it shows, a button that leaves the screen (its
/// screen slid away) hands it to the first button its behaviour draws on the screen; a
/// destroyed behaviour takes the highlight with it. The GUI draws the highlight itself, over
/// everything: the button style's focus frame (GuiStyle::focusFrame), else a plain gold
/// frame, so every skin has one. While the highlight shows, the pointer's hover lights nothing:
/// one button at a time looks chosen, the one the last device used chose.
class Gui final : public Module {
 public:
  explicit Gui(Engine& engine);
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;
  ~Gui() override;

  // --- inside onGui() ------------------------------------------------------------------------
  [[nodiscard]] const GuiEvent& event() const { return event_; }
  void setMatrix(const GuiMatrix& m) { matrix_ = m; }
  [[nodiscard]] const GuiMatrix& matrix() const { return matrix_; }
  /// The calling behaviour's depth; it orders the next passes (this one is already ordered).
  void setDepth(int depth);
  void setSkin(std::shared_ptr<const GuiSkin> skin);
  [[nodiscard]] const GuiSkin& skin() const;

  /// Opens an id scope: the buttons until the matching popId() get ids of their own, so equal
  /// keys in different scopes stay apart. Scopes nest; each behaviour's pass starts with none.
  void pushId(std::string_view key);
  void pushId(int key);
  void popId();

  void label(const Rect& r, std::string_view text, const GuiStyle& style);
  bool button(const Rect& r, std::string_view text, const GuiStyle& style,
              std::string_view key = {});
  /// A picture button in the skin's button style.
  bool button(const Rect& r, const std::shared_ptr<const Texture>& picture,
              std::string_view key = {});
  bool button(const Rect& r, const std::shared_ptr<const Texture>& picture, const GuiStyle& style,
              std::string_view key = {});
  /// Stretches the picture over the rectangle.
  void drawTexture(const Rect& r, const std::shared_ptr<const Texture>& picture);
  /// Fills the rectangle with a colour, blended (a band behind text).
  void fillRect(const Rect& r, const Color& color);
  void box(const Rect& r, std::string_view text, const GuiStyle& style);

  // Automatic layout: areas hold rows (horizontal) and columns (vertical) of controls placed one
  // after another with the style's margins; fixed spaces push the next control along, flexible
  // spaces share the room left over. A control's size is the style's fixed size, else its
  // content's (text measure or picture size) plus padding. Repaint places everything once the
  // outermost area has closed; pointer passes hit-test the places of the behaviour's previous
  // pass (what is on the screen). Layout calls outside an area go into one covering the screen.
  // See engine/gui/gui_layout.h for the rules.
  void beginArea(const Rect& r);
  void endArea();
  void beginHorizontal();
  void endHorizontal();
  void beginVertical();
  void endVertical();
  void space(float units);
  void flexibleSpace();
  void layoutLabel(std::string_view text, const GuiStyle& style);
  bool layoutButton(std::string_view text, const GuiStyle& style, std::string_view key = {});
  bool layoutButton(const std::shared_ptr<const Texture>& picture, const GuiStyle& style,
                    std::string_view key = {});

  // --- keys and pads (any time, e.g. from an update hook) ------------------------------------
  /// Shows the highlight and moves it to the nearest button in `direction` among the buttons
  /// the last repaint drew on the screen (see nearestInDirection); it stays when there is none.
  /// With nothing focused, or the focused button gone from the screen, the first button drawn
  /// on the screen takes it instead; a move that only shows a hidden highlight moves nothing.
  void moveFocus(GuiDirection direction);
  /// Inside onGui(), every repaint while it wants them: the keys reach only the calling
  /// behaviour's buttons (a screen in front of the rest, like a pause screen). When the hold
  /// begins, or finds the highlight elsewhere, the highlight goes to its first button on the
  /// screen and shows; after that it moves, hides and comes back as usual.
  void holdFocus();
  /// Inside onGui(): the focused button of this behaviour's pass is pressed by letting go of
  /// the input mapping's button `name` instead of "Submit" (a screen whose "Submit" already
  /// means something else, like a paused level's fire). For the rest of the pass. An empty
  /// name: nothing presses it, for a screen that reads its keys itself.
  void pressFocusWith(std::string_view name);
  /// Inside onGui(): a press on the buttons drawn for the rest of this behaviour's pass is the
  /// button's and the game's alike: such buttons do not claim it (see controlAt), so the
  /// named buttons and touches still see it.
  void letPressesThrough();
  /// Inside onGui(): the next button takes the pointer only; the keys' highlight passes it by
  /// (a whole card that is also a button, whose own buttons are what the keys are for).
  void pointerOnlyNext();
  /// Inside onGui(), in a repaint: the next button takes the focus, shown or not as it was.
  /// While that button is not yet on the screen (its screen still sliding in) the highlight
  /// waits for it instead of wandering to another button; a move gives up the wait.
  void focusNext();
  /// Shows the highlight and steps it to the next button in reading order (see readingOrder)
  /// among the buttons the last repaint drew on the screen, going round from the last to the
  /// first; the buttons moveFocus would pass by (pointerOnlyNext, or outside a holdFocus) are
  /// passed by here too. With nothing focused, or the focused button gone from the screen, the
  /// first button takes it. For a switch that scans the screen.
  void stepFocus();
  /// Clicks the focused button in the next repaint, exactly as letting go of its press button
  /// ("Submit", or what pressFocusWith names) does, whichever button that is (also on a screen
  /// whose keys press nothing). Nothing happens while the highlight is hidden, or when the
  /// focused button is not drawn in that repaint.
  void pressFocus();
  /// How many buttons the keys reach on the screen now (drawn by the last repaint, within a
  /// holdFocus), and a hash of which they are: it changes when another screen shows.
  [[nodiscard]] std::size_t focusTargetCount() const;
  [[nodiscard]] std::uint64_t focusTargetsHash() const;
  /// Shows the highlight where the focus is, as a move would, without moving it.
  void showFocus();
  /// Where the shown highlight sits, in screen pixels; none while hidden or nothing is focused.
  [[nodiscard]] std::optional<Rect> focusRect() const;

  // --- the engine side -----------------------------------------------------------------------
  void guiPasses() override;
  /// Hands the passes' draw list to the frame being drawn.
  void drawScreen(Frame& frame) override;
  /// Forgets the depth, layout, pressed and focused control of the object's behaviours.
  void onObjectDestroyed(Object& object) override;
  /// What the last repaint pass drew.
  [[nodiscard]] const DrawList& drawList() const { return drawList_; }
  /// Whether the pixel lies on a button that the last repaint pass drew, other than those
  /// drawn after letPressesThrough().
  [[nodiscard]] bool controlAt(const Vec2& pixel) const override;
  /// Text size in reference units for layout; the renderer installs a real measure. The default
  /// guesses 0.55 x font size per character and 1.2 x font size per line.
  using TextMeasure = std::function<Vec2(std::string_view text, const GuiStyle& style)>;
  void setTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }
  /// How much larger than its style's size every control's text is drawn and measured (1: as
  /// the style says). Controls keep their rectangles: a text that no longer fits shrinks where
  /// its style says shrinkToFit.
  void setTextScale(float scale) { textScale_ = scale > 0 ? scale : 1; }
  [[nodiscard]] float textScale() const { return textScale_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Engine& engine_;
  GuiEvent event_;
  GuiMatrix matrix_;
  DrawList drawList_;
  TextMeasure measure_;
  float textScale_ = 1;
};

/// An id scope for as long as it lives: pushId on construction, popId when it goes.
class GuiIdScope final {
 public:
  GuiIdScope(Gui& gui, std::string_view key) : gui_(gui) { gui_.pushId(key); }
  GuiIdScope(Gui& gui, int key) : gui_(gui) { gui_.pushId(key); }
  GuiIdScope(const GuiIdScope&) = delete;
  GuiIdScope& operator=(const GuiIdScope&) = delete;
  ~GuiIdScope() { gui_.popId(); }

 private:
  Gui& gui_;
};

}  // namespace engine
