/*
 * Turns a finished level's recording into one line of JSON text and back, and refuses text that
 * does not hold together. Reading runs from a file through readFile to fromText, which parses the
 * whole document, then copies it field by field into a ReplayData through Fields, the helper that
 * checks kind and range and words the error. The order matters there: the frame runs are expanded
 * first, because their total bounds the frame numbers of the input events and keys that follow.
 * Writing is toText's work, and its compact forms, such as runs of equal frame lengths, must stay
 * matched with what fromText expects.
 */
#include "game/replay/replay_file.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/base/json_text.h"
#include "engine/base/regular_file.h"
#include "engine/base/text_escape.h"
#include "engine/input/input_script.h"
#include "engine/input/keys.h"

namespace game {
namespace {

using Json = nlohmann::json;
using Ordered = nlohmann::ordered_json;

/// The longest level in frames a replay may hold: ten hours at 240 frames a second.
constexpr long kMostFrames = 10L * 3600 * 240;

/// Reads the fields of one object, naming the place of a fault.
class Fields {
 public:
  // Only a reference to `doc` is kept, so the JSON value must outlive this object. `place` is the
  // prefix for nested objects: "screen." with the field "width" gives a message that ends
  // "screen.width is missing".
  Fields(const Json& doc, std::string label, std::string place)
      : doc_(doc), label_(std::move(label)), place_(std::move(place)) {}

