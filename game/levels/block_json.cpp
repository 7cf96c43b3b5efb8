/*
 * Turns block, rail and path values into the JSON objects of a scene file. The three lookups
 * translate a block's kind into the scene's words, levelBlockJson assembles the whole object from
 * them, and levelRailJson can take that object as its child. The JSON type keeps keys in the order
 * they were inserted, so the order of the assignments is the order in the written file. Type and
 * field names must match those in registerGameComponents.
 */
#include "game/levels/block_json.h"

#include <string>
#include <utility>

namespace game {

using Json = nlohmann::ordered_json;

// Sweet and sour blocks both give "score"; the tag and the art tell them apart. The switch has no
// default, so a compiler can warn when a new kind is not handled.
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

Json levelBlockJson(const LevelBlockValues& values) {
  Json cube = {{"type", "Cube"}};
  cube["Candy"] = candyOf(values.kind);
  cube["Zvuky"] = {"block_burst"};
  cube["particleExlopsion"] = "BurstEffect";
  // Only the fields a kind uses are written. A clock with points set, for example, loses them
  // without notice, and a plain bomb adds nothing here.
  switch (values.kind) {
    case LevelBlockKind::sweet:
    case LevelBlockKind::sour:
      cube["AddPoints"] = values.points;
      break;
    case LevelBlockKind::clock:
      cube["AddTime"] = values.seconds;
      break;
    case LevelBlockKind::gift:
      cube["AddPoints"] = values.points;
      cube["AddTime"] = values.seconds;
      break;
    case LevelBlockKind::timerBomb:
      cube["ExplosionDelay"] = values.fuseSeconds;
      break;
    case LevelBlockKind::bomb:
      break;
  }
  cube["Weights"] = values.weights;
  const bool timer = values.kind == LevelBlockKind::timerBomb;
  // This is the path to the child built below: "Bomb1" in "Rail2" gives "Rail2/Bomb1/Counter", and
  // at the top "Bomb1/Counter". The last part must stay equal to the child's name.
  if (timer)
    cube["counterText"] =
        (values.parentPath.empty() ? "" : values.parentPath + "/") + values.name + "/Counter";
  // For a block that does not slide the three keys are left out, and slideX, slideY and delay are
  // ignored.
  if (values.slides) {
    cube["RunMove"] = true;
    cube["pos"] = {values.slideX, values.slideY};
    cube["Delay"] = values.delay;
  }
  Json block = {
      {"name", values.name}, {"tag", tagOf(values.kind)}, {"position", {values.x, values.y, 0}}};
  if (values.turnDegrees != 0) block["rotation"] = {0, 0, values.turnDegrees};
  // The label starts at the same fuseSeconds that went into ExplosionDelay, and its order of 3 is
  // one above the sprite's 2.
  if (timer)
    block["children"] =
        Json::array({{{"name", "Counter"},
                      {"position", {0, -0.05, -0.2}},
                      {"components", Json::array({{{"type", "TextLabel"},
                                                   {"text", std::to_string(values.fuseSeconds)},
                                                   {"size", 0.45},
                                                   {"color", "#ffffff"},
                                                   {"order", 3}}})}}});
  // The cast cuts off decimals, so a size of 1.5 would be written as 1. Set wholeCollider only for
  // whole sizes.
  const Json collider = values.wholeCollider ? Json{static_cast<int>(values.colliderSize),
                                                    static_cast<int>(values.colliderSize), 1}
                                             : Json{values.colliderSize, values.colliderSize, 1};
  // The array takes a copy of cube, so its fields must be complete by now.
  block["components"] = Json::array({cube,
                                     {{"type", "BoxCollider"}, {"size", collider}},
                                     {{"type", "AudioSource"}},
                                     {{"type", "Sprite"},
                                      {"art", artOf(values.kind)},
                                      {"size", {values.spriteSize, values.spriteSize}},
                                      {"order", 2}}});
  return block;
}

// Any position the block had is overwritten, since the rail now holds the place. For a timer bomb,
// the block's parentPath must already name this rail, or its counterText path will not lead
// through it.
Json levelRailJson(std::string_view name, double x, double y, Json block) {
  block["position"] = {0, 0, 0};
  return {{"name", std::string(name)},
          {"position", {x, y, 0}},
          {"components", Json::array({{{"type", "MoveLoop"}, {"RunMove", true}}})},
          {"children", Json::array({std::move(block)})}};
}

// The holder gets no position of its own; the coordinates are written on the points just as they
// are passed in.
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
