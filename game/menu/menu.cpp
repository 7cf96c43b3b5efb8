#include "game/menu/menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "engine/assets/strings.h"
#include "engine/assets/texture.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "game/access/caption_cues.h"
#include "game/daily/daily_level.h"
#include "game/menu/card_text.h"
#include "game/menu/controls_screen.h"
#include "game/menu/home_page.h"
#include "game/menu/info_screens.h"
#include "game/menu/menu_pages.h"
#include "game/menu/menu_progress.h"
#include "game/menu/play_options_screen.h"
#include "game/menu/settings_screen.h"
#include "game/menu/stats_screen.h"
#include "game/overlay/loading_words.h"
#include "game/progress/control_slots.h"
#include "game/progress/level_stars.h"
#include "game/progress/levels.h"
#include "game/progress/settings.h"
#include "game/screens/level_grid.h"

namespace game {

namespace {

using engine::Rect;

// Fixed places of the full-width pictures.
constexpr Rect kBannerRect{0, 50, 1920, 200};
constexpr Rect kLoadingRect{0, 450, 1920, 200};
constexpr Rect kCreditsPictureRect{0, 450, 1920, 500};
constexpr float kTutorialBackIndent = 1300;
// The main panel's settings button, from the panel's corner: right of the column, level with
// its last button, so it leaves the screen with the panel.
constexpr Rect kSettingsButton{630, 545, 160, 160};
// The statistics and the daily level: smaller round buttons over the gear, in its column, each
// with its name under it, level with the main buttons above the last.
constexpr Rect kStatsButton{650, 372, 120, 120};
constexpr Rect kDailyButton{650, 190, 120, 120};
// The player's own levels, over the daily level in the same column.
constexpr Rect kMyLevelsButton{650, 8, 120, 120};
constexpr float kCaptionX = 600;
constexpr float kCaptionWidth = 220;
// A caption has the room down to the next button and no more, so a name that takes two lines
// shrinks there rather than run under that button.
constexpr float kDailyCaptionHeight = kStatsButton.y - (kDailyButton.y + kDailyButton.height);
constexpr float kMyLevelsCaptionHeight =
    kDailyButton.y - (kMyLevelsButton.y + kMyLevelsButton.height);
constexpr float kStatsCaptionHeight = kSettingsButton.y - (kStatsButton.y + kStatsButton.height);
constexpr float kIconInset = 22;
// The credits' back button: its size when the style fixes none, and its gap to the band's foot.
constexpr float kBackButtonSize = 140;
constexpr float kCreditsBackInset = 30;
constexpr float kCreditsBackRightInset = 90;
// The tutorial's page turners stand at the card's left and right edges, the way the keys turn
// the pages; the page number sits under the card's middle, well apart from the way out.
constexpr Rect kTutorialPrev{20, 376, 140, 140};
constexpr Rect kTutorialNext{1760, 376, 140, 140};
constexpr Rect kTutorialPageNumber{810, 900, 300, 140};
// A locked level button's answer: a few quick swings either way, dying away.
constexpr float kLockedShakeSeconds = 0.4f;
constexpr float kLockedShakeUnits = 14;
constexpr float kLockedShakeSwings = 4;
// Below this a growing screen counts as collapsed: its matrix must stay invertible, or every
// pointer would land on the screen's first control.
constexpr float kMinScale = 1e-4f;

// Whether a screen's rectangle reaches into the visible area: the words and page turners of a
// closed screen are not drawn at all.
bool showing(const Rect& r) {
  return r.width > 1 && r.height > 1 && r.x < 1920 && r.x + r.width > 0 && r.y < 1080 &&
         r.y + r.height > 0;
}

/// Percent-encodes everything but the unreserved characters, so a term with spaces survives.
std::string urlEncode(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

/// Backspace, Escape, the remote's back key, the pad's B and Back.
bool backKeyDown(const engine::Input& in) {
  using engine::Key;
  for (const Key k :
       {Key::Backspace, Key::Escape, Key::AcBack, Key::JoystickButton1, Key::JoystickButton6})
    if (in.getKeyDown(k)) return true;
  return ControlSlots::reboundBackDown(in);
}

/// `base` followed by a map of the `open` content space onto `at`: a screen that grows from a
/// zero-size rectangle grows with all its controls, and hit-testing follows.
engine::GuiMatrix screenMatrix(const engine::GuiMatrix& base, const Rect& at, float openWidth,
                               float openHeight) {
  const float sx = std::max(at.width / openWidth, kMinScale);
  const float sy = std::max(at.height / openHeight, kMinScale);
  return {base.sx * sx, base.sy * sy, base.tx + base.sx * at.x, base.ty + base.sy * at.y};
}

}  // namespace

void Menu::AutoResize(int screenWidth, int screenHeight) {
  game::AutoResize(screenWidth, screenHeight);
}

void Menu::start() {
  engine::guarded(log(), engine::GuardLog::Message, [&] {
    // A level left while paused must not leave the menu crawling.
    engine().time().timeScale = 1;
    log().write("MenuScript start");
    resolutions = kReferenceResolution;
    item = selectItem::menu;
    maxLevel = loadProgressForMenu(engine());
    bestReplays = BestReplays(engine());
    loading = selectTexture::items;
    menuPosition = positionMenu1;  // the main panel is simply there, no slide
    engine().platform().keepScreenOn = true;
  });
}

void Menu::slide(Setter setter, const Rect& from, const Rect& to) {
  engine::TweenOptions options;
  options.time = kSlideSeconds;
  options.ease = engine::Ease::EaseInOutBack;
  if (Settings::of(engine()).ReduceMotion()) {
    // A short glide that stops where it is going, no swing past it.
    options.time *= kReducedSlidePace;
    options.ease = engine::Ease::EaseInOutQuad;
  }
  engine::Tweens::of(engine()).value(object(), from, to, options,
                                     [this, setter](const Rect& r) { (this->*setter)(r); });
}

void Menu::update() {
  transition();
  // What the keys ask for starts with the next frame, as a button's request does.
  if (loading != selectTexture::items) return;
  if (currentItem == selectItem::tutorial)
    tutorialKeys();
  else if (auto* gui = engine().module<engine::Gui>())
    navigator.update(engine().input(), *gui);
  if (backKeyDown(engine().input())) goBack();
}

void Menu::goBack() {
  switch (currentItem) {
    case selectItem::selectLevels1:
    case selectItem::credits:
    case selectItem::tutorial:
    case selectItem::statistics:
      request(selectItem::menu);
      break;
    case selectItem::settings:
      // From the controls the back keys go to the settings, as the controls' back button does.
      if (controlsShown) {
        controlsShown = false;
        controlsRebind.close();
      } else if (playOptionsShown) {
        playOptionsShown = false;
        settingsFocus = Setting::playOptions;
      } else {
        request(selectItem::menu);
      }
      break;
    case selectItem::selectLevels2:
      request(selectItem::selectLevels1);
      break;
    case selectItem::selectLevels3:
      request(selectItem::selectLevels2);
      break;
    case selectItem::menu:
    case selectItem::exit:
      break;
  }
}

void Menu::tutorialKeys() {
  const engine::Input& in = engine().input();
  auto* gui = engine().module<engine::Gui>();
  const int last = static_cast<int>(tutorialPages().size()) - 1;
  const float h = in.getAxisRaw("Horizontal");
  if (h == 0) {
    tutorialLatched = false;
  } else if (!tutorialLatched) {
    tutorialLatched = true;
    tutorialPage = std::clamp(tutorialPage + (h > 0 ? 1 : -1), 0, last);
    if (gui) gui->showFocus();
  }
  if (in.getButtonUp("Submit")) {
    if (gui) gui->showFocus();
    if (tutorialPage < last)
      ++tutorialPage;
    else
      request(selectItem::menu);
  }
}

void Menu::lockedPress(int level) {
  if (auto* audio = engine().module<engine::Audio>(); audio && LockedSound)
    audio->playOneShot(LockedSound);
  captions::lockedHere(engine());
  if (Settings::of(engine()).ReduceMotion()) return;
  shakingLevel = level;
  engine::TweenOptions options;
  options.time = kLockedShakeSeconds;
  engine::Tweens::of(engine()).value(object(), 0.0f, 1.0f, options,
                                     [this](float t) { ShakeLocked(t); });
}

void Menu::offerFocus(selectItem screen, std::string_view key) {
  if (returnKey.empty() || returnScreen != screen || returnKey != key) return;
  auto& gui = *engine().module<engine::Gui>();
  if (gui.event().type != engine::GuiEvent::Type::Repaint) return;
  gui.focusNext();
  returnKey = {};
}

void Menu::transition() {
  if (!buttonPressed) return;
  // Going back, the highlight returns to the button that opened the screen being left.
  const auto returnTo = [&](selectItem screen, std::string_view key) {
    returnScreen = screen;
    returnKey = key;
  };
  if (item == selectItem::menu) {
    if (currentItem == selectItem::selectLevels1) returnTo(item, "levels");
    if (currentItem == selectItem::tutorial) returnTo(item, "tutorial");
    if (currentItem == selectItem::credits) returnTo(item, "credits");
    if (currentItem == selectItem::settings) returnTo(item, "settings");
    if (currentItem == selectItem::statistics) returnTo(item, "statistics");
  } else if ((item == selectItem::selectLevels1 && currentItem == selectItem::selectLevels2) ||
             (item == selectItem::selectLevels2 && currentItem == selectItem::selectLevels3)) {
    returnTo(item, "next");
  }
  switch (item) {
    case selectItem::selectLevels1:
      if (currentItem == selectItem::selectLevels2) {
        slide(&Menu::MoveButtonLevels, position2, position1);
        slide(&Menu::MoveButtonLevels2, position1, position2);
        log().write("ok");
      } else {
        slide(&Menu::MoveButtonLevels, position2, position1);
        slide(&Menu::MoveButtonMenu, positionMenu1, position2);
      }
      break;
    case selectItem::selectLevels2:
      if (currentItem == selectItem::selectLevels3) {
        slide(&Menu::MoveButtonLevels2, position2, position1);
        slide(&Menu::MoveButtonLevels3, position1, position2);
      } else {
        slide(&Menu::MoveButtonLevels2, position2, position1);
        slide(&Menu::MoveButtonLevels, position1, position2);
      }
      break;
    case selectItem::selectLevels3:
      slide(&Menu::MoveButtonLevels3, position2, position1);
      slide(&Menu::MoveButtonLevels2, position1, position2);
      break;
    case selectItem::menu:
      if (currentItem == selectItem::selectLevels1)
        slide(&Menu::MoveButtonLevels, position1, position2);
      slide(&Menu::MoveButtonMenu, position2, positionMenu1);
      if (currentItem == selectItem::credits)
        slide(&Menu::MoveCredits, creditsPosition2, creditsPosition1);
      if (currentItem == selectItem::tutorial)
        slide(&Menu::MoveTutorial, tutorialPosition2, tutorialPosition1);
      if (currentItem == selectItem::settings)
        slide(&Menu::MoveSettings, settingsPosition2, settingsPosition1);
      if (currentItem == selectItem::statistics)
        slide(&Menu::MoveStats, settingsPosition2, settingsPosition1);
      break;
    case selectItem::credits:
      slide(&Menu::MoveCredits, creditsPosition1, creditsPosition2);
      slide(&Menu::MoveButtonMenu, positionMenu1, position2);
      break;
    case selectItem::tutorial:
      tutorialPage = 0;
      slide(&Menu::MoveTutorial, tutorialPosition1, tutorialPosition2);
      slide(&Menu::MoveButtonMenu, positionMenu1, position2);
      break;
    case selectItem::settings:
      slide(&Menu::MoveSettings, settingsPosition1, settingsPosition2);
      slide(&Menu::MoveButtonMenu, positionMenu1, position2);
      break;
    case selectItem::statistics:
      statsModel.emplace(engine());  // the totals as they stand now
      slide(&Menu::MoveStats, settingsPosition1, settingsPosition2);
      slide(&Menu::MoveButtonMenu, positionMenu1, position2);
      break;
    case selectItem::exit:
      break;
  }
  buttonPressed = false;
  currentItem = item;
}

void Menu::loadLevel(int index) {
  loading = selectTexture::loading;
  engine::Tweens::of(engine()).cameraFade().fadeTo(1, 1);
  // The level does not wait for the fade: its own fade takes over when it starts.
  engine().loadScene(index);
}

std::function<bool(float)> Menu::exitGame() {
  // The routine keeps only the engine: the menu is gone after the first step.
  return [this, eng = &engine(), first = true, waited = 0.0f](float unscaledDelta) mutable {
    if (first) {
      first = false;
      loading = selectTexture::exit;
      try {
        eng->destroy(object());
      } catch (...) {  // leaving regardless is the point
      }
      return true;
    }
    waited += unscaledDelta;
    if (waited < 2) return true;
    eng->requestQuit();
    return false;
  };
}

std::string Menu::storeSearchUrl() const {
  std::string address = StoreSearchAddress;
  if (address.empty()) {
    // Away from Android the store's pages are of no use: the game's own page instead.
    if (!engine().platform().android) return homePage();
    address = "market://search?q=";
  }
  return address + urlEncode(StoreSearchTerm);
}

void Menu::onGui() {
  AutoResize(resolutions.width, resolutions.height);
  auto* gui = engine().module<engine::Gui>();
  if (!gui) return;
  const float width = static_cast<float>(resolutions.width);
  switch (loading) {
    case selectTexture::exit:
      gui->setDepth(-2);
      gui->drawTexture({0, kLoadingRect.y, width, kLoadingRect.height}, ByTexture);
      break;
    case selectTexture::loading:
      gui->setDepth(-2);
      gui->drawTexture({0, kLoadingRect.y, width, kLoadingRect.height}, LoadingTexture);
      LoadingWords::draw(*gui, engine::Strings::of(engine()),
                         {0, kLoadingRect.y, width, kLoadingRect.height}, LoadingStyleZ1,
                         LoadingStyleZ0);
      break;
    case selectTexture::credits:
      gui->setDepth(-2);
      gui->drawTexture({0, kCreditsPictureRect.y, width, kCreditsPictureRect.height},
                       CreditsTexture);
      break;
    case selectTexture::items:
      gui->setDepth(-1);
      gui->drawTexture({0, kBannerRect.y, width, kBannerRect.height}, BackBroundTexture);
      // A press may load a level; what follows still draws this pass, as the pass began.
      MainButton();
      drawLevels();
      drawLevels2();
      drawLevels3();
      credits();
      tutorial();
      settings();
      statistics();
      break;
  }
}

void Menu::MainButton() {
  auto& gui = *engine().module<engine::Gui>();
  gui.setSkin(MainButtonSkin);
  const engine::GuiIdScope scope(gui, "main");
  gui.beginArea(menuPosition);
  const auto row = [&](const engine::GuiStyle& style, std::string_view key) {
    offerFocus(selectItem::menu, key);
    gui.beginHorizontal();
    const bool pressed = gui.layoutButton("", style, key);
    gui.endHorizontal();
    return pressed;
  };
  if (row(ButtonStyleNewGame, "newGame")) loadLevel(1);
  if (row(ButtonStyleLevels, "levels")) request(selectItem::selectLevels1);
  if (row(ButtonStyleTutorial, "tutorial")) request(selectItem::tutorial);
  if (row(ButtonStyleCredits, "credits")) request(selectItem::credits);
  if (row(ButtonStyleExit, "exit")) engine().requestQuit();
  gui.endArea();
  settingsButton();
  extraButtons();
}

void Menu::settingsButton() {
  auto& gui = *engine().module<engine::Gui>();
  engine::GuiStyle& gear = gearStyle;
  gear = ButtonStyleUnLock;  // a round candy with a gear on it
  gear.font = "DejaVu Sans";
  gear.fontSize = 104;
  gear.padding = {0, 0, 0, 10};
  const Rect at{menuPosition.x + kSettingsButton.x, menuPosition.y + kSettingsButton.y,
                kSettingsButton.width, kSettingsButton.height};
  offerFocus(selectItem::menu, "settings");
  if (gui.button(at, "\u2699", gear, "settings")) request(selectItem::settings);
}

void Menu::extraButtons() {
  auto& gui = *engine().module<engine::Gui>();
  // Under each button its name, white on the backdrop; a long one shrinks into its place alone
  // ("Préparation…" is much longer than "Statistik").
  static const engine::GuiStyle caption = [] {
    engine::GuiStyle s = cardTextStyle(30, engine::TextAnchor::UpperCenter, {1, 1, 1, 1});
    s.wordWrap = true;  // a long name takes two lines rather than shrink to nothing
    return s;
  }();
  engine::GuiStyle round = ButtonStyleUnLock;  // the gear's round candy, without words
  const auto place = [&](const Rect& r) {
    return Rect{menuPosition.x + r.x, menuPosition.y + r.y, r.width, r.height};
  };
  const engine::Strings& words = engine::Strings::of(engine());
  const auto entry = [&](const Rect& r, float captionHeight, std::string_view key,
                         std::string_view name,
                         const std::shared_ptr<const engine::Texture>& icon) {
    const Rect at = place(r);
    offerFocus(selectItem::menu, key);
    const bool pressed = gui.button(at, "", round, key);
    if (icon)
      gui.drawTexture({at.x + kIconInset, at.y + kIconInset - 6, at.width - 2 * kIconInset,
                       at.height - 2 * kIconInset},
                      icon);
    gui.label({menuPosition.x + kCaptionX, at.y + at.height, kCaptionWidth, captionHeight}, name,
              caption);
    return pressed;
  };
  const bool dailyReady = dailyLevelReady(engine());
  const std::string_view dailyName =
      dailyReady ? words.text("stats.daily") : words.text("stats.dailyPreparing");
  // While the daily level is being prepared its button presses nothing.
  if (entry(kDailyButton, kDailyCaptionHeight, "daily", dailyName, DailyIcon) && dailyReady) {
    loading = selectTexture::loading;
    if (!openDailyLevel(engine())) loading = selectTexture::items;
  }
  if (entry(kStatsButton, kStatsCaptionHeight, "statistics", words.text("stats.menu"), StatsIcon))
    request(selectItem::statistics);
  if (entry(kMyLevelsButton, kMyLevelsCaptionHeight, "myLevels", words.text("custom.menu"),
            MyLevelsIcon)) {
    loading = selectTexture::loading;
    engine().loadScene("MyLevels");
  }
}

void Menu::drawLevelPage(const Rect& area, int firstLevel) {
  auto& gui = *engine().module<engine::Gui>();
  const LevelGrid grid(engine(), maxLevel);
  // Larger text keeps clear of the lock badge at the top right and of the stars at the foot:
  // an open level's number keeps the skin's middle (84 units down) but less height to grow
  // in, a locked one's stands lower, under the badge.
  std::optional<engine::GuiStyle> lock, open;
  if (gui.textScale() > 1) {
    lock = ButtonStyleLock;
    open = ButtonStyleUnLock;
    open->padding = {24, 30, 24, 42};
    lock->padding = {12, 34, 12, 22};
  }
  gui.beginArea(area);
  for (int r = 0; r < LevelGrid::kRows; ++r) {
    gui.beginHorizontal();
    for (int c = 0; c < LevelGrid::kColumns; ++c) {
      const LevelCell cell = grid.cell(firstLevel, r * LevelGrid::kColumns + c);
      buttonStyleCurrent =
          cell.locked ? (lock ? &*lock : &ButtonStyleLock) : (open ? &*open : &ButtonStyleUnLock);
      // A shaking button is drawn, and hit, a little aside.
      const engine::GuiMatrix base = gui.matrix();
      if (cell.level == shakingLevel && lockedShake < 1) {
        const float swing = std::sin(lockedShake * kLockedShakeSwings * 2 * 3.14159265f);
        const float dx = kLockedShakeUnits * swing * (1 - lockedShake);
        gui.setMatrix({base.sx, base.sy, base.tx + base.sx * dx, base.ty});
      }
      const bool pressed = gui.layoutButton(LevelGrid::label(cell.level), *buttonStyleCurrent);
      gui.setMatrix(base);
      if (pressed && !cell.locked) loadLevel(cell.level);
      if (pressed && cell.locked) lockedPress(cell.level);
    }
    gui.endHorizontal();
  }
  if (lock) buttonStyleCurrent = nullptr;  // the copies go with this pass
}

void Menu::drawPageStars(const Rect& area, int firstLevel) {
  if (!StarTexture || !StarOffTexture) return;
  const LevelGrid grid(engine(), maxLevel);
  auto& gui = *engine().module<engine::Gui>();
  // Where the page's layout put each level button: rows of five fixed-size buttons, the gap
  // between two the larger of their facing margins.
  const engine::GuiStyle& style = ButtonStyleUnLock;
  const Rect& m = style.margin;  // left, top, right, bottom
  const float stepX = style.fixedWidth + std::max(m.x, m.width);
  const float rowHeight = m.y + style.fixedHeight + m.height;
  constexpr float kStar = 54;
  constexpr float kStarStep = 50;
  constexpr float kAssistInset = 14;
  constexpr float kAssistHeight = 38;
  const engine::GuiStyle* assistMark = gui.skin().find("AssistMark");
  constexpr float kBestWidth = 84;
  constexpr float kBestHeight = 30;
  constexpr float kBestRise = 12;  // how far the tag reaches up into the button
  const engine::GuiStyle* bestMark = gui.skin().find("BestMark");
  for (int r = 0; r < LevelGrid::kRows; ++r) {
    for (int c = 0; c < LevelGrid::kColumns; ++c) {
      const LevelCell cell = grid.cell(firstLevel, r * LevelGrid::kColumns + c);
      if (cell.locked) continue;
      const float bx = area.x + m.x + stepX * static_cast<float>(c);
      const float by = area.y + rowHeight * static_cast<float>(r) + m.y;
      const float left = bx + (style.fixedWidth - 2 * kStarStep - kStar) / 2;
      const float top = by + style.fixedHeight - kStar - 2;
      for (int i = 0; i < LevelStars::kMostStars; ++i) {
        const Rect at{left + kStarStep * static_cast<float>(i), top - (i == 1 ? 6.0f : 0.0f), kStar,
                      kStar};
        gui.drawTexture(at, i < cell.stars ? StarTexture : StarOffTexture);
      }
      // The points of the level's best run, on a tag under the stars at the button's foot.
      if (cell.best && bestMark)
        gui.label({bx + (style.fixedWidth - kBestWidth) / 2, by + style.fixedHeight - kBestRise,
                   kBestWidth, kBestHeight},
                  std::to_string(*cell.best), *bestMark);
      // Stars earned with an assist carry its badge across the top of the button.
      if (cell.assisted && assistMark)
        gui.label({bx + kAssistInset, by + kAssistInset, style.fixedWidth - 2 * kAssistInset,
                   kAssistHeight},
                  engine::Strings::of(engine()).text("assist.mark"), *assistMark);
    }
  }
}

void Menu::watchBadges(const Rect& area, int firstLevel, bool press) {
  const engine::GuiStyle* style = engine().module<engine::Gui>()->skin().find("WatchMark");
  if (!style) return;
  auto& gui = *engine().module<engine::Gui>();
  const LevelGrid grid(engine(), maxLevel);
  const engine::GuiStyle& tile = ButtonStyleUnLock;
  const Rect& m = tile.margin;
  const float stepX = tile.fixedWidth + std::max(m.x, m.width);
  const float rowHeight = m.y + tile.fixedHeight + m.height;
  constexpr float kSize = 60;
  constexpr float kOut = 14;  // how far it stands out of the tile's corner
  for (int r = 0; r < LevelGrid::kRows; ++r) {
    for (int c = 0; c < LevelGrid::kColumns; ++c) {
      const LevelCell cell = grid.cell(firstLevel, r * LevelGrid::kColumns + c);
      if (cell.locked || !bestReplays.of(cell.level)) continue;
      const float bx = area.x + m.x + stepX * static_cast<float>(c);
      const float by = area.y + rowHeight * static_cast<float>(r) + m.y;
      const Rect at{bx + tile.fixedWidth - kSize + kOut, by - kOut, kSize, kSize};
      if (!press) {
        gui.label(at, "", *style);
        continue;
      }
      if (gui.button(at, "", *style, "watch" + std::to_string(cell.level)))
        bestReplays.watch(engine(), cell.level);
    }
  }
}

void Menu::drawPageNumber(int page, int buttons) {
  // At the right end of the button row, under the last column of levels: "1/3".
  auto& gui = *engine().module<engine::Gui>();
  const engine::GuiStyle* style = gui.skin().find("Page");
  if (!style) return;
  const auto outer = [](const engine::GuiStyle& s) {
    return s.fixedWidth + s.margin.x + s.margin.width;
  };
  const float row = LevelGrid::kColumns * outer(ButtonStyleUnLock);
  gui.space(
      std::max(0.0f, row - static_cast<float>(buttons) * outer(ButtonStyleBack) - outer(*style)));
  gui.layoutLabel(LevelGrid::pageText(page), *style);
}

// Each page is an id scope of its own: all three have a "back" button.
void Menu::drawLevels() {
  auto& gui = *engine().module<engine::Gui>();
  const engine::GuiIdScope scope(gui, "page1");
  watchBadges(levelsPosition, LevelGrid::firstLevel(1), true);
  drawLevelPage(levelsPosition, LevelGrid::firstLevel(1));
  gui.beginHorizontal();
  if (gui.layoutButton("", ButtonStyleBack, "back")) request(selectItem::menu);
  offerFocus(selectItem::selectLevels1, "next");
  if (gui.layoutButton("", ButtonStyleNext, "next")) request(selectItem::selectLevels2);
  drawPageNumber(1, 2);
  gui.endHorizontal();
  gui.endArea();
  drawPageStars(levelsPosition, LevelGrid::firstLevel(1));
  watchBadges(levelsPosition, LevelGrid::firstLevel(1), false);
}

void Menu::drawLevels2() {
  auto& gui = *engine().module<engine::Gui>();
  const engine::GuiIdScope scope(gui, "page2");
  watchBadges(levelsPosition2, LevelGrid::firstLevel(2), true);
  drawLevelPage(levelsPosition2, LevelGrid::firstLevel(2));
  gui.beginHorizontal();
  if (gui.layoutButton("", ButtonStyleBack, "back")) request(selectItem::selectLevels1);
  offerFocus(selectItem::selectLevels2, "next");
  if (gui.layoutButton("", ButtonStyleNext, "next")) request(selectItem::selectLevels3);
  drawPageNumber(2, 2);
  gui.endHorizontal();
  gui.endArea();
  drawPageStars(levelsPosition2, LevelGrid::firstLevel(2));
  watchBadges(levelsPosition2, LevelGrid::firstLevel(2), false);
}

void Menu::drawLevels3() {
  auto& gui = *engine().module<engine::Gui>();
  const engine::GuiIdScope scope(gui, "page3");
  watchBadges(levelsPosition3, LevelGrid::firstLevel(3), true);
  drawLevelPage(levelsPosition3, LevelGrid::firstLevel(3));
  gui.beginHorizontal();
  if (gui.layoutButton("", ButtonStyleBack, "back")) request(selectItem::selectLevels2);
  if (gui.layoutButton("", ButtonStyleFBLike, "store")) {
    const std::string url = storeSearchUrl();
    if (engine().platform().openUrl) engine().platform().openUrl(url);
  }
  drawPageNumber(3, 2);
  gui.endHorizontal();
  gui.endArea();
  drawPageStars(levelsPosition3, LevelGrid::firstLevel(3));
  watchBadges(levelsPosition3, LevelGrid::firstLevel(3), false);
}

void Menu::credits() {
  auto& gui = *engine().module<engine::Gui>();
  gui.setDepth(-2);
  const engine::GuiIdScope scope(gui, "credits");
  const engine::GuiMatrix base = gui.matrix();
  const float width = creditsPosition2.width, height = creditsPosition2.height;
  gui.setMatrix(screenMatrix(base, creditsPosition, width, height));
  gui.beginArea({0, 0, width, height});
  gui.pointerOnlyNext();  // the keys are for the back button, not the whole band
  if (gui.layoutButton("", CreditsStyle, "picture")) request(selectItem::menu);
  gui.endArea();
  if (showing(creditsPosition)) drawCreditsText(gui, engine::Strings::of(engine()));
  // A visible way back, at the band's right end beside the words.
  const engine::GuiStyle& back = ButtonStyleBack;
  const float w = back.fixedWidth > 0 ? back.fixedWidth : kBackButtonSize;
  const float h = back.fixedHeight > 0 ? back.fixedHeight : kBackButtonSize;
  const Rect at{width - w - kCreditsBackRightInset, height - h - kCreditsBackInset, w, h};
  if (gui.button(at, "", back, "back")) request(selectItem::menu);
  gui.setMatrix(base);
}

void Menu::tutorial() {
  auto& gui = *engine().module<engine::Gui>();
  gui.setDepth(-2);
  const engine::GuiMatrix base = gui.matrix();
  const engine::GuiIdScope scope(gui, "tutorial");
  const auto pages = tutorialPages();
  const int last = static_cast<int>(pages.size()) - 1;
  tutorialPage = std::clamp(tutorialPage, 0, last);
  // The keys turn the pages themselves (tutorialKeys); the highlight shows what "Submit"
  // does now: the next page, or on the last one the way out.
  const bool open = currentItem == selectItem::tutorial && !buttonPressed;
  // A page turner shows only where there is a page to turn to. They stand on the card's edges:
  // a pointer reaches them before the card, though they are drawn over it.
  const auto turners = [&] {
    if (!showing(tutorialPosition)) return;
    if (tutorialPage > 0 && gui.button(kTutorialPrev, "", ButtonStylePagePrev, "prev"))
      --tutorialPage;
    if (open && tutorialPage < last) gui.focusNext();
    if (tutorialPage < last && gui.button(kTutorialNext, "", ButtonStylePageNext, "next"))
      ++tutorialPage;
  };
  const bool repaint = gui.event().type == engine::GuiEvent::Type::Repaint;
  gui.pressFocusWith("");
  gui.setMatrix(screenMatrix(base, tutorialPosition, tutorialPosition2.width,
                             tutorialPosition2.height));
  if (!repaint) turners();
  gui.beginArea({0, 0, tutorialPosition2.width, tutorialPosition2.height});
  gui.pointerOnlyNext();
  if (gui.layoutButton("", TutorialStyle, "picture")) request(selectItem::menu);
  gui.beginHorizontal();
  gui.space(kTutorialBackIndent);
  gui.beginVertical();
  gui.endVertical();
  gui.beginVertical();
  if (open && tutorialPage == last) gui.focusNext();
  if (gui.layoutButton("", ButtonStyleBack, "back")) request(selectItem::menu);
  gui.endVertical();
  gui.endHorizontal();
  gui.endArea();

  if (showing(tutorialPosition)) {
    drawTutorialPage(gui, engine::Strings::of(engine()),
                     pages[static_cast<std::size_t>(tutorialPage)],
                     [this](std::string_view name) { return tutorialPicture(name); });
    static const engine::GuiStyle pageNumber = [] {
      engine::GuiStyle s = engine::GuiSkin::defaults().label;
      s.fontSize = 48;
      s.alignment = engine::TextAnchor::MiddleCenter;
      return s;
    }();
    gui.label(kTutorialPageNumber,
              std::to_string(tutorialPage + 1) + " / " + std::to_string(last + 1), pageNumber);
  }
  if (repaint) turners();
  gui.pressFocusWith("Submit");
  gui.setMatrix(base);
}

void Menu::settings() {
  auto& gui = *engine().module<engine::Gui>();
  gui.setDepth(-2);
  const engine::GuiMatrix base = gui.matrix();
  const engine::GuiIdScope scope(gui, "settings");
  gui.setMatrix(screenMatrix(base, settingsPosition, settingsPosition2.width,
                             settingsPosition2.height));
  const SettingsScreenLook look{TutorialStyle, ButtonStyleUnLock, ButtonStyleBack};
  if (showing(settingsPosition)) {
    if (controlsShown) {
      if (drawControlsScreen(gui, engine(), look, controlsRebind)) controlsShown = false;
    } else if (playOptionsShown) {
      if (drawPlayOptionsScreen(gui, engine(), look, playOptions)) {
        playOptionsShown = false;
        settingsFocus = Setting::playOptions;
      }
    } else {
      const SettingsScreenPress press = drawSettingsScreen(gui, engine(), look, &settingsFocus);
      if (press == SettingsScreenPress::back) request(selectItem::menu);
      if (press == SettingsScreenPress::controls) controlsShown = true;
      if (press == SettingsScreenPress::playOptions) {
        playOptionsShown = true;
        playOptions = {};  // it opens on its first page
      }
    }
  }
  gui.setMatrix(base);
}

void Menu::statistics() {
  auto& gui = *engine().module<engine::Gui>();
  gui.setDepth(-2);
  const engine::GuiMatrix base = gui.matrix();
  const engine::GuiIdScope scope(gui, "statistics");
  gui.setMatrix(
      screenMatrix(base, statsPosition, settingsPosition2.width, settingsPosition2.height));
  const SettingsScreenLook look{TutorialStyle, ButtonStyleUnLock, ButtonStyleBack};
  if (showing(statsPosition) && statsModel && drawStatsScreen(gui, *statsModel, look))
    request(selectItem::menu);
  gui.setMatrix(base);
}

std::shared_ptr<const engine::Texture> Menu::tutorialPicture(std::string_view name) const {
  for (const auto& p : TutorialPictures)
    if (p && p->name() == name) return p;
  return nullptr;
}

}  // namespace game
