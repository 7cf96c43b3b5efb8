/*
 * Turns a level draft into the text of a scene file and back, and holds the grid and block figures
 * both directions share. Writing walks the blocks once, collects each one's values and hands them
 * to the JSON helpers of block_json. Reading is strict: it refuses what the draft has no room for,
 * snaps positions and turns to the editor's steps, and only then checks the finished draft against
 * the editor's limits. Both directions lean on the same table of kinds, so a change to its sizes
 * affects which kind a saved block is read back as.
 */
#include "game/editor/level_draft.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/base/json_text.h"
#include "engine/base/text_escape.h"
#include "game/levels/block_json.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;
using ReadJson = nlohmann::json;

/// Where scene files of the editor's start: what every level shares and a world's scenery.
constexpr const char* kCommonInclude = "include/level_common";
// A prefix only: the writer appends the world's number, and the reader compares against the same
// joined text, so the two stay in step.
constexpr const char* kWorldInclude = "include/world";

/// The names blocks of each kind get in the scene ("Sweet3"), as the shipped levels name them.
const char* nameOf(BlockKind kind) {
  // There is no default case: the timer bomb leaves the switch for the last return, and a kind
  // added without its own case would end up there too and be named as a timer bomb.
  switch (kind) {
    case BlockKind::smallSweet:
      return "SmallSweet";
    case BlockKind::sweet:
      return "Sweet";
    case BlockKind::largeSweet:
      return "Prize";
    case BlockKind::clock:
      return "Clock";
    case BlockKind::gift:
      return "Gift";
    case BlockKind::sour:
      return "Sour";
    case BlockKind::bomb:
      return "Bomb";
    case BlockKind::timerBomb:
      break;
  }
  return "TimerBomb";
}

// The three sizes of sweet become one kind in the scene. What tells them apart there is the
// points, weights and sizes that valuesOf copies from the table.
LevelBlockKind levelKindOf(BlockKind kind) {
  switch (kind) {
    case BlockKind::smallSweet:
    case BlockKind::sweet:
    case BlockKind::largeSweet:
      return LevelBlockKind::sweet;
    case BlockKind::clock:
      return LevelBlockKind::clock;
    case BlockKind::gift:
      return LevelBlockKind::gift;
    case BlockKind::sour:
      return LevelBlockKind::sour;
    case BlockKind::bomb:
      return LevelBlockKind::bomb;
    case BlockKind::timerBomb:
      break;
  }
  return LevelBlockKind::timerBomb;
}

double units(int cells) { return cells * static_cast<double>(DraftGrid::kCellUnits); }

// The inverse of units() for values on the grid; others snap to the nearest cell, with halves
// going away from zero: 2.5 cells become 3 and -2.5 become -3.
int nearestCell(double unitsValue) {
  return static_cast<int>(std::lround(unitsValue / static_cast<double>(DraftGrid::kCellUnits)));
}

// Gathers what the JSON helpers need for one block: place, turn, fuse and slide come from the
// block itself, the rest from its kind's table entry. Only a slide is filled in here; for a rail
// the caller sets parentPath and writes the rail and path objects around the block.
LevelBlockValues valuesOf(const DraftBlock& block, const std::string& name) {
  const BlockKindInfo info = blockKindInfo(block.kind);
  LevelBlockValues values;
  values.kind = levelKindOf(block.kind);
  values.name = name;
  values.x = units(block.cellX);
  values.y = units(block.cellY);
  values.turnDegrees = block.turnDegrees;
  values.points = info.points;
  values.seconds = info.seconds;
  values.fuseSeconds = block.timerSeconds;
  values.weights = info.weights;
  values.spriteSize = info.spriteSize;
  values.colliderSize = info.colliderSize;
  if (block.motion == BlockMotion::slide) {
    values.slides = true;
    values.slideX = units(block.moveCellsX);
    values.slideY = units(block.moveCellsY);
    // Tenths are kept whole in the draft and divided only on writing: 15 becomes 1.5 s. The reader
    // multiplies by 10 and rounds to get them back.
    values.delay = block.delayTenths / 10.0;
  }
  return values;
}

// --- reading ---

