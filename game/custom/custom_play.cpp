/*
 * Runs custom levels and test plays as engine scenes and passes a level's end on to its records.
 * open reads, checks and loads a level and remembers it in played_; when Score raises OnTimeZero,
 * onTimeZero turns that run into one result. The static functions find the service among the
 * engine's modules and tell scenes apart by name, the "My-" prefix marking a level, while "Test"
 * counts only with testing_ set.
 */
#include "game/custom/custom_play.h"

#include <algorithm>
#include <utility>

#include "engine/assets/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/custom/custom_levels.h"
#include "game/custom/custom_records.h"
#include "game/play/score.h"
#include "game/progress/level_stars.h"

namespace game {
namespace {

const std::string kPrefix = CustomLevels::kScenePrefix;

/// A title as the HUD has room for: at most kShownTitle characters, cut with an ellipsis.
constexpr std::size_t kShownTitle = 26;

std::string shortened(const std::string& title) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < title.size(); ++i) {
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx, so skipping them counts
    // characters and not bytes.
    if ((static_cast<unsigned char>(title[i]) & 0xC0) == 0x80) continue;  // inside a character
    // The 27th character triggers the cut, at its first byte, so no character is split: 26 remain
    // before the ellipsis. A title of exactly 26 is returned whole.
    if (++chars > kShownTitle) return title.substr(0, i) + "\u2026";
  }
  return title;
}

bool listed(engine::Engine& engine, const std::string& scene) {
  const auto& names = engine.sceneList();
  return std::find(names.begin(), names.end(), scene) != names.end();
}

/// The id in a custom level's scene name ("My-my-0007"), if it is one.
std::optional<std::string> idOf(const std::string& sceneName) {
  // Checks the prefix alone: "My-my-0007" gives "my-0007", but the rest need not be a valid id.
  // CustomLevels::read refuses a bad one when open uses it.
  if (sceneName.rfind(kPrefix, 0) != 0) return std::nullopt;
  return sceneName.substr(kPrefix.size());
}

}  // namespace

CustomPlay::CustomPlay(engine::Engine& engine, const engine::SceneLoader& loader,
                       std::filesystem::path scenesDir)
    : engine_(engine), check_(loader, std::move(scenesDir)) {
  // timeZero_ is the last member declared, so it is destroyed first, ahead of the state that
  // onTimeZero uses.
  timeZero_ = Score::OnTimeZero.subscribe(Score::Action::bind<&CustomPlay::onTimeZero>(this));
}

CustomPlay::~CustomPlay() = default;

CustomPlay* CustomPlay::find(engine::Engine& engine) { return engine.module<CustomPlay>(); }

CustomPlay& CustomPlay::of(engine::Engine& engine) {
  if (auto* play = find(engine)) return *play;
  throw CustomLevelError("custom levels: this game has no loader for them");
}

void CustomPlay::open(const std::string& id) {
  const std::string& folder = engine_.platform().persistentDataPath;
  if (folder.empty()) throw CustomLevelError("custom level " + id + ": no data folder is set");
  const std::string text = CustomLevels::read(folder, id);
  const std::string label = (CustomLevels::folderIn(folder) / (id + ".json")).string();
  const LevelFileShape shape = check_.shape(text, label);
  // The text is loaded as an argument, before loadScene is entered, so a level that fails there
  // leaves the running scene and played_ alone.
  engine_.loadScene(kPrefix + id, check_.load(text, label));
  played_ = Played{id, shape.title, shape.world};
  // Lets the new run be recorded. repeat also comes through open, so each replay can store its own
  // result.
  recorded_ = false;
  testing_ = false;
  CustomRecords::of(engine_).Load();  // the level's best, for its end panel
}

void CustomPlay::openTest(const std::string& sceneText, const std::string& back) {
  // played_ keeps the level opened before. The name "Test" lacks the prefix, so onTimeZero returns
  // early and the test play records nothing.
  engine_.loadScene(CustomLevels::kTestScene, check_.load(sceneText, "the level being edited"));
  back_ = back;
  testing_ = true;
}

