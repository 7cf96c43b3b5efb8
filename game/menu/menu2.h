#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

/// The main menu built from widget panels. It draws nothing: at start it readies the game
/// (time scale, progress, screen sleep), and its actions are bound by name to the panel's
/// buttons (new game, quit, the store's developer page).
class Menu2 final : public engine::Behaviour {
 public:
  /// Host of the store's web pages. Away from Android the button opens the game's own page
  /// (homePage()) instead.
  std::string StoreHost = "play.google.com";
  /// The publisher's developer identifier in the store.
  std::string DeveloperId = "Candy+Beam+Games";

  void start() override;

  /// Starts the first level, whatever the progress.
  void NewGame();
  /// Ends the application at once.
  void Quit();

  /// The developer page's address built from the two settings.
  [[nodiscard]] std::string developerPageUrl() const;
  /// The highest unlocked level as the start found it (at least 1).
  [[nodiscard]] int maxLevelAtStart() const { return maxLevel; }

 private:
  friend void registerSelectComponents(engine::ComponentRegistry& registry);

  /// Opens the store's developer page with the system's handler.
  void GooglePlay();
  /// Darkens the screen and loads the scene at `index` straight away.
  void loadLevel(int index);

  int maxLevel = 0;
};

}  // namespace game
