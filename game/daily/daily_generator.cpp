#include "game/daily/daily_generator.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/random.h"
#include "game/daily/daily_date.h"
#include "game/levels/block_json.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

/// Draws from the raw bits of the game's generator only, so a day's level is the same whatever
/// standard library built the game.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : random_(seed) {}
  /// A whole number in [least, most].
  int between(int least, int most) {
    const auto span = static_cast<std::uint64_t>(most - least + 1);
    return least + static_cast<int>(random_.bits() % span);
  }
  /// True `percent` times in a hundred.
  bool chance(int percent) { return between(0, 99) < percent; }

 private:
  engine::Random random_;
};

/// Tenths of a unit as a number the scene file holds.
double tenths(int t) { return t / 10.0; }

/// One kind of block as the shipped levels spell it.
enum class Kind { Sweet, Prize, Clock, Gift, Sour, Bomb, TimerBomb };

struct Motion {
  int slideTenths = 0;  ///< how far the block slides along x and back; 0: it stays
  int delayTenths = 0;
};

class FieldBuilder {
 public:
  explicit FieldBuilder(Dice& dice) : dice_(dice) {}

  void add(Kind kind, int xTenths, int yTenths, Motion motion = {}) {
    LevelBlockValues values;
    values.x = tenths(xTenths);
    values.y = tenths(yTenths);
    std::string name;
    switch (kind) {
      case Kind::Sweet:
        values.kind = LevelBlockKind::sweet;
        values.points = 5 * dice_.between(2, 4);
        sweetPoints += values.points;
        name = "Sweet";
        break;
      case Kind::Prize:
        values.kind = LevelBlockKind::sweet;
        values.points = 5 * dice_.between(6, 9);
        values.weights = 1.0;
        values.spriteSize = 1.4;
        values.colliderSize = 1.2;
        sweetPoints += values.points;
        name = "Prize";
        break;
      case Kind::Clock:
        values.kind = LevelBlockKind::clock;
        values.seconds = dice_.between(4, 5);
        name = "Clock";
        break;
      case Kind::Gift:
        values.kind = LevelBlockKind::gift;
        values.points = 25;
        values.seconds = 6;
        values.weights = 2.0;
        name = "Gift";
        break;
      case Kind::Sour:
        values.kind = LevelBlockKind::sour;
        values.points = -10;
        values.weights = 2.5;
        name = "Sour";
        break;
      case Kind::Bomb:
        values.kind = LevelBlockKind::bomb;
        values.weights = 2.0;
        name = "Bomb";
        break;
      case Kind::TimerBomb:
        values.kind = LevelBlockKind::timerBomb;
        values.fuseSeconds = dice_.between(22, 40);
        values.weights = 2.0;
        name = "TimerBomb";
        break;
    }
    values.name = name + std::to_string(++counts_[static_cast<int>(kind)]);
    if (motion.slideTenths != 0) {
      values.slides = true;
      values.slideX = tenths(motion.slideTenths);
      values.delay = tenths(motion.delayTenths);
    }
    blocks.push_back(levelBlockJson(values));
    ++count;
  }

  /// A sweet on a rail: it slides five units right along the rail from `xTenths` and back.
  void addOnRail(int xTenths, int yTenths) {
    const int n = ++rails_;
    const std::string rail = "Rail" + std::to_string(n);
    LevelBlockValues sweet;
    sweet.name = "Sweet" + std::to_string(++counts_[static_cast<int>(Kind::Sweet)]);
    sweet.parentPath = rail;
    sweet.points = 20;
    sweet.wholeCollider = true;
    sweetPoints += 20;
    blocks.push_back(levelRailJson(rail, tenths(xTenths), tenths(yTenths), levelBlockJson(sweet)));
    blocks.push_back(levelPathJson("Path" + std::to_string(n), tenths(xTenths), tenths(yTenths),
                                   tenths(xTenths + 50), tenths(yTenths)));
    ++count;
  }

  Json blocks = Json::array();
  int sweetPoints = 0;
  int count = 0;

 private:
  Dice& dice_;
  int counts_[7] = {};
  int rails_ = 0;
};

