#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class AudioClip;
class Texture;
}  // namespace engine

namespace game {

/// The rest of a win or loss panel beside its "Score" label: the level's target, the best
/// points stored for the level, and on a win its stars, which pop in one after another, each
/// with a chime; the stars not earned stay dimmed.
class GuiResult final : public engine::Behaviour {
 public:
  /// Seconds from the panel's showing to the first star, and between two stars.
  static constexpr float kFirstStarDelay = 0.35f;
  static constexpr float kPopSeconds = 0.25f;

  engine::ObjectRef Target;  ///< a label: "Target 120"
  engine::ObjectRef Best;    ///< a label: "Best 230"
  /// The "assisted" badge beside the stars, shown for a result earned with an assist.
  engine::ObjectRef Assisted;
  /// Where the run placed among the level's records ("New record!", "2nd best", "3rd best"):
  /// an object whose direct child "Word" has the label; hidden when the run did not place.
  engine::ObjectRef Place;
  /// Star objects, each with a Panel whose picture is swapped; may be empty (the loss panel).
  std::vector<engine::ObjectRef> Stars;
  std::shared_ptr<const engine::Texture> Star, StarOff;
  std::shared_ptr<const engine::AudioClip> StarSound;  ///< played on the panel's AudioSource
  float StarDelay = 0.3f;                              ///< seconds between two stars

  /// Fills the texts and starts the stars: `stars` of Stars light up, the rest stay off; the
  /// badge shows with `assisted`. Showing it again (the level's end raised twice) changes
  /// nothing already shown.
  void show(int target, int best, int stars, bool assisted = false);
  /// Shows Place for a run that placed `place` (1 the best) in the level's record table, and
  /// hides it for none.
  void showPlace(std::optional<int> place);

  void update() override;

  /// How far star `i` has popped in: 0 not yet, 1 settled (for tests).
  [[nodiscard]] float starProgress(std::size_t i) const;
  [[nodiscard]] int starsShown() const { return earned; }

 private:
  void placeStar(std::size_t i);

  bool shown = false;
  int earned = 0;
  float clock = 0;
  int chimed = 0;  // stars whose chime has played
};

}  // namespace game
