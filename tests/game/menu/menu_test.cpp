/*
 * Loads a scene holding just the menu into the fixture's engine, feeds it pointer, key and pad
 * input a frame at a time, and checks the result in the menu's private state, in the GUI's list of
 * drawn commands and in the engine's scene name, log, tweens and quit request. Controls are found
 * by what was last drawn, so a click needs a painted frame and a slide that has ended. Stored
 * progress, statistics and kept runs are put in place before the menu is loaded. The last test
 * checks the choice of best runs without a menu.
 */
#include "game/menu/menu.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/audio/audio.h"
#include "engine/audio/silent_backend.h"
#include "engine/gui/gui.h"
#include "engine/tween/tweens.h"
#include "game/menu/home_page.h"
#include "game/menu/menu_components.h"
#include "game/progress/levels.h"
#include "game/progress/settings.h"
#include "game/replay/best_replays.h"
#include "game/replay/replay_director.h"
#include "game/replay/replay_shelf.h"
#include "tests/support/game_fixture.h"

namespace game {

/// Reaches the menu's run-time state, which only its own passes and tweens change otherwise.
struct MenuTestAccess {
  using Item = Menu::selectItem;
  static Item item(const Menu& m) { return m.item; }
  static Item currentItem(const Menu& m) { return m.currentItem; }
  static void setCurrentItem(Menu& m, Item i) { m.currentItem = i; }
  static bool buttonPressed(const Menu& m) { return m.buttonPressed; }
  static void request(Menu& m, Item i) { m.request(i); }
  static Menu::selectTexture loading(const Menu& m) { return m.loading; }
  static int maxLevel(const Menu& m) { return m.maxLevel; }
  static const engine::GuiStyle* buttonStyleCurrent(const Menu& m) { return m.buttonStyleCurrent; }
  // The returned function is the routine itself: the caller steps it with the time passed, and it
  // answers true while it still has something to do.
  static std::function<bool(float)> exitGame(Menu& m) { return m.exitGame(); }
  static void loadLevel(Menu& m, int index) { m.loadLevel(index); }
  // Gives a reference to the menu's own rectangle, so a caller sees it move. `which` must be 0 to
  // 5, and the order of the array must stay the same as that of the Screen enum, or the tests
  // would compare the wrong screens.
  static engine::Rect& screen(Menu& m, int which) {
    engine::Rect* rects[] = {&m.menuPosition,     &m.levelsPosition,  &m.levelsPosition2,
                             &m.levelsPosition3,  &m.creditsPosition, &m.tutorialPosition};
    return *rects[which];
  }
};

}  // namespace game

namespace {

namespace fs = std::filesystem;
using engine::Rect;
using game::Levels;
using game::Menu;
using game::MenuTestAccess;
using Item = Menu::selectItem;

// The six screens, as MenuTestAccess::screen numbers them.
enum Screen { kMain, kPage1, kPage2, kPage3, kCredits, kTutorial, kScreenCount };

// Where the main panel rests while it is the screen shown. It slides between here and kPosition2.
constexpr Rect kPositionMenu1{1100, 300, 1200, 1000};
// Where a level page rests while it is shown.
constexpr Rect kPosition1{750, 300, 1200, 1000};
// Just past the right edge of the 1920 wide screen, where the main panel and the level pages go
// when they leave.
constexpr Rect kPosition2{1920, 300, 1200, 1000};
// Where the level pages stand before their first slide. It differs from kPosition2 only in y, 0
// against 300, so a comparison can tell a page that never moved from one that slid out.
constexpr Rect kOffRight{1920, 0, 1200, 1000};
// A closed credits or tutorial screen has no size at all. This is also the place from which both
// of them grow when they open.
constexpr Rect kCreditsClosed{0, 0, 0, 0};
constexpr Rect kCreditsOpen{0, 450, 1920, 500};
constexpr Rect kTutorialOpen{0, 0, 1920, 1080};
// Where each screen stands once the menu has started.
constexpr Rect kStartRects[kScreenCount] = {kPositionMenu1, kOffRight, kOffRight, kOffRight,
                                            {-1920, 450, 1920, 500}, {-1920, 0, 10, 10}};

// The smallest scene the menu runs in. The tests look for the textures these styles draw, such as
// menu_button_levels, and not for the style names given here. The sound named by LockedSound is
// the clip that the locked level test expects to hear.
constexpr const char* kMenuScene = R"({"objects": [{"name": "Menu", "components": [{
  "type": "Menu",
  "MainButtonSkin": "menu", "MainButtonStyle": "menu/NewGame",
  "BackBroundTexture": "menu_banner", "LoadingTexture": "loading_band",
  "LoadingStyleZ1": "level/LoadingZ1", "LoadingStyleZ0": "level/LoadingZ0",
  "ByTexture": "menu_bye", "CreditsTexture": "menu_credits",
  "CreditsStyle": "menu/CreditsPicture", "TutorialStyle": "menu/TutorialPicture",
  "ButtonStyleNewGame": "menu/NewGame", "ButtonStyleLevels": "menu/Levels",
  "ButtonStyleTutorial": "menu/Tutorial", "ButtonStyleCredits": "menu/Credits",
  "ButtonStyleExit": "menu/Exit", "ButtonStyleBack": "menu/Back", "ButtonStyleNext": "menu/Next",
  "ButtonStyleFBLike": "menu/Store", "ButtonStyleLock": "menu/LevelLocked",
  "ButtonStyleUnLock": "menu/LevelUnlocked", "StatsIcon": "icon_stats", "DailyIcon": "icon_daily",
  "ButtonStylePagePrev": "menu/PagePrev", "ButtonStylePageNext": "menu/PageNext",
  "TutorialPictures": ["candy_score", "candy_bonus", "icon_daily"], "LockedSound": "locked"}]}]})";

