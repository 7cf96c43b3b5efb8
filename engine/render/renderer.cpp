#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/assets/asset_library.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/gui/draw_list.h"
#include "engine/gui/gui.h"
#include "engine/gui/screen_notice.h"
#include "engine/gui/style.h"
#include "engine/gui/text_fit.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/render/font_library.h"
#include "engine/render/frame_signature.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/png_writer.h"
#include "engine/render/renderer_choice.h"
#include "engine/render/rotation_cache.h"
#include "engine/render/sdl_ptr.h"
#include "engine/render/sprite.h"
#include "engine/render/text_cache.h"
#include "engine/render/text_label.h"
#include "engine/assets/texture.h"
#include "engine/render/texture_cache.h"
#include "engine/tween/tweens.h"
#include "engine/widgets/widget_canvas.h"

namespace engine {
namespace {

constexpr const char* kLabelFont = "DejaVu Sans:style=Bold";
constexpr const char* kLabelFontRegular = "DejaVu Sans";
// Angles a picture is turned at by the software renderer, per degree.
constexpr float kSoftwareAngleSteps = 4;
// An edge of a backdrop this close to the output's edge reaches it: the camera puts the scene's
// box on the output's edge give or take rounding, and the drawn rectangle goes to whole pixels.
constexpr float kEdgeSlack = 0.5f;
// How far past the output's edge an extended backdrop's short ends go, of the output's size.
constexpr float kRimOverhang = 0.02f;
// Past this a backdrop is not grown further: it lies nearly off the output anyway.
constexpr float kMostGrowth = 16;

std::shared_ptr<Log> standardErrorLog() {
  auto log = std::make_shared<Log>();
  log->setSink([](std::string_view line) {
    std::fprintf(stderr, "candybeam: %.*s\n", static_cast<int>(line.size()), line.data());
  });
  return log;
}

/// GL_RENDERER of the current context when SDL's renderer of that name draws through OpenGL
/// (it leaves its context current); empty otherwise.
std::string glRendererName(const std::string& sdlRendererName) {
  if (sdlRendererName.rfind("opengl", 0) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

Uint8 toByte(float v) { return static_cast<Uint8>(std::clamp(std::lround(v * 255.0f), 0L, 255L)); }
SDL_Color toSdl(const Color& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

void tint(SDL_Texture* t, const Color& c) {
  SDL_SetTextureColorMod(t, toByte(c.r), toByte(c.g), toByte(c.b));
  SDL_SetTextureAlphaMod(t, toByte(c.a));
}

/// The world rotation about z in degrees, counter-clockwise: where the object's x axis points.
float zAngle(const Quat& q) {
  const Vec3 x = q.rotate({1, 0, 0});
  if (std::abs(x.x) < 1e-6f && std::abs(x.y) < 1e-6f) return 0;
  return std::atan2(x.y, x.x) * kRadToDeg;
}

/// Copies a texture centred on `centre`, turned counter-clockwise by `degrees` (screen y down).
void drawCentred(SDL_Renderer* r, SDL_Texture* t, int srcW, int srcH, SDL_FPoint centre, float w,
                 float h, float degrees, SDL_RendererFlip flip) {
  const SDL_Rect src{0, 0, srcW, srcH};
  const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
  if (std::abs(degrees) < 0.01f && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(r, t, &src, &dst);
  else
    SDL_RenderCopyExF(r, t, &src, &dst, -static_cast<double>(degrees), nullptr, flip);
}

/// A band of `half` pixels either side of the segment a to b, its colour running from c0 to c1.
/// Drawn as a row of short quads: SDL's software renderer tests every pixel of a triangle's
/// bounding box, which for one long slanted quad is most of the screen.
void drawBand(SDL_Renderer* r, SDL_FPoint a, SDL_FPoint b, float half, SDL_Color c0, SDL_Color c1,
              std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
  constexpr float kPiece = 24;  // pixels of length per quad
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::hypot(dx, dy);
  const float nx = -dy / len * half, ny = dx / len * half;
  const int pieces = std::clamp(static_cast<int>(std::ceil(len / kPiece)), 1, 256);
  v.clear();
  idx.clear();
  auto mix = [](Uint8 from, Uint8 to, float t) {
    return static_cast<Uint8>(std::lround(static_cast<float>(from) + (static_cast<float>(to) - from) * t));
  };
  for (int i = 0; i <= pieces; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(pieces);
    const SDL_FPoint p{a.x + dx * t, a.y + dy * t};
    const SDL_Color c{mix(c0.r, c1.r, t), mix(c0.g, c1.g, t), mix(c0.b, c1.b, t), mix(c0.a, c1.a, t)};
    v.push_back({{p.x + nx, p.y + ny}, c, {0, 0}});
    v.push_back({{p.x - nx, p.y - ny}, c, {0, 0}});
    if (i == 0) continue;
    const int k = 2 * i;
    for (const int j : {k - 2, k - 1, k + 1, k - 2, k + 1, k}) idx.push_back(j);
  }
  SDL_RenderGeometry(r, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

/// Where an upright backdrop sprite drawn at `at` goes so that it covers the output (see
/// Sprite::Extend); `at` itself where it covers already. The ends that reach the output's edges
/// stay where they are, and those that fall short go a little past them, so the picture's own
/// rim (an outline along its border) stays off the screen. `sideways` stretches the picture
/// across only; `everywhere` grows it evenly about its bottom edge where that reaches the
/// output's bottom (the scenery stands on the ground), else about an edge that reaches, else
/// about its middle. A moved rectangle goes out to whole pixels, as SDL's software renderer cuts
/// a copy down to them.
SDL_FRect extendToCover(const SDL_FRect& at, Sprite::Extend how, float outputW, float outputH) {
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

struct Renderer::View {
  float cx = 0, cy = 0;            // camera position in the world
  float ppu = 1;                   // pixels per world unit
  float centreX = 0, centreY = 0;  // where the camera looks, in output pixels
  float outputW = 0, outputH = 0;  // the whole output in pixels
  [[nodiscard]] SDL_FPoint toScreen(const Vec3& p) const {
    return {centreX + (p.x - cx) * ppu, centreY - (p.y - cy) * ppu};
  }
  /// Whether a circle of that radius (pixels) around p touches the screen.
  [[nodiscard]] bool visible(SDL_FPoint p, float radius) const {
    return p.x + radius >= 0 && p.x - radius <= outputW && p.y + radius >= 0 &&
           p.y - radius <= outputH;
  }
};

/// Vertices and indices handed to SDL, kept between frames so drawing allocates nothing.
struct Renderer::Geometry {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

static_assert(RotationCache::kKeepFrames < TextureCache::kKeepFrames,
              "a turned picture must go before the raster it was turned from");

struct Renderer::Device {
  SdlSurfacePtr surface;  // offscreen only
  SdlRendererPtr owned;
  SDL_Renderer* sdl = nullptr;  // null once released
};

struct Renderer::Item {
  int order = 0;
  int layer = 0;  // sprites 0, lines 1, labels 2
  Object* object = nullptr;
  Component* component = nullptr;
};

// --- making one ------------------------------------------------------------------------------

std::unique_ptr<Renderer> Renderer::offscreen(Engine& engine, AssetLibrary& assets, int width,
                                              int height) {
  return offscreen(engine, assets, width, height, nullptr);
}

std::unique_ptr<Renderer> Renderer::offscreen(Engine& engine, AssetLibrary& assets, int width,
                                              int height, void* pixels) {
  if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() / 4)
    throw std::runtime_error("offscreen renderer: bad size " + std::to_string(width) + "x" +
                             std::to_string(height));
  SdlSurfacePtr surface(
      pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4,
                                                  SDL_PIXELFORMAT_RGBA32)
             : SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
  if (!surface) throw std::runtime_error(std::string("offscreen surface: ") + SDL_GetError());
  SdlRendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
  if (!renderer) throw std::runtime_error(std::string("software renderer: ") + SDL_GetError());
  auto device = std::make_unique<Device>();
  device->surface = std::move(surface);
  device->owned = std::move(renderer);
  device->sdl = device->owned.get();
  return std::make_unique<Renderer>(Key(), engine, assets, std::move(device));
}

Renderer::Renderer(Key, Engine& engine, AssetLibrary& assets, std::unique_ptr<Device> device)
    : engine_(engine),
      assets_(assets),
      diagnostics_(standardErrorLog()),
      fonts_(std::make_shared<FontLibrary>(diagnostics_)),
      device_(std::move(device)) {
  init();
}

std::string Renderer::acceleratedGlName(WindowHandle handle) {
  auto* window = static_cast<SDL_Window*>(handle.window);
  SdlRendererPtr probe(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
  if (!probe) return {};
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(probe.get(), &info);
  return glRendererName(info.name ? info.name : "");
}

Renderer::Renderer(Engine& engine, AssetLibrary& assets, WindowHandle handle, RendererChoice choice,
                   std::string_view softwareWhy)
    : engine_(engine),
      assets_(assets),
      diagnostics_(standardErrorLog()),
      fonts_(std::make_shared<FontLibrary>(diagnostics_)),
      device_(std::make_unique<Device>()) {
  auto* window = static_cast<SDL_Window*>(handle.window);
  if (!window) throw std::runtime_error("renderer: no window");
  std::string why;  // why the software renderer draws, for the diagnostics
  if (choice != RendererChoice::Software) {
    device_->owned.reset(
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!device_->owned) why = std::string("no accelerated renderer (") + SDL_GetError() + ")";
  } else {
    why = softwareWhy;
  }
  if (device_->owned) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(device_->owned.get(), &info);
    const std::string name = info.name ? info.name : "?";
    const std::string gl = glRendererName(name);
    if (choice == RendererChoice::Auto && isSoftwareRasteriser(gl)) {
      device_->owned.reset();
      why = name + " draws on the CPU here (" + gl + ")";
    } else {
      diagnostics_->write("renderer: " + name + (gl.empty() ? "" : " (" + gl + ")"));
    }
  }
  if (!device_->owned) {
    device_->owned.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    if (!device_->owned) throw std::runtime_error(std::string("renderer: ") + SDL_GetError());
    diagnostics_->write("renderer: software; " + why);
  }
  device_->sdl = device_->owned.get();
  init();
}

void Renderer::releaseDevice() {
  turned_.reset();
  textures_.reset();
  texts_.reset();
  device_->owned.reset();
  device_->surface.reset();
  device_->sdl = nullptr;
}

void Renderer::init() {
  geometry_ = std::make_unique<Geometry>();
  SDL_SetRenderDrawBlendMode(device_->sdl, SDL_BLENDMODE_BLEND);
  textures_ = std::make_unique<TextureCache>(device_->sdl, *diagnostics_, assets_.pictureCacheFolder());
  texts_ = std::make_unique<TextCache>(device_->sdl, *fonts_);
  // Only SDL's software renderer turns pictures on the CPU at every copy.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(device_->sdl, &info) == 0 && info.name && std::string_view(info.name) == "software")
    turned_ = std::make_unique<RotationCache>(device_->sdl);
  particles_ = engine_.module<ParticleSystem>();
  if (!particles_) particles_ = &engine_.addModule(std::make_unique<ParticleSystem>(engine_));
  if (Gui* gui = engine_.module<Gui>()) installTextMeasure(*gui);
}

Renderer::~Renderer() = default;

int Renderer::width() const {
  if (!device_->sdl) return 0;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(device_->sdl, &w, &h);
  return w;
}

int Renderer::height() const {
  if (!device_->sdl) return 0;
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(device_->sdl, &w, &h);
  return h;
}

long Renderer::rasterisations() const { return textures_ ? textures_->rasterisations() : 0; }

// --- the world -------------------------------------------------------------------------------

void Renderer::render() {
  if (!device_->sdl) return;
  overlayDrawn_ = false;
  // The window draws once it knows whether the picture changed (present()); the world's state
  // is the same then, as only the GUI passes lie between.
  if (skipUnchanged_) {
    worldPending_ = true;
    return;
  }
  drawFrameWorld();
}

std::optional<Renderer::View> Renderer::cameraView() const {
  const Camera* camera = Camera::main(engine_);
  if (!camera || !(camera->orthographicSize > 0)) return std::nullopt;
  const Vec3 at = camera->object().transform().position();
  View view;
  view.cx = at.x;
  view.cy = at.y;
  view.outputW = static_cast<float>(width());
  view.outputH = static_cast<float>(height());
  // The scene's box fits the whole output. A taller output shows more sky: the box stands on
  // its bottom edge, where the ground is. A wider one shows more at the sides, the box centred.
  const float boxHeight = 2 * camera->orthographicSize;
  const bool taller = view.outputW * Camera::kAspectHeight < view.outputH * Camera::kAspectWidth;
  view.ppu = taller ? view.outputW * Camera::kAspectHeight / (boxHeight * Camera::kAspectWidth)
                    : view.outputH / boxHeight;
  view.centreX = view.outputW / 2;
  view.centreY = taller ? view.outputH - boxHeight * view.ppu / 2 : view.outputH / 2;
  return view;
}

void Renderer::drawFrameWorld() {
  SDL_Renderer* r = device_->sdl;
  SDL_RenderSetClipRect(r, nullptr);

  const Camera* camera = Camera::main(engine_);
  // A screen has no see-through parts: the background is always opaque.
  const Color bg = camera ? camera->background : Color{0, 0, 0, 1};
  SDL_SetRenderDrawColor(r, toByte(bg.r), toByte(bg.g), toByte(bg.b), 255);
  SDL_RenderClear(r);

  if (const auto found = cameraView()) {
    const View& view = *found;
    drawWorld(view);
    drawParticles(view);
    drawFade();
    drawDebug(view);
  } else {
    drawFade();
  }
  // The markers are collected anew every frame.
  if (auto* debug = engine_.module<DebugDraw>()) debug->clear();
}

const std::shared_ptr<const Texture>& Renderer::picture(const std::string& art) {
  if (const auto it = art_.find(art); it != art_.end()) return it->second;
  std::shared_ptr<const Texture> found;
  try {
    found = assets_.get<Texture>(art);
  } catch (const std::exception& e) {
    diagnostics_->write(e.what());  // once per name: the failure is remembered
  }
  return art_.emplace(art, std::move(found)).first->second;
}

void Renderer::drawWorld(const View& view) {
  items_.clear();
  for (const auto& o : engine_.objects()) {
    // Objects destroyed this frame are gone from the picture already.
    if (!o->activeInHierarchy() || o->destroying()) continue;
    for (const auto& c : o->components()) {
      if (auto* s = dynamic_cast<Sprite*>(c.get()))
        items_.push_back({s->order, 0, o.get(), s});
      else if (auto* l = dynamic_cast<LineRenderer*>(c.get()))
        items_.push_back({l->order, 1, o.get(), l});
      else if (auto* t = dynamic_cast<TextLabel*>(c.get()))
        items_.push_back({t->order, 2, o.get(), t});
    }
  }
  std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    return a.order != b.order ? a.order < b.order : a.layer < b.layer;
  });

  SDL_Renderer* r = device_->sdl;
  for (const Item& item : items_) {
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
      SDL_FPoint centre = view.toScreen(t.position());
      float degrees = zAngle(t.rotation());
      // Turning on the CPU goes in steps, so a picture turning slowly (a paused level creeping
      // on) is drawn anew only when the step changes.
      if (turned_) degrees = std::round(degrees * kSoftwareAngleSteps) / kSoftwareAngleSteps;
      if (sprite.extend != Sprite::Extend::none && std::abs(degrees) < 0.01f) {
        const SDL_FRect at = extendToCover({centre.x - w / 2, centre.y - h / 2, w, h},
                                           sprite.extend, view.outputW, view.outputH);
        centre = {at.x + at.w / 2, at.y + at.h / 2};
        w = at.w;
        h = at.h;
      }
      if (!view.visible(centre, std::hypot(w, h) / 2)) continue;
      const auto raster = textures_->get(pic, w, h);
      if (!raster.texture) continue;
      tint(raster.texture, sprite.tint);
      const int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
      const bool upright = std::abs(degrees) < 0.01f && flip == 0;
      if (upright || !turned_ ||
          !turned_->draw(raster.texture, raster.width, raster.height, centre, w, h,
                         -static_cast<double>(degrees), flip))
        drawCentred(r, raster.texture, raster.width, raster.height, centre, w, h, degrees,
                    static_cast<SDL_RendererFlip>(flip));
    } else if (item.layer == 1) {
      const auto& line = static_cast<const LineRenderer&>(*item.component);
      const SDL_FPoint a = view.toScreen(line.points[0]), b = view.toScreen(line.points[1]);
      const float dx = b.x - a.x, dy = b.y - a.y;
      const float len = std::hypot(dx, dy);
      if (len < 1e-3f || line.width <= 0) continue;
      const float half = std::max(line.width * view.ppu, 1.0f) / 2;
      drawBand(r, a, b, half, toSdl(line.color), toSdl(line.endColor), geometry_->vertices,
               geometry_->indices);
    } else {
      const auto& label = static_cast<const TextLabel&>(*item.component);
      const Vec3 scale = t.lossyScale();
      if (label.text.empty() || scale.x == 0 || scale.y == 0 || label.color.a <= 0) continue;
      const float px = label.size * std::abs(scale.y) * view.ppu;
      if (px < 1) continue;
      TTF_Font* font = fonts_->font(label.bold ? kLabelFont : kLabelFontRegular,
                                    static_cast<int>(std::lround(px)));
      const auto raster = texts_->get(font, label.text, 0);
      if (!raster.texture) continue;
      // Past the largest font size the text is stretched instead.
      const float grow = px / static_cast<float>(std::min(static_cast<int>(std::lround(px)), FontLibrary::kMaxPixels));
      const float w = static_cast<float>(raster.width) * grow * std::abs(scale.x / scale.y);
      const float h = static_cast<float>(raster.height) * grow;
      const SDL_FPoint centre = view.toScreen(t.position());
      if (!view.visible(centre, std::hypot(w, h) / 2)) continue;
      tint(raster.texture, label.color);
      // Whole pixels keep unrotated text crisp.
      const SDL_FPoint snapped{std::round(centre.x - w / 2) + w / 2, std::round(centre.y - h / 2) + h / 2};
      const int flip = (scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
      drawCentred(r, raster.texture, raster.width, raster.height, snapped, w, h, zAngle(t.rotation()),
                  static_cast<SDL_RendererFlip>(flip));
    }
  }
}

void Renderer::drawParticles(const View& view) {
  const auto& sparks = particles_->particles();
  if (sparks.empty()) return;
  std::vector<SDL_Vertex>& v = geometry_->vertices;
  std::vector<int>& idx = geometry_->indices;
  v.clear();
  idx.clear();
  for (const auto& p : sparks) {
    const float s = p.currentSize() * view.ppu / 2;
    if (s < 0.25f) continue;
    const SDL_FPoint c = view.toScreen(p.position);
    if (!view.visible(c, s)) continue;
    const SDL_Color col = toSdl(p.currentColor());
    if (col.a == 0) continue;
    const int base = static_cast<int>(v.size());
    // A diamond: four corners around the centre.
    v.push_back({{c.x, c.y - s}, col, {0, 0}});
    v.push_back({{c.x + s, c.y}, col, {0, 0}});
    v.push_back({{c.x, c.y + s}, col, {0, 0}});
    v.push_back({{c.x - s, c.y}, col, {0, 0}});
    for (const int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
  }
  if (!v.empty())
    SDL_RenderGeometry(device_->sdl, nullptr, v.data(), static_cast<int>(v.size()), idx.data(),
                       static_cast<int>(idx.size()));
}

void Renderer::drawDebug(const View& view) {
  if (!engine_.debugView()) return;
  const auto* debug = engine_.module<DebugDraw>();
  if (!debug) return;
  constexpr int kSegments = 48;
  SDL_FPoint pts[kSegments + 1];
  for (const auto& s : debug->spheres()) {
    const SDL_FPoint c = view.toScreen(s.center);
    const float radius = s.radius * view.ppu;
    if (radius <= 0 || !view.visible(c, radius)) continue;
    for (int i = 0; i <= kSegments; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / kSegments;
      pts[i] = {c.x + std::cos(a) * radius, c.y + std::sin(a) * radius};
    }
    SDL_SetRenderDrawColor(device_->sdl, toByte(s.color.r), toByte(s.color.g), toByte(s.color.b),
                           toByte(s.color.a));
    SDL_RenderDrawLinesF(device_->sdl, pts, kSegments + 1);
  }
}

void Renderer::drawFade() {
  const auto* tweens = engine_.module<Tweens>();
  if (!tweens) return;
  const float alpha = tweens->cameraFade().alpha();
  if (alpha <= 0) return;
  SDL_SetRenderDrawColor(device_->sdl, 0, 0, 0, toByte(alpha));
  SDL_RenderFillRect(device_->sdl, nullptr);
}

// --- the GUI ---------------------------------------------------------------------------------

void Renderer::drawOverlay() {
  if (overlayDrawn_ || !device_->sdl) return;
  overlayDrawn_ = true;
  if (worldPending_) {
    worldPending_ = false;
    drawFrameWorld();
  }
  // The widgets lie under the immediate-mode GUI: the level's overlay stays on top.
  if (const auto* widgets = engine_.module<WidgetCanvas>()) drawGui(widgets->drawList());
  if (const Gui* gui = engine_.module<Gui>()) drawGui(gui->drawList());
  if (const auto* notice = engine_.module<ScreenNotice>()) drawGui(notice->drawList());
  textures_->endFrame();
  texts_->endFrame();
  if (turned_) turned_->endFrame();
}

bool Renderer::present() {
  if (!device_->sdl) return false;
  if (skipUnchanged_) {
    const std::uint64_t now = signature();
    if (!overlayDrawn_ && !stale_ && now == shown_) {
      overlayDrawn_ = true;
      worldPending_ = false;
      if (auto* debug = engine_.module<DebugDraw>()) debug->clear();
      return false;
    }
    shown_ = now;
    stale_ = false;
  }
  drawOverlay();
  SDL_RenderPresent(device_->sdl);
  return true;
}

void Renderer::setSkipUnchangedFrames(bool skip) {
  skipUnchanged_ = skip;
  stale_ = true;
}

std::uint64_t Renderer::signature() const {
  // Everything in output pixels, to a quarter of one, and colours in bytes: what moves less
  // than that between frames (a paused level creeping on in slow motion) draws the same.
  FrameSignature sig;
  const auto quarter = [&](float v) { sig.add(static_cast<int>(std::lround(v * 4))); };
  const auto point = [&](SDL_FPoint p) { quarter(p.x), quarter(p.y); };
  const auto colour = [&](const Color& c) {
    const SDL_Color b = toSdl(c);
    sig.add(static_cast<int>(b.r) | b.g << 8 | b.b << 16 | b.a << 24);
  };
  const auto angle = [&](const Quat& q) { sig.add(static_cast<int>(std::lround(zAngle(q) * 20))); };
  sig.add(width()), sig.add(height());
  const Camera* camera = Camera::main(engine_);
  if (camera) colour(camera->background);
  if (const auto found = cameraView()) {
    const View& view = *found;
    // What drawWorld reads, in the order it finds it.
    for (const auto& o : engine_.objects()) {
      if (!o->activeInHierarchy() || o->destroying()) continue;
      const Transform& t = o->transform();
      for (const auto& c : o->components()) {
        if (const auto* sprite = dynamic_cast<const Sprite*>(c.get())) {
          sig.add(static_cast<const void*>(sprite));
          sig.add(sprite->order), colour(sprite->tint);
          sig.add(static_cast<int>(sprite->extend));
          std::string_view art = sprite->art;
          if (const auto* anim = o->getComponent<Animator>()) {
            const auto it = anim->states.find(std::to_string(anim->getInteger(anim->parameter)));
            if (it != anim->states.end()) art = it->second;
          }
          sig.add(art);
          const Vec3 scale = t.lossyScale();
          const float w = sprite->size.x * scale.x * view.ppu, h = sprite->size.y * scale.y * view.ppu;
          if (turned_) {
            // SDL's software renderer copies to whole pixels, cutting the corner and the size
            // down: a picture that moved less than that is drawn on the same pixels.
            const SDL_FPoint at = view.toScreen(t.position());
            sig.add(static_cast<int>(at.x - std::abs(w) / 2)), sig.add(static_cast<int>(at.y - std::abs(h) / 2));
            sig.add(static_cast<int>(w)), sig.add(static_cast<int>(h));
            sig.add(static_cast<int>(std::lround(zAngle(t.rotation()) * kSoftwareAngleSteps)));
            continue;
          }
          quarter(w), quarter(h);
        } else if (const auto* line = dynamic_cast<const LineRenderer*>(c.get())) {
          sig.add(static_cast<const void*>(line));
          sig.add(line->order);
          point(view.toScreen(line->points[0])), point(view.toScreen(line->points[1]));
          quarter(line->width * view.ppu), colour(line->color), colour(line->endColor);
          continue;  // drawn where its points are, wherever the object is
        } else if (const auto* label = dynamic_cast<const TextLabel*>(c.get())) {
          sig.add(static_cast<const void*>(label));
          sig.add(label->order), sig.add(std::string_view(label->text)), sig.add(label->bold);
          colour(label->color);
          const Vec3 scale = t.lossyScale();
          quarter(label->size * scale.x * view.ppu), quarter(label->size * scale.y * view.ppu);
        } else {
          continue;
        }
        point(view.toScreen(t.position())), angle(t.rotation());
      }
    }
    for (const auto& p : particles_->particles()) {
      point(view.toScreen(p.position)), quarter(p.currentSize() * view.ppu), colour(p.currentColor());
    }
    sig.add(engine_.debugView());
    if (const auto* debug = engine_.module<DebugDraw>(); debug && engine_.debugView())
      for (const auto& sphere : debug->spheres())
        point(view.toScreen(sphere.center)), quarter(sphere.radius * view.ppu), colour(sphere.color);
  }
  if (const auto* tweens = engine_.module<Tweens>()) sig.add(toByte(tweens->cameraFade().alpha()));
  auto addList = [&](const DrawList& list) {
    sig.add(static_cast<int>(list.commands.size()));
    for (const DrawCommand& c : list.commands) {
      sig.add(static_cast<int>(c.kind)), sig.add(c.rect), sig.add(c.color);
      sig.add(static_cast<const void*>(c.texture.get()));
      sig.add(std::string_view(c.text)), sig.add(std::string_view(c.font));
      sig.add(c.fontPixels), sig.add(static_cast<int>(c.alignment)), sig.add(c.wordWrap);
      sig.add(c.shrinkToFit), sig.add(std::string_view(c.fitGroup));
    }
  };
  if (const auto* widgets = engine_.module<WidgetCanvas>()) addList(widgets->drawList());
  if (const Gui* gui = engine_.module<Gui>()) addList(gui->drawList());
  if (const auto* notice = engine_.module<ScreenNotice>()) addList(notice->drawList());
  return sig.value();
}

namespace {

TextCache::Align textAlign(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return TextCache::Align::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return TextCache::Align::Right;
    default:
      return TextCache::Align::Left;
  }
}

}  // namespace

void Renderer::drawGui(const DrawList& list) {
  if (!device_->sdl) return;
  SDL_RenderSetClipRect(device_->sdl, nullptr);
  SDL_SetRenderDrawBlendMode(device_->sdl, SDL_BLENDMODE_BLEND);
  // Measured with the rasters the texts are drawn with, so a fitted text is made only once.
  const std::vector<int> pixels =
      fittedTextSizes(list, [this](const DrawCommand& c, int size, int wrap) {
        const auto raster =
            texts_->get(fonts_->font(c.font, size), c.text, wrap, textAlign(c.alignment));
        return Vec2{static_cast<float>(raster.width), static_cast<float>(raster.height)};
      });
  for (std::size_t i = 0; i < list.commands.size(); ++i)
    drawGuiCommand(list.commands[i], pixels[i]);
}

void Renderer::drawGuiCommand(const DrawCommand& c, int textPixels) {
  SDL_Renderer* r = device_->sdl;
  const SDL_FRect dst{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
  if (!(dst.w > 0) || !(dst.h > 0) || c.color.a <= 0) return;
  switch (c.kind) {
    case DrawCommand::Kind::FillRect:
      SDL_SetRenderDrawColor(r, toByte(c.color.r), toByte(c.color.g), toByte(c.color.b), toByte(c.color.a));
      SDL_RenderFillRectF(r, &dst);
      break;
    case DrawCommand::Kind::Texture: {
      if (!c.texture) return;
      const auto raster = textures_->get(c.texture, dst.w, dst.h);
      if (!raster.texture) return;
      tint(raster.texture, c.color);
      const SDL_Rect src{0, 0, raster.width, raster.height};
      SDL_RenderCopyF(r, raster.texture, &src, &dst);
      break;
    }
    case DrawCommand::Kind::Text:
      drawGuiText(c, textPixels);
      break;
  }
}

void Renderer::drawGuiText(const DrawCommand& c, int pixels) {
  if (c.text.empty() || pixels < 1) return;
  const float x0 = c.rect.x, y0 = c.rect.y, w = c.rect.width, h = c.rect.height;

  int column = 0, row = 0;  // 0 left/upper, 1 centre/middle, 2 right/lower
  switch (c.alignment) {
    case TextAnchor::UpperLeft: break;
    case TextAnchor::UpperCenter: column = 1; break;
    case TextAnchor::UpperRight: column = 2; break;
    case TextAnchor::MiddleLeft: row = 1; break;
    case TextAnchor::MiddleCenter: column = 1; row = 1; break;
    case TextAnchor::MiddleRight: column = 2; row = 1; break;
    case TextAnchor::LowerLeft: row = 2; break;
    case TextAnchor::LowerCenter: column = 1; row = 2; break;
    case TextAnchor::LowerRight: column = 2; row = 2; break;
  }
  const auto align = textAlign(c.alignment);
  // Longer words (another language's) come here already shrunk to fit their box.
  const int wrap = c.wordWrap ? std::max(1, static_cast<int>(std::floor(w))) : 0;
  const auto raster = texts_->get(fonts_->font(c.font, pixels), c.text, wrap, align);
  if (!raster.texture) return;

  const auto tw = static_cast<float>(raster.width), th = static_cast<float>(raster.height);
  const float x = column == 0 ? x0 : column == 1 ? x0 + (w - tw) / 2 : x0 + w - tw;
  const float y = row == 0 ? y0 : row == 1 ? y0 + (h - th) / 2 : y0 + h - th;
  // A single line overflows its rectangle, anchored by the alignment, as labels do (a level
  // name is longer than its box); wrapped text stays inside. Whole pixels keep it crisp.
  const SDL_FRect dst{std::round(x), std::round(y), tw, th};
  tint(raster.texture, c.color);
  if (c.wordWrap) {
    const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
    const SDL_Rect box{left, top, static_cast<int>(std::ceil(x0 + w)) - left,
                       static_cast<int>(std::ceil(y0 + h)) - top};
    SDL_RenderSetClipRect(device_->sdl, &box);
  }
  SDL_RenderCopyF(device_->sdl, raster.texture, nullptr, &dst);
  if (c.wordWrap) SDL_RenderSetClipRect(device_->sdl, nullptr);
}

Vec2 Renderer::measureText(std::string_view text, const GuiStyle& style) const {
  return fonts_->measure(text, style.font, static_cast<int>(std::lround(style.fontSize)));
}

void Renderer::installTextMeasure(Gui& gui) const {
  // The measure shares the fonts, not the renderer: it stays valid whichever goes first.
  gui.setTextMeasure([fonts = fonts_](std::string_view text, const GuiStyle& style) {
    return fonts->measure(text, style.font, static_cast<int>(std::lround(style.fontSize)));
  });
}

// --- reading the frame back ------------------------------------------------------------------

Image Renderer::readPixels() {
  drawOverlay();
  if (!device_->sdl) throw std::runtime_error("reading the frame: the renderer has been released");
  static_assert(sizeof(Rgba) == 4);
  Image img;
  img.width = width();
  img.height = height();
  img.pixels.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
  if (SDL_RenderReadPixels(device_->sdl, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(),
                           img.width * 4) != 0)
    throw std::runtime_error(std::string("reading the frame: ") + SDL_GetError());
  return img;
}

void Renderer::saveScreenshot(const std::filesystem::path& path) {
  // An offscreen frame is written straight from the surface it is drawn on, once the drawing
  // has reached it: no copy of the whole frame.
  if (device_->surface && device_->sdl && device_->surface->format->format == SDL_PIXELFORMAT_RGBA32 &&
      !SDL_MUSTLOCK(device_->surface.get())) {
    drawOverlay();
    if (SDL_RenderFlush(device_->sdl) != 0)
      throw std::runtime_error(std::string("reading the frame: ") + SDL_GetError());
    PngWriter().write(path, PixelRows{static_cast<const std::uint8_t*>(device_->surface->pixels),
                                      device_->surface->w, device_->surface->h, device_->surface->pitch});
    return;
  }
  PngWriter().write(path, readPixels());
}

}  // namespace engine
