/*
 * Keeps all sparks in one list, feeds it from the effects being watched and draws the visible ones
 * with a single Geometry command. The constructor picks up effects already in the scene; watch()
 * takes on others. Each lateUpdate() ages, moves and removes sparks before emitting new ones, and
 * drops an emitter once its burst is out or its object is gone.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/draw/frame.h"
#include "engine/render/particle_effect.h"
#include "engine/render/world_view.h"

namespace engine {
namespace {

float lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

Color ParticleSystem::Particle::currentColor() const {
  const float t = std::clamp(progress(), 0.0f, 1.0f);
  return {lerp(color.r, endColor.r, t), lerp(color.g, endColor.g, t),
          lerp(color.b, endColor.b, t), lerp(color.a, endColor.a, t)};
}

ParticleSystem::ParticleSystem(Engine& engine) : engine_(engine) {
  for (const auto& o : engine_.objects())
    for (const auto& c : o->components())
      if (auto* effect = dynamic_cast<ParticleEffect*>(c.get())) watch(*effect);
}

void ParticleSystem::watch(ParticleEffect& effect) {
  // An effect still listed is not added twice, which would double its sparks.
  for (const Emitter& e : emitters_)
    if (e.effect == &effect) return;
  emitters_.push_back({ObjectRef(&effect.object()), &effect});
}

void ParticleSystem::lateUpdate(float scaledDelta) {
  // A negative step counts as none, so sparks never grow younger.
  const float dt = std::max(scaledDelta, 0.0f);
  // Old sparks move first, so the ones born this frame are drawn where they were born.
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= p.gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  // Compacts the list in place: an emitter still needed is written back at `kept`, one that hits
  // `continue` is not, and the resize cuts off the rest.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < emitters_.size(); ++i) {
    Emitter e = emitters_[i];
    Object* o = e.object.get();
    // The effect is a plain pointer, so it is touched only once its object is known to be there.
    if (!o) continue;
    // An inactive object keeps its emitter, so a burst waits until the object is active.
    if (o->activeInHierarchy()) {
      const ParticleEffect& fx = *e.effect;
      const Vec3 at = o->transform().position();
      if (!fx.looping) {
        emit(fx, at, fx.count);
        continue;  // one burst is all a plain effect does
      }
      // Fractions carry over between frames: 24 a second at 1/60 s owes 0.4 a frame, so the third
      // frame reaches 1.2, emits one and keeps 0.2.
      e.owed += static_cast<float>(std::max(fx.count, 0)) * dt;
      const float whole = std::floor(e.owed);
      e.owed -= whole;
      emit(fx, at, static_cast<int>(whole));
    }
    emitters_[kept++] = e;
  }
  emitters_.resize(kept);
}

void ParticleSystem::onObjectDestroyed(Object& object) {
  std::erase_if(emitters_, [&](const Emitter& e) { return e.object.id() == object.id(); });
}

void ParticleSystem::emit(const ParticleEffect& effect, const Vec3& at, int n) {
  if (effect.lifetime <= 0) return;
  // At kMaxParticles the rest of the burst is dropped, not saved for later.
  for (int i = 0; i < n && particles_.size() < kMaxParticles; ++i) {
    const float angle = random_.range(0.0f, 2 * kPi);
    const float speed = random_.range(0.0f, std::max(effect.speed, 0.0f));
    Particle p;
    p.position = at;
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed, 0};
    p.lifetime = effect.lifetime;
    p.size = effect.size;
    p.gravity = effect.gravity;
    p.color = effect.color;
    p.endColor = effect.endColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::drawWorld(Frame& frame) {
  if (particles_.empty()) return;
  const auto found = WorldView::of(engine_, frame.width(), frame.height());
  if (!found) return;
  const WorldView& view = *found;
  DrawList& list = frame.own(DrawLayer::Sparks);
  const auto first = static_cast<std::uint32_t>(list.vertices.size());
  const auto firstIndex = static_cast<std::uint32_t>(list.indices.size());
  for (const auto& p : particles_) {
    const float s = p.currentSize() * view.ppu / 2;
    if (s < 0.25f) continue;
    const Vec2 c = view.toScreen(p.position);
    if (!view.visible(c, s)) continue;
    const ColorBytes col = colorBytes(p.currentColor());
    if (col.a == 0) continue;
    // Indices count from this command's first vertex, not from the start of the list, which may
    // already hold others.
    const int base = static_cast<int>(list.vertices.size() - first);
    // A diamond: four corners around the centre.
    list.vertices.push_back({{c.x, c.y - s}, col});
    list.vertices.push_back({{c.x + s, c.y}, col});
    list.vertices.push_back({{c.x, c.y + s}, col});
    list.vertices.push_back({{c.x - s, c.y}, col});
    // Two triangles, top-right-bottom and top-bottom-left, share the upright diagonal.
    for (const int k : {0, 1, 2, 0, 2, 3}) list.indices.push_back(base + k);
  }
  // When every spark was skipped, no empty command is added.
  if (list.vertices.size() == first) return;
  DrawCommand& c = list.add(DrawCommand::Kind::Geometry);
  c.first = first;
  c.count = static_cast<std::uint32_t>(list.vertices.size()) - first;
  c.firstIndex = firstIndex;
  c.indexCount = static_cast<std::uint32_t>(list.indices.size()) - firstIndex;
}

}  // namespace engine
