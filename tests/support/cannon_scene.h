#pragma once

#include <string>

namespace testing_support {

/// A cannon ready to run a level, and the objects it needs; a JSON fragment of scene objects.
/// A "Candy" block far off keeps the level from ending early.
inline std::string cannonObjects(int levelTime = 60, int target = 50) {
  return R"({"name": "Cannon", "position": [0, 5, 0], "rotation": [0, 0, 180],
     "components": [{"type": "AudioSource"},
       {"type": "RotateCannon", "LevelTime": )" +
         std::to_string(levelTime) + R"(, "LevelMinScore": )" + std::to_string(target) + R"(,
        "Zvuky": ["time_gain", "burst", "click", "beam", "points_gain", "level_lost", "level_won",
                  "target_reached"],
        "StartTransform": "Cannon/Muzzle", "EndTransform": "Cannon/End", "Laser": "Cannon/Muzzle/Beam",
        "Player": "Player", "Paka": "Lever", "hviezdicky": "Sparkle"}],
     "children": [
       {"name": "Muzzle", "position": [0, 1, 0], "children": [
         {"name": "Beam", "active": false, "components": [{"type": "LineRenderer"},
           {"type": "LightningBolt", "target": "BeamEnd"}]}]},
       {"name": "End", "position": [0, 2, 0]}]},
    {"name": "BeamEnd"},
    {"name": "Player", "components": [{"type": "Animator"}]},
    {"name": "Lever", "components": [{"type": "Animator"}]},
    {"name": "Sparkle", "active": false},
    {"name": "FarAway", "tag": "Candy", "position": [500, -500], "components": [{"type": "Cube"}]})";
}

}  // namespace testing_support
