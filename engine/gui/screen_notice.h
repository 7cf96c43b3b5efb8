#pragma once

#include <string>

#include "engine/core/module.h"
#include "engine/draw/draw_list.h"

namespace engine {

class Engine;

/// One short message over everything else on the screen for a few seconds of real time (a
/// save that failed, say), whatever scene runs and even while the game is paused. The renderer
/// draws it after the GUI; it takes no input.
class ScreenNotice final : public Module {
 public:
  static constexpr float kSeconds = 5;

  explicit ScreenNotice(Engine& engine) : engine_(engine) {}

  /// Shows `text` from this frame on for `seconds`; it replaces a notice that still shows.
  void show(std::string text, float seconds = kSeconds);
  [[nodiscard]] bool showing() const;
  [[nodiscard]] const std::string& text() const { return text_; }

  /// Lays the notice out for the screen's size now.
  void guiPasses() override;
  /// Hands the passes' draw list to the frame being drawn.
  void drawScreen(Frame& frame) override;
  /// This frame's notice in screen pixels: a dark band and the text; empty when none shows.
  [[nodiscard]] const DrawList& drawList() const { return drawList_; }

 private:
  Engine& engine_;
  std::string text_;
  float until_ = 0;  // real time since start
  DrawList drawList_;
};

}  // namespace engine