  [[noreturn]] void fail(const std::string& field, const std::string& what) const {
    throw ReplayError(label_ + ": " + place_ + field + " " + what);
  }
  const Json& at(const std::string& field) const {
    const auto it = doc_.find(field);
    if (it == doc_.end()) fail(field, "is missing");
    return *it;
  }
  const Json& object(const std::string& field) const {
    const Json& v = at(field);
    if (!v.is_object()) fail(field, "is not an object");
    return v;
  }
  const Json& array(const std::string& field) const {
    const Json& v = at(field);
    if (!v.is_array()) fail(field, "is not an array");
    return v;
  }
  std::string text(const std::string& field, std::size_t most = 200) const {
    const Json& v = at(field);
    if (!v.is_string()) fail(field, "is not a text");
    auto s = v.get<std::string>();
    if (s.size() > most) fail(field, "is too long");
    return s;
  }
  bool flag(const std::string& field) const {
    const Json& v = at(field);
    if (!v.is_boolean()) fail(field, "is not true or false");
    return v.get<bool>();
  }
  // Reads an integer within `least` to `most`, both ends included. A number written with a
  // fraction, even 3.0, is refused, since the JSON library stores it as floating point.
  long long whole(const std::string& field, long long least, long long most) const {
    const Json& v = at(field);
    if (!v.is_number_integer()) fail(field, "is not a whole number");
    const bool negative = v.is_number_unsigned() ? false : v.get<long long>() < 0;
    // A value above the signed maximum would wrap to a negative one in the conversion below, so it
    // is refused while still unsigned.
    if (v.is_number_unsigned() &&
        v.get<unsigned long long>() >
            static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
      fail(field, "is out of range");
    const long long n = v.get<long long>();
    if ((negative && n < least) || n < least || n > most)
      fail(field, "is " + std::to_string(n) + ", expected " + std::to_string(least) + " to " +
                      std::to_string(most));
    return n;
  }
  float real(const std::string& field, double least, double most) const {
    const Json& v = at(field);
    return realValue(v, field, least, most);
  }
  float realValue(const Json& v, const std::string& field, double least, double most) const {
    if (!v.is_number()) fail(field, "is not a number");
    const double d = v.get<double>();
    // The range check comes before the cast to float, which is undefined for a double beyond
    // float's range.
    if (!std::isfinite(d) || d < least || d > most) fail(field, "is out of range");
    const auto f = static_cast<float>(d);
    // Only a number that is exactly a float passes, so nothing is rounded on the way in: 0.5 is
    // accepted, while 0.1 is refused because its nearest float is about 0.100000001. Text from
    // toText passes, since a float is widened to a double there and the library writes doubles so
    // that they read back unchanged.
    if (static_cast<double>(f) != d) fail(field, "is not a float's value");
    return f;
  }

 private:
  const Json& doc_;
  std::string label_;
  std::string place_;
};

// Checks the shape alone, eight digits, a dash and six digits, not whether the date or hour
// exists.
bool stampLike(const std::string& s) {
  if (s.size() != 15 || s[8] != '-') return false;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (i != 8 && (s[i] < '0' || s[i] > '9')) return false;
  return true;
}

Ordered clockJson(const ReplayClock& c) {
  return {{"time", c.time},
          {"unscaledTime", c.unscaledTime},
          {"timeScale", c.timeScale},
          {"frameCount", c.frameCount}};
}

/// A frame length's bits, so lengths that print alike but differ are kept apart (the browser's
/// standard library has no std::bit_cast).
std::uint32_t bitsOf(float length) {
  std::uint32_t bits = 0;
  static_assert(sizeof bits == sizeof length);
  std::memcpy(&bits, &length, sizeof bits);
  return bits;
}

}  // namespace

std::string ReplayData::toText() const {
  Ordered runs = Ordered::array();
  for (std::size_t i = 0; i < frames.size();) {
    // Comparing bits also guarantees progress: a NaN is not equal to itself under ==, so `j` would
    // stay at `i` and the outer loop would never end. Lengths a, a, b become [[2, a], [1, b]].
    std::size_t j = i;
    while (j < frames.size() && bitsOf(frames[j]) == bitsOf(frames[i])) ++j;
    runs.push_back(Ordered::array({j - i, frames[i]}));
    i = j;
  }
  Ordered keyList = Ordered::array();
  for (const ReplayKey& k : keys) keyList.push_back(Ordered::array({k.frame, k.key, k.down}));
  // The settings are held as text and parsed here so that they nest as an object instead of a
  // quoted string. They must therefore be valid JSON, or the library's own exception leaves this
  // function.
  Ordered doc = {
      {"format", kFormatName},
      {"version", kFormatVersion},
      {"game", gameVersion},
      {"level", level},
      {"levelHash", levelHash},
      {"seed", seed},
      {"recorded", recorded},
      {"settings", Ordered::parse(settings)},
      {"screen",
       {{"width", width},
        {"height", height},
        {"tv", television},
        {"touch", touchScreen},
        {"lang", language}}},
      {"start", clockJson(start)},
      {"frames", std::move(runs)},
      {"input", input},
      {"keys", std::move(keyList)},
      {"result",
       {{"points", result.points},
        {"stars", result.stars},
        {"timeLeft", result.timeLeft},
        {"won", result.won},
        {"assisted", result.assisted}}},
  };
  if (!ghost.empty()) doc["ghost"] = ghost.toJson();
  return doc.dump() + '\n';
}

ReplayData ReplayData::fromText(std::string_view text, const std::string& label) {
  if (text.size() > kMostFileBytes)
    throw ReplayError(label + ": larger than " + std::to_string(kMostFileBytes >> 20) + " MiB");
  Json doc;
  try {
    doc = engine::parseJson(text);
  } catch (const engine::JsonTextError& err) {
    throw ReplayError(label + ": not a replay file: " + err.what());
  }
  if (!doc.is_object()) throw ReplayError(label + ": not a replay file: not a JSON object");
  const Fields top(doc, label, "");
  if (top.text("format") != kFormatName)
    throw ReplayError(label + ": not a replay file (format is not " + std::string(kFormatName) +
                      ")");
  // The version is settled before the other fields are read, so a file of another version is
  // reported as such and not as one with a missing or odd field.
  const long long version = top.whole("version", 0, std::numeric_limits<int>::max());
  if (version != kFormatVersion)
    throw ReplayError(label + ": replay format version " + std::to_string(version) +
                      ", this game reads version " + std::to_string(kFormatVersion));
  ReplayData r;
  r.gameVersion = top.text("game");
  r.level = top.text("level");
  r.levelHash = top.text("levelHash");
  // The seed may use all 64 bits, as levelSeed's results do, whereas Fields::whole stops at the
  // signed maximum. It therefore has its own check, which refuses only negatives and non-integers.
  const Json& seed = top.at("seed");
  if (!seed.is_number_integer() || (!seed.is_number_unsigned() && seed.get<long long>() < 0))
    top.fail("seed", "is not a whole number from 0");
  r.seed = seed.get<std::uint64_t>();
  r.recorded = top.text("recorded");
  if (!stampLike(r.recorded)) top.fail("recorded", "is not a time as YYYYMMDD-HHMMSS");
  if (!levelLike(r.level)) top.fail("level", "is not a level's name (LevelN)");
  // Only the kind is checked here; what the object contains is passed on as text.
  const Json& settings = top.object("settings");
  r.settings = settings.dump();
  const Json& screen = top.object("screen");
  const Fields sc(screen, label, "screen.");
  r.width = static_cast<int>(sc.whole("width", 64, 16384));
  r.height = static_cast<int>(sc.whole("height", 64, 16384));
  r.television = sc.flag("tv");
  r.touchScreen = sc.flag("touch");
  r.language = sc.text("lang", 16);
  const Fields st(top.object("start"), label, "start.");
  r.start.time = st.real("time", 0, 1e9);
  r.start.unscaledTime = st.real("unscaledTime", 0, 1e9);
  r.start.timeScale = st.real("timeScale", 0, 100);
  r.start.frameCount = static_cast<long>(st.whole("frameCount", 0, 1LL << 40));

  const Json& runs = top.array("frames");
  long total = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::string place = "frames[" + std::to_string(i) + "]";
    const Json& run = runs[i];
    if (!run.is_array() || run.size() != 2) top.fail(place, "is not [count, seconds]");
    const Json counts = run[0];
    // Comparing with the room left, not adding first, cannot overflow and caps the memory the
    // insert below can claim, however short the file. The limit is 8,640,000 frames: after
    // 8,639,000 of them a run of 1,000 fits and one of 1,001 is refused. An unsigned count too
    // large for the signed type turns negative and fails the first test.
    if (!counts.is_number_integer() || counts.get<long long>() < 1 ||
        counts.get<long long>() > kMostFrames - total)
      top.fail(place, "has a count out of range");
    const float dt = top.realValue(run[1], place, 0, 10);
    const long n = static_cast<long>(counts.get<long long>());
    total += n;
    r.frames.insert(r.frames.end(), static_cast<std::size_t>(n), dt);
  }
  if (r.frames.empty()) top.fail("frames", "is empty");