/// Reads one scene text, naming the file and the place in every error.
class DraftReader {
 public:
  explicit DraftReader(std::string label) : label_(std::move(label)) {}

  // Parses the text, sends each top-level key to its reader and checks the whole draft at the end.
  // A reader is good for one text, since places_ and overridden_ grow and are not cleared.
  LevelDraft read(std::string_view text) {
    ReadJson doc;
    try {
      doc = engine::parseJson(text);
    } catch (const engine::JsonTextError& e) {
      fail("", e.what());
    }
    if (!doc.is_object()) fail("", "is no scene (no JSON object)");
    LevelDraft draft;
    bool sawInclude = false;
    // ReadJson keeps its keys sorted, so "objects" is read before "overrides" whatever their order
    // in the file. Neither reader may therefore rely on what the other has set.
    for (const auto& [key, value] : doc.items()) {
      if (key == "comment") {
        draft.title = titleFrom(value);
      } else if (key == "include") {
        draft.world = worldFrom(value);
        sawInclude = true;
      } else if (key == "overrides") {
        readOverrides(value, draft);
      } else if (key == "objects") {
        readObjects(value, draft);
      } else {
        fail(key, "the editor opens no scene with " + engine::quote(key));
      }
    }
    if (!sawInclude) fail("include", "missing: a level includes " + std::string(kCommonInclude));
    // The shared part's own clock and target are not the draft's: a level says its own.
    for (const char* field : {"LevelTime", "LevelMinScore", "TwoStars", "ThreeStars"})
      if (!overridden_.contains(field))
        fail("overrides", std::string("the level does not set ") + field);
    // Has to come last: it compares the stars with the target and looks up each block's place, so
    // overrides and objects must both have been read.
    checkDraft(draft);
    return draft;
  }

 private:
  // Being noreturn lets worldFrom and kindOf end in a call to it without a return value. The label
  // and the place are escaped here, while `what` is added as given, so callers quote names taken
  // from the file before passing them.
  [[noreturn]] void fail(const std::string& place, const std::string& what) const {
    throw DraftError(engine::escaped(label_, engine::kMessageLength) + ": " +
                     (place.empty() ? "" : engine::escaped(place, engine::kMessageLength) + ": ") +
                     what);
  }

  [[nodiscard]] std::string titleFrom(const ReadJson& value) const {
    if (!value.is_string()) fail("comment", "is no text");
    // A shipped level's comment says its idea in a sentence; the title keeps its start.
    return draftTitle(value.get<std::string>());
  }

  [[nodiscard]] int worldFrom(const ReadJson& value) const {
    // Both entries are checked to be texts before get<std::string>() is called, which would
    // otherwise throw the JSON library's own error instead of a DraftError.
    const bool twoTexts =
        value.is_array() && value.size() == 2 && value[0].is_string() && value[1].is_string();
    if (twoTexts && value[0].get<std::string>() == kCommonInclude) {
      const std::string world = value[1].get<std::string>();
      // The whole text must match, so "include/world2" gives 2, while "include/world02" or a
      // fourth world is refused.
      for (int w = 1; w <= 3; ++w)
        if (world == kWorldInclude + std::to_string(w)) return w;
    }
    fail("include", std::string("is not [\"") + kCommonInclude + "\", \"" + kWorldInclude +
                        "N\"] with N 1, 2 or 3");
  }

  [[nodiscard]] int wholeNumber(const ReadJson& value, const std::string& place) const {
    if (!value.is_number()) fail(place, "is no number");
    const double d = value.get<double>();
    // A number written as 90.0 passes and 90.5 does not. The limit of a million also keeps the
    // cast to int below within range; the narrower limits of each field are left to checkDraft.
    if (!std::isfinite(d) || d != std::floor(d) || std::abs(d) > 1e6)
      fail(place, "is no whole number");
    return static_cast<int>(d);
  }