class MenuTest : public testing_support::GameFixture {
 protected:
  MenuTest() {
    // The scene names its component by type, so the type has to be registered before a scene is
    // loaded.
    game::registerMenuComponents(runtime().registry());
    // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in six
    // of them. A folder of its own keeps one test's progress from reaching the next.
    std::string pattern = (fs::temp_directory_path() / "menu_test.XXXXXX").string();
    folder_ = ::mkdtemp(pattern.data());
    engine().platform().persistentDataPath = folder_;
  }
  ~MenuTest() override {
    // With an error code the removal reports a failure instead of throwing, which matters in a
    // destructor.
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  /// Stores `level` as the progress a previous run left, as a fresh process would find it.
  void storeProgress(int level) {
    // Saving alone would leave the value in the statics of Levels too. Clearing them makes the
    // menu take the level from the file. Call this before loadMenu(), and after the constructor
    // has set the data path.
    Levels::SaveLevels(level);
    Levels::resetStatics();
  }

  // The reference points into the loaded scene. Don't use it once the object has been removed or a
  // level has taken the scene's place.
  Menu& loadMenu() {
    loadAs("Menu", kMenuScene);
    frames(1);  // a repaint, so pointer passes have places to hit
    return *object("Menu").getComponent<Menu>();
  }

  [[nodiscard]] const engine::DrawList& drawn() { return engine().module<engine::Gui>()->drawList(); }

  /// The first drawn control matching `match` that lies wholly on the screen.
  template <class Match>
  [[nodiscard]] std::optional<Rect> onScreen(Match match) {
    // Only the horizontal extent is checked, with half a unit of slack at the right edge: a
    // control at x 1900 that is 40 wide ends at 1940, beyond 1920.5, and is passed over. Pages
    // draw off the screen too, so without this test a click could aim at a button nobody sees. The
    // width test drops closed screens, which have shrunk to nothing.
    for (const auto& c : drawn().commands)
      if (match(c) && c.rect.x >= 0 && c.rect.x + c.rect.width <= 1920.5f && c.rect.width > 1)
        return c.rect;
    return std::nullopt;
  }
  [[nodiscard]] std::optional<Rect> picture(const std::string& name) {
    // Commands without a texture are in the same list, so the pointer is tested before its name is
    // read.
    return onScreen([&](const engine::DrawCommand& c) {
      return c.kind == engine::DrawCommand::Kind::Texture && c.texture && c.texture->name() == name;
    });
  }
  [[nodiscard]] std::optional<Rect> levelButton(int n) {
    // The whole text must match, so the page number "1/3" is not taken for level 1. The rectangle
    // returned is that of the number.
    return onScreen([&](const engine::DrawCommand& c) {
      return c.kind == engine::DrawCommand::Kind::Text && c.text == std::to_string(n);
    });
  }

  /// Presses and releases the pointer at the centre of `r`, one frame each.
  void click(const std::optional<Rect>& r) {
    // A failed ASSERT leaves this helper but not the test that called it, so later expectations
    // may fail as a result of this one.
    ASSERT_TRUE(r.has_value()) << "nothing to click on the screen";
    const float x = r->x + r->width / 2, y = r->y + r->height / 2;
    // beginFrame comes before the event, so that the press is new in the very frame the engine
    // then runs. The release gets a frame of its own, which lets the GUI see the button held and
    // then let go.
    engine().input().beginFrame();
    engine().input().pointerDown(x, y);
    engine().frame(kFrame);
    engine().input().beginFrame();
    engine().input().pointerUp(x, y);
    engine().frame(kFrame);
  }
  void clickPicture(const std::string& name) { click(picture(name)); }
  /// Presses and releases a key (or pad button), one frame each.
  void tap(engine::Key key) {
    engine().input().beginFrame();
    engine().input().keyDown(key);
    engine().frame(kFrame);
    engine().input().beginFrame();
    engine().input().keyUp(key);
    engine().frame(kFrame);
  }
  /// Where the GUI's highlight stands; none while it is hidden.
  [[nodiscard]] std::optional<Rect> highlight() {
    return engine().module<engine::Gui>()->focusRect();
  }
  // Shared edges count as inside, so a rectangle lies inside itself. Callers that want a strictly
  // larger one must rule out equality themselves.
  [[nodiscard]] static bool inside(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
  }
  /// Long enough for every slide to end.
  void settle() { runFor(Menu::kSlideSeconds + 0.2f); }

  std::string folder_;
};

// With the default tolerance of 0 the four values must match exactly. That is how the tests demand
// that a slide ends on its target and not merely near it.
void expectRect(const Rect& actual, const Rect& expected, float tolerance = 0) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// --- start-up --------------------------------------------------------------------------------

TEST_F(MenuTest, StartUpShowsTheMainPanelAtOnceAndRestoresTheClock) {
  engine().time().timeScale = 0.001f;  // a level left while paused
  Menu& menu = loadMenu();
  EXPECT_EQ(engine().time().timeScale, 1.0f);
  EXPECT_EQ(std::count(logLines().begin(), logLines().end(), "MenuScript start"), 1);
  for (int s = 0; s < kScreenCount; ++s) expectRect(MenuTestAccess::screen(menu, s), kStartRects[s]);
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::menu);
  EXPECT_EQ(MenuTestAccess::loading(menu), Menu::selectTexture::items);
  EXPECT_TRUE(engine().platform().keepScreenOn);
  // No tween is running, so the main panel was placed where it stands and did not slide in.
  EXPECT_EQ(engine::Tweens::of(engine()).count(), 0u);
}

TEST_F(MenuTest, WithoutProgressOnlyLevelOneIsOpenAndTheFileIsMade) {
  // The test's folder is new and empty, so this is the first start of the game; loading the menu
  // is enough to create the progress file.
  Menu& menu = loadMenu();
  EXPECT_EQ(MenuTestAccess::maxLevel(menu), 1);
  EXPECT_TRUE(fs::exists(folder_ + "/levels.xml"));
}

TEST_F(MenuTest, AStoredLevelOfZeroBecomesLevelOne) {
  storeProgress(0);
  Menu& menu = loadMenu();
  EXPECT_EQ(MenuTestAccess::maxLevel(menu), 1);
  // The correction reaches Levels itself and not just the menu's copy, so code that asks Levels
  // later gets 1 as well.
  EXPECT_EQ(Levels::MaxAllowLevel(), 1);
}

// --- the transition table --------------------------------------------------------------------

struct Slide {
  // One screen's movement: the place it is put at when the slide begins, and the place it must
  // reach.
  Screen screen;
  Rect from, to;
};
// One row of the table: the screen taken as shown, the one asked for, and the slides that must
// follow. logsOk marks the transition that also writes the line "ok" to the log.
struct TransitionCase {
  const char* name;
  Item shown;
  Item requested;
  std::vector<Slide> slides;
  bool logsOk = false;
};

class MenuTransitionTest : public MenuTest, public testing::WithParamInterface<TransitionCase> {};

TEST_P(MenuTransitionTest, StartsItsSlidesFromFixedPlacesAndEndsExactly) {
  const TransitionCase& c = GetParam();
  Menu& menu = loadMenu();
  // This changes which screen counts as shown without moving anything. The rectangles still stand
  // where start-up put them, so a slide that began from the screen's present place instead of its
  // fixed one would be noticed.
  MenuTestAccess::setCurrentItem(menu, c.shown);
  MenuTestAccess::request(menu, c.requested);
  frames(1);
  // One frame uses the request up, so it cannot start the same slides again on the next.
  EXPECT_FALSE(MenuTestAccess::buttonPressed(menu));
  EXPECT_EQ(MenuTestAccess::currentItem(menu), c.requested);
  EXPECT_EQ(engine::Tweens::of(engine()).count(), c.slides.size());
  // One frame in, every slide stands near its start, wherever the screen was before.
  for (const Slide& s : c.slides) {
    SCOPED_TRACE(s.screen);
    // The tolerance grows with the distance. From kPosition2 to kPosition1 only x changes, by
    // 1170, which allows 0.02 * 1170 + 0.5 = 23.9. A page that slid from kOffRight would be 300
    // out in y and fail.
    const float span = std::fabs(s.to.x - s.from.x) + std::fabs(s.to.width - s.from.width) +
                       std::fabs(s.to.y - s.from.y) + std::fabs(s.to.height - s.from.height);
    expectRect(MenuTestAccess::screen(menu, s.screen), s.from, 0.02f * span + 0.5f);
  }
  settle();
  // Starts from the start-up places and overwrites the screens that slide. A screen not named in
  // the row must therefore still be exactly where it was.
  std::vector<Rect> expected(std::begin(kStartRects), std::end(kStartRects));
  for (const Slide& s : c.slides) expected[s.screen] = s.to;
  for (int s = 0; s < kScreenCount; ++s) {
    SCOPED_TRACE(s);
    expectRect(MenuTestAccess::screen(menu, s), expected[static_cast<std::size_t>(s)]);
  }
  EXPECT_EQ(std::count(logLines().begin(), logLines().end(), "ok"), c.logsOk ? 1 : 0);
}

