#pragma once

#include <map>
#include <string>
#include <string_view>

namespace game {

/// What the data folder's levels/index.json keeps of each custom level beside its scene file:
/// whether it is published, with the publish check's figures; and the number the next new
/// level takes, so that an id is never given twice (a removed level's records stay its own).
struct CustomIndex {
  static constexpr int kVersion = 1;

  struct Entry {
    bool published = false;
    int botWins = 0;    ///< of 20, when published
    int humanWins = 0;  ///< runs of the model of a person won, when published
    friend bool operator==(const Entry&, const Entry&) = default;
  };

  int next = 1;  ///< the number of the next new id ("my-0001" has 1)
  std::map<std::string, Entry> levels;

  [[nodiscard]] std::string toText() const;
  /// Throws XmlError (damaged) naming `label` and the place ("index.json: levels.my-0002.botWins
  /// is -1, expected a whole number from 0 to 20").
  [[nodiscard]] static CustomIndex fromText(std::string_view bytes, std::string_view label);
  friend bool operator==(const CustomIndex&, const CustomIndex&) = default;
};

}  // namespace game
