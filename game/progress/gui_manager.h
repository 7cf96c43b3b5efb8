#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/static_event.h"

namespace game {

/// Ends a level: when the clock runs out it stores the progress on a win and shows the win or
/// the loss panel with the points; the panels' buttons repeat the level, go on, go home, or
/// watch the run again.
class GuiManager final : public engine::Behaviour {
 public:
  /// Widget panels, inactive until the end; each has a direct child "Score" with a label.
  engine::ObjectRef WinPanel;
  engine::ObjectRef LostPanel;

  void start() override;
  void onDestroy() override;

  /// Loads the running level again, by its scene index.
  void OnRepeat();
  /// Loads the next level by name; after the last level there is none, and it goes home.
  void OnNext();
  /// Loads "Menu".
  void OnHome();
  /// Plays back the run just finished from its kept replay (the panel's "Watch" button, a
  /// direct child "Watch" of each panel, shown only when the run's replay can be played).
  void OnWatch();

  [[nodiscard]] int nextLevelNumber() const { return nextLevelInt; }
  [[nodiscard]] const std::string& nextLevelName() const { return nextLevel; }

  /// The number in a level scene's name: every "Level" removed, the rest read as a decimal
  /// integer ("Level07" gives 7). Throws std::runtime_error for a name without one.
  [[nodiscard]] static int levelNumber(const std::string& sceneName);
  /// Whether the scene is one of the numbered levels ("Level7"), whose results are kept.
  [[nodiscard]] static bool isNumberedLevel(const std::string& sceneName);

 private:
  void Score_OnTimeZero(int total, int different);

  int currentLevel = 0;
  int nextLevelInt = 0;
  std::string nextLevel;
  int storedBestScore = 0;  // the best score as the progress file holds it
  bool runRecorded = false;     // this run is in the level's record table
  std::optional<int> runPlace;  // where it placed there
  engine::Connection timeZeroConnection;
};

}  // namespace game
