#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/gui/gui_navigation.h"
#include "engine/gui/style.h"
#include "game/menu/controls_rebind.h"
#include "game/menu/play_options_screen.h"
#include "game/overlay/auto_resize.h"
#include "game/replay/best_replays.h"
#include "game/screens/level_grid.h"
#include "game/screens/settings_model.h"
#include "game/screens/stats_model.h"

namespace engine {
class AudioClip;
class Texture;
}  // namespace engine

namespace game {

/// The immediate-mode main menu: a banner, the main panel, three pages of fifteen level buttons,
/// a credits and a tutorial screen. Every screen is drawn on every pass in its own rectangle;
/// changing screens tweens those rectangles, so a hidden screen is one kept off the visible area
/// or at zero size. Buttons only request a screen (`item` + `buttonPressed`); the next frame's
/// update starts the slides, once per frame, whatever number of passes asked.
///
/// Keys and pads work it too: the arrows and the d-pad move the GUI's highlight over the
/// buttons on the screen and "Submit" presses it; on every screen but the main one the back
/// keys (Backspace, Escape, the remote's back, the pad's B and Back) do what that screen's
/// back button does. On the main screen they do nothing. The tutorial reads its own keys:
/// left and right turn its pages, "Submit" turns to the next one and, on the last, closes it.
/// Coming back from a screen, the highlight goes to the button that opened it.
///
/// A locked level button answers a press with a short shake and LockedSound, and opens
/// nothing.
class Menu final : public engine::Behaviour {
 public:
  /// The screens.
  enum class selectItem : std::int32_t {
    menu = 0,
    selectLevels1 = 1,
    selectLevels2 = 2,
    selectLevels3 = 3,
    credits = 4,
    tutorial = 5,
    exit = 6,  ///< no screen; nothing requests it
    settings = 7,
    statistics = 8,
  };
  /// What the overlay draws.
  enum class selectTexture : std::int32_t {
    items = 0,    ///< the menu itself
    loading = 1,  ///< only LoadingTexture, while a level loads
    credits = 2,  ///< only CreditsTexture; nothing sets it
    exit = 3,     ///< only ByTexture, while the exit routine waits
  };

  static constexpr int kLevelsPerPage = LevelGrid::kCellsPerPage;
  static constexpr int kLevelCount = LevelGrid::kLevelCount;
  static constexpr float kSlideSeconds = 1;
  /// How much of a slide's time it takes when the player asked for less motion.
  static constexpr float kReducedSlidePace = 0.3f;

  engine::GuiStyle CreditsStyle;
  engine::GuiStyle TutorialStyle;
  engine::GuiStyle MainButtonStyle;  ///< authored, never drawn with
  std::shared_ptr<const engine::GuiSkin> MainButtonSkin;
  std::shared_ptr<const engine::Texture> BackBroundTexture;
  std::shared_ptr<const engine::Texture> LoadingTexture;
  engine::GuiStyle LoadingStyleZ1, LoadingStyleZ0;  ///< the band's word and its dark rim
  std::shared_ptr<const engine::Texture> ByTexture;
  std::shared_ptr<const engine::Texture> CreditsTexture;
  /// A level button's earned and not earned stars; without them the buttons show none.
  std::shared_ptr<const engine::Texture> StarTexture;
  std::shared_ptr<const engine::Texture> StarOffTexture;
  /// The pictures on the round buttons beside the settings gear: a bar chart for the
  /// statistics, a calendar for the daily level; without them the buttons show their names only.
  std::shared_ptr<const engine::Texture> StatsIcon;
  std::shared_ptr<const engine::Texture> DailyIcon;
  /// The picture on the round button over them that opens the player's own levels.
  std::shared_ptr<const engine::Texture> MyLevelsIcon;
  engine::GuiStyle ButtonStyleNewGame;
  engine::GuiStyle ButtonStyleLevels;
  engine::GuiStyle ButtonStyleCredits;
  engine::GuiStyle ButtonStyleExit;
  engine::GuiStyle ButtonStyleBack;
  engine::GuiStyle ButtonStyleNext;
  engine::GuiStyle ButtonStyleTutorial;
  engine::GuiStyle ButtonStyleFBLike;
  engine::GuiStyle ButtonStyleLock;
  engine::GuiStyle ButtonStyleUnLock;
  /// The store search of page 3 opens this address followed by the URL-encoded term. Empty: the
  /// store application's search on Android, the game's own page (homePage()) elsewhere.
  /// The tutorial's page turners.
  engine::GuiStyle ButtonStylePagePrev;
  engine::GuiStyle ButtonStylePageNext;
  /// The pictures the tutorial pages name (candies, icons), found by their names.
  std::vector<std::shared_ptr<const engine::Texture>> TutorialPictures;
  /// Played when a locked level button is pressed; none: the shake alone.
  std::shared_ptr<const engine::AudioClip> LockedSound;
  std::string StoreSearchAddress;
  std::string StoreSearchTerm = "Candy Beam";