// A row must list all the screens that move. The slides do not always include the screen shown:
// from the credits to page one it is the main panel that slides out, and asking for the menu while
// it is shown slides the main panel in again. Only the way back from page two to page one logs
// "ok". The names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuTransitionTest,
    testing::Values(
        TransitionCase{"Page2ToPage1", Item::selectLevels2, Item::selectLevels1,
                       {{kPage1, kPosition2, kPosition1}, {kPage2, kPosition1, kPosition2}}, true},
        TransitionCase{"MenuToPage1", Item::menu, Item::selectLevels1,
                       {{kPage1, kPosition2, kPosition1}, {kMain, kPositionMenu1, kPosition2}}},
        TransitionCase{"CreditsToPage1", Item::credits, Item::selectLevels1,
                       {{kPage1, kPosition2, kPosition1}, {kMain, kPositionMenu1, kPosition2}}},
        TransitionCase{"Page3ToPage2", Item::selectLevels3, Item::selectLevels2,
                       {{kPage2, kPosition2, kPosition1}, {kPage3, kPosition1, kPosition2}}},
        TransitionCase{"Page1ToPage2", Item::selectLevels1, Item::selectLevels2,
                       {{kPage2, kPosition2, kPosition1}, {kPage1, kPosition1, kPosition2}}},
        TransitionCase{"Page2ToPage3", Item::selectLevels2, Item::selectLevels3,
                       {{kPage3, kPosition2, kPosition1}, {kPage2, kPosition1, kPosition2}}},
        TransitionCase{"Page1ToMenu", Item::selectLevels1, Item::menu,
                       {{kPage1, kPosition1, kPosition2}, {kMain, kPosition2, kPositionMenu1}}},
        TransitionCase{"MenuToMenu", Item::menu, Item::menu,
                       {{kMain, kPosition2, kPositionMenu1}}},
        TransitionCase{"CreditsToMenu", Item::credits, Item::menu,
                       {{kMain, kPosition2, kPositionMenu1}, {kCredits, kCreditsOpen, kCreditsClosed}}},
        TransitionCase{"TutorialToMenu", Item::tutorial, Item::menu,
                       {{kMain, kPosition2, kPositionMenu1},
                        {kTutorial, kTutorialOpen, kCreditsClosed}}},
        TransitionCase{"MenuToCredits", Item::menu, Item::credits,
                       {{kCredits, kCreditsClosed, kCreditsOpen}, {kMain, kPositionMenu1, kPosition2}}},
        TransitionCase{"MenuToTutorial", Item::menu, Item::tutorial,
                       {{kTutorial, kCreditsClosed, kTutorialOpen},
                        {kMain, kPositionMenu1, kPosition2}}}),
    [](const testing::TestParamInfo<TransitionCase>& p) { return std::string(p.param.name); });

// Reduce motion: the same slides in under a third of the time, none swinging past its ends.
TEST_F(MenuTest, ReduceMotionShortensTheSlidesAndDropsTheOvershoot) {
  for (const bool reduce : {false, true}) {
    SCOPED_TRACE(reduce ? "reduced" : "full");
    // The setting is changed before the menu is loaded, so the whole run, from start-up on, is
    // under it.
    settings().Change({.reduceMotion = reduce});
    Menu& menu = loadMenu();
    MenuTestAccess::request(menu, Item::selectLevels1);
    bool outside = false;
    float done = -1;
    // The panel is looked at after each frame, because an overshoot lasts only a few of them and
    // is gone at the end. The frames must be enough for the full slide, or `done` stays at -1.
    for (int i = 1; i <= 70; ++i) {
      frames(1);
      const float x = MenuTestAccess::screen(menu, kMain).x;
      // The panel travels from x 1100 to 1920. Half a unit beyond either end is allowed before it
      // counts as an overshoot.
      outside = outside || x < kPositionMenu1.x - 0.5f || x > kPosition2.x + 0.5f;
      // Keeps the first frame on which the panel stands exactly on its target; later frames leave
      // the time alone.
      if (done < 0 && x == kPosition2.x) done = static_cast<float>(i) * kFrame;
    }
    EXPECT_EQ(outside, !reduce) << "an overshoot";
    EXPECT_GT(done, 0) << "the slide ended";
    if (reduce) {
      // The time is counted in whole frames from the request, so two frames more than the
      // shortened length are accepted.
      EXPECT_LE(done, Menu::kSlideSeconds * Menu::kReducedSlidePace + 2 * kFrame);
    } else {
      EXPECT_GE(done, Menu::kSlideSeconds);
    }
  }
}

TEST_F(MenuTest, NothingMovesUntilARequest) {
  Menu& menu = loadMenu();
  settle();
  for (int s = 0; s < kScreenCount; ++s) expectRect(MenuTestAccess::screen(menu, s), kStartRects[s]);
}

TEST_F(MenuTest, OfTwoRequestsInOneFrameOnlyTheLastIsHandledOnce) {
  Menu& menu = loadMenu();
  MenuTestAccess::request(menu, Item::selectLevels1);
  MenuTestAccess::request(menu, Item::credits);
  frames(1);
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::credits);
  // Two tweens are the credits' own pair. Had the first request been handled as well, there would
  // be four.
  EXPECT_EQ(engine::Tweens::of(engine()).count(), 2u);
  settle();
  expectRect(MenuTestAccess::screen(menu, kCredits), kCreditsOpen);
  // The page still has y 0. Any slide of it would have left it at y 300.
  expectRect(MenuTestAccess::screen(menu, kPage1), kOffRight);
  expectRect(MenuTestAccess::screen(menu, kMain), kPosition2);
}

