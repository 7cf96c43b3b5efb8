/*
 * Turns moments of play into short captions, each built from a looked-up string and given a spot
 * on the screen. Each cue first gets the board, which comes back null when there is none or
 * captions are off, and then does nothing. Otherwise the cue works out its wording and a
 * wished-for centre in screen pixels, from a world point, a design-space point or the box of some
 * widgets, and hands both to the board's say(). The board keeps the captions; nothing is stored
 * here. Cues about something that changes pass a key, so that a later caption replaces the earlier
 * one.
 */
#include "game/access/caption_cues.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/gui/gui.h"
#include "engine/render/world_view.h"
#include "engine/widgets/button.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/widget_space.h"
#include "game/access/caption_board.h"
#include "game/overlay/auto_resize.h"

namespace game::captions {
namespace {

using engine::Vec2;

// Where the clock's and the target's captions stand, in the overlay's design space: just
// under the HUD's clock and target line.
constexpr Vec2 kUnderClock{260, 300};
// The last seconds of the clock that get a caption.
constexpr int kLastSeconds = 5;
// A fuse is told from this many seconds left on (a timer bomb counts down much longer).
constexpr int kFuseFrom = 3;

/// The board when captions are on now, else nullptr.
CaptionBoard* board(engine::Engine& engine) {
  CaptionBoard* b = CaptionBoard::find(engine);
  return b && b->on() ? b : nullptr;
}

Vec2 screenSize(engine::Engine& engine) {
  // A side of 0 counts as 1 pixel, so the world view is never asked for an empty screen.
  const auto& v = engine.platform().viewport;
  return {static_cast<float>(std::max(v.width, 1)), static_cast<float>(std::max(v.height, 1))};
}

Vec2 toScreen(engine::Engine& engine, const engine::Vec3& world) {
  const Vec2 size = screenSize(engine);
  const auto view =
      engine::WorldView::of(engine, static_cast<int>(size.x), static_cast<int>(size.y));
  // Without a view to project through, the caption aims at the middle of the screen.
  return view ? view->toScreen(world) : Vec2{size.x / 2, size.y / 2};
}

Vec2 fromDesign(engine::Engine& engine, const Vec2& p) {
  const Vec2 size = screenSize(engine);
  // Each axis scales on its own: a point a quarter of the way across the reference width lands a
  // quarter of the way across the real one, whatever the screen's shape.
  return {p.x * size.x / static_cast<float>(kReferenceResolution.width),
          p.y * size.y / static_cast<float>(kReferenceResolution.height)};
}

std::string words(engine::Engine& engine, std::string_view key,
                  const std::vector<std::string>& args = {}) {
  return kMark + engine::Strings::of(engine).format(key, args);
}

std::string signedNumber(int n) {
  // Widened before the sign is turned, because the lowest int has no positive counterpart in int.
  return n < 0 ? fmt::format("-{}", -static_cast<long long>(n)) : fmt::format("+{}", n);
}

// A caught timer bomb counts down twice, by the beam's hold and by its own clock: each its
// own caption.
std::string bombKey(const engine::Object& bomb, bool held) {
  // For index 12 and generation 3 this gives "held 12.3" or "bomb 12.3", so two bombs, or the two
  // fuses of one bomb, never share a key.
  return fmt::format("{} {}.{}", held ? "held" : "bomb", bomb.id().index, bomb.id().generation);
}

/// Just above the bomb, so the caption does not hide the block it speaks of.
Vec2 overBomb(engine::Engine& engine, CaptionBoard& b, const engine::Object& bomb) {
  const Vec2 at = toScreen(engine, bomb.transform().position());
  // Only the height is used, so a one-letter text will do.
  const float band = CaptionBoard::bandSize("x", b.letterPixels(screenSize(engine).y)).y;
  // Screen y grows downwards. With a band 40 high the centre is 48 above the bomb's point, and the
  // band's lower edge 28 above it.
  return {at.x, at.y - 1.2f * band};
}

/// Beside `panel`, on its left, at its middle.
Vec2 besidePanel(engine::Engine& engine, CaptionBoard& b, const engine::Object& panel,
                 const std::string& text, float down) {
  const engine::Rect box = panelBox(engine, panel);
  const Vec2 size = CaptionBoard::bandSize(text, b.letterPixels(screenSize(engine).y));
  // The centre lies half a band left of the panel, so the band's right edge meets the panel's left
  // edge. `down` counts in band heights.
  return {box.x - size.x / 2, box.y + box.height / 2 + down * size.y};
}

/// Over a pressed button at `centre` that is `height` tall, so the caption leaves it in view.
void lockedAt(engine::Engine& engine, const Vec2& centre, float height) {
  CaptionBoard* b = board(engine);
  if (!b) return;
  const float band = CaptionBoard::bandSize("x", b->letterPixels(screenSize(engine).y)).y;
  // For a button 100 tall centred at y 500 and a band 40 high, the centre is 410: the band ends at
  // 430, 20 above the button's top edge.
  b->say(words(engine, "caption.locked"), {centre.x, centre.y - height / 2 - band}, "locked");
}

void addWidgetBoxes(const engine::Object& o, const engine::WidgetSpace& space,
                    std::optional<engine::Rect>& box) {
  for (const engine::Object* child : o.children()) {
    // An inactive child is skipped together with everything below it.
    if (!engine::Engine::activeNow(*child)) continue;
    const engine::Widget* w = child->getComponent<engine::Panel>();
    if (!w) w = child->getComponent<engine::Button>();
    if (w) {
      const engine::Vec3 p = child->transform().position();
      const engine::Vec3 s = child->transform().lossyScale();
      // A star still popping in counts at its settled size.
      const Vec2 extent{w->extent().x * std::max(s.x, 1.0f), w->extent().y * std::max(s.y, 1.0f)};
      const engine::Rect r = space.box({p.x, p.y}, extent);
      if (r.width > 0 && r.height > 0) {
        if (!box) {
          box = r;
        } else {
          // The union of both boxes: one from x 100 to 150 and one from 130 to 190 give x 100 and
          // width 90.
          const float x0 = std::min(box->x, r.x), y0 = std::min(box->y, r.y);
          const float x1 = std::max(box->x + box->width, r.x + r.width);
          const float y1 = std::max(box->y + box->height, r.y + r.height);
          box = engine::Rect{x0, y0, x1 - x0, y1 - y0};
        }
      }
    }
    addWidgetBoxes(*child, space, box);
  }
}

}  // namespace

engine::Rect panelBox(engine::Engine& engine, const engine::Object& panel) {
  const engine::WidgetSpace space{engine.platform().viewport.widgetArea};
  std::optional<engine::Rect> box;
  addWidgetBoxes(panel, space, box);
  if (box) return *box;
  // With no widget to measure, callers still get a position: an empty box at the middle of the
  // screen.
  const Vec2 size = screenSize(engine);
  return {size.x / 2, size.y / 2, 0, 0};
}

void payout(engine::Engine& engine, int different, bool seconds, const engine::Vec3& muzzle) {
  CaptionBoard* b = board(engine);
  if (!b || different == 0) return;
  const std::string amount = signedNumber(different);
  // Seconds are tested first, so the sign picks between the sour and the plain wording for points
  // only.
  const std::string text = seconds         ? words(engine, "caption.seconds", {amount})
                           : different < 0 ? words(engine, "caption.sour", {amount})
                                           : words(engine, "caption.points", {amount});
  b->say(text, toScreen(engine, muzzle));
}

void clock(engine::Engine& engine, int total, int different, const engine::Vec3& muzzle) {
  if (different > 0) {
    payout(engine, different, true, muzzle);
    return;
  }
  CaptionBoard* b = board(engine);
  // Gains have already returned, so this drops a change of zero. A loss that leaves 5 speaks; one
  // that leaves 6 or 0 stays silent.
  if (!b || different >= 0 || total < 1 || total > kLastSeconds) return;
  b->say(words(engine, "caption.secondsLeft", {std::to_string(total)}),
         fromDesign(engine, kUnderClock), "clock");
}

void miss(engine::Engine& engine, const engine::Vec3& beamEnd) {
  if (CaptionBoard* b = board(engine))
    b->say(words(engine, "caption.miss"), toScreen(engine, beamEnd));
}

void fuse(engine::Engine& engine, const engine::Object& bomb, int seconds, bool held) {
  CaptionBoard* b = board(engine);
  if (!b || seconds < 1 || seconds > kFuseFrom) return;
  b->say(words(engine, "caption.fuse", {std::to_string(seconds)}), overBomb(engine, *b, bomb),
         bombKey(bomb, held));
}

void burst(engine::Engine& engine, const engine::Object& bomb) {
  CaptionBoard* b = board(engine);
  if (!b) return;
  // The burst is said under the timer's key, which replaces only that countdown; the one for the
  // beam's hold has to be taken down separately.
  b->withdraw(bombKey(bomb, true));
  b->say(words(engine, "caption.burst"), overBomb(engine, *b, bomb), bombKey(bomb, false));
}

void targetReached(engine::Engine& engine) {
  // Aims at the same spot as the countdown but under its own key, so neither replaces the other.
  if (CaptionBoard* b = board(engine))
    b->say(words(engine, "caption.target"), fromDesign(engine, kUnderClock), "target");
}

void result(engine::Engine& engine, const engine::Object& panel, bool won, bool timeUp) {
  CaptionBoard* b = board(engine);
  if (!b) return;
  // Reserved before anything is said, so that this caption and those of the stars are placed
  // outside the panel.
  b->keepClear(panelBox(engine, panel));
  // A win goes first: `timeUp` matters only when the level was not won.
  const std::string text = words(engine, won      ? "caption.won"
                                         : timeUp ? "caption.timeUp"
                                                  : "caption.lost");
  b->say(text, besidePanel(engine, *b, panel, text, 0), "result");
}

void star(engine::Engine& engine, const engine::Object& panel, int number) {
  CaptionBoard* b = board(engine);
  if (!b) return;
  const std::string text = words(engine, "caption.star", {std::to_string(number)});
  // Set 1.3 band heights below the result's caption, which leaves a gap of 0.3 between bands of
  // equal height. All stars share one key, so the second replaces the first.
  b->say(text, besidePanel(engine, *b, panel, text, 1.3f), "stars");
}

void locked(engine::Engine& engine, const engine::Object& button) {
  const engine::WidgetSpace space{engine.platform().viewport.widgetArea};
  const auto* widget = button.getComponent<engine::Button>();
  const engine::Vec3 p = button.transform().position();
  const engine::Rect box = space.box({p.x, p.y}, widget ? widget->extent() : Vec2{});
  lockedAt(engine, {box.x + box.width / 2, box.y + box.height / 2}, box.height);
}

void lockedHere(engine::Engine& engine) {
  const auto* gui = engine.module<engine::Gui>();
  if (!gui) return;
  // A focused button gives its exact box; the pointer is only the fallback.
  if (const auto focus = gui->focusRect()) {
    lockedAt(engine, {focus->x + focus->width / 2, focus->y + focus->height / 2}, focus->height);
    return;
  }
  // A pressed button is under the pointer; most buttons stand this tall on a 1080-high screen.
  constexpr float kButtonHeightPer1080 = 150;
  // The height scales with the screen: 150 at 1080 high becomes 100 at 720.
  lockedAt(engine, gui->event().screen, kButtonHeightPer1080 * screenSize(engine).y / 1080);
}

}  // namespace game::captions
