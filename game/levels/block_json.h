#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace game {

/// The kinds of block a level is made of, each as its art draws it (assets/art/candy_*.svg).
enum class LevelBlockKind { sweet, clock, gift, sour, bomb, timerBomb };

/// One block of a level's scene, with what the scene file says of it.
struct LevelBlockValues {
  LevelBlockKind kind = LevelBlockKind::sweet;
  std::string name;        ///< "Sweet3"
  std::string parentPath;  ///< the object it sits in ("Rail2"), empty at the top
  double x = 0, y = 0;     ///< its position (in its parent, for a block on a rail)
  int turnDegrees = 0;     ///< about z; 0 writes no rotation
  int points = 0;          ///< AddPoints: sweets, gift boxes, sour blobs
  int seconds = 0;         ///< AddTime: clocks, gift boxes
  int fuseSeconds = 30;    ///< ExplosionDelay: timer bombs, shown on their counter
  double weights = 3;      ///< how fast the cannon pulls it in (Weights x 1.5 units a second)
  double spriteSize = 1.1;
  double colliderSize = 1;
  /// The collider's size written as whole numbers ([1, 1, 1]), as the daily levels' rail sweets
  /// have it; otherwise as decimals ([1.0, 1.0, 1]).
  bool wholeCollider = false;
  /// Slides by (slideX, slideY) and back, pausing `delay` seconds at each end.
  bool slides = false;
  double slideX = 0, slideY = 0, delay = 0;
};

/// The scene's "Candy", the tag and the art of a kind of block.
[[nodiscard]] const char* candyOf(LevelBlockKind kind);
[[nodiscard]] const char* tagOf(LevelBlockKind kind);
[[nodiscard]] const char* artOf(LevelBlockKind kind);

/// The block's object as the shipped levels spell it: the Cube with its kind's fields, a timer
/// bomb's Counter child, the BoxCollider, the AudioSource and the Sprite.
[[nodiscard]] nlohmann::ordered_json levelBlockJson(const LevelBlockValues& values);

/// A rail: a MoveLoop object at (x, y) carrying `block` (its position then [0, 0, 0]), which
/// slides MoveLoop::kDistance along x and back.
[[nodiscard]] nlohmann::ordered_json levelRailJson(std::string_view name, double x, double y,
                                                   nlohmann::ordered_json block);
/// The rail's two path points, "From" and "To", under an object of their own.
[[nodiscard]] nlohmann::ordered_json levelPathJson(std::string_view name, double fromX,
                                                   double fromY, double toX, double toY);

}  // namespace game