TEST_F(MenuTest, ARequestDuringASlideStartsFromTheFixedPlacesAndWinsAtTheEnd) {
  Menu& menu = loadMenu();
  MenuTestAccess::request(menu, Item::selectLevels1);
  runFor(0.5f);
  // Half a second in, the page must be clearly on its way: between 760 and 1910, with its ends at
  // 750 and 1920. Otherwise the second request would not interrupt anything.
  const float halfway = MenuTestAccess::screen(menu, kPage1).x;
  EXPECT_GT(halfway, kPosition1.x + 10);
  EXPECT_LT(halfway, kPosition2.x - 10);
  MenuTestAccess::request(menu, Item::menu);
  frames(1);
  // The earlier slides go on beside the new ones.
  EXPECT_EQ(engine::Tweens::of(engine()).count(), 4u);
  // Both pairs of slides move the same two screens, in opposite directions. The later pair ends
  // last, so its targets are the ones that remain.
  settle();
  expectRect(MenuTestAccess::screen(menu, kPage1), kPosition2);
  expectRect(MenuTestAccess::screen(menu, kMain), kPositionMenu1);
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::menu);
}

// --- the level buttons -----------------------------------------------------------------------

class MenuLockTest : public MenuTest, public testing::WithParamInterface<int> {};

// Reads the look of each level button from the draw list alone: every number must appear once,
// with the open picture up to the stored level and the locked one after it.
TEST_P(MenuLockTest, ButtonsUpToTheStoredLevelAreOpen) {
  const int stored = GetParam();
  storeProgress(stored);
  Menu& menu = loadMenu();
  // Every page draws on every pass, off the screen too: each number once, background first,
  // and each page's own number.
  std::vector<std::string> looks(Menu::kLevelCount + 2);
  std::vector<std::string> pages;
  const auto& commands = drawn().commands;
  // Starts at 1 because the command before a number is read as its background.
  for (std::size_t i = 1; i < commands.size(); ++i) {
    const auto& c = commands[i];
    if (c.kind != engine::DrawCommand::Kind::Text) continue;
    if (c.text == "\u2699") continue;  // the main panel's settings button
    // Texts are sorted by their first character and by a slash: neither a digit nor a slash means
    // a caption. The cast is needed because isdigit must not be given a negative value, which a
    // byte of a UTF-8 character can be.
    if (!std::isdigit(static_cast<unsigned char>(c.text[0])) &&
        c.text.find('/') == std::string::npos)
      continue;  // the main panel's captions
    // This has to come before the conversion: stoi reads "1/3" as 1, and the page number would
    // pass for a second button of level 1.
    if (c.text.find('/') != std::string::npos) {
      pages.push_back(c.text);
      continue;
    }
    const int n = std::stoi(c.text);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, Menu::kLevelCount) << "a button past the last level";
    ASSERT_TRUE(looks[static_cast<std::size_t>(n)].empty()) << "level " << n << " twice";
    // The number is drawn straight after its button, so the command before it holds the picture
    // that shows whether the level is open.
    ASSERT_TRUE(commands[i - 1].texture);
    looks[static_cast<std::size_t>(n)] = commands[i - 1].texture->name();
  }
  for (int n = 1; n <= Menu::kLevelCount; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(looks[static_cast<std::size_t>(n)],
              n <= stored ? "menu_level_unlocked" : "menu_level_locked");
  }
  // The current style is left over from the last button drawn. It is the open look only when the
  // stored level reaches the last level there is.
  EXPECT_EQ(MenuTestAccess::buttonStyleCurrent(menu),
            stored >= Menu::kLevelCount ? &menu.ButtonStyleUnLock : &menu.ButtonStyleLock);
  EXPECT_EQ(pages, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
}

// Level 16 is on the second page, as the paging test below shows, so with 16 stored the border
// between open and locked levels falls inside that page.
INSTANTIATE_TEST_SUITE_P(StoredLevels, MenuLockTest, testing::Values(1, 16, 46, 99));

// --- pressing buttons ------------------------------------------------------------------------

TEST_F(MenuTest, TheLevelsButtonShowsPageOneWhoseButtonStartsItsLevel) {
  Menu& menu = loadMenu();
  clickPicture("menu_button_levels");
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::selectLevels1);
  expectRect(MenuTestAccess::screen(menu, kPage1), kPosition1);
  click(levelButton(1));
  EXPECT_EQ(MenuTestAccess::loading(menu), Menu::selectTexture::loading);
  // The press's own frame repaints with only the loading picture and its word, under a fade
  // towards black.
  std::vector<std::string> pictures;
  // A set, so a word drawn more than once counts once. The pictures are kept in a vector instead,
  // because the loading picture must be drawn exactly once.
  std::set<std::string> words;
  for (const auto& c : drawn().commands) {
    if (c.kind == engine::DrawCommand::Kind::Text) words.insert(c.text);
    if (c.texture) pictures.push_back(c.texture->name());
  }
  EXPECT_EQ(pictures, std::vector<std::string>{"loading_band"});
  // The three bytes are the UTF-8 form of the ellipsis.
  EXPECT_EQ(words, std::set<std::string>{"LOADING\xE2\x80\xA6"});
  EXPECT_TRUE(engine::Tweens::of(engine()).cameraFade().fading());
  // The level is not loaded in the frame of the press; the loading picture gets a frame on the
  // screen first.
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Level1");
}

TEST_F(MenuTest, PagesFollowNextAndBackAndALockedLevelDoesNothing) {
  // With 16 stored, page two has both kinds of button side by side: 16 is open and 17 is locked.
  storeProgress(16);
  Menu& menu = loadMenu();
  clickPicture("menu_button_levels");
  settle();
  clickPicture("menu_button_next");
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::selectLevels2);
  // The locked button is pressed before the open one, while the menu is still there to show that
  // nothing began to load.
  click(levelButton(17));
  frames(2);
  EXPECT_EQ(MenuTestAccess::loading(menu), Menu::selectTexture::items);
  EXPECT_EQ(engine().sceneName(), "Menu");
  clickPicture("menu_button_back");
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::selectLevels1);
  // The line comes from the step back from page two to page one, the same one the transition table
  // marks with logsOk.
  EXPECT_EQ(std::count(logLines().begin(), logLines().end(), "ok"), 1);
  clickPicture("menu_button_next");
  settle();
  click(levelButton(16));
  frames(2);
  EXPECT_EQ(engine().sceneName(), "Level16");
}

TEST_F(MenuTest, PageThreeOpensTheStoreSearchAndGoesBack) {
  std::vector<std::string> opened;
  // Replaces the platform's way of opening an address with one that only records it. The lambda
  // refers to the local vector, so it must not be called after the test has ended.
  engine().platform().openUrl = [&](const std::string& url) { opened.push_back(url); };
  Menu& menu = loadMenu();
  clickPicture("menu_button_levels");
  settle();
  clickPicture("menu_button_next");
  settle();
  clickPicture("menu_button_next");
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::selectLevels3);
  clickPicture("menu_button_store");
  // Away from Android: the game's own page.
  EXPECT_EQ(opened, std::vector<std::string>{game::homePage()});
  // The store button asks for no other screen, so page three stays the one requested and its back
  // button still leads to page two.
  EXPECT_EQ(MenuTestAccess::item(menu), Item::selectLevels3);
  clickPicture("menu_button_back");
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::selectLevels2);
}