  [[nodiscard]] double number(const ReadJson& value, const std::string& place) const {
    if (!value.is_number()) fail(place, "is no number");
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::abs(d) > 1e6) fail(place, "is out of range");
    return d;
  }

  void readOverrides(const ReadJson& list, LevelDraft& draft) {
    if (!list.is_array()) fail("overrides", "is no list");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string place = "overrides[" + std::to_string(i) + "]";
      const ReadJson& o = list[i];
      // With the three keys known to be present, a size of exactly 3 means there is no other key
      // whose content would be lost on saving.
      if (!o.is_object() || !o.contains("object") || !o.contains("component") ||
          !o.contains("fields") || !o["fields"].is_object() || o.size() != 3)
        fail(place, "is not {\"object\", \"component\", \"fields\"}");
      const ReadJson& object = o["object"];
      const ReadJson& component = o["component"];
      // Comparing a JSON value with a text is simply false when it holds another type, so neither
      // name needs a type check first.
      const bool cannon = object == "Cannon" && component == "RotateCannon";
      const bool stars = object == "Outcome" && component == "LevelStars";
      if (!cannon && !stars)
        fail(place, "the editor sets only the cannon's clock and target and the stars");
      for (const auto& [field, value] : o["fields"].items()) {
        const std::string at = place + ".fields." + field;
        if (cannon && field == "LevelTime")
          draft.seconds = wholeNumber(value, at);
        else if (cannon && field == "LevelMinScore")
          draft.target = wholeNumber(value, at);
        else if (cannon && field == "stepAngle")
          (void)number(value, at);  // the cannon's swing: the editor keeps the common one
        else if (stars && field == "TwoStars")
          draft.twoStars = wholeNumber(value, at);
        else if (stars && field == "ThreeStars")
          draft.threeStars = wholeNumber(value, at);
        else
          fail(at, "the editor cannot set this field");
        // Remembered so that read() can insist on the four fields a level must set itself. A field
        // set again by a later override takes the later value.
        overridden_.insert(field);
      }
    }
  }

  void readObjects(const ReadJson& list, LevelDraft& draft) {
    if (!list.is_array()) fail("objects", "is no list");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const ReadJson& o = list[i];
      // The index alone finds the object; its name, when it has one, is added so the message also
      // makes sense to someone who knows the level only by its blocks.
      std::string place = "objects[" + std::to_string(i) + "]";
      if (o.is_object() && o.contains("name") && o["name"].is_string())
        place += " " + engine::quote(o["name"].get<std::string>());
      if (!o.is_object()) fail(place, "is no object");
      if (isPath(o)) continue;  // a rail's path points only show where it runs
      // Tested before the push, so exactly kMostBlocks blocks are accepted and the next one is
      // refused. Path objects were skipped above and don't count.
      if (draft.blocks.size() >= kMostBlocks)
        fail(place, "more than " + std::to_string(kMostBlocks) + " blocks");
      // A block at the top level has no parent, hence the offset 0, 0; readRail passes the rail's
      // own position instead.
      draft.blocks.push_back(isRail(o) ? readRail(o, place) : readBlock(o, place, 0, 0));
      // Pushed together with the block, so places_[i] belongs to draft.blocks[i]. The index in the
      // file would not do, because skipped paths leave gaps in it.
      places_.push_back(place);
    }
  }

  static bool hasComponent(const ReadJson& o, const char* type) {
    // On a const JSON value, operator[] with a missing key is undefined behaviour, so contains()
    // has to be asked first. The readers here follow the same pattern for optional keys.
    if (!o.contains("components") || !o["components"].is_array()) return false;
    return std::any_of(o["components"].begin(), o["components"].end(), [&](const ReadJson& c) {
      return c.is_object() && c.contains("type") && c["type"] == type;
    });
  }

  // Recognises a path by its shape rather than its name: no components of its own, and children
  // that are all PathPoint objects without children. An object that merely resembles one goes on
  // to readBlock and is refused there for having no components.
  static bool isPath(const ReadJson& o) {
    if (o.contains("components") || !o.contains("children") || !o["children"].is_array())
      return false;
    return std::all_of(o["children"].begin(), o["children"].end(), [](const ReadJson& c) {
      return c.is_object() && hasComponent(c, "PathPoint") && !c.contains("children");
    });
  }

  static bool isRail(const ReadJson& o) { return hasComponent(o, "MoveLoop"); }

  /// A position [x, y, z] or rotation [x, y, z].
  [[nodiscard]] std::array<double, 3> triple(const ReadJson& o, const char* key,
                                             const std::string& place) const {
    // A missing key means zeros: no offset for a position, no turn for a rotation.
    std::array<double, 3> v{0, 0, 0};
    if (!o.contains(key)) return v;
    const ReadJson& a = o[key];
    if (!a.is_array() || a.size() != 3) fail(place + "." + key, "is not [x, y, z]");
    for (std::size_t i = 0; i < 3; ++i) v[i] = number(a[i], place + "." + key);
    return v;
  }

  // Reads a rail and the single block it carries as one draft block. Call it only when isRail
  // holds, which guarantees that "components" is an array. The keys are restricted because the
  // draft has nowhere to keep a rail's rotation or other settings.
  [[nodiscard]] DraftBlock readRail(const ReadJson& o, const std::string& place) const {
    for (const auto& [key, value] : o.items())
      if (key != "name" && key != "position" && key != "components" && key != "children")
        fail(place + "." + key, "the editor keeps no such field on a rail");
    if (o["components"].size() != 1) fail(place, "a rail holds its MoveLoop only");
    const ReadJson& loop = o["components"][0];
    for (const auto& [key, value] : loop.items())
      if (key != "type" && key != "RunMove")
        fail(place + ".MoveLoop." + key, "the editor keeps no such field");
    // A rail that doesn't run is still accepted: its block is returned without motion, as an
    // ordinary block at the same spot, and is saved without a rail.
    const bool runs = loop.contains("RunMove") && loop["RunMove"] == true;
    if (!o.contains("children") || !o["children"].is_array() || o["children"].size() != 1)
      fail(place, "a rail carries one block");
    const auto at = triple(o, "position", place);
    // The child's position is relative to the rail, so the rail's position goes in as the parent's
    // offset.
    DraftBlock block = readBlock(o["children"][0], place + ".children[0]", at[0], at[1]);
    if (block.motion != BlockMotion::none) fail(place, "a block on a rail cannot slide too");
    if (runs) {
      block.motion = BlockMotion::rail;
      // Set so that checkDraft can test the far end of the rail with the same sum it uses for
      // slides.
      block.moveCellsX = kRailCells;
    }
    return block;
  }

  // Reads one block, with parentX and parentY added to its position. The Cube and tag give the
  // kind, with the Sprite's size telling sweets apart; BoxCollider and AudioSource are accepted
  // but their fields are not read, as saving takes the collider's size from the kind's table.
  [[nodiscard]] DraftBlock readBlock(const ReadJson& o, const std::string& place, double parentX,
                                     double parentY) const {
    if (!o.is_object()) fail(place, "is no object");
    for (const auto& [key, value] : o.items())
      if (key != "name" && key != "tag" && key != "position" && key != "rotation" &&
          key != "components" && key != "children")
        fail(place + "." + key, "the editor keeps no such field on a block");
    if (!o.contains("components") || !o["components"].is_array())
      fail(place, "is no block (no components)");
    const ReadJson* cube = nullptr;
    const ReadJson* sprite = nullptr;
    for (const ReadJson& c : o["components"]) {
      if (!c.is_object() || !c.contains("type")) fail(place, "a component has no type");
      if (c["type"] == "Cube")
        cube = &c;
      else if (c["type"] == "Sprite")
        sprite = &c;
      else if (c["type"] != "BoxCollider" && c["type"] != "AudioSource")
        fail(place, "the editor knows no block with a " +
                        engine::quote(c["type"].is_string() ? c["type"].get<std::string>() : "?"));
    }
    if (!cube) fail(place, "is no block (no Cube)");
    if (!sprite) fail(place, "has no sprite to tell its size");
    DraftBlock block;
    const std::string tag =
        o.contains("tag") && o["tag"].is_string() ? o["tag"].get<std::string>() : "";
    block.kind = kindOf(*cube, tag, spriteSize(*sprite, place), place);
    const auto at = triple(o, "position", place);
    // The offsets are added before rounding: a rail 0.4 cells off and a block 0.4 cells from it
    // give 0.8, thus cell 1, whereas rounding each alone would give 0.
    block.cellX = nearestCell(parentX + at[0]);
    block.cellY = nearestCell(parentY + at[1]);
    const auto turn = triple(o, "rotation", place);
    if (turn[0] != 0 || turn[1] != 0) fail(place + ".rotation", "blocks turn about z only");
    // The inner fmod can be negative, so 360 is added and the remainder taken again: -30 becomes
    // 330.
    const double degrees = std::fmod(std::fmod(turn[2], 360) + 360, 360);
    // Rounds to steps of 15 degrees, and the remainder by 24 turns a full circle into 0: 38 gives
    // step 3, thus 45, and 355 gives step 24, thus 0.
    block.turnDegrees = static_cast<int>(std::lround(degrees / 15)) % 24 * 15;
    if (block.kind == BlockKind::timerBomb) {
      block.timerSeconds = cube->contains("ExplosionDelay")
                               ? static_cast<int>(std::lround(number(
                                     (*cube)["ExplosionDelay"], place + ".Cube.ExplosionDelay")))
                               : 30;
    }
    // The offset and delay are read only when the Cube moves; for a block that stands still they
    // are ignored and the draft's defaults stay.
    if (cube->contains("RunMove") && (*cube)["RunMove"] == true) {
      block.motion = BlockMotion::slide;
      // The Cube's own offset when a scene leaves it out.
      double dx = 5, dy = 0, delay = 1;
      if (cube->contains("pos")) {
        const ReadJson& pos = (*cube)["pos"];
        if (!pos.is_array() || pos.size() != 2) fail(place + ".Cube.pos", "is not [x, y]");
        dx = number(pos[0], place + ".Cube.pos");
        dy = number(pos[1], place + ".Cube.pos");
      }
      if (cube->contains("Delay")) delay = number((*cube)["Delay"], place + ".Cube.Delay");
      block.moveCellsX = nearestCell(dx);
      block.moveCellsY = nearestCell(dy);
      block.delayTenths = static_cast<int>(std::lround(delay * 10));
    }
    return block;
  }

  // Only the first number of the size is used. Without one, 1.1 stands in, the size of the middle
  // sweet, so a points block with no stated size is read as that.
  [[nodiscard]] double spriteSize(const ReadJson& sprite, const std::string& place) const {
    if (!sprite.contains("size") || !sprite["size"].is_array() || sprite["size"].empty())
      return 1.1;
    return number(sprite["size"][0], place + ".Sprite.size");
  }

  [[nodiscard]] BlockKind kindOf(const ReadJson& cube, const std::string& tag, double sprite,
                                 const std::string& place) const {
    if (cube.contains("Candy") && !cube["Candy"].is_string())
      fail(place + ".Cube.Candy", "is no kind of block");
    // A Cube without one pays points, as the game's Cube does.
    const std::string candy = cube.contains("Candy") ? cube["Candy"].get<std::string>() : "score";
    if (tag == "CandyEnemy") {
      if (candy != "score") fail(place, "a sour blob pays points (\"Candy\": \"score\")");
      return BlockKind::sour;
    }
    if (tag != "Candy") fail(place + ".tag", "a block is tagged \"Candy\" or \"CandyEnemy\"");
    // The cutoffs lie halfway between the sprite sizes in blockKindInfo: 0.8, 1.1 and 1.4.
    // Hand-made sizes near one of these still find their kind, and exactly 0.95 or 1.25 counts as
    // the middle sweet.
    if (candy == "score") {
      if (sprite < 0.95) return BlockKind::smallSweet;
      return sprite > 1.25 ? BlockKind::largeSweet : BlockKind::sweet;
    }
    if (candy == "time") return BlockKind::clock;
    if (candy == "bonus") return BlockKind::gift;
    if (candy == "explosion") return BlockKind::bomb;
    if (candy == "autoExplosion") return BlockKind::timerBomb;
    fail(place + ".Cube.Candy", "is no kind of block: " + engine::quote(candy));
  }

  /// The rules the editor keeps, so a draft it opens is one it could have made.
  void checkDraft(const LevelDraft& d) const {
    if (d.seconds < kLeastSeconds || d.seconds > kMostSeconds)
      fail("LevelTime", std::to_string(d.seconds) + " s is not within " +
                            std::to_string(kLeastSeconds) + ".." + std::to_string(kMostSeconds));
    if (d.target < kLeastTarget || d.target > kMostTarget)
      fail("LevelMinScore", "the target " + std::to_string(d.target) + " is out of range");
    // Both comparisons are strict: with a target of 100 and two stars at 100 the level is refused,
    // while 100, 101 and 102 pass if the upper limit allows it.
    if (d.twoStars <= d.target || d.threeStars <= d.twoStars || d.threeStars > kMostTarget)
      fail("LevelStars", "the stars are not above the target and each other");
    for (std::size_t i = 0; i < d.blocks.size(); ++i) {
      const DraftBlock& b = d.blocks[i];
      const std::string& place = places_[i];
      if (!DraftGrid::contains({b.cellX, b.cellY})) fail(place, "stands off the field");
      // Tests the far end of slides and rails alike; the start was tested just above. The field is
      // a rectangle, so the straight line between two cells inside it stays inside too.
      if (b.motion != BlockMotion::none &&
          !DraftGrid::contains({b.cellX + b.moveCellsX, b.cellY + b.moveCellsY}))
        fail(place, "moves off the field");
      if (b.motion == BlockMotion::slide &&
          (std::abs(b.moveCellsX) > kMostSlideCells || std::abs(b.moveCellsY) > kMostSlideCells ||
           (b.moveCellsX == 0 && b.moveCellsY == 0)))
        fail(place, "slides too far or not at all");
      if (b.motion == BlockMotion::slide && (b.delayTenths < 0 || b.delayTenths > kMostDelayTenths))
        fail(place, "pauses too long at the ends of its slide");
      if (b.kind == BlockKind::timerBomb &&
          (b.timerSeconds < kLeastTimerSeconds || b.timerSeconds > kMostTimerSeconds))
        fail(place, "a fuse of " + std::to_string(b.timerSeconds) + " s is not within " +
                        std::to_string(kLeastTimerSeconds) + ".." +
                        std::to_string(kMostTimerSeconds));
      // Looking only at earlier blocks compares each pair once. It is the resting places that are
      // compared, not the ways moving blocks travel.
      for (std::size_t j = 0; j < i; ++j)
        if (overlap(b, d.blocks[j]))
          fail(place, "overlaps " + places_[j] + " on the editor's grid");
    }
  }

  // Treats both blocks as upright squares, whatever their turn, and reports an overlap when they
  // are closer than half their summed collider sizes on both axes. The small amount taken off lets
  // blocks touch: two sweets of size 1 may stand exactly 1 world unit apart.
  static bool overlap(const DraftBlock& a, const DraftBlock& b) {
    const float reach = (blockKindInfo(a.kind).colliderSize + blockKindInfo(b.kind).colliderSize) /
                            2 / DraftGrid::kCellUnits -
                        1e-3f;
    return static_cast<float>(std::abs(a.cellX - b.cellX)) < reach &&
           static_cast<float>(std::abs(a.cellY - b.cellY)) < reach;
  }

  std::string label_;
  std::vector<std::string> places_;   // each block's place in the file, for messages
  std::set<std::string> overridden_;  // the fields the overrides set
};

}  // namespace

