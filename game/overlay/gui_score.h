#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/static_event.h"
#include "engine/gui/style.h"
#include "game/overlay/auto_resize.h"

namespace engine {
class Texture;
}

namespace game {

/// The score, level name and time display in the top-left corner. Slides in a second after it
/// is shown, counts the score up to each new total with a green flash, follows the clock, and
/// hides itself when the clock runs out.
class GuiScore final : public engine::Behaviour {
 public:
  static constexpr float kCountSeconds = 0.5f;

  /// The display is drawn and its slide-in timer runs.
  static inline thread_local bool IsShowing = false;

  /// Icon in front of the score.
  std::shared_ptr<const engine::Texture> Points;
  /// Icon in front of the time.
  std::shared_ptr<const engine::Texture> TimeTexture;
  /// Back layer of all three labels.
  engine::GuiStyle ScoreStyleZ0;
  /// Front layer of all three labels; its text colour is set in every pass (white, or the flash).
  engine::GuiStyle ScoreStyleZ1;

  static void AutoResize(int screenWidth, int screenHeight);

  void start() override;
  void fixedUpdate() override;
  void onGui() override;
  void onDestroy() override;

  [[nodiscard]] const std::string& scoreText() const { return scoreDisplay; }
  [[nodiscard]] const std::string& levelText() const { return levelName; }
  [[nodiscard]] const std::string& timeText() const { return timeString; }
  /// Flash parameter: 0 full green, 1 white.
  [[nodiscard]] float flash() const { return g; }
  /// Where the parts stand now: each label's back and front layer, and the two icons.
  struct Layout {
    engine::Rect score, scoreShift, level, levelShift, time, timeShift, pointsTexture, timeTexture;
    friend bool operator==(const Layout&, const Layout&) = default;
  };
  /// The high-contrast band behind the labels, in the overlay's units.
  [[nodiscard]] engine::Rect hudBand() const;
  [[nodiscard]] Layout layout() const {
    return {positionScore, positionScoreShift, positionScoreLevel, positionScoreLevelShift,
            positionTime,  positionTimeShift,  positionPointsTexture, positionTimeTexture};
  }

 private:
  void timerOneSec();
  void Score_OnScoreChanged(int total, int different);
  void Score_OnTimeChanged(int total, int different);
  void Score_OnTimeZero(int total, int different);
  void UpdateScoreDisplay(int newScore);
  void UpdateScoreDisplayColorG(int newG);
  void MoveLabelScore(const engine::Rect& newCoordinates);
  void showClock(int seconds);

  static constexpr engine::Rect kOffScreen{-1000, 5, 450, 128};
  // From the score's row down to the clock's, at the skin's text size.
  static constexpr float kRowGap = 70;
  // The room of the level name, up to the cannon's base: larger text shrinks to stay in it.
  static constexpr float kLevelNameRoom = 370;
  // How far the high-contrast band reaches past the level name's start and under the clock.
  static constexpr float kBandPastLevelName = kLevelNameRoom + 20;
  static constexpr float kBandUnderClock = 40;

  engine::Connection scoreChangedConnection;
  engine::Connection timeZeroConnection;
  engine::Connection timeChangedConnection;

  std::string scoreDisplay;
  std::string levelName;
  std::string timeString;
  int clockSeconds = 0;  // what timeString shows, kept to say it again in another language
  // What timeString and levelName were said from: each is said again only when that changes.
  unsigned clockWords = 0;
  bool clockSaid = false;
  std::string levelNameScene;
  unsigned levelNameWords = 0;
  bool levelNameSaid = false;
  float g = 1;
  ScreenResolution resolutions;
  engine::Rect positionScore1;
  engine::Rect positionScore2;
  engine::Rect positionScore = kOffScreen;
  engine::Rect positionScoreShift = kOffScreen;
  engine::Rect positionScoreLevel = kOffScreen;
  engine::Rect positionScoreLevelShift = kOffScreen;
  engine::Rect positionTime = kOffScreen;
  engine::Rect positionTimeShift = kOffScreen;
  engine::Rect positionPointsTexture = kOffScreen;
  engine::Rect positionTimeTexture = kOffScreen;
  float timeleft = 0;
  int run = 0;
  // Until the clock's first change the label reads the clock itself, so it is right from the
  // moment the display shows, whatever order the level's start-up ran in.
  bool clockChanged = false;
  // The level's clock does not run down: the label says so instead of the seconds.
  bool untimed = false;
  // The text scale the rows were last spaced for (never below 1).
  float rowScale = 1;
};

}  // namespace game
