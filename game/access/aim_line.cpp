#include "game/access/aim_line.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "game/access/level_pace.h"
#include "game/play/rotate_cannon.h"

namespace game {
namespace {

// Widths and lengths in world units (a block is 1 across).
constexpr float kLineWidth = 0.08f;
constexpr float kRimWidth = 0.2f;
constexpr float kMarkLength = 0.6f;
constexpr float kMarkWidth = 0.12f;
constexpr float kMarkRim = 0.1f;  // the rim's reach past the bar on every side
// The bar stands this far before the hit point, clear of the block's picture (a little larger
// than its box).
constexpr float kMarkSetBack = 0.16f;

// A pale, warm core over a dark rim: the core reads on the dark night sky, the rim on the pale
// meadow and the canyon's sand.
constexpr engine::Color kCore{1.0f, 0.97f, 0.75f, 0.9f};
constexpr engine::Color kRim{0.12f, 0.08f, 0.18f, 0.6f};
// On a miss the line is fainter: nothing is there to catch.
constexpr float kMissFade = 0.6f;

engine::Color faded(engine::Color c, float f) {
  c.a *= f;
  return c;
}

engine::LineRenderer& lineOn(engine::Engine& engine, engine::Object& parent, const char* name,
                             int order) {
  engine::Object& o = engine.createObject(name, &parent);
  auto& line = o.addComponent<engine::LineRenderer>();
  line.order = order;
  line.width = 0;  // draws nothing until placed
  return line;
}

void setEnds(engine::LineRenderer& line, const engine::Vec3& a, const engine::Vec3& b, float width,
             const engine::Color& color) {
  line.setPosition(0, a);
  line.setPosition(1, b);
  line.width = width;
  line.color = line.endColor = color;
}

}  // namespace

void AimLine::attach(RotateCannon& cannon) {
  engine::Engine& engine = cannon.engine();
  engine::Object& o = engine.createObject("AimLine");
  auto& aim = o.addComponent<AimLine>();
  aim.cannon = engine::Ref<RotateCannon>(&cannon.object());
  // Rims first: at the same order the one made first is drawn first, under its core.
  aim.lineRim_ = &lineOn(engine, o, "AimLineRim", kLineOrder);
  aim.line_ = &lineOn(engine, o, "AimLineCore", kLineOrder);
  aim.markRim_ = &lineOn(engine, o, "AimMarkRim", kMarkOrder);
  aim.mark_ = &lineOn(engine, o, "AimMarkCore", kMarkOrder);
  engine.finishCreation(o);
}

void AimLine::hide() {
  if (!shown_) return;
  shown_.reset();
  for (engine::LineRenderer* l : {line_, lineRim_, mark_, markRim_})
    if (l) l->width = 0;
}

void AimLine::update() {
  const RotateCannon* c = cannon.get();
  if (!c || !playOptionsOf(engine()).aimLine) return hide();
  const RotateCannon::State s = c->state();
  // The cannon aims while the level is in play and a press would fire.
  if (!s.allowStartGame || !s.allowRotate || s.held) return hide();
  const engine::Object* muzzle = c->StartTransform.get();
  const engine::Object* end = c->EndTransform.get();
  auto* physics = engine().module<engine::Physics>();
  if (!muzzle || !end || !physics) return hide();
  const engine::Vec3 from = muzzle->transform().position();
  const engine::Vec3 toward = end->transform().position() - from;
  if (toward.length() <= 0) return hide();
  // The very ray a shot casts, so the line ends where a shot would catch.
  const auto hit = physics->raycast(from, toward, RotateCannon::kRayLength);
  Shown now{from, {}, hit.has_value()};
  now.to = hit ? hit->point : from + toward.normalized() * kDrawnReach;
  place(now);
}

void AimLine::place(const Shown& s) {
  shown_ = s;
  if (!line_ || !lineRim_ || !mark_ || !markRim_) return;
  const float fade = s.hit ? 1.0f : kMissFade;
  setEnds(*lineRim_, s.from, s.to, kRimWidth, faded(kRim, fade));
  setEnds(*line_, s.from, s.to, kLineWidth, faded(kCore, fade));
  if (!s.hit) {
    mark_->width = markRim_->width = 0;
    return;
  }
  const engine::Vec3 along = (s.to - s.from).normalized();
  const engine::Vec3 across{-along.y, along.x, 0};
  const engine::Vec3 at = s.to - along * kMarkSetBack;
  const engine::Vec3 half = across * (kMarkLength / 2);
  const engine::Vec3 rimHalf = across * (kMarkLength / 2 + kMarkRim);
  setEnds(*markRim_, at - rimHalf, at + rimHalf, kMarkWidth + 2 * kMarkRim, kRim);
  setEnds(*mark_, at - half, at + half, kMarkWidth, kCore);
}

}  // namespace game