// The figures of each kind, used for writing, for reading and for the overlap test. The sweets'
// sprite sizes must stay on their own sides of kindOf's cutoffs, or a saved sweet would open as
// another size. Both bombs share the last return.
BlockKindInfo blockKindInfo(BlockKind kind) {
  switch (kind) {
    case BlockKind::smallSweet:
      return {5, 0, 4, 0.8f, 0.75f};
    case BlockKind::sweet:
      return {10, 0, 3, 1.1f, 1};
    case BlockKind::largeSweet:
      return {40, 0, 1, 1.4f, 1.2f};
    case BlockKind::clock:
      return {0, 5, 3, 1.1f, 1};
    case BlockKind::gift:
      return {25, 6, 2, 1.1f, 1};
    case BlockKind::sour:
      return {-10, 0, 2.5f, 1.1f, 1};
    case BlockKind::bomb:
    case BlockKind::timerBomb:
      break;
  }
  return {0, 0, 2, 1.1f, 1};
}

engine::Vec2 DraftGrid::cellToWorld(int x, int y) {
  return {static_cast<float>(x) * kCellUnits, static_cast<float>(y) * kCellUnits};
}

// Gives the cell whose centre is nearest, which may lie off the field: callers that need a cell on
// it have to use contains() or clamp().
DraftCell DraftGrid::worldToCell(engine::Vec2 point) {
  return {static_cast<int>(std::lround(point.x / kCellUnits)),
          static_cast<int>(std::lround(point.y / kCellUnits))};
}

