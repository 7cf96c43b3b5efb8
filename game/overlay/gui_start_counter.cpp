/*
 * Steps the countdown and draws it with the level's target beneath. StartCounter only sets the
 * per-thread statics run, StartTime and timeleft; the next physics step acts on them, picking the
 * text, playing its sound and starting a slide. The tweens write their rectangles into position
 * and positionTarget, and onGui reads those while run is set. Because start() clears run and
 * overwrites timeleft, StartCounter has to be called after it.
 */
#include "game/overlay/gui_start_counter.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/assets/strings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/gui/gui.h"
#include "engine/tween/tweens.h"
#include "game/play/score.h"

namespace game {
namespace {
// The last step's word, as the counter keeps it; the screen shows the table's.
constexpr std::string_view kGo = "GO!";
}  // namespace

// The game:: qualifier matters: without it the name would resolve to this member and the call
// would recurse.
void GuiStartCounter::AutoResize(int screenWidth, int screenHeight) {
  game::AutoResize(screenWidth, screenHeight);
}

void GuiStartCounter::start() {
  resolutions = kReferenceResolution;
  position1 = {-1000, 300, 500, 500};
  position2 = {700, 300, 500, 500};
  positionTarget1 = {-1000, 750, 850, 100};
  positionTarget2 = {500, 750, 850, 100};
  timeleft = static_cast<float>(StartDelay);
  run = false;
  // Slides in behind the loading screen, so the line normally stands still once it shows.
  engine::Tweens::of(engine()).value(object(), positionTarget1, positionTarget2,
                           {.time = kSlideSeconds, .ease = engine::Ease::EaseInOutBack},
                           [this](const engine::Rect& r) { MoveLabelTarget(r); });
}

void GuiStartCounter::fixedUpdate() { timerOneSec(); }

// Shows StartTime and then lowers it. StartCounter(3) leaves timeleft at 0, so the next physics
// step goes negative and shows "3"; "2", "1" and "GO!" (StartTime 0) follow, and the step that
// finds -1 raises OnStart.
void GuiStartCounter::timerOneSec() {
  if (!run) return;
  timeleft -= engine().time().fixedDeltaTime;
  if (timeleft >= 0) return;
  timeleft = kStepSeconds;
  if (StartTime < 0) {
    // Handlers run while running() is still true and the text is still "GO!".
    OnStart.raise();
    startCounterString = "";
    run = false;
  } else {
    // Puts the new text off screen at once; otherwise it could be drawn where the last one came to
    // rest until the tween first moves it.
    position = position1;
    startCounterString = StartTime > 0 ? std::to_string(StartTime) : std::string(kGo);
    auto* source = object().getComponent<engine::AudioSource>();
    if (!source) throw std::runtime_error("countdown '" + object().name() + "' has no audio source");
    source->playOneShot(Zvuky.at(StartTime > 0 ? 1 : 0));
    engine::Tweens::of(engine()).value(object(), position1, position2,
                             {.time = kSlideSeconds, .ease = engine::Ease::EaseInOutBack},
                             [this](const engine::Rect& r) { MoveLabel(r); });
  }
  --StartTime;
}

void GuiStartCounter::MoveLabel(const engine::Rect& newCoordinates) { position = newCoordinates; }

void GuiStartCounter::MoveLabelTarget(const engine::Rect& newCoordinates) {
  positionTarget = newCoordinates;
}

void GuiStartCounter::onGui() {
  if (!run) return;
  auto* gui = engine().module<engine::Gui>();
  if (!gui) return;
  AutoResize(resolutions.width, resolutions.height);
  const engine::Rect& p = position;
  // "GO!" is looked up as it is drawn, so it speaks the language of the moment.
  const engine::Strings& words = engine::Strings::of(engine());
  const std::string_view counter = startCounterString == kGo ? words.text("level.countdownGo")
                                                             : std::string_view(startCounterString);
  gui->label(p, counter, StyleStartCounterZ0);
  gui->label({p.x - 2, p.y - 10, p.width, p.height}, counter, StyleStartCounterZ1);
  // Built anew on each draw, so a changed minimum score shows the next time the line is drawn.
  TargetString = words.format("level.countdownTarget", {std::to_string(Score::PointsMinInLevel)});
  const engine::Rect& t = positionTarget;
  gui->label(t, TargetString, StyleTargetCounterZ0);
  gui->label({t.x - 2, t.y - 8, t.width, t.height}, TargetString, StyleTargetCounterZ1);
}

void GuiStartCounter::onDestroy() {
  // run is static and outlives this component, so it is cleared here to keep running() from
  // staying true.
  run = false;
  engine::guarded(log(), engine::GuardLog::Message, [&] { engine().destroy(object()); });
}

}  // namespace game
