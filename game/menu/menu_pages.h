#pragma once

#include <span>
#include <string_view>

namespace game {

// The pages' words are keys of the string table (assets/lang/*.json); the game's name and the
// names of the libraries are the same in every language.

/// One thing the game is built with and the licence it comes under.
struct CreditsEntry {
  std::string_view name;
  std::string_view licence;  ///< a key
};

/// Who made a part of the game: what they did and who they are (both keys).
struct CreditsRole {
  std::string_view role;
  std::string_view who;
};

/// The credits screen's words, the same in both menus.
struct Credits {
  static constexpr std::string_view kTitle = "Candy Beam";
  static constexpr std::string_view kLine = "credits.line";  ///< a key, over the libraries
  /// The game's makers: design and code, art, music and sound.
  [[nodiscard]] static std::span<const CreditsRole> team();
  /// The libraries and fonts the game is built with.
  [[nodiscard]] static std::span<const CreditsEntry> entries();
};

/// One line of a tutorial page: a picture (empty: none), a short heading, and what it means
/// (both keys).
struct TutorialLine {
  std::string_view picture;
  std::string_view heading;
  std::string_view text;
};

/// A tutorial page; its title and footer are keys.
struct TutorialPage {
  std::string_view title;
  std::span<const TutorialLine> lines;
  std::string_view footer;  ///< one more sentence under the lines; may be empty
  std::string_view picture;  ///< a picture beside the lines; may be empty
};

/// The tutorial's pages, in order: firing, the blocks, the target, the clock and stars, and
/// what the game keeps of the player's runs.
[[nodiscard]] std::span<const TutorialPage> tutorialPages();

}  // namespace game
