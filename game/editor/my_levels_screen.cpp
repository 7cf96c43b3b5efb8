/*
 * Draws a page of stored levels in immediate mode and turns its button presses into playing,
 * editing, exporting, importing or deleting one. The list is read from the data directory on start
 * and again after an import or a confirmed delete; in between, each GUI pass draws from that copy.
 * While an id waits in deleting_, the question takes the place of the rows and the foot, and the
 * back keys dismiss it instead of leaving. Results and errors from these actions go into one
 * message, shown in the foot in place of the import help.
 */
#include "game/editor/my_levels_screen.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "game/editor/editor_session.h"
#include "game/menu/card_text.h"
#include "game/overlay/auto_resize.h"

namespace game {

namespace {

using engine::Key;
using engine::Rect;

// Every rectangle below is in these design units; onGui passes the same size to AutoResize before
// it draws, so positions here are not screen pixels.
constexpr float kDesignWidth = 1920, kDesignHeight = 1080;
constexpr Rect kCard{60, 40, 1800, 1000};
// Inside the card's frame: the title, five rows, and the foot.
constexpr float kLeft = 200, kRight = 1720;
// Five rows have to end above the foot: the last starts at 250 + 4 x 112 = 698 and ends at 798,
// with the foot at 835. A change to kRowsPerPage or to these sizes needs that sum again.
constexpr float kListTop = 250, kRowStep = 112, kRowHeight = 100;
constexpr float kFootY = 835;
constexpr float kStar = 44;

bool backKeyDown(const engine::Input& in) {
  for (const Key k :
       {Key::Backspace, Key::Escape, Key::AcBack, Key::JoystickButton1, Key::JoystickButton6})
    if (in.getKeyDown(k)) return true;
  return false;
}

}  // namespace

void MyLevelsScreen::start() {
  // A level left mid-pause must not leave the page crawling.
  engine().time().timeScale = 1;
  if (EditorSession* s = EditorSession::find(engine())) s->close();
  reload();
}

// With no data directory the list is simply empty. The page count rounds up and is at least 1, so
// pages - 1 cannot wrap below zero. Clamping page_ matters after a delete: 11 levels make 3 pages,
// and when the eleventh goes, (10 + 4) / 5 = 2 pages remain and page_ drops from 2 to 1.
void MyLevelsScreen::reload() {
  const std::filesystem::path dataDir = engine().platform().persistentDataPath;
  levels_ = dataDir.empty() ? std::vector<CustomLevel>{} : CustomLevels::list(dataDir);
  const std::size_t pages =
      std::max<std::size_t>(1, (levels_.size() + kRowsPerPage - 1) / kRowsPerPage);
  page_ = std::min(page_, pages - 1);
}

void MyLevelsScreen::update() {
  const engine::Input& in = engine().input();
  if (auto* gui = engine().module<engine::Gui>()) navigator_.update(in, *gui);
  if (!backKeyDown(in)) return;
  // The question is the innermost thing open, so the first back press closes it and deletes
  // nothing; another one leaves for the menu.
  if (deleting_)
    deleting_.reset();
  else
    engine().loadScene("Menu");
}

// An empty id starts a new level, any other id opens that level. The editor is shown only once
// startNew or open has returned; if either throws, the page stays and shows the error's text.
void MyLevelsScreen::edit(const std::string& id) {
  EditorSession* s = EditorSession::find(engine());
  if (!s) return;
  try {
    if (id.empty())
      s->startNew();
    else
      s->open(id);
  } catch (const std::exception& err) {
    message_ = err.what();
    return;
  }
  s->showEditor();
}

void MyLevelsScreen::importLevel() {
  // The upload ends later, maybe on another scene: the page hears of it only while it is there.
  const engine::Ref<MyLevelsScreen> self{engine::ObjectRef(&object())};
  (void)CustomLevels::askImport(engine(), [self](const std::string& id, const std::string& why) {
    // The reference is resolved when the answer arrives, not when the import is asked for, and
    // gives null once the page is gone. An empty id means the import failed, with the reason in
    // why.
    MyLevelsScreen* page = self.get();
    if (!page) return;
    const engine::Strings& words = engine::Strings::of(page->engine());
    page->message_ = id.empty() ? words.format("custom.importFailed", {why})
                                : words.format("custom.imported", {id});
    page->reload();
  });
}

void MyLevelsScreen::exportLevel(const CustomLevel& level) {
  const engine::Strings& words = engine::Strings::of(engine());
  // In a browser the file downloads instead.
  if (CustomLevels::offerExport(engine(), level.id)) {
    message_ = words.format("custom.exported", {"candybeam-" + level.id + ".json"});
    return;
  }
  const std::filesystem::path dataDir = engine().platform().persistentDataPath;
  const std::filesystem::path out = dataDir / "exports" / (level.id + ".json");
  try {
    std::error_code ec;
    std::filesystem::create_directories(out.parent_path(), ec);
    CustomLevels::exportTo(dataDir, level.id, out);
    message_ = words.format("custom.exported", {out.string()});
  } catch (const std::exception& err) {
    message_ = words.format("custom.exportFailed", {err.what()});
  }
}

void MyLevelsScreen::onGui() {
  auto* gui = engine().module<engine::Gui>();
  if (!gui) return;
  AutoResize(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight));
  const engine::Strings& words = engine::Strings::of(engine());
  gui->label(kCard, "", CardStyle);
  static const engine::GuiStyle title =
      cardTextStyle(72, engine::TextAnchor::MiddleCenter, kCardPink);
  static const engine::GuiStyle line =
      cardTextStyle(34, engine::TextAnchor::MiddleCenter, kCardInk, "custom.lines");
  gui->label({kLeft + 250, 135, kRight - kLeft - 500, 100}, words.text("custom.title"), title);
  // Returning here keeps the rows and the foot from being drawn, so none of their buttons can be
  // pressed while the question is open.
  if (deleting_) {
    confirmCard();
    return;
  }
  engine::GuiStyle button = ButtonStyle;
  button.shrinkToFit = true;
  button.fitGroup = "custom.buttons";
  if (levels_.empty()) {
    engine::GuiStyle wrap = cardTextStyle(44, engine::TextAnchor::MiddleCenter, kCardInk);
    wrap.wordWrap = true;
    gui->label({kLeft + 100, 380, kRight - kLeft - 200, 260}, words.text("custom.empty"), wrap);
  }
  const std::size_t first = page_ * kRowsPerPage;
  for (std::size_t i = first; i < std::min(levels_.size(), first + kRowsPerPage); ++i) {
    // Every row uses the same button ids ("play", "edit" and so on); the scope of the level's id
    // keeps them apart.
    const engine::GuiIdScope scope(*gui, levels_[i].id);
    // The row's place counts from the page's first level: on the second page, level 6 has i -
    // first = 1 and is drawn at 250 + 112 = 362.
    row(levels_[i], kListTop + kRowStep * static_cast<float>(i - first));
    if (deleting_) return;  // the list changes under the question
  }
  // The foot: the pages, a new level, how to import, back.
  const std::size_t pages = (levels_.size() + kRowsPerPage - 1) / kRowsPerPage;
  if (pages > 1) {
    // page_ is unsigned, so the test for more than 0 also guards the decrement. The rows above are
    // already drawn by now, so a new page shows from the next pass.
    if (page_ > 0 && gui->button({kRight - 270, 145, 80, 80}, "\u25c0", button, "prev")) --page_;
    gui->label({kRight - 190, 145, 110, 80},
               std::to_string(page_ + 1) + "/" + std::to_string(pages), line);
    if (page_ + 1 < pages && gui->button({kRight - 80, 145, 80, 80}, "\u25b6", button, "next"))
      ++page_;
  }
  if (gui->button({kLeft, kFootY, 330, 90}, words.text("custom.new"), button, "new")) edit({});
  engine::GuiStyle small = cardTextStyle(28, engine::TextAnchor::MiddleLeft, kCardInk);
  small.wordWrap = true;
  // In a browser a level file is uploaded by a button of its own.
  const bool uploads = static_cast<bool>(engine().platform().chooseFile);
  if (uploads &&
      gui->button({kLeft + 350, kFootY, 260, 90}, words.text("custom.import"), button, "import"))
    importLevel();
  // The help text takes the room the upload button leaves. Its right edge stays at kLeft + 1260 =
  // 1460 either way, 30 units short of the back button.
  const float helpLeft = uploads ? kLeft + 630 : kLeft + 350;
  gui->label({helpLeft, kFootY - 6, kLeft + 1260 - helpLeft, 102},
             !message_.empty() ? std::string_view(message_)
             : uploads         ? std::string_view()
                               : words.text("custom.importHelp"),
             small);
  if (gui->button({kRight - 230, kFootY, 230, 90}, words.text("custom.back"), button, "back"))
    engine().loadScene("Menu");
}

