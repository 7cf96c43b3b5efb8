#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/gui/gui_navigation.h"
#include "engine/gui/style.h"
#include "game/editor/level_draft.h"

namespace engine {
class Texture;
}  // namespace engine

namespace game {

class EditorSession;

/// The level editor's screen (scene "Editor"): the world's backdrop with the draft's blocks on
/// it as the level draws them, the grid, a palette of the kinds, the tools, the level's clock
/// and target, save, publish (the check's progress and figures), test play and back. It edits
/// the engine's EditorSession, so a test play and the way back find everything as it was.
///
/// The pointer taps a kind and then a cell to place it, drags a block to move it and taps one
/// to choose it for the tools. The keys: the arrows move the cursor a cell (carrying a block
/// picked up), Return or the pad's A places the chosen kind or picks up and puts down the block
/// under the cursor, X removes it, R or the pad's Y turns it, Q and E step through the palette,
/// Z or Ctrl+Z undoes, Ctrl+Y redoes, Tab or a shoulder button goes over to the buttons (the
/// arrows then move the highlight) and back, and the back keys leave, asking first when
/// something is unsaved.
class EditorScreen final : public engine::Behaviour {
 public:
  engine::GuiStyle ButtonStyle;   ///< the tools' text buttons
  engine::GuiStyle PaletteStyle;  ///< the palette's picture buttons
  engine::GuiStyle CardStyle;     ///< the publish check's and the question's card
  std::shared_ptr<const engine::Texture> Sweet, Clock, Gift, Sour, Bomb, TimerBomb;

  void start() override;
  void update() override;
  void onGui() override;
  void onDestroy() override;

 private:
  enum class Dialog { none, publish, leave };

  [[nodiscard]] EditorSession* session() const;
  /// The block the tools act on: the one chosen, else the one under the cursor.
  [[nodiscard]] std::optional<std::size_t> target() const;
  void keys();
  void gridKeys();
  void leave(bool asked);
  void testPlay();
  void showBlocks();
  void clearBlocks();
  void toolbar();
  void palette();
  void fieldMarks();
  void fieldPointer();
  void publishCard();
  void leaveCard();
  [[nodiscard]] std::shared_ptr<const engine::Texture> picture(BlockKind kind) const;

  engine::GuiNavigator navigator_;
  Dialog dialog_ = Dialog::none;
  bool farPoint_ = false;  // the next cell chosen sets the chosen block's slide end
  bool dragging_ = false;
  bool leaving_ = false;  // the page is loading: nothing more is edited
  std::vector<engine::ObjectRef> shown_;
  std::optional<LevelDraft> shownDraft_;
  std::optional<DraftBlock> shownHeld_;
};

}  // namespace game