TEST_F(MenuTest, TheStoreSearchUsesTheStoreApplicationOnAndroid) {
  Menu& menu = loadMenu();
  engine().platform().android = true;
  menu.StoreSearchTerm = "pub:Sweet & Co";
  // The search term is percent-encoded: the colon becomes %3A, each space %20 and the ampersand
  // %26. Left as it is, the ampersand would end the query's value early.
  EXPECT_EQ(menu.storeSearchUrl(), "market://search?q=pub%3ASweet%20%26%20Co");
  menu.StoreSearchAddress = "https://example.org/find?term=";
  // An address that has been set takes the place of the store application's, even on Android, and
  // the encoded term is added to its end.
  EXPECT_EQ(menu.storeSearchUrl(), "https://example.org/find?term=pub%3ASweet%20%26%20Co");
}

TEST_F(MenuTest, CreditsAndTutorialCloseOnTheirPictures) {
  Menu& menu = loadMenu();
  clickPicture("menu_button_credits");
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::credits);
  // The credits picture is itself the button that closes the screen, apart from the back button on
  // it.
  clickPicture("menu_credits");
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::menu);
  expectRect(MenuTestAccess::screen(menu, kMain), kPositionMenu1);

  clickPicture("menu_button_tutorial");
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::tutorial);
  clickPicture("menu_button_back");
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::menu);
  clickPicture("menu_button_tutorial");
  settle();
  clickPicture("menu_tutorial");
  frames(1);
  // The press on the card is judged by the request alone, one frame later, without waiting for the
  // slide.
  EXPECT_EQ(MenuTestAccess::item(menu), Item::menu);
}

TEST_F(MenuTest, TheCreditsHaveABackButtonToo) {
  Menu& menu = loadMenu();
  clickPicture("menu_button_credits");
  settle();
  const auto back = picture("menu_button_back");
  ASSERT_TRUE(back) << "no back button on the credits";
  const auto band = picture("menu_credits");
  ASSERT_TRUE(band);
  EXPECT_TRUE(inside(*band, *back)) << "it sits on the credits band";
  click(back);
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::menu);
}

// The tutorial's pages: turned by the pointer and by the keys, each turner only where there is
// a page to turn to, the pictures a page names drawn on it; closing and opening again starts on
// the first page.
TEST_F(MenuTest, TheTutorialTurnsItsPagesAndOpensOnTheFirst) {
  Menu& menu = loadMenu();
  // Matches the full text of one draw command that is on the screen, so it finds only words drawn
  // in one piece.
  const auto shows = [&](const std::string& text) {
    return onScreen([&](const engine::DrawCommand& c) {
             return c.kind == engine::DrawCommand::Kind::Text && c.text == text;
           }).has_value();
  };
  EXPECT_FALSE(shows("Fire the beam")) << "a closed tutorial draws no words";
  clickPicture("menu_button_tutorial");
  settle();
  EXPECT_TRUE(shows("Fire the beam"));
  EXPECT_TRUE(shows("1 / 4"));
  // The first page has nothing before it, so its turner to the left is not drawn at all.
  EXPECT_FALSE(picture("menu_page_prev"));
  clickPicture("menu_page_next");
  frames(1);
  EXPECT_TRUE(shows("The blocks"));
  EXPECT_TRUE(shows("Bonus box"));
  EXPECT_TRUE(picture("candy_score")) << "the candy's picture beside its words";
  EXPECT_TRUE(picture("candy_bonus"));
  clickPicture("menu_page_next");
  frames(1);
  EXPECT_TRUE(shows("Target, clock and stars"));
  clickPicture("menu_page_next");
  frames(1);
  EXPECT_TRUE(shows("Your runs"));
  EXPECT_TRUE(shows("4 / 4"));
  EXPECT_TRUE(picture("icon_daily")) << "the daily level's icon beside its words";
  EXPECT_FALSE(picture("menu_page_next")) << "no page after the last";
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::tutorial);

  // By keys: left turns back.
  tap(engine::Key::LeftArrow);
  // The repaint is needed because the checks read the list of the last frame drawn.
  frames(1);
  EXPECT_TRUE(shows("Target, clock and stars"));

  tap(engine::Key::Escape);
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::menu);
  clickPicture("menu_button_tutorial");
  settle();
  // The tutorial was left on its third page, so seeing the first page's heading shows that the
  // page is reset.
  EXPECT_TRUE(shows("Fire the beam"));
}

TEST_F(MenuTest, TheCreditsNameTheGameAndWhatItIsBuiltWith) {
  loadMenu();
  clickPicture("menu_button_credits");
  settle();
  // Each text is followed by a newline, and the search includes it. A name is thus found only at
  // the end of a drawn text: "fmt" would not match a line that goes on after it.
  std::string words;
  for (const auto& c : drawn().commands)
    if (c.kind == engine::DrawCommand::Kind::Text) words += c.text + "\n";
  for (const char* w : {"Candy Beam", "SDL2, SDL2_image, SDL2_ttf, SDL2_mixer", "Bullet Physics",
                        "pugixml", "nlohmann-json", "fmt", "ISA-L", "libdeflate", "DejaVu fonts",
                        "zlib licence", "MIT licence", "BSD-3-Clause licence"})
    EXPECT_NE(words.find(std::string(w) + "\n"), std::string::npos) << w;
}

// --- keys and pads ---------------------------------------------------------------------------

TEST_F(MenuTest, TheArrowsAndReturnOpenPageOneAndStartItsFirstLevel) {
  Menu& menu = loadMenu();
  EXPECT_FALSE(highlight()) << "nothing is highlighted before the first arrow";
  // While nothing is highlighted, the first arrow only brings the highlight up; it does not move
  // it. That is why reaching the second button takes two presses.
  tap(engine::Key::DownArrow);  // shows the highlight on the first button, new game
  ASSERT_TRUE(highlight());
  EXPECT_TRUE(inside(*highlight(), *picture("menu_button_newgame")));
  tap(engine::Key::DownArrow);
  EXPECT_TRUE(inside(*highlight(), *picture("menu_button_levels")));
  tap(engine::Key::Return);
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::selectLevels1);
  // The panel slid away with the highlight; it waits on the page's first button.
  ASSERT_TRUE(highlight());
  ASSERT_TRUE(levelButton(1));
  EXPECT_TRUE(inside(*highlight(), *levelButton(1)));
  // No arrow is needed on the new page, because the highlight already waits on level 1.
  tap(engine::Key::Return);
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Level1");
}

TEST_F(MenuTest, AHeldArrowMovesOnceAndTheMouseHidesTheHighlight) {
  loadMenu();
  tap(engine::Key::DownArrow);
  // Written out instead of using tap(), since the key must stay down for the frames that follow.
  engine().input().beginFrame();
  engine().input().keyDown(engine::Key::DownArrow);
  engine().frame(kFrame);
  frames(30);  // held: one step only
  EXPECT_TRUE(inside(*highlight(), *picture("menu_button_levels")));
  engine().input().beginFrame();
  engine().input().pointerMove(10, 10);
  engine().frame(kFrame);
  EXPECT_FALSE(highlight());
  // Return after the pointer has moved must not start the levels button, where the highlight last
  // stood.
  tap(engine::Key::Return);
  frames(1);
  EXPECT_EQ(engine().sceneName(), "Menu") << "a hidden highlight presses nothing";
}

