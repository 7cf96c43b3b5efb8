#include "game/access/caption_board.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/draw/frame.h"
#include "engine/gui/style.h"
#include "engine/render/camera.h"
#include "engine/render/world_view.h"
#include "game/overlay/auto_resize.h"
#include "game/overlay/gui_pause_button.h"
#include "game/overlay/gui_score.h"
#include "game/overlay/reward_popup.h"
#include "game/progress/settings.h"

namespace game {
namespace {

using engine::Rect;
using engine::Vec2;

// Letters are sized by the screen's height, so a caption reads alike at 1280x720 and 1920x1080.
constexpr float kLettersPerHeight = 0.034f;
constexpr float kMinLetters = 14;
// Bold letters run about 0.62 of their size wide; the band leaves some air at both ends.
constexpr float kAdvance = 0.62f;
constexpr float kSidePadding = 1.4f;
constexpr float kBandHeight = 1.7f;
// Room kept between a band and the screen's edge, and between a band and what it stays clear
// of, per letter size.
constexpr float kMargin = 0.4f;
constexpr float kGap = 0.3f;
// A caption never gets wider than this share of the screen; its text shrinks to fit.
constexpr float kMaxWidthShare = 0.9f;

// The slowest game speed (see PlayOptions::gameSpeed), as a time scale.
constexpr float kSlowestAgeing = 0.5f;

constexpr engine::Color kBand{0.07f, 0.02f, 0.09f, 0.85f};
constexpr engine::Color kLetters{1.0f, 0.96f, 0.8f, 1.0f};

// The HUD in the overlay's design space (see AutoResize): score, clock, target line and the
// level's name at the top left; the pause, menu and mute buttons at the top right.
constexpr Rect kHud{0, 0, 860, 250};
constexpr Rect kPauseButtons{1500, 0, 420, 170};
// A reward popup stands beside the cannon's keep-clear box, this wide in world units, and
// reaches a little below it.
constexpr float kPopupWidth = 2.6f;
constexpr float kPopupBelow = 0.3f;

std::size_t codePoints(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++n;
  return n;
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

Rect grown(const Rect& r, float by) {
  return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

Rect fromDesign(const Rect& r, const Vec2& screen) {
  const float sx = screen.x / static_cast<float>(kReferenceResolution.width);
  const float sy = screen.y / static_cast<float>(kReferenceResolution.height);
  return {r.x * sx, r.y * sy, r.width * sx, r.height * sy};
}

/// A world rectangle (lower left corner, width, height) on the screen.
Rect fromWorld(const engine::WorldView& view, const Rect& r) {
  const Vec2 a = view.toScreen({r.x, r.y + r.height, 0});
  const Vec2 b = view.toScreen({r.x + r.width, r.y, 0});
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

float alphaAt(float age, bool fadesIn) {
  const float in = fadesIn ? std::clamp(age / CaptionBoard::kFadeInSeconds, 0.0f, 1.0f) : 1.0f;
  const float out =
      std::clamp((CaptionBoard::kSeconds - age) / CaptionBoard::kFadeOutSeconds, 0.0f, 1.0f);
  return in * out;
}

}  // namespace

CaptionBoard::CaptionBoard(engine::Engine& engine) : engine_(engine) {}

CaptionBoard* CaptionBoard::find(engine::Engine& engine) { return engine.module<CaptionBoard>(); }

bool CaptionBoard::on() const {
  const auto* settings = engine_.module<Settings>();
  return settings && settings->Values().play.captions;
}

Vec2 CaptionBoard::screenSize() const {
  const auto& v = engine_.platform().viewport;
  return {static_cast<float>(std::max(v.width, 1)), static_cast<float>(std::max(v.height, 1))};
}

float CaptionBoard::letterPixels(float screenHeight) const {
  const auto* settings = engine_.module<Settings>();
  const float textSize =
      settings ? static_cast<float>(settings->Values().play.textSize) / 100.0f : 1.0f;
  return std::max(kMinLetters, screenHeight * kLettersPerHeight) * textSize;
}

Vec2 CaptionBoard::bandSize(const std::string& text, float letters) {
  return {(static_cast<float>(codePoints(text)) * kAdvance + kSidePadding) * letters,
          kBandHeight * letters};
}

std::optional<Rect> CaptionBoard::place(const Vec2& near, const Vec2& size, const Rect& screen,
                                        const std::vector<Rect>& blocked) {
  const float margin = kMargin * size.y / kBandHeight;
  const float gap = kGap * size.y / kBandHeight;
  const float minX = screen.x + margin + size.x / 2,
              maxX = screen.x + screen.width - margin - size.x / 2;
  const float minY = screen.y + margin + size.y / 2,
              maxY = screen.y + screen.height - margin - size.y / 2;
  if (minX > maxX || minY > maxY || size.x <= 0 || size.y <= 0) return std::nullopt;
  const Vec2 start{std::clamp(near.x, minX, maxX), std::clamp(near.y, minY, maxY)};
  // Spots on a grid around the wish, nearest first; the first one clear of everything wins.
  const float step = std::max(size.y / 2, 2.0f);
  const int nx = static_cast<int>(std::ceil(screen.width / step));
  const int ny = static_cast<int>(std::ceil(screen.height / step));
  struct Spot {
    float distance;
    Vec2 centre;
  };
  std::vector<Spot> spots;
  spots.reserve(static_cast<std::size_t>((2 * nx + 1) * (2 * ny + 1)));
  for (int j = -ny; j <= ny; ++j) {
    for (int i = -nx; i <= nx; ++i) {
      const Vec2 c{start.x + static_cast<float>(i) * step, start.y + static_cast<float>(j) * step};
      if (c.x < minX || c.x > maxX || c.y < minY || c.y > maxY) continue;
      // Up and down cost a little more than sideways: a caption keeps to its row.
      const float dx = c.x - near.x, dy = (c.y - near.y) * 1.5f;
      spots.push_back({dx * dx + dy * dy, c});
    }
  }
  std::stable_sort(spots.begin(), spots.end(),
                   [](const Spot& a, const Spot& b) { return a.distance < b.distance; });
  for (const Spot& s : spots) {
    const Rect box{s.centre.x - size.x / 2, s.centre.y - size.y / 2, size.x, size.y};
    const bool free = std::none_of(blocked.begin(), blocked.end(),
                                   [&](const Rect& b) { return overlaps(box, grown(b, gap)); });
    if (free) return box;
  }
  return std::nullopt;
}

engine::ObjectRef CaptionBoard::sceneMark() const {
  engine::Camera* camera = engine::Camera::main(engine_);
  return camera ? engine::ObjectRef(&camera->object()) : engine::ObjectRef();
}

std::vector<Rect> CaptionBoard::keepOut() const {
  const Vec2 screen = screenSize();
  std::vector<Rect> out;
  if (GuiScore::IsShowing) {
    // The HUD's text grows with the player's text size, and its corner with it.
    const auto* settings = engine_.module<Settings>();
    const float k = settings ? static_cast<float>(settings->Values().play.textSize) / 100.0f : 1.0f;
    out.push_back(fromDesign({kHud.x, kHud.y, kHud.width * k, kHud.height * k}, screen));
  }
  if (GuiPauseButton::IsShowing) out.push_back(fromDesign(kPauseButtons, screen));
  // The cannon and the popups beside it, where a level has them.
  if (engine::Object* holder = engine_.findByName("RewardPopups")) {
    const auto* popups = holder->getComponent<RewardPopups>();
    const auto view =
        engine::WorldView::of(engine_, static_cast<int>(screen.x), static_cast<int>(screen.y));
    if (popups && view) {
      const Rect& k = popups->KeepClear;
      const float high = std::max(popups->Ceiling, k.y + k.height) - (k.y - kPopupBelow);
      out.push_back(fromWorld(*view, k));
      out.push_back(fromWorld(*view, {k.x - kPopupWidth, k.y - kPopupBelow, kPopupWidth, high}));
      out.push_back(fromWorld(*view, {k.x + k.width, k.y - kPopupBelow, kPopupWidth, high}));
    }
  }
  for (const Clear& c : clear_) out.push_back(c.box);
  return out;
}

bool CaptionBoard::arrange(Caption& c) {
  const Vec2 screen = screenSize();
  const float letters = letterPixels(screen.y);
  Vec2 size = bandSize(c.text, letters);
  size.x = std::min(size.x, screen.x * kMaxWidthShare);
  const Vec2 near{c.near.x * screen.x, c.near.y * screen.y};
  const std::vector<Rect> fixed = keepOut();
  for (;;) {
    std::vector<Rect> blocked = fixed;
    for (const Caption& other : shown_) blocked.push_back(other.box);
    if (const auto box = place(near, size, {0, 0, screen.x, screen.y}, blocked)) {
      c.box = *box;
      return true;
    }
    // No room left: the oldest caption makes way.
    if (shown_.empty()) return false;
    shown_.erase(shown_.begin());
  }
}

void CaptionBoard::say(std::string text, const Vec2& near, const std::string& key) {
  if (!on()) return;
  forgetGone();
  bool replaces = false;
  if (!key.empty()) {
    const auto same =
        std::find_if(shown_.begin(), shown_.end(), [&](const Caption& c) { return c.key == key; });
    if (same != shown_.end()) {
      if (same->text == text) return;  // said again while it shows: nothing new to read
      shown_.erase(same);
      replaces = true;
    }
  }
  while (shown_.size() >= kMaxShown) shown_.erase(shown_.begin());
  const Vec2 screen = screenSize();
  Caption c;
  c.text = std::move(text);
  c.key = key;
  // A new number of a countdown shows at once, without fading in again.
  c.fadesIn = !replaces;
  c.near = {near.x / screen.x, near.y / screen.y};
  c.scene = sceneMark();
  c.hadScene = !c.scene.unset();
  // The others keep the size they were laid out for until the next pass places them anew.
  if (shown_.empty()) laidOutFor_ = screen;
  if (!arrange(c)) return;
  history_.push_back(c.text);
  shown_.push_back(std::move(c));
  while (history_.size() > kHistory) history_.pop_front();
}

void CaptionBoard::withdraw(const std::string& key) {
  if (key.empty()) return;
  std::erase_if(shown_, [&](const Caption& c) { return c.key == key; });
}

void CaptionBoard::keepClear(const Rect& box) {
  if (!on()) return;
  clear_.push_back({box, sceneMark()});
}

void CaptionBoard::forgetGone() {
  std::erase_if(shown_, [](const Caption& c) { return c.hadScene && !c.scene.get(); });
  std::erase_if(clear_, [](const Clear& c) { return !c.scene.unset() && !c.scene.get(); });
}

std::vector<CaptionBoard::Shown> CaptionBoard::shown() const {
  std::vector<Shown> out;
  for (const Caption& c : shown_) out.push_back({c.text, c.box, alphaAt(c.age, c.fadesIn)});
  return out;
}

void CaptionBoard::guiPasses() {
  drawList_.clear();
  if (shown_.empty() && clear_.empty()) return;
  forgetGone();
  if (!on()) {  // turned off: what showed goes at once
    shown_.clear();
    clear_.clear();
    return;
  }
  // A paused level holds its captions, unseen behind the pause screen, until play goes on.
  if (GuiPauseButton::IsPause) return;
  // Real time, so the words read alike at any moment; a slower game gives them as much more
  // time as it gives the play (down to half speed), so a countdown's caption lasts from one
  // second of the clock to the next.
  const engine::Time& time = engine_.time();
  const float dt = time.unscaledDeltaTime * std::clamp(time.timeScale, kSlowestAgeing, 1.0f);
  for (Caption& c : shown_) c.age += dt;
  std::erase_if(shown_, [](const Caption& c) { return c.age >= kSeconds; });
  const Vec2 screen = screenSize();
  if (screen.x != laidOutFor_.x || screen.y != laidOutFor_.y) {
    laidOutFor_ = screen;
    // A resized screen: each caption finds its place again, oldest first.
    std::vector<Caption> all = std::move(shown_);
    shown_.clear();
    for (Caption& c : all)
      if (arrange(c)) shown_.push_back(std::move(c));
  }
  const float letters = letterPixels(screen.y);
  for (const Caption& c : shown_) {
    const float a = alphaAt(c.age, c.fadesIn);
    engine::DrawCommand& band = drawList_.add(engine::DrawCommand::Kind::FillRect);
    band.rect = c.box;
    band.color = {kBand.r, kBand.g, kBand.b, kBand.a * a};
    engine::DrawCommand& words = drawList_.add(engine::DrawCommand::Kind::Text);
    const float pad = letters * kSidePadding / 4;
    words.rect = {c.box.x + pad, c.box.y, c.box.width - 2 * pad, c.box.height};
    words.text = c.text;
    words.font = engine::GuiStyle::kDefaultFont;
    words.fontPixels = letters;
    words.alignment = engine::TextAnchor::MiddleCenter;
    words.shrinkToFit = true;
    words.color = {kLetters.r, kLetters.g, kLetters.b, a};
  }
}

void CaptionBoard::drawScreen(engine::Frame& frame) {
  if (!drawList_.commands.empty()) frame.add(engine::DrawLayer::Gui, drawList_);
}

}  // namespace game
