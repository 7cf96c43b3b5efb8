#include "game/levels/block_json.h"

#include <string>
#include <utility>

namespace game {

using Json = nlohmann::ordered_json;

const char* candyOf(LevelBlockKind kind) {
  switch (kind) {
    case LevelBlockKind::clock:
      return "time";
    case LevelBlockKind::gift:
      return "bonus";
    case LevelBlockKind::bomb:
      return "explosion";
    case LevelBlockKind::timerBomb:
      return "autoExplosion";
    case LevelBlockKind::sweet:
    case LevelBlockKind::sour:
      break;
  }
  return "score";
}

const char* tagOf(LevelBlockKind kind) {
  return kind == LevelBlockKind::sour ? "CandyEnemy" : "Candy";
}

const char* artOf(LevelBlockKind kind) {
  switch (kind) {
    case LevelBlockKind::clock:
      return "candy_time";
    case LevelBlockKind::gift:
      return "candy_bonus";
    case LevelBlockKind::sour:
      return "candy_enemy";
    case LevelBlockKind::bomb:
      return "candy_explosion";
    case LevelBlockKind::timerBomb:
      return "candy_autoExplosion";
    case LevelBlockKind::sweet:
      break;
  }
  return "candy_score";
}

Json levelBlockJson(const LevelBlockSpec& spec) {
  Json cube = {{"type", "Cube"}};
  cube["Candy"] = candyOf(spec.kind);
  cube["Zvuky"] = {"block_burst"};
  cube["particleExlopsion"] = "BurstEffect";
  switch (spec.kind) {
    case LevelBlockKind::sweet:
    case LevelBlockKind::sour:
      cube["AddPoints"] = spec.points;
      break;
    case LevelBlockKind::clock:
      cube["AddTime"] = spec.seconds;
      break;
    case LevelBlockKind::gift:
      cube["AddPoints"] = spec.points;
      cube["AddTime"] = spec.seconds;
      break;
    case LevelBlockKind::timerBomb:
      cube["ExplosionDelay"] = spec.fuseSeconds;
      break;
    case LevelBlockKind::bomb:
      break;
  }
  cube["Weights"] = spec.weights;
  const bool timer = spec.kind == LevelBlockKind::timerBomb;
  if (timer)
    cube["counterText"] =
        (spec.parentPath.empty() ? "" : spec.parentPath + "/") + spec.name + "/Counter";
  if (spec.slides) {
    cube["RunMove"] = true;
    cube["pos"] = {spec.slideX, spec.slideY};
    cube["Delay"] = spec.delay;
  }
  Json block = {{"name", spec.name}, {"tag", tagOf(spec.kind)}, {"position", {spec.x, spec.y, 0}}};
  if (spec.turnDegrees != 0) block["rotation"] = {0, 0, spec.turnDegrees};
  if (timer)
    block["children"] =
        Json::array({{{"name", "Counter"},
                      {"position", {0, -0.05, -0.2}},
                      {"components", Json::array({{{"type", "TextLabel"},
                                                   {"text", std::to_string(spec.fuseSeconds)},
                                                   {"size", 0.45},
                                                   {"color", "#ffffff"},
                                                   {"order", 3}}})}}});
  const Json collider = spec.wholeCollider ? Json{static_cast<int>(spec.colliderSize),
                                                  static_cast<int>(spec.colliderSize), 1}
                                           : Json{spec.colliderSize, spec.colliderSize, 1};
  block["components"] = Json::array({cube,
                                     {{"type", "BoxCollider"}, {"size", collider}},
                                     {{"type", "AudioSource"}},
                                     {{"type", "Sprite"},
                                      {"art", artOf(spec.kind)},
                                      {"size", {spec.spriteSize, spec.spriteSize}},
                                      {"order", 2}}});
  return block;
}

Json levelRailJson(std::string_view name, double x, double y, Json block) {
  block["position"] = {0, 0, 0};
  return {{"name", std::string(name)},
          {"position", {x, y, 0}},
          {"components", Json::array({{{"type", "MoveLoop"}, {"RunMove", true}}})},
          {"children", Json::array({std::move(block)})}};
}

Json levelPathJson(std::string_view name, double fromX, double fromY, double toX, double toY) {
  const auto point = [](const char* pointName, double x, double y) {
    return Json{{"name", pointName},
                {"position", {x, y, 0}},
                {"components", Json::array({{{"type", "PathPoint"}}})}};
  };
  return {{"name", std::string(name)},
          {"children", Json::array({point("From", fromX, fromY), point("To", toX, toY)})}};
}

}  // namespace game
