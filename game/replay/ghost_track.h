#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

/// Where the beam stood at one moment of a run: from the muzzle to its far end, in world units.
struct GhostBeamSample {
  float at = 0;  ///< seconds of game time since the level started
  float fromX = 0, fromY = 0, toX = 0, toY = 0;
  friend bool operator==(const GhostBeamSample&, const GhostBeamSample&) = default;
};

/// What a run looked like from outside, kept with its replay so a later run of the level can be
/// measured against it without playing it again: the points at each whole second of game time,
/// and the beam while it showed, a sample every kBeamStep seconds.
///
/// In the replay file it is the object "ghost":
///
///     "ghost": {"points": [0, 0, 10, 10, 25], "beam": [[3.217, 0, 3.7, 1.5, -2.25], ...]}
///
/// (a beam sample is [at, fromX, fromY, toX, toY]; times to the millisecond, places to a
/// hundredth). A replay without it shows no ghost.
struct GhostTrack {
  static constexpr float kBeamStep = 0.1f;
  /// Samples closer than this are one showing of the beam, drawn moving from one to the next;
  /// a sample with none that close after it shows this long (the beam went out).
  static constexpr float kBeamHold = 0.2f;
  /// Samples a track may hold at most: beyond ten hours at ten a second, a file is damaged.
  static constexpr std::size_t kMostSamples = 360000;

  std::vector<int> points;  ///< points[k]: the points after k seconds
  std::vector<GhostBeamSample> beam;

  [[nodiscard]] bool empty() const { return points.empty() && beam.empty(); }

  /// Notes the run at `seconds` into it: `points` at each whole second reached, and the beam
  /// when it shows, at most every kBeamStep seconds.
  void note(float seconds, int points, const std::optional<GhostBeamSample>& beamNow);

  /// The points at `seconds` into the run; after its last second, `after` (the run's result).
  [[nodiscard]] int pointsAt(float seconds, int after) const;
  /// The beam at `seconds` into the run, moving in a straight line from one sample to the
  /// next; none when it did not show then.
  [[nodiscard]] std::optional<GhostBeamSample> beamAt(float seconds) const;

  [[nodiscard]] nlohmann::ordered_json toJson() const;
  /// Throws ReplayError ("LABEL: ghost.beam[3] is ...") when `doc` is not a track.
  [[nodiscard]] static GhostTrack fromJson(const nlohmann::json& doc, const std::string& label);

  friend bool operator==(const GhostTrack&, const GhostTrack&) = default;
};

}  // namespace game
