/*
 * Runs the level editor page in two passes that share the session's draft, cursor and selection.
 * update() turns keys into edits, then rebuilds the block sprites when the draft or the held block
 * has changed. onGui() draws the marks, the toolbar and palette or an open card, and turns button
 * presses and pointer events into edits. The draft is changed through DraftEditor and DraftCursor,
 * so undo covers keys and pointer alike. dialog_, farPoint_ and dragging_ decide what the next key
 * or press means, and leaving_ stops update() once the page change has been asked for.
 */
#include "game/editor/editor_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/sprite.h"
#include "engine/render/world_view.h"
#include "game/custom/custom_levels.h"
#include "game/editor/editor_session.h"
#include "game/menu/card_text.h"
#include "game/overlay/auto_resize.h"
#include "game/progress/settings.h"

namespace game {

namespace {

using engine::Color;
using engine::Key;
using engine::Rect;

// The layout below is in these units whatever the window's size; onGui() sets the scaling, and
// pixel positions are converted with designScale().
constexpr float kDesignWidth = 1920, kDesignHeight = 1080;
// The bands of the screen around the field: the tools along the top, the palette down the left,
// the draft's figures down the right.
constexpr float kRowA = 12, kRowB = 96, kRowC = 180, kRowHeight = 72;
// Row C ends at 180 + 72 = 252, so the help line starts 10 below it. With its height and a margin
// of 8 the top band ends at 316, above the side panels at 330.
constexpr float kHelpY = 262, kHelpHeight = 46;
constexpr Rect kPaletteArea{8, 330, 150, 736};
constexpr Rect kInfoArea{1764, 330, 150, 400};
// Centred across the design width: 460 + 1000 + 460 = 1920.
constexpr Rect kCard{460, 280, 1000, 600};
constexpr int kTimerStep = 5, kSecondsStep = 5, kTargetStep = 5;
// A new slide goes this far right and back, pausing half a second at each end.
constexpr int kNewSlideCells = 4, kNewSlideDelay = 5;
constexpr Color kGold{1, 0.82f, 0.2f, 1};
constexpr Color kRed{0.95f, 0.25f, 0.25f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGridLine{1, 1, 1, 0.18f};
constexpr Color kFieldEdge{1, 1, 1, 0.55f};
constexpr Color kBand{0.12f, 0.05f, 0.18f, 0.62f};

// The three sweets share one picture; on the field the kind's sprite size tells them apart.
const char* artOf(BlockKind kind) {
  switch (kind) {
    case BlockKind::smallSweet:
    case BlockKind::sweet:
    case BlockKind::largeSweet:
      return "candy_score";
    case BlockKind::clock:
      return "candy_time";
    case BlockKind::gift:
      return "candy_bonus";
    case BlockKind::sour:
      return "candy_enemy";
    case BlockKind::bomb:
      return "candy_explosion";
    case BlockKind::timerBomb:
      return "candy_autoExplosion";
  }
  return "candy_score";
}

// The result serves as a text key for the info panel and as the name given to the palette's
// button, so it has to differ from kind to kind.
const char* kindKey(BlockKind kind) {
  switch (kind) {
    case BlockKind::smallSweet:
      return "editor.kind.smallSweet";
    case BlockKind::sweet:
      return "editor.kind.sweet";
    case BlockKind::largeSweet:
      return "editor.kind.largeSweet";
    case BlockKind::clock:
      return "editor.kind.clock";
    case BlockKind::gift:
      return "editor.kind.gift";
    case BlockKind::sour:
      return "editor.kind.sour";
    case BlockKind::bomb:
      return "editor.kind.bomb";
    case BlockKind::timerBomb:
      return "editor.kind.timerBomb";
  }
  return "editor.kind.sweet";
}

const char* motionKey(BlockMotion motion) {
  switch (motion) {
    case BlockMotion::none:
      return "editor.motion.none";
    case BlockMotion::slide:
      return "editor.motion.slide";
    case BlockMotion::rail:
      return "editor.motion.rail";
  }
  return "editor.motion.none";
}

// Down this frame, not held, so one press closes one thing: a key that shuts a card does not go on
// to leave the page while it stays down.
bool backKeyDown(const engine::Input& in) {
  for (const Key k :
       {Key::Backspace, Key::Escape, Key::AcBack, Key::JoystickButton1, Key::JoystickButton6})
    if (in.getKeyDown(k)) return true;
  return false;
}

bool ctrlHeld(const engine::Input& in) {
  return in.getKey(Key::LeftControl) || in.getKey(Key::RightControl);
}

/// The screen's pixels per design unit, each way.
engine::Vec2 designScale(engine::Engine& e) {
  // The two factors differ when the window is not 16:9: 1920 x 1200 pixels give 1 across and about
  // 1.11 down.
  const engine::Viewport& v = e.platform().viewport;
  return {static_cast<float>(v.width) / kDesignWidth, static_cast<float>(v.height) / kDesignHeight};
}

/// A cell's square in design units, on the screen as the camera shows the world.
std::optional<Rect> cellRect(engine::Engine& e, DraftCell cell, float cells = 1) {
  const engine::Viewport& v = e.platform().viewport;
  const auto view = engine::WorldView::of(e, v.width, v.height);
  // Without a view of the world there is no place on the screen, and callers skip the mark.
  if (!view) return std::nullopt;
  const engine::Vec2 w = DraftGrid::cellToWorld(cell.x, cell.y);
  const engine::Vec2 p = view->toScreen({w.x, w.y, 0});
  const engine::Vec2 k = designScale(e);
  // Half the side in pixels, which is the same both ways; dividing by each axis' own scale below
  // keeps the mark square on the screen. `cells` widens it around the cell's centre.
  const float half = DraftGrid::kCellUnits * cells * view->ppu / 2;
  return Rect{(p.x - half) / k.x, (p.y - half) / k.y, 2 * half / k.x, 2 * half / k.y};
}

std::optional<DraftCell> cellAtPixel(engine::Engine& e, engine::Vec2 pixel) {
  const engine::Viewport& v = e.platform().viewport;
  const auto view = engine::WorldView::of(e, v.width, v.height);
  // The test of ppu guards the divisions below.
  if (!view || view->ppu <= 0) return std::nullopt;
  // Undoes the camera's mapping: a pixel 100 to the right of the centre at 50 pixels per unit lies
  // 2 units right of cx. The y term is subtracted because screen y grows downwards and world y
  // upwards. The cell found may lie off the field, so callers check or clamp it.
  const engine::Vec2 world{view->cx + (pixel.x - view->centreX) / view->ppu,
                           view->cy - (pixel.y - view->centreY) / view->ppu};
  return DraftGrid::worldToCell(world);
}

// The bars lie outside the rectangle, so the frame does not cover what it surrounds; the top and
// bottom bars are longer by t at both ends to fill the corners.
void frame(engine::Gui& gui, const Rect& r, float t, const Color& c) {
  gui.fillRect({r.x - t, r.y - t, r.width + 2 * t, t}, c);
  gui.fillRect({r.x - t, r.y + r.height, r.width + 2 * t, t}, c);
  gui.fillRect({r.x - t, r.y, t, r.height}, c);
  gui.fillRect({r.x + r.width, r.y, t, r.height}, c);
}

}  // namespace

// Can be null. update() and onGui() check it before they call the methods that dereference it
// directly.
EditorSession* EditorScreen::session() const { return EditorSession::find(engine()); }

void EditorScreen::start() {
  EditorSession* s = session();
  if (!s) return;
  if (!s->editing()) s->startNew();  // the scene started on its own (--scene Editor)
  // Coming back from a test play the scene file shows the first world; the draft's own
  // backdrop is the same scene with its world.
  const int world = s->editor().draft().world;
  if (engine::Object* backdrop = engine().findByName("Backdrop")) {
    if (const auto* sprite = backdrop->getComponent<engine::Sprite>()) {
      // The trailing underscore ends the number, so \"world1_\" would not match art that begins
      // with \"world10_\".
      const std::string want = "world" + std::to_string(world) + "_";
      if (sprite->art.rfind(want, 0) != 0) s->showEditor();
    }
  }
}

// The block sprites are separate scene objects made by showBlocks(), so they are destroyed here
// along with the screen.
void EditorScreen::onDestroy() { clearBlocks(); }

// The block the tools act on. One chosen by pointer goes before the one under the cursor. While a
// block is held by keys there is no selection once the cursor has moved, and under() gives
// nothing, so the tools have no target.
std::optional<std::size_t> EditorScreen::target() const {
  EditorSession* s = session();
  if (!s || !s->editing()) return std::nullopt;
  const std::size_t count = s->editor().draft().blocks.size();
  if (s->selected && *s->selected < count) return s->selected;
  return s->cursor().under();
}

void EditorScreen::update() {
  EditorSession* s = session();
  if (!s || !s->editing() || leaving_) return;
  // An undo or a removal can shorten the list below the selected index.
  if (s->selected && *s->selected >= s->editor().draft().blocks.size()) s->selected.reset();
  // Keys come first, so the sprites show this frame's edit at once.
  keys();
  showBlocks();
}

void EditorScreen::keys() {
  EditorSession& s = *session();
  const engine::Input& in = engine().input();
  auto* gui = engine().module<engine::Gui>();
  // While a card is open its buttons get the keys, and the return keeps them from the editing
  // shortcuts and the grid.
  if (dialog_ != Dialog::none) {
    if (gui) navigator_.update(in, *gui);
    if (backKeyDown(in)) {
      // Closing the card by key also stops a check that may still be running.
      if (dialog_ == Dialog::publish && s.check()) s.check()->cancel();
      dialog_ = Dialog::none;
    }
    return;
  }
  // Undo and redo work wherever the keys are.
  if (in.getKeyDown(Key::Y) && ctrlHeld(in)) {
    (void)s.editor().redo();
    return;
  }
  if (in.getKeyDown(Key::S) && ctrlHeld(in)) {
    // Puts the cursor back to the block's place. The draft does not change by this, because a held
    // block still stands in it.
    s.cursor().cancel();
    (void)s.save(false);
    return;
  }
  // Works with or without Ctrl, unlike redo and save above.
  if (in.getKeyDown(Key::Z)) {
    // Comes before the undo: once the undo has changed the held block, cancel() would no longer
    // bring the cursor back to it.
    s.cursor().cancel();
    (void)s.editor().undo();
    return;
  }
  if (in.getKeyDown(Key::Tab) || in.getKeyDown(Key::JoystickButton4) ||
      in.getKeyDown(Key::JoystickButton5)) {
    // Switches the keys between the grid and the buttons; going to the buttons also asks the gui
    // to move the focus.
    s.onGrid = !s.onGrid;
    if (!s.onGrid && gui) gui->moveFocus(engine::GuiDirection::Down);
    return;
  }
  if (!s.onGrid) {
    if (gui) navigator_.update(in, *gui);
    if (backKeyDown(in)) leave(false);
    return;
  }
  gridKeys();
}

void EditorScreen::gridKeys() {
  EditorSession& s = *session();
  const engine::Input& in = engine().input();
  DraftCursor& cursor = s.cursor();
  // Pairs a keyboard key with its pad counterpart.
  const auto pressed = [&](Key a, Key b) { return in.getKeyDown(a) || in.getKeyDown(b); };
  int dx = 0, dy = 0;
  if (pressed(Key::LeftArrow, Key::PadDpadLeft)) dx = -1;
  if (pressed(Key::RightArrow, Key::PadDpadRight)) dx = 1;
  // Up is +1 because cell y grows upwards, like the world's and unlike the screen's.
  if (pressed(Key::UpArrow, Key::PadDpadUp)) dy = 1;
  if (pressed(Key::DownArrow, Key::PadDpadDown)) dy = -1;
  if (dx != 0 || dy != 0) {
    (void)cursor.step(dx, dy);
    s.selected.reset();  // the tools follow the cursor now
  }
  if (in.getKeyDown(Key::Q)) cursor.nextKind(-1);
  if (in.getKeyDown(Key::E)) cursor.nextKind(1);
  const engine::Strings& words = engine::Strings::of(engine());
  // One button with several meanings, tried in this order: finish an open far-point pick, put
  // down, pick up, place. Held comes before under because under() gives nothing while a block is
  // held, and place() would then refuse. A refused placing or putting down shows the same message.
  if (in.getButtonDown("Submit")) {
    if (farPoint_) {
      if (const auto b = target()) {
        const DraftBlock& block = s.editor().draft().blocks[*b];
        const DraftCell at = cursor.cell();
        (void)s.editor().setMotion(*b, BlockMotion::slide, at.x - block.cellX, at.y - block.cellY,
                                   block.delayTenths > 0 ? block.delayTenths : kNewSlideDelay);
      }
      farPoint_ = false;
    } else if (cursor.held()) {
      if (!cursor.putDown()) s.message = std::string(words.text("editor.noRoom"));
    } else if (cursor.under()) {
      (void)cursor.pickUp();
    } else if (!cursor.place()) {
      s.message = std::string(words.text("editor.noRoom"));
    }
  }
  if (pressed(Key::X, Key::JoystickButton2)) {
    // Letting go first sends the cursor back to the block, where under() finds it again; X on a
    // held block therefore deletes it.
    if (cursor.held()) cursor.cancel();
    (void)cursor.removeUnder();
  }
  if (pressed(Key::R, Key::JoystickButton3)) {
    // Nothing is under the cursor while a block is held, so it can't be turned in the air.
    if (const auto b = cursor.under()) {
      const bool back = in.getKey(Key::LeftShift) || in.getKey(Key::RightShift);
      (void)s.editor().turn(*b, back ? -1 : 1);
    }
  }
  // Backs out one level per press: the held block, then the far-point pick, then the page.
  if (backKeyDown(in)) {
    if (cursor.held()) {
      cursor.cancel();
    } else if (farPoint_) {
      farPoint_ = false;
    } else {
      leave(false);
    }
  }
}

// `asked` is true when the question about unsaved changes has been answered. Without it, unsaved
// changes open the card in place of leaving, and the card's buttons call this again with true.
void EditorScreen::leave(bool asked) {
  EditorSession& s = *session();
  if (!asked && s.editor().changedSinceSave()) {
    dialog_ = Dialog::leave;
    return;
  }
  // The session ends when the page starts: this pass still draws the draft it holds.
  leaving_ = true;
  s.cursor().cancel();
  engine().loadScene(EditorSession::kListScene);
}

// Hands over the draft as scene text, so a level can be tried without being saved. Both a false
// result and an exception leave the editor open with a message.
void EditorScreen::testPlay() {
  EditorSession& s = *session();
  s.cursor().cancel();
  try {
    if (CustomLevels::testPlay(engine(), draftSceneText(s.editor().draft()),
                               EditorSession::kEditorScene))
      return;
    s.message = std::string(engine::Strings::of(engine()).text("editor.testFailed"));
  } catch (const std::exception& err) {
    s.message = engine::Strings::of(engine()).format("editor.saveFailed", {err.what()});
  }
}

void EditorScreen::clearBlocks() {
  for (const engine::ObjectRef& ref : shown_)
    if (engine::Object* o = ref.get()) engine().destroy(*o);
  // Forgetting the shown state as well makes the next showBlocks() build from scratch.
  shown_.clear();
  shownDraft_.reset();
  shownHeld_.reset();
}

void EditorScreen::showBlocks() {
  EditorSession& s = *session();
  const LevelDraft& draft = s.editor().draft();
  const std::optional<DraftBlock> held = s.cursor().heldBlock();
  // Compares by value, so frames without a change cost no rebuild. The held block carries the
  // cursor's cell, so moving it counts as a change although the draft stays the same.
  if (shownDraft_ && *shownDraft_ == draft && shownHeld_ == held) return;
  clearBlocks();
  // Makes one sprite object at a block's cell and remembers it for clearBlocks().
  const auto add = [&](const DraftBlock& b, float alpha) {
    engine::Object& o = engine().createObject("EditorBlock");
    const engine::Vec2 w = DraftGrid::cellToWorld(b.cellX, b.cellY);
    o.transform().setPosition({w.x, w.y, 0});
    o.transform().setRotation(engine::Quat::euler({0, 0, static_cast<float>(b.turnDegrees)}));
    auto& sprite = o.addComponent<engine::Sprite>();
    sprite.art = artOf(b.kind);
    const float size = blockKindInfo(b.kind).spriteSize;
    sprite.size = {size, size};
    sprite.tint = {1, 1, 1, alpha};
    sprite.order = 2;
    shown_.emplace_back(&o);
  };
  const std::optional<std::size_t> heldIndex = s.cursor().held();
  for (std::size_t i = 0; i < draft.blocks.size(); ++i) {
    const DraftBlock& b = draft.blocks[i];
    // The held block stays faint at its old place while a stronger copy follows the cursor, added
    // after the loop.
    add(b, heldIndex && *heldIndex == i ? 0.35f : 1.0f);
    // Where a moving block goes: a faint copy at its far end.
    if (b.motion != BlockMotion::none) {
      DraftBlock far = b;
      // A rail takes its fixed length and stays level; a slide takes its own offsets. A block at x
      // 3 that slides by 4 and 0 gets its faint copy at x 7 in the same row.
      far.cellX += b.motion == BlockMotion::rail ? kRailCells : b.moveCellsX;
      far.cellY += b.motion == BlockMotion::rail ? 0 : b.moveCellsY;
      add(far, 0.3f);
    }
  }
  if (held) add(*held, 0.85f);
  // Set at the end because clearBlocks() above has reset both.
  shownDraft_ = draft;
  shownHeld_ = held;
}

void EditorScreen::onGui() {
  EditorSession* s = session();
  auto* gui = engine().module<engine::Gui>();
  if (!s || !s->editing() || !gui) return;
  // From here on positions are in design units.
  AutoResize(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
  gui->setDepth(-1);
  // On the grid the keys place and pick up: "Submit" presses no button there.
  if (s->onGrid && dialog_ == Dialog::none) gui->pressFocusWith("");
  // Drawn before the band, so the toolbar covers marks that reach under it.
  fieldMarks();
  gui->fillRect({0, 0, kDesignWidth, kHelpY + kHelpHeight + 8}, kBand);
  if (dialog_ == Dialog::none) {
    toolbar();
    palette();
    // Comes after the buttons, which get the press first.
    fieldPointer();
  } else {
    gui->fillRect({0, 0, kDesignWidth, kDesignHeight}, {0, 0, 0, 0.45f});
    // Asked for before the card's buttons are drawn, while the toolbar and the palette are left
    // out of this pass.
    gui->holdFocus();
    // publishCard() can set dialog_ back to none, so the second test reads it afresh.
    if (dialog_ == Dialog::publish) publishCard();
    if (dialog_ == Dialog::leave) leaveCard();
  }
  // Undoes the empty name set above for the grid, so that the setting does not outlast this page's
  // pass.
  gui->pressFocusWith("Submit");
}

void EditorScreen::fieldMarks() {
  EditorSession& s = *session();
  auto& gui = *engine().module<engine::Gui>();
  // Cell y grows upwards, so the top left corner has the least x and the greatest y.
  const auto corner = cellRect(engine(), {DraftGrid::kLeastX, DraftGrid::kMostY});
  const auto far = cellRect(engine(), {DraftGrid::kMostX, DraftGrid::kLeastY});
  if (!corner || !far) return;
  // Runs from the outer edge of the first cell to the outer edge of the last, so the far cell's
  // own size is added.
  const Rect field{corner->x, corner->y, far->x + far->width - corner->x,
                   far->y + far->height - corner->y};
  // A line every world unit (two cells), so the grid reads without hiding the backdrop.
  for (int x = DraftGrid::kLeastX; x <= DraftGrid::kMostX; x += 2)
    if (const auto c = cellRect(engine(), {x, 0}))
      gui.fillRect({c->x + c->width / 2 - 1, field.y, 2, field.height}, kGridLine);
  // The lines run through the cells' centres, where blocks stand, not along the cells' edges.
  for (int y = DraftGrid::kLeastY; y <= DraftGrid::kMostY; y += 2)
    if (const auto c = cellRect(engine(), {0, y}))
      gui.fillRect({field.x, c->y + c->height / 2 - 1, field.width, 2}, kGridLine);
  frame(gui, field, 3, kFieldEdge);
  const LevelDraft& draft = s.editor().draft();
  // The timer bombs' fuses, on their blocks.
  static const engine::GuiStyle fuse = cardTextStyle(30, engine::TextAnchor::MiddleCenter, kWhite);
  for (const DraftBlock& b : draft.blocks)
    if (b.kind == BlockKind::timerBomb)
      if (const auto r = cellRect(engine(), {b.cellX, b.cellY}, 2))
        gui.label({r->x, r->y + r->height * 0.55f, r->width, r->height * 0.5f},
                  std::to_string(b.timerSeconds) + " s", fuse);
  if (const auto t = target(); t && *t < draft.blocks.size()) {
    const DraftBlock& b = draft.blocks[*t];
    // cellRect() takes its size in cells: with cells of half a unit, a sprite 1.5 units wide gets
    // a frame 3 cells wide.
    const float size = blockKindInfo(b.kind).spriteSize / DraftGrid::kCellUnits;
    if (const auto r = cellRect(engine(), {b.cellX, b.cellY}, size)) frame(gui, *r, 3, kWhite);
  }
  if (s.onGrid || s.cursor().held()) {
    // With nothing in hand there is nothing to refuse, so the mark stays gold; red shows that
    // putDown() would fail here.
    const bool fits = !s.cursor().held() || s.cursor().canPutDown();
    if (const auto r = cellRect(engine(), s.cursor().cell(), 2))
      frame(gui, *r, 5, farPoint_ ? kWhite : (fits ? kGold : kRed));
  }
}

void EditorScreen::toolbar() {
  EditorSession& s = *session();
  auto& gui = *engine().module<engine::Gui>();
  const engine::Strings& words = engine::Strings::of(engine());
  DraftEditor& ed = s.editor();
  // A reference to the editor's own draft, not a copy: a label drawn after its button shows the
  // value that button has just set.
  const LevelDraft& d = ed.draft();
  static const engine::GuiStyle value =
      cardTextStyle(34, engine::TextAnchor::MiddleCenter, kWhite, "editor.values");
  static const engine::GuiStyle left = cardTextStyle(34, engine::TextAnchor::MiddleLeft, kWhite);
  static const engine::GuiStyle help = cardTextStyle(26, engine::TextAnchor::MiddleLeft, kWhite);
  // Each row's words shrink together, apart from the other row's.
  engine::GuiStyle button = ButtonStyle;
  // A shared fit group joins the words of a row; the small sign buttons keep the plain style
  // without one.
  button.shrinkToFit = true;
  engine::GuiStyle editButton = button, levelButton = button;
  editButton.fitGroup = "editor.edit";
  levelButton.fitGroup = "editor.level";
  const auto at = [](float x, float y, float w) { return Rect{x, y, w, kRowHeight}; };

  // Row A: the name, the world, the clock and the target.
  std::string title = d.title;
  if (ed.changedSinceSave()) title += " *";
  gui.label(at(20, kRowA, 470), title, left);
  // The worlds go round: down from 1 leads to 3, and the other button takes 3 to 3 % 3 + 1 = 1.
  // The scene is refreshed when setWorld() has accepted the change.
  if (gui.button(at(500, kRowA, 72), "\u25c0", button, "worldDown") &&
      ed.setWorld(d.world == 1 ? 3 : d.world - 1))
    s.showEditor();
  gui.label(at(576, kRowA, 330), words.text("editor.world" + std::to_string(d.world)), value);
  if (gui.button(at(910, kRowA, 72), "\u25b6", button, "worldUp") && ed.setWorld(d.world % 3 + 1))
    s.showEditor();
  // Stops at the limit, so a value 3 above the least still goes down to it; a full step would be
  // refused. At the limit itself the value does not change, which makes no undo step.
  if (gui.button(at(1010, kRowA, 72), "\u2212", button, "secondsDown"))
    (void)ed.setSeconds(std::max(kLeastSeconds, d.seconds - kSecondsStep));
  gui.label(at(1086, kRowA, 250), words.format("editor.seconds", {std::to_string(d.seconds)}),
            value);
  if (gui.button(at(1340, kRowA, 72), "+", button, "secondsUp"))
    (void)ed.setSeconds(std::min(kMostSeconds, d.seconds + kSecondsStep));
  if (gui.button(at(1440, kRowA, 72), "\u2212", button, "targetDown"))
    (void)ed.setTarget(std::max(kLeastTarget, d.target - kTargetStep));
  gui.label(at(1516, kRowA, 310), words.format("editor.target", {std::to_string(d.target)}), value);
  if (gui.button(at(1830, kRowA, 72), "+", button, "targetUp"))
    (void)ed.setTarget(std::min(kMostTarget, d.target + kTargetStep));

  // Row B: what acts on the chosen block.
  const std::optional<std::size_t> chosen = target();
  // Null without a target; otherwise the index is in range, as target() checks a selection and
  // under() finds its block in the list.
  const DraftBlock* block = chosen ? &d.blocks[*chosen] : nullptr;
  if (gui.button(at(20, kRowB, 180), words.text("editor.undo"), editButton, "undo")) {
    // As with the Z key, the held block goes back before the undo can change it.
    s.cursor().cancel();
    (void)ed.undo();
  }
  if (gui.button(at(210, kRowB, 180), words.text("editor.redo"), editButton, "redo"))
    (void)ed.redo();
  // The button comes first in the condition because the call also draws it. With `chosen` in
  // front, it would vanish whenever no block is targeted.
  if (gui.button(at(400, kRowB, 72), "\u21ba", button, "turnLeft") && chosen)
    (void)ed.turn(*chosen, 1);
  if (gui.button(at(480, kRowB, 72), "\u21bb", button, "turnRight") && chosen)
    (void)ed.turn(*chosen, -1);
  if (gui.button(at(560, kRowB, 200), words.text("editor.delete"), editButton, "delete") &&
      chosen) {
    // Letting go does not change the draft, so the index taken above still names the same block.
    s.cursor().cancel();
    // Later blocks have moved down an index, so the old selection would name another block.
    if (ed.remove(*chosen)) s.selected.reset();
  }
  // True just when there is a block, so the uses of *chosen and block behind this test need no
  // further check.
  const bool timer = block && block->kind == BlockKind::timerBomb;
  if (gui.button(at(790, kRowB, 72), "\u2212", button, "timerDown") && timer)
    (void)ed.setTimer(*chosen, std::max(kLeastTimerSeconds, block->timerSeconds - kTimerStep));
  gui.label(at(866, kRowB, 220),
            timer ? words.format("editor.fuse", {std::to_string(block->timerSeconds)})
                  : std::string(words.text("editor.fuseNone")),
            value);
  if (gui.button(at(1090, kRowB, 72), "+", button, "timerUp") && timer && chosen)
    (void)ed.setTimer(*chosen, std::min(kMostTimerSeconds, block->timerSeconds + kTimerStep));
  const BlockMotion motion = block ? block->motion : BlockMotion::none;
  if (gui.button(at(1190, kRowB, 330), words.text(motionKey(motion)), editButton, "motion") &&
      block) {
    // Cycles none, slide, rail and back to none. setMotion() reads the offsets and the delay for a
    // slide alone.
    const BlockMotion next = motion == BlockMotion::none    ? BlockMotion::slide
                             : motion == BlockMotion::slide ? BlockMotion::rail
                                                            : BlockMotion::none;
    // A slide is refused when its far end leaves the field, as for a block 3 cells from the right
    // edge with a slide of 4.
    if (!ed.setMotion(*chosen, next, kNewSlideCells, 0, kNewSlideDelay) &&
        next == BlockMotion::slide)
      (void)ed.setMotion(*chosen, BlockMotion::rail, 0, 0, 0);  // no room to slide: a rail
  }
  // Taken from the motion before this pass's button press. The far point can be picked for a slide
  // alone, since a rail's length is fixed.
  const bool slide = motion == BlockMotion::slide;
  if (gui.button(at(1530, kRowB, 370), words.text(farPoint_ ? "editor.endPick" : "editor.end"),
                 editButton, "slideEnd") &&
      slide)
    farPoint_ = !farPoint_;

  // Row C: the message, and what happens to the level.
  engine::GuiStyle message = left;
  message.fontSize = 30;
  gui.label(at(20, kRowC, 620), s.message, message);
  if (gui.button(at(660, kRowC, 295), words.text("editor.save"), levelButton, "save"))
    (void)s.save(false);
  if (gui.button(at(975, kRowC, 295), words.text("editor.publish"), levelButton, "publish")) {
    // The held block goes back to its place before the card takes over the keys.
    s.cursor().cancel();
    // A new check is started each time the button is pressed; publishCard() then follows it
    // through s.check().
    s.startCheck();
    dialog_ = Dialog::publish;
  }
  if (gui.button(at(1290, kRowC, 295), words.text("editor.test"), levelButton, "test")) testPlay();
  if (gui.button(at(1605, kRowC, 295), words.text("editor.back"), levelButton, "back"))
    leave(false);

  // The keys, and what a switch reaches here.
  const bool switchMode = Settings::of(engine()).Values().play.switchMode != SwitchMode::off;
  gui.label({20, kHelpY, 1880, kHelpHeight},
            words.text(switchMode ? "editor.switchHelp"
                                  : (s.onGrid ? "editor.keys" : "editor.keysButtons")),
            help);

  // The draft's figures at the right.
  static const engine::GuiStyle info =
      cardTextStyle(28, engine::TextAnchor::UpperCenter, kWhite, "editor.info");
  engine::GuiStyle wrap = info;
  // The panel is 150 wide, so its texts wrap; four labels of 90 end at 300 + 90 = 390 of its 400.
  wrap.wordWrap = true;
  gui.fillRect(kInfoArea, kBand);
  gui.label(
      {kInfoArea.x, kInfoArea.y + 10, kInfoArea.width, 90},
      words.format("editor.blocks", {std::to_string(d.blocks.size()), std::to_string(kMostBlocks)}),
      wrap);
  gui.label({kInfoArea.x, kInfoArea.y + 110, kInfoArea.width, 90},
            words.format("editor.sweetsPay", {std::to_string(draftSweetPoints(d))}), wrap);
  gui.label(
      {kInfoArea.x, kInfoArea.y + 210, kInfoArea.width, 90},
      words.format("editor.stars", {std::to_string(d.twoStars), std::to_string(d.threeStars)}),
      wrap);
  if (block)
    gui.label({kInfoArea.x, kInfoArea.y + 300, kInfoArea.width, 90},
              std::string(words.text(kindKey(block->kind))) + " " +
                  std::to_string(block->turnDegrees) + "\u00b0",
              wrap);
}

void EditorScreen::palette() {
  EditorSession& s = *session();
  auto& gui = *engine().module<engine::Gui>();
  gui.fillRect(kPaletteArea, kBand);
  // Eight kinds share 736, so a row is 92 high and its button 84, with 4 free above and below.
  const float step = kPaletteArea.height / static_cast<float>(DraftCursor::kPalette.size());
  for (std::size_t i = 0; i < DraftCursor::kPalette.size(); ++i) {
    const BlockKind kind = DraftCursor::kPalette[i];
    const Rect r{kPaletteArea.x + 6, kPaletteArea.y + step * static_cast<float>(i) + 4,
                 kPaletteArea.width - 12, step - 8};
    if (gui.button(r, "", PaletteStyle, kindKey(kind))) {
      s.cursor().choose(kind);
      // Drops the block chosen by pointer, so the tools go back to following the cursor.
      s.selected.reset();
    }
    // The picture at the size the kind has on the field, beside the others.
    const float scale = kind == BlockKind::smallSweet   ? 0.6f
                        : kind == BlockKind::largeSweet ? 1.0f
                                                        : 0.8f;
    // From a button 84 high this gives 76 for the large sweet, 45.6 for the small one and 60.8 for
    // the other kinds.
    const float side = (r.height - 8) * scale;
    // A picture that is not set is skipped; the button works without it.
    if (auto pic = picture(kind))
      gui.drawTexture({r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side}, pic);
    if (s.cursor().chosen() == kind) frame(gui, r, 4, kGold);
  }
}

void EditorScreen::fieldPointer() {
  EditorSession& s = *session();
  auto& gui = *engine().module<engine::Gui>();
  const engine::GuiEvent& ev = gui.event();
  using T = engine::GuiEvent::Type;
  // Passes for drawing or keys carry no pointer position to act on.
  if (ev.type != T::PointerDown && ev.type != T::PointerMove && ev.type != T::PointerUp) return;
  DraftCursor& cursor = s.cursor();
  const auto cell = cellAtPixel(engine(), ev.screen);
  if (!cell) return;
  if (ev.type == T::PointerDown) {
    // Above the field is the toolbar's band: a press there that no button took is nothing.
    const engine::Vec2 k = designScale(engine());
    // The event is in pixels, so it is scaled to design units first. The limit is 316, the same
    // sum that onGui() uses for the band.
    if (ev.screen.y / k.y < kHelpY + kHelpHeight + 8) return;
    if (!DraftGrid::contains(*cell)) return;
    s.onGrid = false;  // the keys' cursor stays hidden until a key moves it
    // Comes before moveTo(), because cancel() would send the cursor back to the held block's old
    // cell.
    cursor.cancel();
    cursor.moveTo(*cell);
    // The press is the far end of the selected block's slide: with the block at (3, 1), a press on
    // (7, 1) asks for 4 and 0. A delay already set is kept. The pick ends after one press, even
    // when setMotion() refuses.
    if (farPoint_) {
      if (const auto b = target()) {
        const DraftBlock& block = s.editor().draft().blocks[*b];
        (void)s.editor().setMotion(*b, BlockMotion::slide, cell->x - block.cellX,
                                   cell->y - block.cellY,
                                   block.delayTenths > 0 ? block.delayTenths : kNewSlideDelay);
      }
      farPoint_ = false;
      return;
    }
    if (const auto b = s.editor().blockAt(cell->x, cell->y)) {
      s.selected = b;
      // The block goes with the pointer until it is let go.
      const DraftBlock& block = s.editor().draft().blocks[*b];
      // The press may be on the edge of the block, even where another one touches it. Its own cell
      // lies at distance 0, so pickUp() takes this block.
      cursor.moveTo({block.cellX, block.cellY});
      dragging_ = cursor.pickUp();
      if (dragging_) cursor.moveTo(*cell);
    } else if (cursor.place()) {
      // The new block becomes the tools' target but is not picked up, so moving on with the button
      // down does not drag it.
      s.selected = s.editor().blockAt(cell->x, cell->y);
    } else {
      s.message = std::string(engine::Strings::of(engine()).text("editor.noRoom"));
    }
    return;
  }
  // Moves and releases matter during a drag alone; a press that did something else ends there.
  if (!dragging_) return;
  // A pointer beyond the field drags the block along its edge.
  cursor.moveTo(DraftGrid::clamp(*cell));
  if (ev.type == T::PointerUp) {
    dragging_ = false;
    // Where it does not fit, the block stays at its old cell and the cursor returns there.
    if (!cursor.putDown()) cursor.cancel();
    // Looked up at the cursor after the drop, so it names the block wherever the drag ended.
    s.selected = s.editor().blockAt(cursor.cell().x, cursor.cell().y);
  }
}

void EditorScreen::publishCard() {
  EditorSession& s = *session();
  auto& gui = *engine().module<engine::Gui>();
  const engine::Strings& words = engine::Strings::of(engine());
  gui.label(kCard, "", CardStyle);
  static const engine::GuiStyle title =
      cardTextStyle(56, engine::TextAnchor::MiddleCenter, kCardPink);
  static const engine::GuiStyle line =
      cardTextStyle(36, engine::TextAnchor::MiddleCenter, kCardInk, "publish.lines");
  engine::GuiStyle wrap = line;
  wrap.wordWrap = true;
  engine::GuiStyle button = ButtonStyle;
  button.shrinkToFit = true;
  button.fitGroup = "publish.buttons";
  const float x = kCard.x + 90, w = kCard.width - 180;
  gui.label({x, kCard.y + 40, w, 80}, words.text("publish.title"), title);
  PublishCheck* check = s.check();
  const float buttonsY = kCard.y + kCard.height - 150;
  // Without a check there is nothing to show, so the card closes itself.
  if (!check) {
    dialog_ = Dialog::none;
    return;
  }
  // The verdict is read after this branch, which returns while the check is still running.
  if (!check->done()) {
    gui.label({x, kCard.y + 150, w, 60}, words.text("publish.running"), line);
    const Rect bar{x, kCard.y + 240, w, 50};
    gui.fillRect(bar, {0.3f, 0.15f, 0.35f, 0.35f});
    // The clamp keeps the filled part inside the bar.
    gui.fillRect({bar.x, bar.y, bar.width * std::clamp(check->progress(), 0.0f, 1.0f), bar.height},
                 kCardPink);
    if (gui.button({kCard.x + (kCard.width - 300) / 2, buttonsY, 300, 80},
                   words.text("publish.cancel"), button, "cancel")) {
      // `check` is not used again once the session has dropped it.
      check->cancel();
      s.dropCheck();
      dialog_ = Dialog::none;
    }
    return;
  }
  const PublishVerdict& v = check->verdict();
  // A check that failed shows its reason in place of the counts, the proposal and the ruling.
  if (!v.failure.empty()) {
    gui.label({x, kCard.y + 140, w, 200}, words.format("editor.saveFailed", {v.failure}), wrap);
  } else {
    gui.label({x, kCard.y + 130, w, 56},
              words.format("publish.bot", {std::to_string(v.botWins), std::to_string(kCheckSeeds)}),
              line);
    gui.label(
        {x, kCard.y + 190, w, 56},
        words.format("publish.person", {std::to_string(v.humanWins), std::to_string(v.humanRuns)}),
        line);
    gui.label({x, kCard.y + 250, w, 56},
              words.format("publish.proposed",
                           {std::to_string(v.proposed.target), std::to_string(v.proposed.twoStars),
                            std::to_string(v.proposed.threeStars)}),
              line);
    gui.label({x, kCard.y + 310, w, 110},
              v.publishable() ? std::string(words.text("publish.ok"))
                              : words.format("publish.refused", {std::to_string(v.botWins),
                                                                 std::to_string(kCheckSeeds)}),
              wrap);
  }
  const float bw = 300, gap = 20;
  // Three buttons and two gaps take 940 of the card's 1000, which leaves 30 on each side.
  const float left = kCard.x + (kCard.width - 3 * bw - 2 * gap) / 2;
  if (gui.button({left, buttonsY, bw, 80}, words.text("publish.use"), button, "use")) {
    if (s.useProposed()) s.message = std::string(words.text("publish.used"));
  }
  if (gui.button({left + bw + gap, buttonsY, bw, 80}, words.text("editor.publish"), button,
                 "publishNow")) {
    // The card stays open when publishing fails, so that the message below can be read there.
    if (s.publish()) dialog_ = Dialog::none;
  }
  if (gui.button({left + 2 * (bw + gap), buttonsY, bw, 80}, words.text("publish.close"), button,
                 "close"))
    dialog_ = Dialog::none;
  // dialog_ is tested again because a button above may just have closed the card.
  if (!s.message.empty() && dialog_ == Dialog::publish)
    gui.label({x, buttonsY - 60, w, 50}, s.message, line);
}

void EditorScreen::leaveCard() {
  EditorSession& s = *session();
  auto& gui = *engine().module<engine::Gui>();
  const engine::Strings& words = engine::Strings::of(engine());
  // A shorter card than the publishing one, from 360 to 800, with the same width.
  const Rect card{kCard.x, kCard.y + 80, kCard.width, 440};
  gui.label(card, "", CardStyle);
  engine::GuiStyle line = cardTextStyle(40, engine::TextAnchor::MiddleCenter, kCardInk);
  line.wordWrap = true;
  gui.label({card.x + 60, card.y + 50, card.width - 120, 150}, words.text("editor.leaveAsk"), line);
  engine::GuiStyle button = ButtonStyle;
  button.shrinkToFit = true;
  button.fitGroup = "editor.leave";
  const float bw = 300, gap = 20;
  const float left = card.x + (card.width - 3 * bw - 2 * gap) / 2;
  const float y = card.y + card.height - 150;
  if (gui.button({left, y, bw, 80}, words.text("editor.saveLeave"), button, "saveLeave")) {
    dialog_ = Dialog::none;
    // The card is closed before saving, so a failed save leaves the user in the editor with the
    // draft as it was. Passing true skips the question that has just been answered.
    if (s.save(false)) leave(true);
  }
  if (gui.button({left + bw + gap, y, bw, 80}, words.text("editor.leave"), button, "leave")) {
    dialog_ = Dialog::none;
    leave(true);
  }
  if (gui.button({left + 2 * (bw + gap), y, bw, 80}, words.text("editor.stay"), button, "stay"))
    dialog_ = Dialog::none;
}

// The three sweets share a picture here too; palette() tells them apart by scale.
std::shared_ptr<const engine::Texture> EditorScreen::picture(BlockKind kind) const {
  switch (kind) {
    case BlockKind::smallSweet:
    case BlockKind::sweet:
    case BlockKind::largeSweet:
      return Sweet;
    case BlockKind::clock:
      return Clock;
    case BlockKind::gift:
      return Gift;
    case BlockKind::sour:
      return Sour;
    case BlockKind::bomb:
      return Bomb;
    case BlockKind::timerBomb:
      return TimerBomb;
  }
  return Sweet;
}

}  // namespace game
