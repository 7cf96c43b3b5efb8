#include "game/overlay/loading_words.h"

#include <array>

#include "engine/assets/strings.h"
#include "engine/gui/gui.h"

namespace game {
namespace {

// The band's picture is 1920 x 200; its word sits between the two striped edges and between
// the rows of sweets at either side of the middle.
constexpr float kBandHeight = 200;
constexpr float kWordTop = 40, kWordHeight = 120, kWordWidth = 720;

}  // namespace

void LoadingWords::draw(engine::Gui& gui, const engine::Strings& words, const engine::Rect& band,
                        const engine::GuiStyle& face, const engine::GuiStyle& ink) {
  const float k = band.height / kBandHeight;
  const engine::Rect word{band.x + (band.width - kWordWidth * k) / 2, band.y + kWordTop * k,
                          kWordWidth * k, kWordHeight * k};
  const std::string_view text = words.text(kKey);
  const float r = kRimUnits * k;
  const float d = r * 0.7071f;
  const std::array<engine::Vec2, 8> rim{
      {{-r, 0}, {r, 0}, {0, -r}, {0, r}, {-d, -d}, {d, -d}, {-d, d}, {d, d}}};
  for (const engine::Vec2& o : rim)
    gui.label({word.x + o.x, word.y + o.y, word.width, word.height}, text, ink);
  gui.label(word, text, face);
}

}  // namespace game