bool DraftGrid::contains(DraftCell c) {
  return c.x >= kLeastX && c.x <= kMostX && c.y >= kLeastY && c.y <= kMostY;
}

DraftCell DraftGrid::clamp(DraftCell c) {
  return {std::clamp(c.x, kLeastX, kMostX), std::clamp(c.y, kLeastY, kMostY)};
}

// Json is the ordered type, so keys appear in the file in the order they are set here. The
// reader's four required fields are written every time, which is what lets a saved draft be opened
// again.
std::string draftSceneText(const LevelDraft& draft) {
  Json doc;
  doc["comment"] = draft.title;
  doc["include"] = {kCommonInclude, kWorldInclude + std::to_string(draft.world)};
  doc["overrides"] =
      Json::array({{{"object", "Cannon"},
                    {"component", "RotateCannon"},
                    {"fields", {{"LevelTime", draft.seconds}, {"LevelMinScore", draft.target}}}},
                   {{"object", "Outcome"},
                    {"component", "LevelStars"},
                    {"fields", {{"TwoStars", draft.twoStars}, {"ThreeStars", draft.threeStars}}}}});
  Json objects = Json::array();
  // One counter for each of the eight kinds, indexed by the enum's value. A ninth kind needs a
  // larger array, as at() would throw for it.
  std::array<int, 8> counts{};
  int rails = 0;
  for (const DraftBlock& block : draft.blocks) {
    // Counted per kind, so two sweets, a clock and a sweet become Sweet1, Sweet2, Clock1 and
    // Sweet3.
    const std::string name =
        nameOf(block.kind) + std::to_string(++counts.at(static_cast<std::size_t>(block.kind)));
    if (block.motion != BlockMotion::rail) {
      objects.push_back(levelBlockJson(valuesOf(block, name)));
      continue;
    }
    // The rail and its path share a number, Rail1 with Path1, counted apart from the blocks.
    const std::string rail = "Rail" + std::to_string(++rails);
    LevelBlockValues values = valuesOf(block, name);
    values.parentPath = rail;
    objects.push_back(levelRailJson(rail, values.x, values.y, levelBlockJson(values)));
    // Shows where the rail runs, from the block's cell to kRailCells further along x. On reading,
    // isPath skips it and the block's motion alone brings it back on the next save.
    objects.push_back(levelPathJson("Path" + std::to_string(rails), values.x, values.y,
                                    values.x + units(kRailCells), values.y));
  }
  doc["objects"] = std::move(objects);
  return doc.dump(1) + '\n';
}

