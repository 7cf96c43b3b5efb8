#include "game/editor/editor_session.h"

#include <exception>
#include <string_view>
#include <utility>

#include "engine/assets/scene_loader.h"
#include "engine/assets/strings.h"
#include "engine/base/regular_file.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/custom/custom_levels.h"

namespace game {

namespace {

/// The editor's scene file is small; anything larger is not it.
constexpr std::size_t kMostEditorSceneBytes = std::size_t{1} << 20;

}  // namespace

EditorSession::EditorSession(engine::Engine& engine, std::filesystem::path assetDir,
                             const engine::SceneLoader& loader)
    : engine_(engine), assetDir_(std::move(assetDir)), loader_(loader) {}

EditorSession::~EditorSession() = default;

EditorSession* EditorSession::find(engine::Engine& engine) {
  return engine.module<EditorSession>();
}

std::filesystem::path EditorSession::dataDir() const {
  return engine_.platform().persistentDataPath;
}

void EditorSession::startNew() {
  check_.reset();
  LevelDraft draft;
  // Numbered after the levels there are, so the page tells a new one from the last.
  const std::filesystem::path folder = dataDir();
  const std::size_t count = folder.empty() ? 0 : CustomLevels::list(folder).size();
  draft.title = engine::Strings::of(engine_).format("editor.newTitle", {std::to_string(count + 1)});
  editor_ = std::make_unique<DraftEditor>(std::move(draft));
  cursor_ = std::make_unique<DraftCursor>(*editor_);
  id_.clear();
  message.clear();
  onGrid = true;
  selected.reset();
}

void EditorSession::open(const std::string& id) {
  const std::string text = CustomLevels::read(dataDir(), id);
  LevelDraft draft = draftFromSceneText(text, id + ".json");
  check_.reset();
  editor_ = std::make_unique<DraftEditor>(std::move(draft));
  cursor_ = std::make_unique<DraftCursor>(*editor_);
  id_ = id;
  message.clear();
  onGrid = true;
  selected.reset();
}

void EditorSession::close() {
  check_.reset();
  cursor_.reset();
  editor_.reset();
  id_.clear();
  message.clear();
  selected.reset();
}

bool EditorSession::save(bool published) {
  if (!editor_) return false;
  const engine::Strings& words = engine::Strings::of(engine_);
  try {
    id_ = CustomLevels::save(engine_, id_, draftSceneText(editor_->draft()), published);
    editor_->markSaved();
    message = std::string(words.text(published ? "editor.published" : "editor.saved"));
    return true;
  } catch (const std::exception& err) {
    // The draft stays as it is in the editor: nothing is lost, the player sees why.
    message = words.format("editor.saveFailed", {err.what()});
    return false;
  }
}

void EditorSession::startCheck() {
  if (!editor_) return;
  check_.reset();  // cancels and waits for one under way
  check_ = std::make_unique<PublishCheck>(assetDir_, editor_->draft());
  if (waitForChecks) check_->wait();
  message.clear();
}

bool EditorSession::useProposed() {
  if (!editor_ || !check_ || !check_->done()) return false;
  const PublishVerdict& v = check_->verdict();
  if (!v.failure.empty() || v.cancelled) return false;
  // The target first: it raises stars that would no longer lie above it.
  const bool target = editor_->setTarget(v.proposed.target);
  const bool stars = editor_->setStars(v.proposed.twoStars, v.proposed.threeStars);
  return target || stars;
}

bool EditorSession::publish() {
  if (!editor_) return false;
  const engine::Strings& words = engine::Strings::of(engine_);
  if (!check_ || !check_->done()) {
    message = std::string(words.text("publish.runFirst"));
    return false;
  }
  const PublishVerdict v = check_->verdict();
  if (!v.publishable()) {
    message = v.failure.empty() ? words.format("publish.refused", {std::to_string(v.botWins),
                                                                   std::to_string(kCheckSeeds)})
                                : words.format("editor.saveFailed", {v.failure});
    return false;
  }
  // The check's figures hold for its proposed target and stars: the level takes them.
  (void)useProposed();
  if (!save(true)) return false;
  try {
    CustomLevels::setPublished(dataDir(), id_, true, v.botWins, v.humanWins);
  } catch (const std::exception& err) {
    message = words.format("editor.saveFailed", {err.what()});
    return false;
  }
  return true;
}

void EditorSession::showEditor() {
  const int world = editor_ ? editor_->draft().world : 1;
  if (world == 1) {
    engine_.loadScene(kEditorScene);
    return;
  }
  // The scene file shows the first world; another world is the same scene with its include.
  try {
    std::string text =
        engine::readRegularFile(assetDir_ / "scenes" / "Editor.json", kMostEditorSceneBytes);
    const std::string_view from = "\"include/world1\"";
    const auto at = text.find(from);
    if (at != std::string::npos)
      text.replace(at, from.size(), "\"include/world" + std::to_string(world) + "\"");
    engine_.loadScene(kEditorScene, loader_.readText(text, "Editor.json"));
  } catch (const std::exception& err) {
    engine_.log().write(std::string("editor: ") + err.what());
    engine_.loadScene(kEditorScene);
  }
}

}  // namespace game