  /// The menu's GUI scaling step: `screenWidth` x `screenHeight` units cover the screen.
  static void AutoResize(int screenWidth, int screenHeight);

  void start() override;
  void update() override;
  void onGui() override;

  /// The address the store-search button opens.
  [[nodiscard]] std::string storeSearchUrl() const;

 private:
  friend struct MenuTestAccess;

  // Tween callbacks: each stores the rectangle for the next pass.
  void MoveButtonLevels(const engine::Rect& newCoordinates) { levelsPosition = newCoordinates; }
  void MoveButtonLevels2(const engine::Rect& newCoordinates) { levelsPosition2 = newCoordinates; }
  void MoveButtonLevels3(const engine::Rect& newCoordinates) { levelsPosition3 = newCoordinates; }
  void MoveButtonMenu(const engine::Rect& newCoordinates) { menuPosition = newCoordinates; }
  void MoveCredits(const engine::Rect& newCoordinates) { creditsPosition = newCoordinates; }
  void MoveTutorial(const engine::Rect& newCoordinates) { tutorialPosition = newCoordinates; }
  void MoveSettings(const engine::Rect& newCoordinates) { settingsPosition = newCoordinates; }
  void MoveStats(const engine::Rect& newCoordinates) { statsPosition = newCoordinates; }
  /// The locked button's shake, 0 to 1.
  void ShakeLocked(float progress) { lockedShake = progress; }

  using Setter = void (Menu::*)(const engine::Rect&);
  void slide(Setter setter, const engine::Rect& from, const engine::Rect& to);
  /// Starts the slides of a pending request.
  void transition();
  /// The shown screen's back button, pressed by a key.
  void goBack();
  /// The tutorial's keys: left and right turn the page, "Submit" turns on or closes.
  void tutorialKeys();
  /// A press on locked level `level`: the shake and the sound.
  void lockedPress(int level);
  /// Gives the keys' highlight to the next button when it is the one the screen coming back
  /// in should highlight (`screen`, `key`), once.
  void offerFocus(selectItem screen, std::string_view key);

  void loadLevel(int index);
  /// The goodbye routine: call it with each frame's real time until it returns false. Its first
  /// call shows ByTexture and destroys the menu's object, so whatever calls it must outlive
  /// that object; 2 s later it quits the application.
  [[nodiscard]] std::function<bool(float unscaledDelta)> exitGame();

  void request(selectItem screen) {
    item = screen;
    buttonPressed = true;
  }