// The level is a reference into levels_, which reload replaces, so nothing called from a row may
// reload the list while the row is still being drawn.
void MyLevelsScreen::row(const CustomLevel& level, float y) {
  auto& gui = *engine().module<engine::Gui>();
  const engine::Strings& words = engine::Strings::of(engine());
  gui.fillRect({kLeft, y, kRight - kLeft, kRowHeight}, {0.85f, 0.2f, 0.5f, 0.10f});
  static const engine::GuiStyle name =
      cardTextStyle(40, engine::TextAnchor::MiddleLeft, kCardInk, "custom.names");
  static const engine::GuiStyle detail =
      cardTextStyle(28, engine::TextAnchor::MiddleLeft, kCardInk, "custom.details");
  const float x = kLeft + 20;
  gui.label({x, y + 2, 500, 54}, level.title.empty() ? words.text("editor.untitled") : level.title,
            name);
  // This tests whether a best exists, not its value, so a best of 0 points is still shown as a
  // score.
  const std::string best = level.best ? words.format("custom.best", {std::to_string(*level.best)})
                                      : std::string(words.text("custom.notPlayed"));
  gui.label(
      {x, y + 56, 500, 40},
      std::string(words.text("editor.world" + std::to_string(std::clamp(level.world, 1, 3)))) +
          " \u00b7 " +
          std::string(words.text(level.published ? "custom.published" : "custom.draft")) +
          " \u00b7 " + best,
      detail);
  for (int i = 0; i < 3; ++i)
    if (Star && StarOff)
      gui.drawTexture(
          {x + 505 + 46 * static_cast<float>(i), y + (kRowHeight - kStar) / 2, kStar, kStar},
          i < level.stars ? Star : StarOff);
  engine::GuiStyle button = ButtonStyle;
  button.shrinkToFit = true;
  button.fitGroup = "custom.rowButtons";
  const float bw = 205, gap = 10, by = y + 12, bh = kRowHeight - 24;
  // Worked back from the right edge so that four buttons and three gaps end 10 units inside it:
  // 1720 - 10 - 820 - 30 = 860 for the first.
  float bx = kRight - 10 - 4 * bw - 3 * gap;
  if (gui.button({bx, by, bw, bh}, words.text("custom.play"), button, "play")) {
    if (!CustomLevels::play(engine(), level.id))
      message_ = words.format("custom.playFailed", {level.id});
  }
  bx += bw + gap;
  if (gui.button({bx, by, bw, bh}, words.text("custom.edit"), button, "edit")) edit(level.id);
  bx += bw + gap;
  if (gui.button({bx, by, bw, bh}, words.text("custom.export"), button, "export"))
    exportLevel(level);
  bx += bw + gap;
  if (gui.button({bx, by, bw, bh}, words.text("custom.delete"), button, "delete"))
    deleting_ = level.id;
}