/// How often each hazard comes up: the later worlds have more of them.
struct WorldMood {
  int sourPercent, bombPercent, timerBombs, movePercent, giftPercent;
  int leastAngle, mostAngle;
};

WorldMood moodOf(int world) {
  switch (world) {
    case 1:
      return {12, 0, 0, 25, 8, 44, 56};
    case 2:
      return {18, 8, 0, 45, 10, 52, 64};
    default:
      return {20, 8, 1, 45, 10, 58, 72};
  }
}

/// A kind for one place of a row: mostly sweets, with the world's share of hazards.
Kind rowKind(Dice& dice, const WorldMood& mood, int& bombs, int& timerBombs) {
  if (dice.chance(mood.sourPercent)) return Kind::Sour;
  if (bombs < 1 && dice.chance(mood.bombPercent)) {
    ++bombs;
    return Kind::Bomb;
  }
  if (timerBombs < mood.timerBombs && dice.chance(10)) {
    ++timerBombs;
    return Kind::TimerBomb;
  }
  if (dice.chance(mood.giftPercent)) return Kind::Gift;
  return Kind::Sweet;
}

/// Rows of blocks across the field; a row may slide back and forth as one.
void rows(FieldBuilder& field, Dice& dice, const WorldMood& mood) {
  const int heights[3] = {18, -6, -30};
  const int rowCount = dice.between(2, 3);
  const int skip = rowCount == 3 ? -1 : dice.between(0, 2);
  int bombs = 0, timerBombs = 0;
  for (int r = 0; r < 3; ++r) {
    if (r == skip) continue;
    const bool moving = dice.chance(mood.movePercent);
    const int slide = moving ? (dice.chance(50) ? 40 : -40) : 0;
    // A sliding row keeps clear of the field's edges at both ends of its slide.
    const int left = slide > 0 ? -95 : (slide < 0 ? -55 : -95);
    const int right = slide > 0 ? 55 : (slide < 0 ? 95 : 95);
    const int n = moving ? dice.between(4, 5) : dice.between(5, 8);
    const int delay = dice.between(0, 8);
    for (int i = 0; i < n; ++i) {
      const int x = left + (right - left) * i / (n - 1);
      const bool edge = !moving && (i == 0 || i == n - 1) && r == 0;
      const Kind kind =
          edge && dice.chance(60) ? Kind::Clock : rowKind(dice, mood, bombs, timerBombs);
      field.add(kind, x, heights[r], {slide, delay});
    }
  }
}

/// A hedge of sour blobs with gaps, heavy prizes behind it, sweets above it.
void hedge(FieldBuilder& field, Dice& dice, const WorldMood& mood) {
  const int prizes = dice.between(3, 4);
  for (int i = 0; i < prizes; ++i) {
    const int x = -80 + 160 * i / (prizes - 1);
    field.add(Kind::Prize, x, -46);
  }
  // Sour blobs between the prizes' lines of sight: every other place is a gap.
  const int places = 9;
  for (int i = 0; i < places; ++i) {
    if (i % 2 == 0 && !dice.chance(30)) continue;
    field.add(Kind::Sour, -96 + 192 * i / (places - 1), -20);
  }
  const int sweets = dice.between(5, 7);
  const bool moving = dice.chance(mood.movePercent);
  for (int i = 0; i < sweets; ++i) {
    const int x = moving ? -95 + 150 * i / (sweets - 1) : -90 + 180 * i / (sweets - 1);
    field.add(i == 0 || i == sweets - 1 ? Kind::Clock : Kind::Sweet, x, 12, {moving ? 40 : 0, 3});
  }
  if (mood.bombPercent > 0 && dice.chance(50)) field.add(Kind::Bomb, 0, -8);
}