  // The drawers of one pass, in drawing order.
  void MainButton();
  void drawLevels();
  void drawLevels2();
  void drawLevels3();
  void drawLevelPage(const engine::Rect& area, int firstLevel);
  /// The stars each unlocked level of a page has earned, in a row along the bottom of its
  /// button; drawn after the page's area has closed, so they lie over the buttons.
  void drawPageStars(const engine::Rect& area, int firstLevel);
  /// The "Watch" badges of a page: a round play button at the top right corner of each unlocked
  /// level with a kept replay, which plays its best run. `press`: the buttons, before the page
  /// (the first control a press reaches takes it); else their look again over the page.
  void watchBadges(const engine::Rect& area, int firstLevel, bool press);
  /// "page/3" at the end of a page's button row that holds `buttons` buttons before it.
  void drawPageNumber(int page, int buttons);
  void credits();
  void tutorial();
  /// The settings screen; it grows from the top left corner as the tutorial does.
  void settings();
  /// The main panel's way to the settings: a round button beside the column, moving with it.
  void settingsButton();
  /// The statistics screen; it grows from the top left corner as the settings do.
  void statistics();
  /// The round buttons above the gear: the statistics, the daily level and the player's own
  /// levels, each with its name under it ("Preparing…" while the daily level is not ready, when it
  /// presses nothing).
  void extraButtons();
  engine::GuiStyle gearStyle;  // the settings button's look, made anew each pass in its own room
  [[nodiscard]] std::shared_ptr<const engine::Texture> tutorialPicture(std::string_view name) const;

  const engine::GuiStyle* buttonStyleCurrent = nullptr;
  ScreenResolution resolutions;
  int maxLevel = 1;
  BestReplays bestReplays;  // read when the menu starts
  selectItem item = selectItem::menu;
  selectItem currentItem = selectItem::menu;
  engine::Rect positionMenu1{1100, 300, 1200, 1000};
  engine::Rect position1{750, 300, 1200, 1000};
  engine::Rect position2{1920, 300, 1200, 1000};
  engine::Rect menuPosition{1920, 0, 1200, 1000};
  engine::Rect levelsPosition{1920, 0, 1200, 1000};
  engine::Rect levelsPosition2{1920, 0, 1200, 1000};
  engine::Rect levelsPosition3{1920, 0, 1200, 1000};
  engine::Rect creditsPosition{-1920, 450, 1920, 500};
  engine::Rect creditsPosition1{0, 0, 0, 0};
  engine::Rect creditsPosition2{0, 450, 1920, 500};
  engine::Rect tutorialPosition{-1920, 0, 10, 10};
  engine::Rect tutorialPosition1{0, 0, 0, 0};
  engine::Rect tutorialPosition2{0, 0, 1920, 1080};
  engine::Rect settingsPosition{-1920, 0, 10, 10};
  engine::Rect settingsPosition1{0, 0, 0, 0};
  engine::Rect settingsPosition2{0, 0, 1920, 1080};
  engine::Rect statsPosition{-1920, 0, 10, 10};
  /// The totals the statistics screen shows, read when it opens.
  std::optional<StatsModel> statsModel;
  int tutorialPage = 0;  ///< the page shown, from 0; the tutorial opens on the first
  bool tutorialLatched = false;  ///< a left or right is held: it turned its page already
  int shakingLevel = 0;          ///< the locked level button shaking, 0 for none
  float lockedShake = 1;         ///< how far its shake has got, 1 at rest
  /// The button that gets the highlight when its screen comes back: the one that opened the
  /// screen being left.
  selectItem returnScreen = selectItem::menu;
  std::string_view returnKey;
  bool buttonPressed = false;
  selectTexture loading = selectTexture::items;
  [[maybe_unused]] int textureIndex = 0;
  engine::GuiNavigator navigator;
  /// The settings screen shows the controls in its place, and what picking a slot goes on with.
  bool controlsShown = false;
  ControlsRebind controlsRebind;
  /// The settings screen shows "Play it your way" in its place, on this page.
  bool playOptionsShown = false;
  PlayOptionsScreenState playOptions;
  /// The settings row whose screen just closed: it takes the highlight back.
  std::optional<Setting> settingsFocus;
};

}  // namespace game
