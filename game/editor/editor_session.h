#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/module.h"
#include "game/editor/draft_editor.h"
#include "game/editor/publish_check.h"

namespace engine {
class Engine;
class SceneLoader;
}  // namespace engine

namespace game {

/// The level being edited, kept while scenes come and go: the draft with its undo steps, the
/// cursor and palette, which custom level it is saved as, the publish check under way and the
/// screen's one-line message. A test play leaves the editor's scene and comes back to it; the
/// session is what makes it come back exactly where it was. A service the app adds.
class EditorSession final : public engine::Module {
 public:
  /// The scenes of the "My levels" page and of the editor.
  static constexpr const char* kListScene = "MyLevels";
  static constexpr const char* kEditorScene = "Editor";

  EditorSession(engine::Engine& engine, std::filesystem::path assetDir,
                const engine::SceneLoader& loader);
  ~EditorSession() override;

  /// The engine's session, or nullptr when the app added none.
  [[nodiscard]] static EditorSession* find(engine::Engine& engine);

  /// Starts editing a new, empty level.
  void startNew();
  /// Starts editing custom level `id`; throws CustomLevelError or DraftError, one line, when it
  /// cannot be read or opened.
  void open(const std::string& id);
  /// Ends the editing (the page lists the levels again).
  void close();
  [[nodiscard]] bool editing() const { return editor_ != nullptr; }

  [[nodiscard]] DraftEditor& editor() { return *editor_; }
  [[nodiscard]] DraftCursor& cursor() { return *cursor_; }
  /// The custom level the draft is saved as; empty until its first save.
  [[nodiscard]] const std::string& id() const { return id_; }

  /// Saves the draft (as a draft, or published); true when it was kept. The message says what
  /// happened, or in one line what is wrong.
  bool save(bool published);
  /// Publishes the draft with the figures of the finished check: its proposed target and stars
  /// become the level's (one undo step), and it is saved as published. Refused (false, with the
  /// message saying why) when the check did not find it publishable.
  bool publish();

  /// Starts the publish check of the draft as it is now (a running one is cancelled).
  void startCheck();
  [[nodiscard]] PublishCheck* check() { return check_.get(); }
  /// Sets the proposed target and stars of the finished check (one undo step).
  bool useProposed();
  void dropCheck() { check_.reset(); }

  /// Loads the editor's scene, with the backdrop and music of the draft's world.
  void showEditor();
  /// The data folder the custom levels are kept in.
  [[nodiscard]] std::filesystem::path dataDir() const;

  /// The screen's one-line message.
  std::string message;
  /// Whether startCheck waits for the check to end (a headless run, which must not depend on
  /// how fast the machine is).
  bool waitForChecks = false;
  /// Where the screen's keys are: on the grid, or on the buttons.
  bool onGrid = true;
  /// The block a pointer tapped last: the turn, delete, timer and motion buttons act on it.
  std::optional<std::size_t> selected;

 private:
  engine::Engine& engine_;
  std::filesystem::path assetDir_;
  const engine::SceneLoader& loader_;
  std::unique_ptr<DraftEditor> editor_;
  std::unique_ptr<DraftCursor> cursor_;  // points into editor_
  std::unique_ptr<PublishCheck> check_;
  std::string id_;
};

}  // namespace game
