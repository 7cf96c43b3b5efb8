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
/// same control). The matrix, the skin and the depth start afresh for every behaviour's pass.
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
  /// The calling behaviour's depth; it orders the next passes.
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
  void box(const Rect& r, std::string_view text, const GuiStyle& style);

  // Automatic layout: areas hold rows (horizontal) and columns (vertical) of controls placed one
  // after another with the style's margins; fixed spaces push the next control along.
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
  /// What the last repaint pass drew.
  [[nodiscard]] const DrawList& drawList() const { return drawList_; }
  /// Text size in reference units for layout; the renderer installs a real measure.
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
