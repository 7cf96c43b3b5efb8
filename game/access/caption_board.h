#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/draw/draw_list.h"

namespace engine {
class Engine;
}

namespace game {

/// Short words on the screen for the sounds that mean something, while the player's
/// `captions` option is on: each stands in a small dark band near where its sound happened,
/// fades in and out over kSeconds of real time (longer in a slower game), and never covers another caption, the HUD,
/// the pause buttons or the cannon. A service of the engine (see addGameServices) that draws
/// through the frame's GUI layer; the places that play the sounds feed it (caption_cues.h).
///
/// A caption belongs to the scene it was said in and goes with it. One said again under the
/// same key while it shows takes the other's place: a countdown changes its number where it
/// stands instead of stacking a new band each second.
class CaptionBoard final : public engine::Module {
 public:
  static constexpr float kSeconds = 1.5f;
  static constexpr float kFadeInSeconds = 0.15f;
  static constexpr float kFadeOutSeconds = 0.5f;
  /// The texts the report lists: the last this many said.
  static constexpr std::size_t kHistory = 50;
  /// At most this many show at once; a further one ends the oldest.
  static constexpr std::size_t kMaxShown = 6;

  explicit CaptionBoard(engine::Engine& engine);

  /// `engine`'s board, or nullptr for an engine without one (a bare engine in a test).
  [[nodiscard]] static CaptionBoard* find(engine::Engine& engine);

  /// Whether the player wants captions now; read from the settings at each call, so a change
  /// on the pause screen counts at once.
  [[nodiscard]] bool on() const;

  /// Shows `text` (which starts with the sound mark) with its centre as near `near` (screen
  /// pixels) as the free room allows. With captions off it does nothing.
  void say(std::string text, const engine::Vec2& near, const std::string& key = {});
  /// Takes the caption said under `key` off the screen, if one shows.
  void withdraw(const std::string& key);
  /// A screen rectangle no caption covers for the rest of the scene (the end panel).
  void keepClear(const engine::Rect& box);

  /// The band a caption of `text` takes on a screen of that height: its letter size and box.
  [[nodiscard]] float letterPixels(float screenHeight) const;
  [[nodiscard]] static engine::Vec2 bandSize(const std::string& text, float letters);

  /// The place for a band of `size` centred as near `near` as it can be: inside `screen`
  /// (less a margin), clear of every rectangle of `blocked` by a small gap. None when the
  /// screen has no such room.
  [[nodiscard]] static std::optional<engine::Rect> place(const engine::Vec2& near,
                                                         const engine::Vec2& size,
                                                         const engine::Rect& screen,
                                                         const std::vector<engine::Rect>& blocked);

  /// What shows now: each caption's text, band and opacity (for tests).
  struct Shown {
    std::string text;
    engine::Rect box;
    float alpha = 1;
  };
  [[nodiscard]] std::vector<Shown> shown() const;
  /// The texts said in this run, oldest first, at most kHistory.
  [[nodiscard]] const std::deque<std::string>& history() const { return history_; }

  void guiPasses() override;
  void drawScreen(engine::Frame& frame) override;
  [[nodiscard]] const engine::DrawList& drawList() const { return drawList_; }

 private:
  struct Caption {
    std::string text;
    std::string key;
    engine::Vec2 near;  // as a share of the screen, so a resized window keeps it in its place
    engine::Rect box;
    float age = 0;
    bool fadesIn = true;
    engine::ObjectRef scene;  // the camera of the scene it was said in
    bool hadScene = false;
  };
  struct Clear {
    engine::Rect box;
    engine::ObjectRef scene;
  };

  [[nodiscard]] engine::Vec2 screenSize() const;
  [[nodiscard]] engine::ObjectRef sceneMark() const;
  /// What a caption never covers: the HUD, the pause buttons, the cannon and the reward
  /// popups beside it while a level shows them, and the rectangles of keepClear.
  [[nodiscard]] std::vector<engine::Rect> keepOut() const;
  /// Places `c`, not yet shown, clear of the keep-out and of every shown caption; the oldest
  /// shown ones give up their room when there is none. False when even then there is none.
  bool arrange(Caption& c);
  void forgetGone();

  engine::Engine& engine_;
  std::vector<Caption> shown_;
  std::vector<Clear> clear_;
  std::deque<std::string> history_;
  engine::Vec2 laidOutFor_{};
  engine::DrawList drawList_;
};

}  // namespace game
