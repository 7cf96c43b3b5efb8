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
  /// The generator's next 64 bits. std::mt19937_64 gives the same on every standard library,
  /// which its distributions do not: what must come out the same everywhere is made from these.
  [[nodiscard]] std::uint64_t bits() { return gen_(); }
  /// A float in [min, max].
  [[nodiscard]] float range(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(gen_);
  }

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
