#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/draw/frame.h"

namespace engine {

struct Tweens::Tween {
  TweenId id = 0;
  ObjectId owner;
  Kind kind = Kind::Float;
  TweenOptions options;
  float delayLeft = 0;
  float elapsed = 0;  // since the delay ended; kept within one round trip when ping-ponging
  bool begun = false;
  bool dead = false;  // stopped or finished; the sweep after the advance frees it

  float fromValue = 0, toValue = 0;
  Rect fromRect, toRect;
  Vec3 from, to;    // move: world start and target; shake: world start and amount
  Vec3 localStart;  // shake: the exact spot it goes back to
  std::function<void(float)> onValue;
  std::function<void(const Rect&)> onRect;
  std::function<void()> onComplete;
};

namespace {

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
  return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.z, b.z, t)};
}

Rect lerp(const Rect& a, const Rect& b, float t) {
  return {std::lerp(a.x, b.x, t), std::lerp(a.y, b.y, t), std::lerp(a.width, b.width, t),
          std::lerp(a.height, b.height, t)};
}

float jitter(Random& random, float amount) {
  const float a = std::abs(amount);
  return a > 0 ? random.range(-a, a) : 0.0f;
}

}  // namespace

Tweens::Tweens(Engine& engine) : engine_(engine) {}

Tweens& Tweens::of(Engine& engine) {
  auto* t = engine.module<Tweens>();
  if (!t) throw std::runtime_error("the engine has no tween module");
  return *t;
}

Tweens::~Tweens() = default;

TweenId Tweens::value(Object& object, float from, float to, const TweenOptions& options,
                      std::function<void(float)> onUpdate, std::function<void()> onComplete) {
  auto t = std::make_unique<Tween>();
  t->kind = Kind::Float;
  t->options = options;
  t->fromValue = from;
  t->toValue = to;
  t->onValue = std::move(onUpdate);
  t->onComplete = std::move(onComplete);
  return add(object, std::move(t));
}

TweenId Tweens::value(Object& object, const Rect& from, const Rect& to, const TweenOptions& options,
                      std::function<void(const Rect&)> onUpdate, std::function<void()> onComplete) {
  auto t = std::make_unique<Tween>();
  t->kind = Kind::Rect;
  t->options = options;
  t->fromRect = from;
  t->toRect = to;
  t->onRect = std::move(onUpdate);
  t->onComplete = std::move(onComplete);
  return add(object, std::move(t));
}

TweenId Tweens::moveTo(Object& object, const Vec3& target, const TweenOptions& options,
                       std::function<void()> onComplete) {
  auto t = std::make_unique<Tween>();
  t->kind = Kind::Move;
  t->options = options;
  t->to = target;
  t->onComplete = std::move(onComplete);
  return add(object, std::move(t));
}

TweenId Tweens::shakePosition(Object& object, const Vec3& amount, float time, float delay,
                              std::function<void()> onComplete) {
  auto t = std::make_unique<Tween>();
  t->kind = Kind::Shake;
  t->options.time = time;
  t->options.delay = delay;
  t->to = amount;
  t->onComplete = std::move(onComplete);
  return add(object, std::move(t));
}

TweenId Tweens::add(Object& object, std::unique_ptr<Tween> tween) {
  // It would be dropped at the end of the frame anyway; not starting it keeps that simple.
  if (object.destroying()) return 0;
  tween->id = nextId_++;
  tween->owner = object.id();
  tween->delayLeft = tween->options.delay;
  byObject_[key(object.id())].push_back(tween.get());
  tweens_.push_back(std::move(tween));
  ++live_;
  engine_.wakeFixedUpdates(object);  // what sleeps while the object rests sees the tween
  return tweens_.back()->id;
}

void Tweens::stop(TweenId id) {
  for (const auto& t : tweens_)
    if (t->id == id) {
      unlink(*t);
      return;
    }
}

void Tweens::stopAll(const Object& object) {
  if (byObject_.empty()) return;
  const auto it = byObject_.find(key(object.id()));
  if (it == byObject_.end()) return;
  const std::vector<Tween*> list = std::move(it->second);
  byObject_.erase(it);
  for (Tween* t : list) t->dead = true;
  live_ -= list.size();
  anyDead_ = true;
}

bool Tweens::isTweening(const Object& object) const { return byObject_.contains(key(object.id())); }

std::size_t Tweens::count() const { return live_; }

void Tweens::onObjectDestroyed(Object& object) { stopAll(object); }

