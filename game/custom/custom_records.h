#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/module.h"

namespace engine {
class Engine;
}

namespace game {

/// The best result of one custom level.
struct CustomResult {
  int best = 0;
  int stars = 0;
  friend bool operator==(const CustomResult&, const CustomResult&) = default;
};

/// The custom levels' records in the data folder's levels/records.json, by level id: the best
/// points (won or lost) and the most stars. A service without hooks; a save goes through the
/// background save queue under the file's lock and keeps the higher of each value, whatever
/// another copy of the game stored; a damaged file is named in one line and kept aside by the
/// next save.
class CustomRecords final : public engine::Module {
 public:
  static constexpr int kVersion = 1;
  using Book = std::map<std::string, CustomResult>;

  explicit CustomRecords(engine::Engine& engine) : engine_(engine) {}
  /// The engine's records; added on first use.
  [[nodiscard]] static CustomRecords& of(engine::Engine& engine);

  /// Reads the file (what this run holds is kept with it); a damaged one is named in the log.
  void Load();
  /// Keeps a finished run of level `id`; saved in the background.
  void Record(const std::string& id, int points, int stars);
  [[nodiscard]] std::optional<CustomResult> Of(const std::string& id) const;
  [[nodiscard]] const std::optional<std::string>& SaveError() const { return saveError_; }

  [[nodiscard]] static std::filesystem::path fileIn(const std::filesystem::path& dataDir);
  /// The book a data folder holds now (empty for a missing or damaged file).
  [[nodiscard]] static Book readIn(const std::filesystem::path& dataDir);
  [[nodiscard]] static std::string toText(const Book& book);
  /// Throws XmlError (damaged) naming `label` and the place: "records.json: levels.my-0001.stars
  /// is 7, expected a whole number from 0 to 3".
  [[nodiscard]] static Book fromText(std::string_view bytes, std::string_view label);
  /// The higher of each value of both.
  [[nodiscard]] static Book merged(Book a, const Book& b);

 private:
  engine::Engine& engine_;
  Book book_;
  std::optional<std::string> saveError_;
};

}  // namespace game
