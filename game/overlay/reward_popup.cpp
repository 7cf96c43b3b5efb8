/*
 * Turns score and time changes into short floating labels. RewardPopups listens to the two static
 * Score events and builds one child object for each payout, holding a TextLabel and a RewardPopup;
 * from then on the RewardPopup moves, fades and destroys that object by itself.
 */
#include "game/overlay/reward_popup.h"

#include <fmt/format.h>

#include <algorithm>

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
// World units above the muzzle at which a label starts.
constexpr float kAboveMuzzle = 0.6f;
}  // namespace

std::string RewardPopup::textFor(int different, bool seconds) {
  const std::string signed_ =
      fmt::format("{}{}", different < 0 ? "-" : "+", different < 0 ? -different : different);
  return seconds ? engine::Strings::format("level.popupSeconds", {signed_}) : signed_;
}

void RewardPopup::update() {
  engine::Transform& t = object().transform();
  // The base is read once, on the first update, because every later position is worked out from it
  // and not from the last frame's.
  if (!started) {
    startPosition = t.position();
    started = true;
  }
  age += engine().time().deltaTime;
  // Capped at 1 so a long last frame cannot carry the label past its end. At 0.4 s f is 0.5: the
  // label has risen 1.2 x 0.75 = 0.9 units and is still opaque. At 0.6 s f is 0.75 and alpha is
  // 0.5.
  const float f = std::min(age / kSeconds, 1.0f);
  // Rises quickly at first and slows down; fades over the second half of its life.
  const float rise = kRise * (1 - (1 - f) * (1 - f));
  t.setPosition({startPosition.x, startPosition.y + rise, startPosition.z});
  if (auto* label = object().getComponent<engine::TextLabel>())
    label->color.a = std::clamp(2 - 2 * f, 0.0f, 1.0f);
  if (age >= kSeconds && !object().destroying()) engine().destroy(object());
}

void RewardPopups::start() {
  Score::OnScoreChanged.subscribe(Handler::bind<&RewardPopups::Score_OnScoreChanged>(this));
  Score::OnTimeChanged.subscribe(Handler::bind<&RewardPopups::Score_OnTimeChanged>(this));
}

// The Score events are static and outlive this object, so both handlers must go; binding the same
// method and object again names the entry to remove.
void RewardPopups::onDestroy() {
  Score::OnScoreChanged.unsubscribe(Handler::bind<&RewardPopups::Score_OnScoreChanged>(this));
  Score::OnTimeChanged.unsubscribe(Handler::bind<&RewardPopups::Score_OnTimeChanged>(this));
}

void RewardPopups::Score_OnScoreChanged(int /*total*/, int different) {
  if (different == 0) return;
  popup(RewardPopup::textFor(different, false), different > 0 ? PointsColor : SourColor);
}

void RewardPopups::Score_OnTimeChanged(int /*total*/, int different) {
  // Only gains pay: the clock's tick counts down by one.
  if (different <= 0) return;
  popup(RewardPopup::textFor(different, true), TimeColor);
}

void RewardPopups::popup(const std::string& text, const engine::Color& color) {
  const engine::Object* at = Muzzle.get();
  const engine::Vec3 base = at ? at->transform().position() : object().transform().position();
  engine::Object& o = engine().createObject("RewardPopup", &object());
  o.transform().setPosition({base.x, base.y + kAboveMuzzle, base.z - 1});
  auto& label = o.addComponent<engine::TextLabel>();
  label.text = text;
  label.color = color;
  label.size = Size;
  label.order = kLabelOrder;
  o.addComponent<RewardPopup>();
  // Comes last, once position, text, colour and both components are in place.
  engine().finishCreation(o);
}

}  // namespace game
