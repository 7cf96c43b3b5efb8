#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/gui/draw_list.h"
#include "engine/gui/gui_matrix.h"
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

  void label(const Rect& r, std::string_view text, const GuiStyle& style);
  bool button(const Rect& r, std::string_view text, const GuiStyle& style);
  /// A picture button in the skin's button style.
  bool button(const Rect& r, const std::shared_ptr<const Texture>& picture);
  bool button(const Rect& r, const std::shared_ptr<const Texture>& picture, const GuiStyle& style);
  /// Stretches the picture over the rectangle.
  void drawTexture(const Rect& r, const std::shared_ptr<const Texture>& picture);
  /// drawTexture() for a full-screen picture: around the rectangle it also covers the rest of
  /// the screen, so a letterboxed screen shows no empty bands beside it.
  void drawBackdrop(const Rect& r, const std::shared_ptr<const Texture>& picture);
  void box(const Rect& r, std::string_view text, const GuiStyle& style);

  // Automatic layout: areas hold rows (horizontal) and columns (vertical) of controls placed one
  // after another with the style's margins; fixed spaces push the next control along, flexible
  // spaces share the room left over. A control's size is the style's fixed size, else its
  // content's (text measure or picture size) plus padding. Repaint places everything once the
  // outermost area has closed; pointer passes hit-test the places of the behaviour's previous
  // pass (what is on the screen). Layout calls outside an area go into one covering the
  // viewport's area.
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
  bool layoutButton(std::string_view text, const GuiStyle& style);
  bool layoutButton(const std::shared_ptr<const Texture>& picture, const GuiStyle& style);

  // --- the engine side -----------------------------------------------------------------------
  void guiPasses() override;
  /// Forgets the depth, layout and pressed control of the object's behaviours.
  void onObjectDestroyed(Object& object) override;
  /// What the last repaint pass drew.
  [[nodiscard]] const DrawList& drawList() const { return drawList_; }
  /// Text size in reference units for layout; the renderer installs a real measure. The default
  /// guesses 0.55 x font size per character and 1.2 x font size per line.
  using TextMeasure = std::function<Vec2(std::string_view text, const GuiStyle& style)>;
  void setTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Engine& engine_;
  GuiEvent event_;
  GuiMatrix matrix_;
  DrawList drawList_;
  TextMeasure measure_;
};

}  // namespace engine