bool CustomPlay::isTestPlay(engine::Engine& engine) {
  const CustomPlay* play = find(engine);
  // testing_ stays true after a test play is left, until open clears it, so the scene's name has
  // to match as well.
  return play && play->testing_ && engine.sceneName() == CustomLevels::kTestScene;
}

bool CustomPlay::isCustomScene(engine::Engine& engine) {
  return isTestPlay(engine) || (find(engine) && idOf(engine.sceneName()));
}

bool CustomPlay::leave(engine::Engine& engine) {
  std::string to;
  // Asked first, because isCustomScene is true for a test play too and would send it to the levels
  // page.
  if (isTestPlay(engine)) {
    to = find(engine)->back_;
  } else if (isCustomScene(engine)) {
    to = CustomLevels::kMyLevelsScene;
  } else {
    return false;
  }
  // A scene the game does not have (yet) would leave the player in the level: the menu then.
  engine.loadScene(listed(engine, to) ? to : "Menu");
  return true;
}

bool CustomPlay::repeat(engine::Engine& engine) {
  const std::string& scene = engine.sceneName();
  if (isTestPlay(engine)) return leave(engine);
  const auto id = idOf(scene);
  if (!id || !isCustomScene(engine)) return false;
  CustomPlay* play = find(engine);
  try {
    if (!play) throw CustomLevelError("custom levels: this game has no loader for them");
    play->open(*id);
  } catch (const std::exception& err) {
    // The file changed under the game (removed, or damaged): the page lists what there is.
    engine.log().write(err.what());
    leave(engine);
  }
  // True even when open failed: leave has then loaded another scene, and the caller must not load
  // one of its own.
  return true;
}

std::optional<int> CustomPlay::bestOf(engine::Engine& engine, const std::string& sceneName) {
  const auto id = idOf(sceneName);
  if (!id) return std::nullopt;
  // Looks the module up directly, as CustomRecords::of would add it just for a question. Without
  // it no best is known.
  const auto* records = engine.module<CustomRecords>();
  const auto result = records ? records->Of(*id) : std::nullopt;
  if (!result) return std::nullopt;
  return result->best;
}

std::optional<std::string> CustomPlay::titleOf(engine::Engine& engine,
                                               const std::string& sceneName) {
  const CustomPlay* play = find(engine);
  if (!play) return std::nullopt;
  if (sceneName == CustomLevels::kTestScene) {
    if (play->testing_) return std::string();
    return std::nullopt;
  }
  const auto id = idOf(sceneName);
  if (!id) return std::nullopt;
  // played_ describes only the level opened last; for another id, or an empty title, the id itself
  // is shown.
  if (play->played_ && play->played_->id == *id && !play->played_->title.empty())
    return shortened(play->played_->title);
  return *id;
}

void CustomPlay::onTimeZero(int, int) {
  // The end may be raised twice (the clock out and the last sweet gone at once): one result.
  const auto id = idOf(engine_.sceneName());
  // Besides a second raise, this passes over a scene that bears the prefix but is not the level
  // open loaded last.
  if (!id || !played_ || played_->id != *id || recorded_) return;
  recorded_ = true;
  int stars = 0;
  if (Score::Levelcomplied()) {
    const engine::Object* outcome = engine_.findByName("Outcome");
    // The scene's own "Outcome" object may carry star rules; without them a default LevelStars
    // decides. A level not complied with keeps 0 stars but still records its points.
    const auto* rule = outcome ? outcome->getComponent<LevelStars>() : nullptr;
    stars = rule ? rule->starsFor(Score::Points, Score::PointsMinInLevel)
                 : LevelStars().starsFor(Score::Points, Score::PointsMinInLevel);
  }
  // Filled in before the records are touched, so the run's report does not depend on the save.
  played_->ended = true;
  played_->points = Score::Points;
  played_->stars = stars;
  played_->won = Score::Levelcomplied();
  CustomRecords& records = CustomRecords::of(engine_);
  records.Load();
  records.Record(*id, Score::Points, stars);
}

}  // namespace game
