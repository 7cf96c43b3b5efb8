/*
 * Moves a candy block, runs its fuse and bursts it. start() sets the block sliding if RunMove is
 * on; fixedUpdate() stops that motion once RunMove is cleared and counts an autoExplosion block
 * down to ExplosionWithDamage(). That burst calls Explosion() on the candy around it, which
 * removes those blocks without spreading further.
 */
#include "game/play/cube.h"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/text_label.h"
#include "engine/tween/tweens.h"
#include "game/access/caption_cues.h"
#include "game/access/flash_limit.h"
#include "game/progress/settings.h"
#include "game/stats/play_stats.h"

namespace game {
namespace {

// The tags decide what a burst can reach: a Cube on an object with neither tag is left alone.
bool isCandy(const engine::Object& o) {
  return o.compareTag("Candy") || o.compareTag("CandyEnemy");
}

}  // namespace

std::string Cube::formatCountdown(float seconds) {
  const long whole = std::lround(seconds);  // half away from zero, as the label format does
  return whole < 0 ? fmt::format("-{:02}", -whole) : fmt::format("{:02}", whole);
}

void Cube::start() {
  rumTmpTime = true;
  engine::guarded(log(), engine::GuardLog::Message, [&] {
    if (RunMove) {
      const engine::Vec3 p = object().transform().position();
      engine::TweenOptions opts;
      opts.time = 1;
      opts.delay = Delay;
      opts.ease = engine::Ease::EaseInOutQuad;
      opts.loop = engine::LoopType::PingPong;
      // The far end is relative to where the block stands now: with the default pos it slides
      // between x and x + 5.
      engine::Tweens::of(engine()).moveTo(object(), {p.x + pos.x, p.y + pos.y, p.z}, opts);
    }
    engine::Camera* cam = engine::Camera::main(engine());
    MainCamera = cam ? &cam->object() : nullptr;
  });
}

void Cube::fixedUpdate() {
  if (!RunMove) {
    if (!tweens_) tweens_ = engine().module<engine::Tweens>();
    // A resting block stopped its tweens last step; only a tween started since can be on it.
    if (tweens_ && tweens_->nextId() != tweensStoppedAt_) {
      tweens_->stopAll(object());
      tweensStoppedAt_ = tweens_->nextId();
    }
  }
  // rumTmpTime is false once the fuse has fired, which keeps the block from bursting again while
  // it waits to be removed.
  if (Candy != CandyType::autoExplosion || !rumTmpTime) {
    // At rest, with its tweens stopped: nothing to do until a tween starts on it, which wakes
    // it. (A moving block stays in the steps: the cannon clears RunMove when it catches one.)
    if (!RunMove && tweens_) sleepFixedUpdate();
    return;
  }
  ExplosionDelay -= engine().time().fixedDeltaTime;
  if (auto* label = counterText.get()) label->text = formatCountdown(ExplosionDelay);
  captions::fuse(engine(), object(), static_cast<int>(std::lround(ExplosionDelay)), false);
  // Fires below 1, not at 0: a delay of 30 bursts after about 29 s, with the label still reading
  // "01".
  if (ExplosionDelay < 1) {
    ExplosionDelay = 0;
    rumTmpTime = false;
    ExplosionWithDamage();
  }
}

void Cube::playBurstSound() {
  auto* source = object().getComponent<engine::AudioSource>();
  if (!source) throw std::runtime_error("block '" + object().name() + "' has no audio source");
  source->playOneShot(Zvuky.at(0));
}

// Needs an audio source, a clip and a main camera. A throw for a missing one skips all the steps
// after it, including the damage and the removal.
void Cube::ExplosionWithDamage() {
  engine::guarded(log(), engine::GuardLog::Message, [&] {
    PlayStats::noteBurst(engine(), object());
    playBurstSound();
    captions::burst(engine(), object());
    engine::Object* cam = MainCamera.get();
    if (!cam) throw std::runtime_error("no main camera to shake");
    // The sparks and the shake are one flash; a limited flash leaves out both.
    const bool flash = FlashLimit::allow(engine());
    if (flash && !Settings::of(engine()).ReduceMotion())
      engine::Tweens::of(engine()).shakePosition(*cam, {0.2f, 0.2f, 0}, 0.3f);
    if (flash) effect(particleExlopsion);
    // Shrinking to nothing hides the block at once, while the object and the audio source playing
    // its burst sound stay for kRemoveDelay.
    object().transform().setLocalScale({0, 0, 0});
    ExplosionDamage(object().transform().position(), kDamageRadius);
    engine().destroy(object(), kRemoveDelay);
  });
}

void Cube::ExplosionDamage(const engine::Vec3& center, float radius) {
  engine::guarded(log(), engine::GuardLog::Exception, [&] {
    auto* physics = engine().module<engine::Physics>();
    if (!physics) throw std::runtime_error("the engine has no physics");
    for (engine::BoxCollider* c : physics->overlapSphere(center, radius)) {
      engine::Object& o = c->object();
      if (!isCandy(o)) continue;
      // Calls Explosion() and not ExplosionWithDamage(), so an explosive neighbour is removed
      // without setting off a chain.
      if (auto* cube = o.getComponent<Cube>()) cube->Explosion();
    }
  });
}

void Cube::Explosion() {
  engine::guarded(log(), engine::GuardLog::Message, [&] {
    // Only the sparks depend on the flash limit; the block shrinks and is removed either way.
    if (FlashLimit::allow(engine())) effect(particleExlopsion);
    object().transform().setLocalScale({0, 0, 0});
    engine().destroy(object(), kRemoveDelay);
  });
}

void Cube::effect(const engine::TemplateRef& particle) {
  engine::guarded(log(), engine::GuardLog::Message, [&] {
    if (!particle) throw std::runtime_error("block '" + object().name() + "' has no burst effect");
    const auto& t = object().transform();
    // The copy is not given this block as its parent, so the block's zero scale does not shrink
    // it; it needs its own timed removal.
    engine::Object& copy = engine().instantiate(*particle, t.position(), t.rotation());
    engine().destroy(copy, kRemoveDelay);
  });
}

}  // namespace game