void Tweens::takeOverShake(Tween& t) {
  // A shake that starts while another shakes the same object rests where the first one would
  // have: otherwise the camera would settle on a jittered spot after two quick bursts.
  const auto it = byObject_.find(key(t.owner));
  if (it == byObject_.end()) return;
  Tween* older = nullptr;
  for (Tween* other : it->second)
    if (other != &t && other->kind == Kind::Shake && other->begun && !other->dead) older = other;
  if (!older) return;
  t.from = older->from;
  t.localStart = older->localStart;
  unlink(*older);
}

void Tweens::unlink(Tween& t) {
  if (t.dead) return;
  t.dead = true;
  --live_;
  anyDead_ = true;
  const auto it = byObject_.find(key(t.owner));
  if (it == byObject_.end()) return;
  std::erase(it->second, &t);
  if (it->second.empty()) byObject_.erase(it);
}

void Tweens::lateUpdate(float scaledDelta) {
  const float realDelta = engine_.time().unscaledDeltaTime;
  // Index loop up to today's count: callbacks may add tweens (they start next frame) and the
  // vector may grow under us, but no tween is freed before the sweep below.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Tween& t = *tweens_[i];
    if (t.dead) continue;
    Object* o = engine_.find(t.owner);
    if (!o) {
      unlink(t);
      continue;
    }
    if (o->destroying() || !o->activeInHierarchy()) continue;
    advance(t, *o, t.options.realTime ? realDelta : scaledDelta);
  }
  if (anyDead_) {
    anyDead_ = false;
    std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return t->dead; });
  }
  fade_.advance(scaledDelta, realDelta);
}

void Tweens::advance(Tween& t, Object& o, float dt) {
  if (!t.begun) {
    t.delayLeft -= dt;
    if (t.delayLeft > 0) return;
    dt = -t.delayLeft;  // the rest of this frame already counts toward the tween
    t.begun = true;
    // Motion starts from wherever the object is once the delay is over.
    if (t.kind == Kind::Move || t.kind == Kind::Shake) t.from = o.transform().position();
    if (t.kind == Kind::Shake) {
      t.localStart = o.transform().localPosition();
      takeOverShake(t);
    }
  }
  t.elapsed += dt;
  const float time = t.options.time;
  if (time <= 0) {
    apply(t, o, 1, false, true);
    if (!t.dead) finish(t);
    return;
  }
  if (t.options.loop == LoopType::PingPong && t.kind != Kind::Shake) {
    const float roundTrip = 2 * time;
    if (t.elapsed >= roundTrip) t.elapsed = std::fmod(t.elapsed, roundTrip);
    const bool back = t.elapsed >= time;
    apply(t, o, (back ? t.elapsed - time : t.elapsed) / time, back, false);
    return;
  }
  const bool done = t.elapsed >= time;
  apply(t, o, done ? 1.0f : t.elapsed / time, false, done);
  // A callback that stopped this tween also cancels its completion.
  if (done && !t.dead) finish(t);
}

void Tweens::apply(Tween& t, Object& o, float progress, bool backward, bool done) {
  const float e = easeProgress(t.options.ease, progress);
  switch (t.kind) {
    case Kind::Float: {
      const float v = done       ? t.toValue
                      : backward ? std::lerp(t.toValue, t.fromValue, e)
                                 : std::lerp(t.fromValue, t.toValue, e);
      if (t.onValue) engine_.callHook([&] { t.onValue(v); });
      break;
    }
    case Kind::Rect: {
      const Rect v = done       ? t.toRect
                     : backward ? lerp(t.toRect, t.fromRect, e)
                                : lerp(t.fromRect, t.toRect, e);
      if (t.onRect) engine_.callHook([&] { t.onRect(v); });
      break;
    }
    case Kind::Move:
      o.transform().setPosition(done       ? t.to
                                : backward ? lerp(t.to, t.from, e)
                                           : lerp(t.from, t.to, e));
      break;
    case Kind::Shake: {
      if (done) {
        o.transform().setLocalPosition(t.localStart);
        break;
      }
      const float left = 1 - progress;
      Random& r = engine_.random();
      const Vec3 offset{jitter(r, t.to.x * left), jitter(r, t.to.y * left),
                        jitter(r, t.to.z * left)};
      o.transform().setPosition(t.from + offset);
      break;
    }
  }
}

void Tweens::finish(Tween& t) {
  unlink(t);
  // The callback stays alive until the sweep, so it may start the next tween or stop others.
  if (t.onComplete) engine_.callHook([&] { t.onComplete(); });
}

void Tweens::drawWorld(Frame& frame) {
  const float alpha = fade_.alpha();
  if (alpha <= 0) return;
  DrawCommand& c = frame.own(DrawLayer::Fade).add(DrawCommand::Kind::Shade);
  c.color = {0, 0, 0, alpha};
}

}  // namespace engine
