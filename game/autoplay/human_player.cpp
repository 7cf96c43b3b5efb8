#include "game/autoplay/human_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/play/rotate_cannon.h"
#include "game/replay/replay_director.h"

namespace game {
namespace {

constexpr float kLowestAngle = 90;  // the swing's limits
constexpr float kHighestAngle = 270;
constexpr float kScanStep = 1;  // degrees between the rays of one look
constexpr float kLookBehind =
    20;  // degrees: a block the beam is already on may be ahead of its middle
constexpr float kLookAhead = 1.5f;  // seconds of swing a look covers
constexpr float kLookEvery = 0.1f;  // seconds between looks while blocks move
constexpr float kCommitted = 0.3f;  // seconds before a press it is no longer changed
constexpr int kEdgeHalvings = 4;
// A press reaches the cannon two frames later: it reads the key after its swing, then fires on
// the next frame after swinging again. A person aims for what the beam does, so this is allowed
// for.
constexpr int kInputFrames = 2;

}  // namespace

HumanPlayer::HumanPlayer(engine::Engine& engine, std::uint64_t seed)
    : engine_(engine), sight_(engine), random_(seed ^ 0x9e3779b97f4a7c15ULL) {}

void HumanPlayer::press() {
  engine_.input().keyDown(engine::Key::Space);
  pressed_ = true;
  fireAt_.reset();
}

void HumanPlayer::lateUpdate(float scaledDelta) {
  // A replay started from a "Watch" button presses its own keys; the bot stands aside.
  if (const auto* director = ReplayDirector::find(engine_); director && director->active()) {
    pressed_ = false;
    return;
  }
  if (pressed_) {  // a tap: down one frame, up the next
    engine_.input().keyUp(engine::Key::Space);
    pressed_ = false;
    return;
  }
  RotateCannon* cannon = sight_.readyCannon();
  if (!cannon) {
    fireAt_.reset();
    lastAngle_.reset();
    return;
  }
  const float now = engine_.time().time;
  const float angle = sight_.angle();
  float moved = lastAngle_ ? angle - *lastAngle_ : 0;
  if (moved > 180) moved -= 360;
  if (moved < -180) moved += 360;
  lastAngle_ = angle;

  if (fireAt_ && now >= *fireAt_) return press();
  if (fireAt_ && (*fireAt_ - now < kCommitted || now < lookAgainAt_)) return;
  if (!fireAt_) {
    const float size = random_.range(kLeastError, kMostError);
    error_ = random_.range(0, 2) == 0 ? -size : size;
  }
  if (std::abs(moved) < 1e-4f) {
    // The swing stands still after a shot: a block under the beam is an easy catch, taken
    // after a moment's reaction.
    if (!fireAt_ && CannonSight::pays(sight_.blockAt(0))) fireAt_ = now + std::abs(error_);
    return;
  }
  const float direction = moved > 0 ? 1.0f : -1.0f;
  const float turnLeft =
      std::max(0.0f, direction > 0 ? kHighestAngle - angle : angle - kLowestAngle);
  const float speed = std::max(cannon->stepAngle, 1e-3f);
  lookAgainAt_ = now + kLookEvery;
  const float lookAhead = speed * kLookAhead;
  const auto middle = nextMiddle(direction, std::min(turnLeft, lookAhead), turnLeft <= lookAhead);
  if (!middle) {
    fireAt_.reset();
    return;
  }
  fireAt_ = now + *middle / speed - kInputFrames * scaledDelta + error_;
}

std::optional<float> HumanPlayer::nextMiddle(float direction, float turnLeft,
                                             bool swingTurns) const {
  float previousTurn = -kLookBehind;
  const engine::Object* previous = sight_.blockAt(direction * previousTurn);
  const engine::Object* aimed = CannonSight::pays(previous) ? previous : nullptr;
  std::optional<float> start;  // none while the block aimed at began behind the look
  for (float turn = previousTurn + kScanStep;; turn += kScanStep) {
    const bool last = turn >= turnLeft;
    if (last) turn = turnLeft;
    const engine::Object* block = sight_.blockAt(direction * turn);
    if (block != previous) {
      if (aimed && start) {
        const float middle = (*start + edge(direction, previousTurn, turn, aimed)) / 2;
        if (middle >= 0) return middle;
      }
      aimed = CannonSight::pays(block) ? block : nullptr;
      if (aimed) start = edge(direction, turn, previousTurn, aimed);
    }
    // A block the swing turns back on is crossed twice; its middle in time is the turn.
    if (last) return aimed && swingTurns && turn > 0 ? std::optional<float>(turn) : std::nullopt;
    previous = block;
    previousTurn = turn;
  }
}

float HumanPlayer::edge(float direction, float inside, float outside,
                        const engine::Object* block) const {
  for (int i = 0; i < kEdgeHalvings; ++i) {
    const float mid = (inside + outside) / 2;
    (sight_.blockAt(direction * mid) == block ? inside : outside) = mid;
  }
  return (inside + outside) / 2;
}

}  // namespace game
