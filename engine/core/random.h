#pragma once

#include <cstdint>
#include <random>

namespace engine {

/// The game's random numbers; seeded from the command line so runs repeat.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }
  /// A whole number in [min, maxExclusive).
  [[nodiscard]] int range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(gen_);
  }
  /// A float in [min, max].
  [[nodiscard]] float range(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(gen_);
  }

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