// One way into a screen and one back key pressed there. An empty path means the main screen.
struct BackCase {
  const char* name;
  std::vector<std::string> path;  // pictures clicked to reach the screen
  engine::Key key;
  Item expected;
};

class MenuBackKeyTest : public MenuTest, public testing::WithParamInterface<BackCase> {};

TEST_P(MenuBackKeyTest, DoesWhatTheScreensBackButtonDoes) {
  const BackCase& c = GetParam();
  Menu& menu = loadMenu();
  for (const std::string& name : c.path) {
    clickPicture(name);
    settle();
  }
  // Read before the key is pressed, because afterwards it can no longer be told which screen the
  // key was meant for.
  const Item shown = MenuTestAccess::currentItem(menu);
  tap(c.key);
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), c.expected);
  if (shown == Item::menu) {
    EXPECT_EQ(engine::Tweens::of(engine()).count(), 0u) << "the main screen ignores it";
    EXPECT_FALSE(engine().quitRequested());
  }
}

// The back keys of the keyboard, the pad and the remote are spread over the screens. From a level
// page they lead one page back, and from page one to the main panel, just as the back button does.
// On the main panel they change nothing, and above all do not quit.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuBackKeyTest,
    testing::Values(
        BackCase{"Page1Escape", {"menu_button_levels"}, engine::Key::Escape, Item::menu},
        BackCase{"Page2Backspace",
                 {"menu_button_levels", "menu_button_next"},
                 engine::Key::Backspace,
                 Item::selectLevels1},
        BackCase{"Page3PadB",
                 {"menu_button_levels", "menu_button_next", "menu_button_next"},
                 engine::Key::JoystickButton1,
                 Item::selectLevels2},
        BackCase{"CreditsRemoteBack", {"menu_button_credits"}, engine::Key::AcBack, Item::menu},
        BackCase{
            "TutorialPadBack", {"menu_button_tutorial"}, engine::Key::JoystickButton6, Item::menu},
        BackCase{"MainEscape", {}, engine::Key::Escape, Item::menu},
        BackCase{"MainPadB", {}, engine::Key::JoystickButton1, Item::menu}),
    [](const testing::TestParamInfo<BackCase>& p) { return std::string(p.param.name); });

TEST_F(MenuTest, AClosedScreenCatchesNoPress) {
  Menu& menu = loadMenu();
  // Credits and tutorial have shrunk to nothing at the top-left corner.
  MenuTestAccess::setCurrentItem(menu, Item::tutorial);
  // At start-up the tutorial stands to the left of the screen. Taking it as shown and asking for
  // the menu runs the slide that shrinks it into the corner, which is the state this test needs.
  MenuTestAccess::request(menu, Item::menu);
  settle();
  // These places are given directly and not looked up in the draw list, since the point is to
  // press where no button should answer.
  click(Rect{0, 0, 40, 40});
  click(Rect{900, 400, 40, 40});
  frames(1);
  EXPECT_FALSE(MenuTestAccess::buttonPressed(menu));
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::menu);
}

TEST_F(MenuTest, NewGameStartsLevelOneAndExitQuitsAtOnce) {
  Menu& menu = loadMenu();
  clickPicture("menu_button_exit");
  // Exit raises a request to quit and leaves the menu as it was. The test can therefore go on and
  // start a game with the same menu.
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_EQ(MenuTestAccess::loading(menu), Menu::selectTexture::items);
  clickPicture("menu_button_newgame");
  frames(2);
  EXPECT_EQ(engine().sceneName(), "Level1");
}

TEST_F(MenuTest, TheExitRoutineSaysGoodbyeThenQuitsTwoSecondsLater) {
  // The routine outlives the menu's object, as its caller must.
  auto routine = MenuTestAccess::exitGame(loadMenu());
  // The routine is stepped by hand. Its first step gives true, so there is more to come, and the
  // frame after it lets the removal of the menu's object take effect.
  EXPECT_TRUE(routine(kFrame));
  frames(1);
  EXPECT_FALSE(exists("Menu"));
  float waited = 0;
  // The call that returns false is the one that quits; until then no request may be seen. The
  // limit of three seconds stops the loop if the routine never ends.
  while (routine(kFrame)) {
    EXPECT_FALSE(engine().quitRequested());
    waited += kFrame;
    ASSERT_LT(waited, 3.0f);
  }
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_NEAR(waited, 2.0f, 2 * kFrame);
}

// The tutorial by keys alone: Return and the arrows turn its pages, the highlight sits on what
// Return does next (never on the whole card), the back key leaves, and the highlight comes back
// to the main panel's tutorial button.
TEST_F(MenuTest, TheTutorialReadsWithKeysAndTheWayBackHighlightsItsButton) {
  Menu& menu = loadMenu();
  const auto shows = [&](const std::string& text) {
    return onScreen([&](const engine::DrawCommand& c) {
             return c.kind == engine::DrawCommand::Kind::Text && c.text == text;
           })
        .has_value();
  };
  // The first press shows the highlight on the new game button, the second moves it to the levels
  // and the third to the tutorial.
  for (int i = 0; i < 3; ++i) tap(engine::Key::DownArrow);
  ASSERT_TRUE(inside(*highlight(), *picture("menu_button_tutorial")));
  tap(engine::Key::Return);
  settle();
  ASSERT_EQ(MenuTestAccess::currentItem(menu), Item::tutorial);
  ASSERT_TRUE(highlight());
  EXPECT_TRUE(inside(*highlight(), *picture("menu_page_next"))) << "not on the whole card";
  EXPECT_TRUE(picture("menu_focus_round")) << "a round frame around a round button";

  tap(engine::Key::Return);
  frames(1);
  EXPECT_TRUE(shows("The blocks")) << "Return turns the page";
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::tutorial);
  tap(engine::Key::LeftArrow);
  frames(1);
  EXPECT_TRUE(shows("Fire the beam"));
  tap(engine::Key::RightArrow);
  tap(engine::Key::RightArrow);
  frames(1);
  EXPECT_TRUE(shows("Target, clock and stars"));
  tap(engine::Key::RightArrow);
  frames(1);
  EXPECT_TRUE(shows("Your runs"));
  // With no page left to turn to there is no next button, so the highlight has moved to the back
  // button by itself.
  EXPECT_TRUE(inside(*highlight(), *picture("menu_button_back"))) << "the last page's next step";
  tap(engine::Key::RightArrow);
  frames(1);
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::tutorial) << "right stops at the last page";

  tap(engine::Key::Escape);
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::menu);
  ASSERT_TRUE(highlight());
  EXPECT_TRUE(inside(*highlight(), *picture("menu_button_tutorial")));
}

