#include "game/overlay/reward_popup.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

#include "engine/assets/strings.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/text_label.h"
#include "game/play/score.h"

namespace game {
namespace {
using Handler = Score::Action;
// In front of the blocks and the beam, so the label is never hidden behind what it pays for.
constexpr int kLabelOrder = 50;
// Room left between a label and the cannon it stands beside.
constexpr float kGap = 0.15f;
// A bold glyph of the label's font is at most this wide and its line this high, per letter height.
constexpr float kAdvance = 0.75f;
constexpr float kLineHeight = 1.2f;
// The shade under each label: the overlay's outline colour, offset by a share of the letter height.
constexpr float kShadeAlpha = 0.9f;
constexpr engine::Color kShadeColor{0.23f, 0.1f, 0.29f, kShadeAlpha};
constexpr float kShadeOffset = 0.07f;

std::size_t codePoints(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++n;
  return n;
}
}  // namespace

std::string RewardPopup::textFor(const engine::Strings& words, int different, bool seconds) {
  const std::string signed_ =
      fmt::format("{}{}", different < 0 ? "-" : "+", different < 0 ? -different : different);
  return seconds ? words.format("level.popupSeconds", {signed_}) : signed_;
}

void RewardPopup::update() {
  engine::Transform& t = object().transform();
  if (!started) {
    startPosition = t.position();
    started = true;
  }
  age += engine().time().deltaTime;
  const float f = std::min(age / kSeconds, 1.0f);
  // Rises quickly at first and slows down; fades over the second half of its life.
  const float rise = kRise * (1 - (1 - f) * (1 - f));
  t.setPosition({startPosition.x, startPosition.y + rise, startPosition.z});
  const float alpha = std::clamp(2 - 2 * f, 0.0f, 1.0f);
  if (auto* label = object().getComponent<engine::TextLabel>()) label->color.a = alpha;
  for (engine::Object* child : object().children())
    if (auto* shade = child->getComponent<engine::TextLabel>())
      shade->color.a = alpha * kShadeAlpha;
  if (age >= kSeconds && !object().destroying()) engine().destroy(object());
}

void RewardPopups::start() {
  scoreChangedConnection =
      Score::OnScoreChanged.subscribe(Handler::bind<&RewardPopups::Score_OnScoreChanged>(this));
  timeChangedConnection =
      Score::OnTimeChanged.subscribe(Handler::bind<&RewardPopups::Score_OnTimeChanged>(this));
}

void RewardPopups::onDestroy() {
  scoreChangedConnection.disconnect();
  timeChangedConnection.disconnect();
}

engine::Vec2 RewardPopups::boxFor(const std::string& text) const {
  return {static_cast<float>(codePoints(text)) * Size * kAdvance, Size * kLineHeight};
}

engine::Vec3 RewardPopups::placeFor(const engine::Vec3& muzzle, const std::string& text) const {
  const engine::Vec2 box = boxFor(text);
  const float middle = KeepClear.x + KeepClear.width / 2;
  const float x = muzzle.x < middle ? KeepClear.x - kGap - box.x / 2
                                    : KeepClear.x + KeepClear.width + kGap + box.x / 2;
  const float highest = Ceiling - RewardPopup::kRise - box.y / 2;
  return {x, std::min(muzzle.y, highest), muzzle.z - 1};
}

void RewardPopups::Score_OnScoreChanged(int /*total*/, int different) {
  if (different == 0) return;
  popup(RewardPopup::textFor(engine::Strings::of(engine()), different, false),
        different > 0 ? PointsColor : SourColor);
}

void RewardPopups::Score_OnTimeChanged(int /*total*/, int different) {
  // Only gains pay: the clock's tick counts down by one.
  if (different <= 0) return;
  popup(RewardPopup::textFor(engine::Strings::of(engine()), different, true), TimeColor);
}

void RewardPopups::popup(const std::string& text, const engine::Color& color) {
  const engine::Object* at = Muzzle.get();
  const engine::Vec3 base = at ? at->transform().position() : object().transform().position();
  engine::Object& o = engine().createObject("RewardPopup", &object());
  o.transform().setPosition(placeFor(base, text));
  auto& label = o.addComponent<engine::TextLabel>();
  label.text = text;
  label.color = color;
  label.size = Size;
  label.order = kLabelOrder;
  // A dark copy just below and to the right, so the label reads on a pale sky as on a dark one.
  engine::Object& shade = engine().createObject("Shade", &o);
  shade.transform().setLocalPosition({kShadeOffset * Size, -kShadeOffset * Size, 0});
  auto& dark = shade.addComponent<engine::TextLabel>();
  dark.text = text;
  dark.color = kShadeColor;
  dark.size = Size;
  dark.order = kLabelOrder - 1;
  o.addComponent<RewardPopup>();
  engine().finishCreation(o);
}

}  // namespace game
