#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace game {

/// The counters of the player's totals, in the order the file and the statistics screen list
/// them.
enum class Counter : unsigned char {
  levelsWon,      ///< finished levels that reached their target, once per win
  sweetsCaught,   ///< sweets the beam pulled in
  clocksCaught,   ///< clocks
  giftsCaught,    ///< gift boxes, whatever they paid
  soursCaught,    ///< sour blobs
  bombsBurst,     ///< bombs and timer bombs that burst, caught or by their countdown
  secondsPlayed,  ///< real seconds of play in levels, from "GO!" to the end, pauses left out
};
inline constexpr std::size_t kCounterCount = 7;

/// The player's totals over every run of the game, kept as "stats.json" beside the progress:
///
///     {"version": 1, "levelsWon": 12, "sweetsCaught": 340, "clocksCaught": 41,
///      "giftsCaught": 18, "soursCaught": 9, "bombsBurst": 22, "secondsPlayed": 5230}
///
/// Every counter is a whole number from 0 to INT_MAX; one the file leaves out reads as 0.
struct PlayTotals {
  static constexpr int kVersion = 1;

  std::array<int, kCounterCount> values{};

  [[nodiscard]] int operator[](Counter c) const { return values[static_cast<std::size_t>(c)]; }
  [[nodiscard]] int& operator[](Counter c) { return values[static_cast<std::size_t>(c)]; }
  /// Adds `n` (at least 0) to one counter, stopping at INT_MAX.
  void add(Counter c, int n);
  [[nodiscard]] bool empty() const;

  /// The counter's field name in the file ("levelsWon").
  [[nodiscard]] static std::string_view fieldName(Counter c);

  /// The file's bytes.
  [[nodiscard]] std::string toText() const;
  /// The totals in a file's bytes; throws XmlError (kind Damaged) "LABEL: WHERE is WHAT" for
  /// anything but a version-1 object of whole counters from 0 to INT_MAX.
  [[nodiscard]] static PlayTotals fromText(std::string_view bytes, std::string_view label);

  /// Each counter the higher of the two.
  [[nodiscard]] static PlayTotals higher(PlayTotals a, const PlayTotals& b);
  /// Each counter the sum of the two, stopping at INT_MAX.
  [[nodiscard]] static PlayTotals sum(PlayTotals a, const PlayTotals& b);

  friend bool operator==(const PlayTotals&, const PlayTotals&) = default;
};

}  // namespace game
