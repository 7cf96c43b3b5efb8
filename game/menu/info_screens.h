#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "game/menu/menu_pages.h"

namespace engine {
class Gui;
class Strings;
class Texture;
}  // namespace engine

namespace game {

/// The picture of that name, or null when there is none.
using PictureFinder =
    std::function<std::shared_ptr<const engine::Texture>(std::string_view name)>;

/// The touch menu's words over its credits band, in `words`: the band is 1920 by 500 units
/// from the current GUI origin, and its right end (from x 1680) is left for the back button.
void drawCreditsText(engine::Gui& gui, const engine::Strings& words);

/// A tutorial page over the tutorial card, in `words`, 1920 by 880 units from the current GUI
/// origin.
void drawTutorialPage(engine::Gui& gui, const engine::Strings& words, const TutorialPage& page,
                      const PictureFinder& picture);

}  // namespace game
