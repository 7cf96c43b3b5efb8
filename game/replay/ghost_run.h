#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/replay/ghost_track.h"
#include "game/replay/replay_file.h"

namespace engine {
class Engine;
}

namespace game {

class RotateCannon;

/// The best kept run of the level being played, to measure a run against as it goes: a
/// readout beside the HUD says how far ahead or behind it the player is (GhostReadout), and,
/// with the option on, its beam is drawn faintly (GhostBeam).
struct GhostRun {
  GhostTrack track;
  ReplayResult best;

  /// The best kept run of `level` in the engine's data folder, when its replay holds a track
  /// and was recorded against the level's files as they are now; none otherwise, and none
  /// while a replay plays. A damaged or unreadable replay is no ghost (and is left alone).
  [[nodiscard]] static std::optional<GhostRun> load(engine::Engine& engine,
                                                    const std::string& level);

  /// Puts the ghost of `cannon`'s level beside it, when there is one: objects of their own,
  /// gone with the level.
  static void attach(RotateCannon& cannon);
};

}  // namespace game