void MyLevelsScreen::confirmCard() {
  auto& gui = *engine().module<engine::Gui>();
  const engine::Strings& words = engine::Strings::of(engine());
  gui.holdFocus();
  // The id stands in for the title when the level has none, so the question still names something.
  std::string title = *deleting_;
  for (const CustomLevel& l : levels_)
    if (l.id == *deleting_ && !l.title.empty()) title = l.title;
  engine::GuiStyle ask = cardTextStyle(48, engine::TextAnchor::MiddleCenter, kCardInk);
  ask.wordWrap = true;
  gui.label({kLeft + 100, 330, kRight - kLeft - 200, 240},
            words.format("custom.deleteAsk", {title}), ask);
  engine::GuiStyle button = ButtonStyle;
  button.shrinkToFit = true;
  button.fitGroup = "custom.confirm";
  if (gui.button({660, 640, 280, 96}, words.text("custom.deleteNo"), button, "deleteNo"))
    deleting_.reset();
  if (gui.button({980, 640, 280, 96}, words.text("custom.deleteYes"), button, "deleteYes")) {
    try {
      CustomLevels::remove(engine().platform().persistentDataPath, *deleting_);
      message_.clear();
    } catch (const std::exception& err) {
      message_ = err.what();
    }
    deleting_.reset();
    // Reloading after a failed removal too keeps the list in step with what is stored, and it
    // fixes page_ if the last page has emptied.
    reload();
  }
}

}  // namespace game