// The statistics and the daily level stand over the gear: the keys reach them from the main
// buttons, Return opens the statistics with the stored totals, and the back key comes back
// with the highlight on their button.
TEST_F(MenuTest, TheStatisticsAreReachedByKeysAndTheWayBackHighlightsTheirButton) {
  // The file is written before the menu is loaded. 725 seconds are 12 minutes and 5 seconds, which
  // the screen must show as "12 min".
  std::ofstream(fs::path(engine().platform().persistentDataPath) / "stats.json")
      << R"({"version": 1, "levelsWon": 3, "secondsPlayed": 725})";
  Menu& menu = loadMenu();
  const auto shows = [&](const std::string& text) {
    return onScreen([&](const engine::DrawCommand& c) {
             return c.kind == engine::DrawCommand::Kind::Text && c.text == text;
           })
        .has_value();
  };
  EXPECT_TRUE(shows("Statistics")) << "the button's name under it";
  // Down shows the highlight on the new game button, Right crosses to the column at the side, and
  // the next Down steps from its first button to the daily level.
  tap(engine::Key::DownArrow);
  tap(engine::Key::RightArrow);  // the first of the column, "My levels"
  tap(engine::Key::DownArrow);
  ASSERT_TRUE(highlight());
  // Both pictures are made sure of first, because the lines below use them without a further test.
  ASSERT_TRUE(picture("icon_daily") && picture("icon_stats"));
  EXPECT_TRUE(inside(*highlight(), *picture("icon_daily")));
  tap(engine::Key::DownArrow);
  EXPECT_TRUE(inside(*highlight(), *picture("icon_stats")));
  tap(engine::Key::Return);
  settle();
  ASSERT_EQ(MenuTestAccess::currentItem(menu), Item::statistics);
  EXPECT_TRUE(shows("Levels won"));
  EXPECT_TRUE(shows("3"));
  EXPECT_TRUE(shows("12 min"));
  tap(engine::Key::Escape);
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::menu);
  ASSERT_TRUE(highlight());
  EXPECT_TRUE(inside(*highlight(), *picture("icon_stats")));
}

// The names under the daily level's and the statistics' buttons keep to the room above the
// next button down (the statistics', the gear): a long name shrinks into that room.
TEST_F(MenuTest, TheSideButtonsNamesStayAboveTheButtonUnderThem) {
  loadMenu();
  // A reference to the list of the frame already drawn. No frame runs in this test, so the indices
  // used below stay valid.
  const auto& commands = drawn().commands;
  // The round button a picture sits on: the last picture drawn before it that holds it whole.
  const auto buttonUnder = [&](const auto& isTop) -> std::optional<Rect> {
    // Draw order stands for depth here: a button is painted before the picture on it, so the
    // search goes backwards from the picture and takes the nearest command that encloses it.
    for (std::size_t i = 0; i < commands.size(); ++i) {
      if (!isTop(commands[i])) continue;
      // Counts down to 0 without going below it, which an unsigned index could not represent: from
      // i = 3 it visits 2, 1 and 0. Rectangles of equal size are skipped, since inside() accepts
      // them and they would be the picture itself drawn again.
      for (std::size_t j = i; j-- > 0;)
        if (commands[j].kind == engine::DrawCommand::Kind::Texture &&
            inside(commands[j].rect, commands[i].rect) && !(commands[j].rect == commands[i].rect))
          return commands[j].rect;
    }
    return std::nullopt;
  };
  const auto stats = buttonUnder([](const engine::DrawCommand& c) {
    return c.kind == engine::DrawCommand::Kind::Texture && c.texture &&
           c.texture->name() == "icon_stats";
  });
  const auto gear = buttonUnder([](const engine::DrawCommand& c) {
    return c.kind == engine::DrawCommand::Kind::Text && c.text == "\u2699";
  });
  const auto caption = [&](const std::string& text) {
    return onScreen([&](const engine::DrawCommand& c) {
      return c.kind == engine::DrawCommand::Kind::Text && c.text == text;
    });
  };
  // The button may carry either of the two captions, so whichever is drawn is the one measured.
  const auto daily =
      caption("Preparing\u2026") ? caption("Preparing\u2026") : caption("Daily level");
  const auto statsName = caption("Statistics");
  ASSERT_TRUE(stats && gear && daily && statsName);
  // Compares the bottom of the name with the top of the button below it, with half a unit of
  // slack.
  EXPECT_LE(daily->y + daily->height, stats->y + 0.5f);
  EXPECT_LE(statsName->y + statsName->height, gear->y + 0.5f);
}

// Leaving a screen by its back button puts the highlight on the button that opened it; the
// credits' band takes no keys, its back button does.
TEST_F(MenuTest, BackButtonsReturnTheHighlightToTheOpener) {
  storeProgress(20);
  Menu& menu = loadMenu();
  // The first press only shows the highlight on the new game button; the other three pass the
  // levels and the tutorial and end on the credits.
  for (int i = 0; i < 4; ++i) tap(engine::Key::DownArrow);
  ASSERT_TRUE(inside(*highlight(), *picture("menu_button_credits")));
  tap(engine::Key::Return);
  settle();
  ASSERT_TRUE(highlight());
  EXPECT_TRUE(inside(*highlight(), *picture("menu_button_back"))) << "not the whole band";
  tap(engine::Key::Return);
  settle();
  EXPECT_EQ(MenuTestAccess::currentItem(menu), Item::menu);
  EXPECT_TRUE(inside(*highlight(), *picture("menu_button_credits")));

  clickPicture("menu_button_levels");
  settle();
  clickPicture("menu_button_next");
  settle();
  ASSERT_EQ(MenuTestAccess::currentItem(menu), Item::selectLevels2);
  tap(engine::Key::Backspace);
  settle();
  ASSERT_EQ(MenuTestAccess::currentItem(menu), Item::selectLevels1);
  tap(engine::Key::DownArrow);  // the pointer had it: this press only brings the highlight back
  // Page two was opened by the next button of page one, so that is where the highlight returns,
  // and not to the page's first level.
  EXPECT_TRUE(inside(*highlight(), *picture("menu_button_next")));
}

