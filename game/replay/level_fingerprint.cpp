/*
 * Folds the name and bytes of a scene file, then those of its includes, into one running hash,
 * depth first and in the order they are listed. Each call takes the hash so far and hands back the
 * longer one, so the order of files counts as well as their content.
 */
#include "game/replay/level_fingerprint.h"

#include <fmt/format.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/assets/scene_loader.h"
#include "engine/base/hash.h"
#include "engine/base/json_text.h"
#include "engine/base/regular_file.h"

namespace game {
namespace {

constexpr int kMostDepth = 32;

std::uint64_t hashFile(const std::filesystem::path& file, const std::filesystem::path& scenesDir,
                       std::set<std::filesystem::path>& seen, int depth, std::uint64_t h) {
  // The scene file is at depth 0, so a chain of 32 includes passes and the 33rd throws.
  if (depth > kMostDepth) throw std::runtime_error(file.string() + ": includes nest too deep");
  const std::string bytes =
      engine::readRegularFile(file, engine::SceneLoader::kMostFileBytes);  // FileReadError
  h = engine::fnv1a(bytes, engine::fnv1a(file.filename().string() + '\n', h));
  nlohmann::json doc;
  try {
    doc = engine::parseJson(bytes);
  } catch (const engine::JsonTextError&) {
    return h;  // the loader names what is wrong with it
  }
  if (!doc.is_object()) return h;
  const auto inc = doc.find("include");
  if (inc == doc.end() || !inc->is_array()) return h;
  for (const auto& name : *inc) {
    if (!name.is_string()) continue;
    const std::string n = name.get<std::string>();
    // Names that could lead out of scenesDir are passed over and add nothing to the hash.
    if (n.find("..") != std::string::npos || (!n.empty() && n[0] == '/')) continue;
    const auto path = scenesDir / (n + ".json");
    // An included path is hashed the first time it is met; this also ends includes that go in a
    // circle.
    if (!seen.insert(path).second) continue;
    h = hashFile(path, scenesDir, seen, depth + 1, engine::fnv1a(n + '\n', h));
  }
  return h;
}

}  // namespace

std::string levelFingerprint(const std::filesystem::path& sceneFile,
                             const std::filesystem::path& scenesDir) {
  std::set<std::filesystem::path> seen;
  return fmt::format("{:016x}", hashFile(sceneFile, scenesDir, seen, 0, engine::kFnv1aStart));
}

}  // namespace game