  const Json& input = top.array("input");
  std::string script;
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (!input[i].is_string()) top.fail("input[" + std::to_string(i) + "]", "is not a text");
    r.input.push_back(input[i].get<std::string>());
    script += r.input.back();
    script += '\n';
  }
  try {
    // The lines are joined and parsed once just to check them; the parsed script is dropped and
    // `r.input` keeps the text. Frames count from 0, so with 3600 frames an event at 3599 passes
    // and one at 3600 does not.
    const auto parsed = engine::InputScript::parse(script, label + ": input");
    for (const auto& e : parsed.entries())
      if (e.frame >= total) top.fail("input", "has an event after the last frame");
  } catch (const engine::InputScriptError& err) {
    throw ReplayError(err.what());
  }

  const Json& keys = top.array("keys");
  long lastKeyFrame = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string place = "keys[" + std::to_string(i) + "]";
    const Json& k = keys[i];
    if (!k.is_array() || k.size() != 3 || !k[0].is_number_integer() || !k[1].is_string() ||
        !k[2].is_boolean())
      top.fail(place, "is not [frame, key, down]");
    const long long frame = k[0].get<long long>();
    // Equal frames are allowed, as several keys can change in one frame, but going back is not:
    // the list can then be played with a single index moving forward. Starting from 0 also rules
    // out negative frames.
    if (frame < lastKeyFrame || frame >= total) top.fail(place, "has a frame out of order");
    lastKeyFrame = static_cast<long>(frame);
    const std::string name = k[1].get<std::string>();
    if (!engine::keyFromName(name)) top.fail(place, "names no key");
    r.keys.push_back({static_cast<long>(frame), name, k[2].get<bool>()});
  }

  const Fields res(top.object("result"), label, "result.");
  // The bounds are those of int, so the narrowing cast cannot change the value; negative points
  // are accepted.
  r.result.points = static_cast<int>(
      res.whole("points", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  r.result.stars = static_cast<int>(res.whole("stars", 0, 3));
  r.result.timeLeft = static_cast<int>(
      res.whole("timeLeft", std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  r.result.won = res.flag("won");
  r.result.assisted = res.flag("assisted");
  // Looked up directly because Fields::at treats a missing field as an error, while this one is
  // optional: toText leaves it out when the ghost is empty, and `r.ghost` then stays at its
  // default.
  if (const auto ghost = doc.find("ghost"); ghost != doc.end())
    r.ghost = GhostTrack::fromJson(*ghost, label);
  return r;
}

// Accepts "Level" followed by one to ten digits: "Level7" passes, "Level" and "Level7b" do not.
// The recorder uses the same test to choose which scenes it records, so a change here affects both
// what is recorded and what can be read back.
bool levelLike(const std::string& name) {
  return name.size() > 5 && name.size() <= 15 && name.rfind("Level", 0) == 0 &&
         name.find_first_not_of("0123456789", 5) == std::string::npos;
}

ReplayData ReplayData::readFile(const std::filesystem::path& file) {
  const std::string label = "replay " + engine::escaped(file.string(), engine::kMessageLength);
  std::string text;
  try {
    text = engine::readRegularFile(file, kMostFileBytes);
  } catch (const engine::FileReadError& err) {
    // Worded like the size check in fromText, so an oversized replay reads the same whichever
    // check catches it.
    if (err.kind() == engine::FileReadError::Kind::tooLarge)
      throw ReplayError(label + ": larger than " + std::to_string(kMostFileBytes >> 20) + " MiB");
    throw ReplayError("replay " + std::string(err.what()));
  }
  // Caught here so that the message says the file is empty instead of quoting a JSON syntax error.
  if (text.empty()) throw ReplayError(label + ": empty file");
  return fromText(text, label);
}

// Leaves out `won` and `assisted`, so two results that compare unequal can still give the same
// text.
std::string describe(const ReplayResult& r) {
  return std::to_string(r.points) + " points, " + std::to_string(r.stars) + " stars, " +
         std::to_string(r.timeLeft) + " s left";
}

}  // namespace game