/// Two or three clusters: sweets around a bomb (or a timer bomb) that would take them all.
void clusters(FieldBuilder& field, Dice& dice, const WorldMood& mood) {
  const int count = dice.between(2, 3);
  int timerBombs = 0;
  for (int c = 0; c < count; ++c) {
    const int cx = count == 2 ? (c == 0 ? -55 : 55) : -70 + 70 * c;
    const int cy = dice.between(-28, -10);
    const bool timer = timerBombs < mood.timerBombs && dice.chance(50);
    if (timer) ++timerBombs;
    const bool bomb = mood.bombPercent > 0 || dice.chance(50);
    field.add(timer ? Kind::TimerBomb : (bomb ? Kind::Bomb : Kind::Gift), cx, cy);
    const int offsets[4][2] = {{-15, 0}, {15, 0}, {0, 15}, {0, -15}};
    for (const auto& o : offsets)
      field.add(dice.chance(mood.sourPercent) ? Kind::Sour : Kind::Sweet, cx + o[0], cy + o[1]);
  }
  field.add(Kind::Clock, -100, 15);
  field.add(Kind::Clock, 100, 15);
  const int top = dice.between(2, 4);
  for (int i = 0; i < top; ++i) field.add(Kind::Sweet, -60 + 120 * i / (top - 1), 18);
}

/// A level of sweets on rails low on the field, with rows above.
void railsAndRows(FieldBuilder& field, Dice& dice, const WorldMood& mood) {
  field.addOnRail(-90, -46);
  field.addOnRail(15, -46);
  int bombs = 0, timerBombs = 0;
  for (const int y : {18, -14}) {
    const int n = dice.between(5, 7);
    for (int i = 0; i < n; ++i) {
      const int x = -90 + 180 * i / (n - 1);
      const bool edge = (i == 0 || i == n - 1) && y > 0;
      field.add(edge ? Kind::Clock : rowKind(dice, mood, bombs, timerBombs), x, y);
    }
  }
}

}  // namespace

std::uint64_t dailySeed(std::string_view date, int attempt) {
  const std::string key = "candybeam-daily:" + std::string(date) + ":" + std::to_string(attempt);
  std::uint64_t hash = 14695981039346656037ULL;
  for (const unsigned char c : key) {
    hash ^= c;
    hash *= 1099511628211ULL;
  }
  return hash;
}

DailyLayout generateDailyLayout(const DailyDate& date, int attempt) {
  Dice dice(dailySeed(date.text(), attempt));
  DailyLayout layout;
  const long day = date.dayNumber();
  layout.world = static_cast<int>(((day % 3) + 3) % 3) + 1;
  const WorldMood mood = moodOf(layout.world);
  FieldBuilder field(dice);
  // The later worlds bring in the rails; the first keeps to rows, hedges and clusters.
  const int ideas = layout.world == 1 ? 3 : 4;
  switch (dice.between(0, ideas - 1)) {
    case 0:
      rows(field, dice, mood);
      layout.idea = "rows";
      break;
    case 1:
      hedge(field, dice, mood);
      layout.idea = "a hedge of sour blobs before heavy prizes";
      break;
    case 2:
      clusters(field, dice, mood);
      layout.idea = "clusters around bombs";
      break;
    default:
      railsAndRows(field, dice, mood);
      layout.idea = "sweets on rails under rows";
      break;
  }
  layout.stepAngle = dice.between(mood.leastAngle, mood.mostAngle);
  layout.levelTime = std::clamp(22 + field.count * 3 / 2, 30, 55);
  layout.sweetPoints = field.sweetPoints;
  layout.blocksJson = field.blocks.dump();
  return layout;
}

std::string dailySceneText(const DailyLayout& layout, const DailyTargets& targets,
                           std::string_view date) {
  Json doc;
  doc["comment"] = "Daily level of " + std::string(date) + ": " + layout.idea;
  doc["include"] = {"include/level_common", "include/world" + std::to_string(layout.world)};
  doc["overrides"] = Json::array(
      {{{"object", "Cannon"},
        {"component", "RotateCannon"},
        {"fields",
         {{"LevelTime", layout.levelTime},
          {"LevelMinScore", targets.target},
          {"stepAngle", layout.stepAngle}}}},
       {{"object", "Outcome"},
        {"component", "LevelStars"},
        {"fields", {{"TwoStars", targets.twoStars}, {"ThreeStars", targets.threeStars}}}}});
  doc["objects"] = Json::parse(layout.blocksJson);
  return doc.dump(1) + '\n';
}

}  // namespace game
