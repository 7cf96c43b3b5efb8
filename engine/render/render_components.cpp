/*
 * Gives the scene loader the names and JSON fields of six render components, so scene data can
 * fill them in. Most fields are bound straight to a member; those that need a check or an asset
 * lookup go through a small function that reads the JSON itself. The lookup of the main camera
 * lives here too.
 */
#include "engine/render/render_components.h"

#include <nlohmann/json.hpp>

#include "engine/assets/registry.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite.h"
#include "engine/render/text_label.h"
#include "engine/assets/texture.h"

// This specialisation has to stand before registerRenderComponents, which is where the registry
// first needs the names to read Sprite's extend field.
template <>
struct engine::EnumNames<engine::Sprite::Extend> {
  static const std::vector<std::pair<std::string, int>>& names() {
    static const std::vector<std::pair<std::string, int>> n = {
        {"none", 0}, {"sideways", 1}, {"everywhere", 2}};
    return n;
  }
};

namespace engine {

Camera* Camera::main(Engine& engine) {
  // The tag alone is not enough: the test skips tagged objects that carry no Camera. With no match
  // the result is null, so callers must check it.
  Object* o = engine.findWithTag(
      "MainCamera", [](const Object& c) { return c.getComponent<Camera>() != nullptr; });
  return o ? o->getComponent<Camera>() : nullptr;
}

void registerRenderComponents(ComponentRegistry& r) {
  r.add<Camera>("Camera")
      .field("orthographicSize", &Camera::orthographicSize)
      .field("background", &Camera::background);
  r.add<Sprite>("Sprite")
      .custom("art", [](Sprite& sp, const nlohmann::json& j,
                        LoadContext& ctx) { readAssetName<Texture>(j, sp.art, ctx); })
      .field("size", &Sprite::size)
      .field("tint", &Sprite::tint)
      .field("order", &Sprite::order)
      .field("extend", &Sprite::extend);
  r.add<LineRenderer>("LineRenderer")
      .custom("points",
              [](LineRenderer& l, const nlohmann::json& j, LoadContext& ctx) {
                std::vector<Vec3> pts;
                readField(j, pts, ctx);
                // The count is checked before the two elements are read, so a list of one or three
                // points is reported rather than indexed.
                if (pts.size() != 2) ctx.fail("a line takes exactly 2 points");
                l.points = {pts[0], pts[1]};
              })
      .field("width", &LineRenderer::width)
      .field("color", &LineRenderer::color)
      .field("endColor", &LineRenderer::endColor)
      .field("order", &LineRenderer::order);
  r.add<TextLabel>("TextLabel")
      .field("text", &TextLabel::text)
      .field("size", &TextLabel::size)
      .field("color", &TextLabel::color)
      .field("bold", &TextLabel::bold)
      .field("order", &TextLabel::order);
  r.add<Animator>("Animator")
      .custom("states",
              [](Animator& a, const nlohmann::json& j, LoadContext& ctx) {
                // Without this check a JSON array would be walked too, with its indices "0", "1"
                // taken as the state values.
                if (!j.is_object()) ctx.fail("expected an object of value: art");
                for (const auto& [k, v] : j.items()) {
                  std::string art;
                  readAssetName<Texture>(v, art, ctx);
                  // A value already in the map has its art replaced, and other entries stay.
                  a.states[k] = std::move(art);
                }
              })
      .field("parameter", &Animator::parameter);
  r.add<ParticleEffect>("ParticleEffect")
      .field("count", &ParticleEffect::count)
      .field("speed", &ParticleEffect::speed)
      .field("lifetime", &ParticleEffect::lifetime)
      .field("size", &ParticleEffect::size)
      .field("gravity", &ParticleEffect::gravity)
      .field("color", &ParticleEffect::color)
      .field("endColor", &ParticleEffect::endColor)
      .field("looping", &ParticleEffect::looping);
}

}  // namespace engine
