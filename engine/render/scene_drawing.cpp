#include "engine/render/scene_drawing.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "engine/assets/asset_library.h"
#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/draw/frame.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/text_label.h"
#include "engine/render/world_view.h"

namespace engine {
namespace {

constexpr const char* kLabelFont = "DejaVu Sans:style=Bold";
constexpr const char* kLabelFontRegular = "DejaVu Sans";
// An edge of a backdrop this close to the output's edge reaches it: the camera puts the scene's
// box on the output's edge give or take rounding, and the drawn rectangle goes to whole pixels.
constexpr float kEdgeSlack = 0.5f;
// How far past the output's edge an extended backdrop's short ends go, of the output's size.
constexpr float kRimOverhang = 0.02f;
// Past this a backdrop is not grown further: it lies nearly off the output anyway.
constexpr float kMostGrowth = 16;

/// The world rotation about z in degrees, counter-clockwise: where the object's x axis points.
float zAngle(const Quat& q) {
  const Vec3 x = q.rotate({1, 0, 0});
  if (std::abs(x.x) < 1e-6f && std::abs(x.y) < 1e-6f) return 0;
  return std::atan2(x.y, x.x) * kRadToDeg;
}

std::uint8_t flipOf(const Vec3& scale) {
  return static_cast<std::uint8_t>((scale.x < 0 ? DrawCommand::kFlipAcross : 0) |
                                   (scale.y < 0 ? DrawCommand::kFlipUpsideDown : 0));
}

/// A band of `half` pixels either side of the segment a to b, its colour running from c0 to c1.
/// Made of a row of short quads: SDL's software renderer tests every pixel of a triangle's
/// bounding box, which for one long slanted quad is most of the screen.
void addBand(DrawList& list, Vec2 a, Vec2 b, float half, ColorBytes c0, ColorBytes c1) {
  constexpr float kPiece = 24;  // pixels of length per quad
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::hypot(dx, dy);
  const float nx = -dy / len * half, ny = dx / len * half;
  const int pieces = std::clamp(static_cast<int>(std::ceil(len / kPiece)), 1, 256);
  DrawCommand& c = list.add(DrawCommand::Kind::Geometry);
  c.first = static_cast<std::uint32_t>(list.vertices.size());
  c.firstIndex = static_cast<std::uint32_t>(list.indices.size());
  auto mix = [](std::uint8_t from, std::uint8_t to, float t) {
    return static_cast<std::uint8_t>(
        std::lround(static_cast<float>(from) + (static_cast<float>(to) - from) * t));
  };
  for (int i = 0; i <= pieces; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(pieces);
    const Vec2 p{a.x + dx * t, a.y + dy * t};
    const ColorBytes col{mix(c0.r, c1.r, t), mix(c0.g, c1.g, t), mix(c0.b, c1.b, t),
                         mix(c0.a, c1.a, t)};
    list.vertices.push_back({{p.x + nx, p.y + ny}, col});
    list.vertices.push_back({{p.x - nx, p.y - ny}, col});
    if (i == 0) continue;
    const int k = 2 * i;
    for (const int j : {k - 2, k - 1, k + 1, k - 2, k + 1, k}) list.indices.push_back(j);
  }
  c.count = static_cast<std::uint32_t>(list.vertices.size()) - c.first;
  c.indexCount = static_cast<std::uint32_t>(list.indices.size()) - c.firstIndex;
}

/// The SVG text with every colour white and nothing see-through: the picture's shape alone.
std::string silhouetteSvg(const std::string& svg) {
  static const std::regex colour(R"re(="#[0-9a-fA-F]{3,8}")re");
  static const std::regex opacity(R"re(\s(stop-|fill-|stroke-)?opacity="[^"]*")re");
  return std::regex_replace(std::regex_replace(svg, colour, "=\"#ffffff\""), opacity, "");
}

struct Box {
  float x, y, w, h;
};

/// Where an upright backdrop sprite drawn at `at` goes so that it covers the output (see
/// Sprite::Extend); `at` itself where it covers already. The ends that reach the output's edges
/// stay where they are, and those that fall short go a little past them, so the picture's own
/// rim (an outline along its border) stays off the screen. `sideways` stretches the picture
/// across only; `everywhere` grows it evenly about its bottom edge where that reaches the
/// output's bottom (the scenery stands on the ground), else about an edge that reaches, else
/// about its middle. A moved rectangle goes out to whole pixels, as SDL's software renderer cuts
/// a copy down to them.
Box extendToCover(const Box& at, Sprite::Extend how, float outputW, float outputH) {
  const float left = at.x, right = at.x + at.w, top = at.y, bottom = at.y + at.h;
  const bool toLeft = left <= kEdgeSlack, toRight = right >= outputW - kEdgeSlack;
  const bool toTop = top <= kEdgeSlack, toBottom = bottom >= outputH - kEdgeSlack;
  const bool onOutput = right > 0 && left < outputW && bottom > 0 && top < outputH;
  if (how == Sprite::Extend::none || !onOutput || !(at.w > 0) || !(at.h > 0)) return at;
  if (toLeft && toRight && (how == Sprite::Extend::sideways || (toTop && toBottom))) return at;

  const float padX = kRimOverhang * outputW, padY = kRimOverhang * outputH;
  const float wantLeft = toLeft ? left : -padX, wantRight = toRight ? right : outputW + padX;
  const float wantTop = toTop ? top : -padY, wantBottom = toBottom ? bottom : outputH + padY;
  float x0 = wantLeft, x1 = wantRight, y0 = top, y1 = bottom;
  if (how == Sprite::Extend::everywhere) {
    const float ax = toLeft && !toRight ? left : toRight && !toLeft ? right : (left + right) / 2;
    const float ay = toBottom ? bottom : toTop ? top : (top + bottom) / 2;
    // The least even growth about the anchor that takes both ends where they must get to.
    const auto growth = [](float anchor, float low, float high, float wantLow, float wantHigh) {
      float k = 1;
      if (anchor > low) k = std::max(k, (anchor - wantLow) / (anchor - low));
      if (high > anchor) k = std::max(k, (wantHigh - anchor) / (high - anchor));
      return k;
    };
    const float k = std::min(std::max(growth(ax, left, right, wantLeft, wantRight),
                                      growth(ay, top, bottom, wantTop, wantBottom)),
                             kMostGrowth);
    x0 = ax - (ax - left) * k;
    x1 = ax + (right - ax) * k;
    y0 = ay - (ay - top) * k;
    y1 = ay + (bottom - ay) * k;
  }
  x0 = std::floor(x0), x1 = std::ceil(x1), y0 = std::floor(y0), y1 = std::ceil(y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

SceneDrawing::SceneDrawing(Engine& engine, AssetLibrary& assets)
    : engine_(engine), assets_(assets), diagnostics_(standardErrorLog()) {}

SceneDrawing::~SceneDrawing() = default;

const std::shared_ptr<const Texture>& SceneDrawing::picture(const std::string& art) {
  if (const auto it = art_.find(art); it != art_.end()) return it->second;
  std::shared_ptr<const Texture> found;
  try {
    found = assets_.get<Texture>(art);
  } catch (const std::exception& e) {
    diagnostics_->write(e.what());  // once per name: the failure is remembered
  }
  return art_.emplace(art, std::move(found)).first->second;
}

const std::shared_ptr<const Texture>& SceneDrawing::silhouette(
    const std::shared_ptr<const Texture>& pic) {
  if (const auto it = silhouettes_.find(pic->name()); it != silhouettes_.end()) return it->second;
  auto shape = std::make_shared<const Texture>(
      pic->name() + "#silhouette", silhouetteSvg(pic->svg()), pic->width(), pic->height());
  return silhouettes_.emplace(pic->name(), std::move(shape)).first->second;
}

bool SceneDrawing::outlined(const Object& object) const {
  return std::any_of(emphasis_.outlineTags.begin(), emphasis_.outlineTags.end(),
                     [&](const std::string& tag) { return object.compareTag(tag); });
}

void SceneDrawing::drawWorld(Frame& frame) {
  // A screen has no see-through parts: the background is always opaque.
  if (const Camera* camera = Camera::main(engine_)) frame.setBackground(camera->background);
  const auto found = WorldView::of(engine_, frame.width(), frame.height());
  if (!found) return;
  const WorldView& view = *found;

  items_.clear();
  for (const auto& o : engine_.objects()) {
    // Objects destroyed this frame are gone from the picture already.
    if (!o->activeInHierarchy() || o->destroying()) continue;
    for (const auto& c : o->components()) {
      const std::size_t at = items_.size();
      if (auto* s = dynamic_cast<Sprite*>(c.get()))
        items_.push_back({s->order, 0, at, o.get(), s});
      else if (auto* l = dynamic_cast<LineRenderer*>(c.get()))
        items_.push_back({l->order, 1, at, o.get(), l});
      else if (auto* t = dynamic_cast<TextLabel*>(c.get()))
        items_.push_back({t->order, 2, at, o.get(), t});
    }
  }
  // Ties keep the scene's order (a stable sort without the room a stable sort asks for).
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    return a.layer != b.layer ? a.layer < b.layer : a.index < b.index;
  });

  DrawList& list = frame.own(DrawLayer::World);
  const float steps = frame.angleSteps();
  bool shaded = emphasis_.shade.a <= 0;
  const auto shade = [&] {
    DrawCommand& c = list.add(DrawCommand::Kind::Shade);
    c.color = emphasis_.shade;
    shaded = true;
  };
  for (const Item& item : items_) {
    if (!shaded && item.order >= emphasis_.shadeFromOrder) shade();
    const Transform& t = item.object->transform();
    if (item.layer == 0) {
      const auto& sprite = static_cast<const Sprite&>(*item.component);
      const Vec3 scale = t.lossyScale();
      if (scale.x == 0 || scale.y == 0 || sprite.tint.a <= 0) continue;
      const std::string* art = &sprite.art;
      if (const auto* anim = item.object->getComponent<Animator>()) {
        const auto it = anim->states.find(std::to_string(anim->getInteger(anim->parameter)));
        if (it != anim->states.end()) art = &it->second;
      }
      if (art->empty()) continue;
      const auto& pic = picture(*art);
      if (!pic) continue;
      float w = std::abs(sprite.size.x * scale.x) * view.ppu;
      float h = std::abs(sprite.size.y * scale.y) * view.ppu;
      if (w < 0.5f || h < 0.5f) continue;
      Vec2 centre = view.toScreen(t.position());
      float degrees = zAngle(t.rotation());
      // Turning in steps, a picture turning slowly (a paused level creeping on) is drawn anew
      // only when the step changes.
      if (steps > 0) degrees = std::round(degrees * steps) / steps;
      if (sprite.extend != Sprite::Extend::none && std::abs(degrees) < 0.01f) {
        const Box at = extendToCover({centre.x - w / 2, centre.y - h / 2, w, h}, sprite.extend,
                                     view.outputW, view.outputH);
        centre = {at.x + at.w / 2, at.y + at.h / 2};
        w = at.w;
        h = at.h;
      }
      if (!view.visible(centre, std::hypot(w, h) / 2)) continue;
      if (!emphasis_.outlineTags.empty() && outlined(*item.object)) {
        // The shape moved a little in eight directions: an even band around its edge, the
        // outer colour's wider than the inner's.
        const auto& shape = silhouette(pic);
        const Vec2 unit{std::abs(scale.x) * view.ppu, std::abs(scale.y) * view.ppu};
        for (const auto& [grow, colour] : {std::pair{emphasis_.outerGrow, emphasis_.outer},
                                           std::pair{emphasis_.innerGrow, emphasis_.inner}}) {
          for (int k = 0; k < 8; ++k) {
            const float angle = static_cast<float>(k) * kPi / 4;
            DrawCommand& c = list.add(DrawCommand::Kind::Picture);
            c.texture = shape;
            c.color = colour;
            c.centre = {centre.x + std::cos(angle) * grow * unit.x,
                        centre.y + std::sin(angle) * grow * unit.y};
            c.size = {w, h};
            c.degrees = degrees;
            c.flip = flipOf(scale);
          }
        }
      }
      DrawCommand& c = list.add(DrawCommand::Kind::Picture);
      c.texture = pic;
      c.color = sprite.tint;
      c.centre = centre;
      c.size = {w, h};
      c.degrees = degrees;
      c.flip = flipOf(scale);
    } else if (item.layer == 1) {
      const auto& line = static_cast<const LineRenderer&>(*item.component);
      const Vec2 a = view.toScreen(line.points[0]), b = view.toScreen(line.points[1]);
      const float len = std::hypot(b.x - a.x, b.y - a.y);
      if (len < 1e-3f || line.width <= 0) continue;
      const float half = std::max(line.width * view.ppu, 1.0f) / 2;
      addBand(list, a, b, half, colorBytes(line.color), colorBytes(line.endColor));
    } else {
      const auto& label = static_cast<const TextLabel&>(*item.component);
      const Vec3 scale = t.lossyScale();
      if (label.text.empty() || scale.x == 0 || scale.y == 0 || label.color.a <= 0) continue;
      const float px = label.size * std::abs(scale.y) * view.ppu;
      if (px < 1) continue;
      DrawCommand& c = list.add(DrawCommand::Kind::Label);
      c.text = label.text;
      c.font = label.bold ? kLabelFont : kLabelFontRegular;
      c.fontPixels = px;
      c.color = label.color;
      c.centre = view.toScreen(t.position());
      c.widthScale = std::abs(scale.x / scale.y);
      c.degrees = zAngle(t.rotation());
      c.flip = flipOf(scale);
    }
  }
  if (!shaded) shade();  // nothing of the field: the whole scene is backdrop
}

}  // namespace engine
