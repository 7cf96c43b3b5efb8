#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace engine {
class Gui;
struct GuiStyle;
class Strings;
}  // namespace engine

namespace game {

/// The word on the loading band, drawn as text over the band's picture so that it speaks the
/// player's language: the face style's words inside a ring of the ink style's, as the band's
/// painted letters had their dark rim. The GUI draws no outlines, so the ring is the same words
/// drawn kRimUnits off in eight directions.
class LoadingWords final {
 public:
  static constexpr std::string_view kKey = "loading.text";
  static constexpr float kRimUnits = 6;

  /// Draws the word, in `words`, centred on `band`, the rectangle the band's picture covers
  /// (GUI units).
  static void draw(engine::Gui& gui, const engine::Strings& words, const engine::Rect& band,
                   const engine::GuiStyle& face, const engine::GuiStyle& ink);
};

}  // namespace game