// The pointer resting on one level button and the keys on another: only the keys' one looks
// chosen, until the pointer moves again.
TEST_F(MenuTest, OnlyTheLastDeviceUsedLightsAButton) {
  // Levels 16 and up are on the second page, so with 15 stored there is no locked button on page
  // one for the arrows to meet.
  storeProgress(15);
  loadMenu();
  clickPicture("menu_button_levels");
  settle();
  // Collects the numbers drawn in the chosen colour: full red with little blue. The pictures of
  // the buttons are not looked at.
  const auto litLevels = [&] {
    std::vector<std::string> lit;
    for (const auto& c : drawn().commands)
      if (c.kind == engine::DrawCommand::Kind::Text && c.color.r == 1 && c.color.b < 0.5f)
        lit.push_back(c.text);  // the hover's lemon text
    return lit;
  };
  // A copy, since the rectangle is used again after more frames have been drawn.
  const Rect three = *levelButton(3);
  engine().input().beginFrame();
  engine().input().pointerMove(three.x + three.width / 2, three.y + three.height / 2);
  engine().frame(kFrame);
  // One more frame, so that the list shows the hover after the move has been handled.
  frames(1);
  EXPECT_EQ(litLevels(), std::vector<std::string>{"3"});
  // The pointer stays on level 3 from here on. The first arrow brings the highlight back and the
  // second moves it.
  tap(engine::Key::DownArrow);
  tap(engine::Key::RightArrow);
  ASSERT_TRUE(highlight());
  const auto lit = litLevels();
  ASSERT_EQ(lit.size(), 1u) << "one button looks chosen";
  EXPECT_NE(lit[0], "3");
  EXPECT_TRUE(inside(*highlight(), *levelButton(std::stoi(lit[0]))));
  engine().input().beginFrame();
  // One unit to the right is still on the same button; the movement itself is what hands the
  // choice back to the pointer.
  engine().input().pointerMove(three.x + three.width / 2 + 1, three.y + three.height / 2);
  engine().frame(kFrame);
  frames(1);
  EXPECT_EQ(litLevels(), std::vector<std::string>{"3"});
  EXPECT_FALSE(highlight());
}

// A locked level button answers: a short shake and a sound; it still starts nothing, and the
// button comes back to its place.
TEST_F(MenuTest, ALockedLevelShakesAndSoundsButOpensNothing) {
  Menu& menu = loadMenu();
  clickPicture("menu_button_levels");
  settle();
  // The cast to a reference throws if another backend is in use, so the test cannot pass without a
  // record of the sounds.
  auto& sounds = dynamic_cast<engine::SilentBackend&>(engine().module<engine::Audio>()->backend());
  // Forgets what was played on the way here, so that the sound found below belongs to the locked
  // button.
  sounds.clearPlayed();
  // Nothing is stored in this test, so only level 1 is open and level 5 is locked. The copy keeps
  // the place at rest for the comparison at the end.
  const Rect rest = *levelButton(5);
  click(rest);
  frames(3);
  EXPECT_EQ(engine().sceneName(), "Menu");
  EXPECT_EQ(MenuTestAccess::loading(menu), Menu::selectTexture::items);
  EXPECT_TRUE(std::any_of(sounds.played().begin(), sounds.played().end(),
                          [](const auto& r) { return r.clip == "locked"; }));
  bool moved = false;
  // The button is looked at before each of up to 20 frames and the loop stops at the first that
  // finds it displaced. One look could fall on a moment when the shake passes through the place at
  // rest.
  for (int i = 0; i < 20 && !moved; ++i, frames(1)) moved = levelButton(5)->x != rest.x;
  EXPECT_TRUE(moved) << "it shakes";
  runFor(1);
  expectRect(*levelButton(5), rest);
}

}  // namespace

// --- "Watch" on the level pages ------------------------------------------------------------------

namespace {

// Makes a run that differs from the others only in its level, points and time. The single frame is
// no real play; the shelf and the choice of the best run need no more.
game::ReplayData keptRun(const std::string& level, int points, const std::string& recorded) {
  game::ReplayData r;
  r.gameVersion = "1";
  r.level = level;
  r.levelHash = "0";
  r.recorded = recorded;
  r.frames = {1.0f / 60};
  r.result = {points, 1, 3, true, false};
  return r;
}

TEST_F(MenuTest, AFinishedLevelWithAKeptRunHasAWatchBadgeThatPlaysItsBestRun) {
  storeProgress(3);
  const fs::path shelf = game::ReplayShelf::folderIn(folder_);
  game::ReplayShelf::store(shelf, keptRun("Level2", 90, "20270103-010000"));
  // The best run is stored second of the three, so neither the first nor the last one could be
  // taken for it by chance. Its path is kept to recognise its file in the log.
  const fs::path best = game::ReplayShelf::store(shelf, keptRun("Level2", 140, "20270103-010100"));
  game::ReplayShelf::store(shelf, keptRun("Level2", 120, "20270103-010200"));
  // The director is in place before the menu is loaded. It is given the folder of level scenes to
  // check runs against.
  auto& director = engine().addModule(std::make_unique<game::ReplayDirector>(
      engine(), game::ReplayCheck{"test", fs::path(CANDYBEAM_ASSET_DIR) / "scenes", {}}, nullptr));
  director.setDrivesInput(true);
  loadMenu();
  clickPicture("menu_button_levels");
  settle();
  // One badge: level 2's; levels 1 and 3 are open but have no kept run. (The button is drawn
  // under the page and its look again over it.)
  std::vector<Rect> badges;
  // The badge uses the same picture as the next button, so it is told apart by its width of less
  // than 100. All pages are drawn, hence a badge on a page off the screen would be counted too.
  for (const auto& c : drawn().commands)
    if (c.texture && c.texture->name() == "menu_button_next" && c.rect.width < 100 &&
        std::none_of(badges.begin(), badges.end(), [&](const Rect& r) { return r == c.rect; }))
      badges.push_back(c.rect);
  ASSERT_EQ(badges.size(), 1u);
  const auto tile = levelButton(2);
  ASSERT_TRUE(tile);
  // Compares the centres of the badge and of level 2's number. The distance of 200 leaves room for
  // the badge to sit beside the number.
  EXPECT_NEAR(badges[0].x + badges[0].width / 2, tile->x + tile->width / 2, 200);
  // The run is checked against the level files (this one, made here, is refused): the log
  // names the best run's file, and no level starts.
  click(badges[0]);
  const auto& lines = logLines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(best.filename().string()) != std::string::npos;
  })) << "the best kept run of level 2 is the one played";
  frames(2);
  EXPECT_EQ(engine().sceneName(), "Menu");
}

TEST(BestReplays, TheBestRunOfEachNumberedLevelTheNewerOfEqualOnes) {
  const auto kept = [](const char* level, int points, const char* recorded) {
    return game::KeptReplay{recorded, level, recorded,
                            game::ReplayResult{points, 1, 3, true, false}};
  };
  // Runs "b" and "d" have equal points for level 2, so the newer, "d", must win. The last two have
  // the most points but no plain level number: if "Level02x" were read as level 2, "f" would win.
  const game::BestReplays best({kept("Level2", 90, "a"), kept("Level2", 140, "b"),
                                kept("Level10", 50, "c"), kept("Level2", 140, "d"),
                                kept("Daily-20270103", 500, "e"), kept("Level02x", 500, "f")});
  ASSERT_TRUE(best.of(2));
  EXPECT_EQ(best.of(2)->recorded, "d");
  ASSERT_TRUE(best.of(10));
  // A level number of two digits is read whole, not as level 1, which the next check confirms has
  // no run.
  EXPECT_EQ(best.of(10)->recorded, "c");
  EXPECT_FALSE(best.of(1));
  // No level is numbered 0, and asking for it must give nothing, just like a level without a kept
  // run.
  EXPECT_FALSE(best.of(0));
}

}  // namespace
