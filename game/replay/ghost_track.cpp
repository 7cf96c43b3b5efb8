/*
 * Records a run's points and beam while it is played, answers what they were at a given second,
 * and turns them into JSON and back. Beam samples stand in order of time, because the binary
 * search in beamAt needs it: note drops a sample that is not later than the last, and fromJson
 * refuses a file that goes backwards.
 */
#include "game/replay/ghost_track.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "game/replay/replay_file.h"

namespace game {
namespace {

using Json = nlohmann::json;

/// Rounded to `per` a unit, as the file writes it: short, and read back the same.
double rounded(float v, double per) { return std::round(static_cast<double>(v) * per) / per; }

// A place far past any field, and a time far past any level: beyond them a file is damaged.
constexpr double kMostPlace = 1e4;
constexpr double kMostSeconds = 1e6;

}  // namespace

void GhostTrack::note(float seconds, int pointsNow, const std::optional<GhostBeamSample>& beamNow) {
  // Put this way round, the test turns away NaN as well as negative times.
  if (!(seconds >= 0)) return;
  // The loop fills whole seconds a long frame jumped over: with 3 entries held, a call at 4.2 adds
  // entries 3 and 4, both with the points of now.
  while (points.size() < kMostSamples && static_cast<float>(points.size()) <= seconds)
    points.push_back(pointsNow);
  if (!beamNow || beam.size() >= kMostSamples) return;
  // A hair under the step, so frames of exactly a step's length each give a sample.
  if (!beam.empty() && seconds - beam.back().at < kBeamStep * 0.99f) return;
  // The caller's own `at` is not used; the sample takes the time of this call.
  GhostBeamSample b = *beamNow;
  b.at = seconds;
  beam.push_back(b);
}

int GhostTrack::pointsAt(float seconds, int after) const {
  if (!(seconds >= 0)) return points.empty() ? after : points.front();
  // The fraction is cut off, so 3.9 reads points[3], the last whole second reached.
  const auto k = static_cast<std::size_t>(seconds);
  return k < points.size() ? points[k] : after;
}

std::optional<GhostBeamSample> GhostTrack::beamAt(float seconds) const {
  // Finds the first sample later than `seconds`, so the one before it is the latest at or before
  // that time.
  const auto next = std::upper_bound(beam.begin(), beam.end(), seconds,
                                     [](float t, const GhostBeamSample& b) { return t < b.at; });
  if (next == beam.begin()) return std::nullopt;
  const GhostBeamSample& s = *(next - 1);
  if (next != beam.end() && next->at - s.at <= kBeamHold) {
    // The divisor is above zero, as s.at <= seconds < next->at. With samples at 1.0 and 1.1, a
    // time of 1.05 gives 0.5, halfway between them.
    const float f = (seconds - s.at) / (next->at - s.at);
    const auto mix = [f](float a, float b) { return a + (b - a) * f; };
    return GhostBeamSample{seconds, mix(s.fromX, next->fromX), mix(s.fromY, next->fromY),
                           mix(s.toX, next->toX), mix(s.toY, next->toY)};
  }
  // Reached when no sample follows closely: with samples at 1.0 and 3.0, the first stands still at
  // 1.15 and is gone at 1.25.
  if (seconds - s.at > kBeamHold) return std::nullopt;
  return s;
}

nlohmann::ordered_json GhostTrack::toJson() const {
  nlohmann::ordered_json beams = nlohmann::ordered_json::array();
  for (const GhostBeamSample& b : beam)
    beams.push_back({rounded(b.at, 1000), rounded(b.fromX, 100), rounded(b.fromY, 100),
                     rounded(b.toX, 100), rounded(b.toY, 100)});
  return {{"points", points}, {"beam", std::move(beams)}};
}

GhostTrack GhostTrack::fromJson(const Json& doc, const std::string& label) {
  // It throws on each call, so code after a check can rely on it, such as using `points` once it
  // is known not to be end().
  const auto fail = [&label](const std::string& place, const std::string& what) {
    throw ReplayError(label + ": ghost" + place + " " + what);
  };
  if (!doc.is_object()) fail("", "is not an object");
  GhostTrack t;
  const auto points = doc.find("points");
  const auto beam = doc.find("beam");
  if (points == doc.end()) fail(".points", "is missing");
  if (beam == doc.end()) fail(".beam", "is missing");
  if (!points->is_array()) fail(".points", "is not an array");
  if (!beam->is_array()) fail(".beam", "is not an array");
  if (points->size() > kMostSamples) fail(".points", "is too long");
  if (beam->size() > kMostSamples) fail(".beam", "is too long");
  for (std::size_t i = 0; i < points->size(); ++i) {
    const Json& p = (*points)[i];
    // The range is tested on the wide value, because get<int> would narrow without a word:
    // 3000000000 is refused here. Unsigned values have their own branch, so one too big for a
    // signed 64-bit number does not turn negative first.
    const bool whole = p.is_number_integer() &&
                       (p.is_number_unsigned()
                            ? p.get<unsigned long long>() <=
                                  static_cast<unsigned long long>(std::numeric_limits<int>::max())
                            : p.get<long long>() >= std::numeric_limits<int>::min() &&
                                  p.get<long long>() <= std::numeric_limits<int>::max());
    if (!whole) fail(".points[" + std::to_string(i) + "]", "is not a whole number");
    t.points.push_back(p.get<int>());
  }
  float last = 0;
  for (std::size_t i = 0; i < beam->size(); ++i) {
    const std::string place = ".beam[" + std::to_string(i) + "]";
    const Json& b = (*beam)[i];
    if (!b.is_array() || b.size() != 5) fail(place, "is not [at, fromX, fromY, toX, toY]");
    std::array<float, 5> v{};
    for (std::size_t j = 0; j < 5; ++j) {
      if (!b[j].is_number()) fail(place, "is not [at, fromX, fromY, toX, toY]");
      const double d = b[j].get<double>();
      const double most = j == 0 ? kMostSeconds : kMostPlace;
      if (!std::isfinite(d) || d > most || d < (j == 0 ? 0 : -most)) fail(place, "is out of range");
      v[j] = static_cast<float>(d);
    }
    // Equal times pass; only a step back is refused.
    if (v[0] < last) fail(place, "is out of order");
    last = v[0];
    t.beam.push_back({v[0], v[1], v[2], v[3], v[4]});
  }
  return t;
}

}  // namespace game