// Drops control characters, line breaks included, and keeps at most kMostTitleChars characters,
// counted as UTF-8 characters rather than bytes. Cutting between characters matters because dump()
// throws on broken UTF-8.
std::string draftTitle(std::string_view text) {
  std::string title;
  std::size_t chars = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) continue;
    const bool starts = (c & 0xC0) != 0x80;  // not a continuation byte
    // Only a first byte is counted, and the loop stops at the one that would begin a character too
    // many, so the last kept character gets all its bytes. With a limit of 2, "aéb" would give
    // "aé", three bytes.
    if (starts && chars++ == kMostTitleChars) break;
    title += ch;
  }
  return title;
}

LevelDraft draftFromSceneText(std::string_view text, const std::string& label) {
  return DraftReader(label).read(text);
}

// Sums the points the sweets are sure to pay. Sour blobs have negative points and are left out
// rather than subtracted: two middle sweets, a large one and a sour blob give 10 + 10 + 40 = 60.
int draftSweetPoints(const LevelDraft& draft) {
  int points = 0;
  for (const DraftBlock& b : draft.blocks) {
    const BlockKindInfo info = blockKindInfo(b.kind);
    // Gift boxes pay points or seconds at random: only the sweets count for sure.
    if (info.points > 0 && b.kind != BlockKind::gift) points += info.points;
  }
  return points;
}

}  // namespace game
