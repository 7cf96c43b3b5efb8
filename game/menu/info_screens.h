#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "game/menu/menu_pages.h"

namespace engine {
class Gui;
class Texture;
}  // namespace engine

namespace game {

/// The picture of that name, or null when there is none.
using PictureFinder =
    std::function<std::shared_ptr<const engine::Texture>(std::string_view name)>;

/// The touch menu's words over its credits band: the band is 1920 by 500 units from the
/// current GUI origin, and its right end (from x 1680) is left for the back button.
void drawCreditsText(engine::Gui& gui);

/// A tutorial page over the tutorial card, 1920 by 880 units from the current GUI origin.
void drawTutorialPage(engine::Gui& gui, const TutorialPage& page, const PictureFinder& picture);

}  // namespace game
