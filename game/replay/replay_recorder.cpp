#include "game/replay/replay_recorder.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "game/lang/language.h"
#include "game/play/rotate_cannon.h"
#include "game/play/score.h"
#include "game/progress/level_scores.h"
#include "game/progress/settings.h"
#include "game/replay/level_fingerprint.h"
#include "game/replay/replay_shelf.h"

namespace game {
namespace {

/// The settings that change what happens in play, as settings.json keeps them.
std::string playSettings(engine::Engine& engine) {
  const SettingValues& v = Settings::of(engine).Values();
  SettingValues only;
  only.play = v.play;
  only.controls = v.controls;
  const auto doc = nlohmann::ordered_json::parse(Settings::toText(only));
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const char* key : {"play", "controls"})
    if (doc.contains(key)) out[key] = doc[key];
  return out.dump();
}

}  // namespace

/// Notes the keys held before the players of the frame press theirs.
class ReplayRecorder::KeysBefore final : public engine::Module {
 public:
  explicit KeysBefore(ReplayRecorder& recorder) : recorder_(recorder) {}
  void lateUpdate(float) override {
    if (recorder_.starting_) recorder_.begin();
    recorder_.noteKeys();
  }

 private:
  ReplayRecorder& recorder_;
};

ReplayRecorder::ReplayRecorder(engine::Engine& engine, Setup setup)
    : engine_(engine), setup_(std::move(setup)) {
  timeZero_ = Score::OnTimeZero.subscribe(Score::Action::bind<&ReplayRecorder::timeZero>(this));
}

ReplayRecorder::~ReplayRecorder() = default;

std::uint64_t ReplayRecorder::levelSeed(std::uint64_t runSeed, std::uint64_t n) {
  // splitmix64 of the run's seed and the level's place in the run
  std::uint64_t z = runSeed + n * 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

engine::SceneSource ReplayRecorder::wrap(engine::SceneSource inner) {
  return [this, inner = std::move(inner)](const std::string& name) {
    auto data = inner(name);  // a scene that cannot be read starts nothing
    if (levelLike(name)) levelLoading(name, setup_.scenesDir / (name + ".json"), true);
    return data;
  };
}

void ReplayRecorder::firstLevel(const std::string& name, const std::filesystem::path& file) {
  levelLoading(name, file, false);
}

std::unique_ptr<engine::Module> ReplayRecorder::keysBefore() {
  return std::make_unique<KeysBefore>(*this);
}

void ReplayRecorder::setOn(bool on) {
  on_ = on;
  if (!on) {
    take_.reset();
    starting_.reset();
  }
}

void ReplayRecorder::levelLoading(const std::string& name, const std::filesystem::path& file,
                                  bool reseed) {
  if (!on_) return;
  take_.reset();  // a level left before its end is no replay
  ++levelsStarted_;
  // The first level of a run keeps the run's seed, so --level N --seed S plays as it always
  // did; any other starts from a seed of its own, whatever the menus drew before it.
  const std::uint64_t seed = reseed ? levelSeed(setup_.seed, levelsStarted_) : setup_.seed;
  if (reseed) engine_.random().seed(seed);
  starting_ = Starting{name, file, seed};
}

void ReplayRecorder::frameBegins(long) {
  const engine::Time& t = engine_.time();
  clockBefore_ = {t.time, t.unscaledTime, t.timeScale, t.frameCount};
  frameEvents_.clear();
}

bool ReplayRecorder::admit(const engine::InputEvent& event, bool) {
  if (!on_) return true;
  frameEvents_.push_back(event);
  if (take_ && !ended_)
    take_->input.push_back(
        engine::InputScript::formatLine(static_cast<long>(take_->frames.size()), event));
  return true;
}

void ReplayRecorder::begin() {
  const Starting s = *std::move(starting_);
  starting_.reset();
  ReplayData r;
  try {
    r.levelHash = levelFingerprint(s.file, setup_.scenesDir);
  } catch (const std::exception& err) {
    engine_.log().write("Replay: " + s.level + " is not recorded: " + err.what());
    return;
  }
  r.gameVersion = setup_.gameVersion;
  r.level = s.level;
  r.seed = s.seed;
  r.settings = playSettings(engine_);
  const engine::PlatformInfo& p = engine_.platform();
  r.width = p.viewport.width;
  r.height = p.viewport.height;
  r.television = p.television;
  r.touchScreen = p.touchScreen;
  r.language = Language::of(engine_).Current();
  r.start = clockBefore_;
  for (const engine::InputEvent& e : frameEvents_)
    r.input.push_back(engine::InputScript::formatLine(0, e));
  take_ = std::move(r);
  ended_ = false;
  cannon_ = {};
  for (const auto& o : engine_.objects())
    if (o->getComponent<RotateCannon>()) {
      cannon_ = engine::Ref<RotateCannon>(o.get());
      break;
    }
}

void ReplayRecorder::noteKeys() {
  const engine::Input& in = engine_.input();
  for (std::size_t k = 0; k < engine::kKeyCount; ++k)
    held_[k] = in.getKey(static_cast<engine::Key>(k));
}

void ReplayRecorder::lateUpdate(float) {
  if (!take_) return;
  // A level left for another scene is no replay. The way on may not pass the scene source (a
  // daily or custom level is loaded from its text), so the take would run on into that level
  // and be kept under this one's name with the other's result.
  if (engine_.sceneName() != take_->level) {
    take_.reset();
    ended_ = false;
    return;
  }
  const engine::Input& in = engine_.input();
  const long frame = static_cast<long>(take_->frames.size());
  for (std::size_t k = 0; k < engine::kKeyCount; ++k) {
    const auto key = static_cast<engine::Key>(k);
    const bool now = in.getKey(key);
    if (now != held_[k]) take_->keys.push_back({frame, std::string(engine::keyName(key)), now});
  }
  take_->frames.push_back(engine_.time().unscaledDeltaTime);
  if (!ended_) noteGhost();
  if (ended_) finish();
}

void ReplayRecorder::noteGhost() {
  std::optional<GhostBeamSample> beam;
  if (const RotateCannon* c = cannon_.get())
    if (const auto ends = c->beamShown())
      beam = GhostBeamSample{0, ends->from.x, ends->from.y, ends->to.x, ends->to.y};
  take_->ghost.note(engine_.time().time - take_->start.time, Score::Points, beam);
}

void ReplayRecorder::timeZero(int, int) {
  if (!take_ || ended_ || engine_.sceneName() != take_->level) return;
  ended_ = true;
  result_ = {Score::Points, 0, Score::Time, Score::Levelcomplied(), false};
}

void ReplayRecorder::finish() {
  ReplayData r = *std::move(take_);
  take_.reset();
  ended_ = false;
  const LevelScores& scores = LevelScores::of(engine_);
  result_.stars = scores.LastStars().value_or(0);
  result_.assisted = scores.LastAssisted().value_or(false);
  r.result = result_;
  const auto& data = engine_.platform().persistentDataPath;
  if (data.empty()) return;
  ReplayShelf::storeQueued(engine_, ReplayShelf::folderIn(data), std::move(r));
}

}  // namespace game
