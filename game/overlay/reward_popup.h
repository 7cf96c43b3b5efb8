#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/static_event.h"

namespace engine {
class Strings;
}

namespace game {

/// A short "+N" / "-N" / "+Ns" label where a caught block pays: it stands beside the cannon,
/// rises and fades over `kSeconds` of game time, then goes. Made by `RewardPopups`.
class RewardPopup final : public engine::Behaviour {
 public:
  static constexpr float kSeconds = 0.8f;
  static constexpr float kRise = 1.2f;  ///< world units risen over its life

  void update() override;

  /// The text a payout shows, in `words`: "+10", "-5" for points, "+5s" for seconds.
  [[nodiscard]] static std::string textFor(const engine::Strings& words, int different,
                                           bool seconds);

 private:
  float age = 0;
  engine::Vec3 startPosition{};
  bool started = false;
};

/// Makes a `RewardPopup` for every payout of a caught block: each score change (sweets, gifts,
/// sour blobs) and each time gain (clocks, gifts). The clock's tick makes none.
class RewardPopups final : public engine::Behaviour {
 public:
  /// The cannon's muzzle, which the caught block reaches as it pays: the label stands beside
  /// the cannon on the muzzle's side, at the muzzle's height.
  engine::ObjectRef Muzzle;
  /// World rectangle (x, y of its lower left corner, width, height) that no label ever covers:
  /// the cannon with its base, the barrel's whole swing, the bear and the lever.
  engine::Rect KeepClear{-2.75f, 3.7f, 4.95f, 3.3f};
  /// World height that no label rises past, so it stays under the overlay's texts.
  float Ceiling = 5.85f;
  engine::Color PointsColor{1.0f, 0.86f, 0.25f, 1};  ///< gains of points: gold
  engine::Color SourColor{0.55f, 0.85f, 0.2f, 1};    ///< losses: the sour blob's green
  engine::Color TimeColor{0.45f, 0.85f, 1.0f, 1};    ///< seconds: the clock's blue
  float Size = 0.7f;                                 ///< letter height, world units

  void start() override;
  void onDestroy() override;

  /// Where a label of `text` starts (its centre) for a catch at `muzzle`: beside `KeepClear`,
  /// left of it when the muzzle is left of its middle, else right, never lower than needed.
  /// Over its whole rise the label's box stays out of `KeepClear` and under `Ceiling`.
  [[nodiscard]] engine::Vec3 placeFor(const engine::Vec3& muzzle, const std::string& text) const;
  /// The box a label of `text` takes in the world, a little larger than the glyphs.
  [[nodiscard]] engine::Vec2 boxFor(const std::string& text) const;

 private:
  void Score_OnScoreChanged(int total, int different);
  void Score_OnTimeChanged(int total, int different);
  void popup(const std::string& text, const engine::Color& color);

  engine::Connection scoreChangedConnection;
  engine::Connection timeChangedConnection;
};

}  // namespace game
