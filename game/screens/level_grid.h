#pragma once

#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace game {

class LevelScores;

/// A level button of a page: the level it opens and what it shows.
struct LevelCell {
  int level = 0;        ///< the level it opens, which is also the level's scene index
  bool locked = false;  ///< beyond the player's progress: a press opens nothing
  int stars = 0;        ///< the most stars a win there earned; none while locked
  /// Those stars were earned with an assist: more than any win without one.
  bool assisted = false;
  /// The points of the level's best finished run, with or without an assist; none while locked
  /// or never finished.
  std::optional<int> best;
  friend bool operator==(const LevelCell&, const LevelCell&) = default;
};

/// The level grid that both menus show, once: pages of three rows of five level buttons, each
/// locked beyond the player's progress and showing the stars earned (the more of a level's
/// two records, the one earned without an assist on a tie), and what the buttons and the pages
/// say. Reads `engine`'s level scores (LevelScores::of). Cheap to make: the views make
/// one where they need it.
class LevelGrid final {
 public:
  static constexpr int kColumns = 5;
  static constexpr int kRows = 3;
  static constexpr int kCellsPerPage = kColumns * kRows;
  static constexpr int kLevelCount = 45;
  static constexpr int kPages = kLevelCount / kCellsPerPage;

  /// The grid open up to level `reached`, the highest the player may start (Levels::
  /// MaxAllowLevel(), or what a menu loaded when it started).
  LevelGrid(engine::Engine& engine, int reached);

  /// Cell `index` (row by row, from 0) of the page whose first cell opens level `first`.
  [[nodiscard]] LevelCell cell(int first, int index) const;

  /// The level the first cell of page `page` (1 to kPages) opens: 1, 16, 31.
  [[nodiscard]] static int firstLevel(int page) { return (page - 1) * kCellsPerPage + 1; }
  /// The page whose first cell opens level `first`.
  [[nodiscard]] static int pageOf(int first) { return (first - 1) / kCellsPerPage + 1; }
  /// What a level's button says: the level's number.
  [[nodiscard]] static std::string label(int level) { return std::to_string(level); }
  /// Which page of how many: "2/3".
  [[nodiscard]] static std::string pageText(int page);

 private:
  const LevelScores& scores_;
  int reached_;
};

}  // namespace game
