#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/gui/gui_navigation.h"
#include "engine/gui/style.h"
#include "game/custom/custom_levels.h"

namespace engine {
class Texture;
}  // namespace engine

namespace game {

/// The "My levels" page (scene "MyLevels"), reached from both menus: the player's own levels
/// with their title, world, whether each is a draft or published, best points and stars, and
/// for each Play, Edit, Export and Delete (asking first); "New level", how to import one, and
/// the way back to the menu. Drawn with the immediate-mode GUI, so the pointer, touch, the keys
/// and pads (the arrows move the highlight, Return or A presses, the back keys go back) and
/// the switch all work it.
class MyLevelsScreen final : public engine::Behaviour {
 public:
  static constexpr std::size_t kRowsPerPage = 5;

  engine::GuiStyle ButtonStyle;
  engine::GuiStyle CardStyle;
  std::shared_ptr<const engine::Texture> Star;
  std::shared_ptr<const engine::Texture> StarOff;

  void start() override;
  void update() override;
  void onGui() override;

 private:
  void reload();
  void row(const CustomLevel& level, float y);
  void confirmCard();
  void edit(const std::string& id);
  void exportLevel(const CustomLevel& level);
  void importLevel();

  std::vector<CustomLevel> levels_;
  std::size_t page_ = 0;
  std::optional<std::string> deleting_;  // the level whose deletion is being asked about
  std::string message_;
  engine::GuiNavigator navigator_;
};

}  // namespace game
