#include "engine/render/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/assets/asset_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/draw/text_fit.h"
#include "engine/render/font_library.h"
#include "engine/render/png_writer.h"
#include "engine/render/renderer_choice.h"
#include "engine/render/rotation_cache.h"
#include "engine/render/scene_drawing.h"
#include "engine/render/sdl_ptr.h"
#include "engine/render/text_cache.h"
#include "engine/render/texture_cache.h"

namespace engine {
namespace {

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

SDL_Color toSdl(ColorBytes c) { return {c.r, c.g, c.b, c.a}; }

void tint(SDL_Texture* t, const Color& c) {
  const ColorBytes b = colorBytes(c);
  SDL_SetTextureColorMod(t, b.r, b.g, b.b);
  SDL_SetTextureAlphaMod(t, b.a);
}

void setDrawColor(SDL_Renderer* r, ColorBytes c) { SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a); }

SDL_RendererFlip sdlFlip(std::uint8_t flip) {
  return static_cast<SDL_RendererFlip>(
      ((flip & DrawCommand::kFlipAcross) ? SDL_FLIP_HORIZONTAL : 0) |
      ((flip & DrawCommand::kFlipUpsideDown) ? SDL_FLIP_VERTICAL : 0));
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

/// Whether a circle of that radius (pixels) around p touches an output of that size.
bool onOutput(SDL_FPoint p, float radius, float width, float height) {
  return p.x + radius >= 0 && p.x - radius <= width && p.y + radius >= 0 && p.y - radius <= height;
}

}  // namespace

/// What is handed to SDL, kept between frames so drawing allocates nothing.
struct Renderer::Geometry {
  std::vector<SDL_Vertex> vertices;
  std::vector<SDL_FPoint> points;
  std::vector<int> textPixels;  // each command's fitted text size
};

static_assert(RotationCache::kKeepFrames < TextureCache::kKeepFrames,
              "a turned picture must go before the raster it was turned from");

struct Renderer::Device {
  SdlSurfacePtr surface;  // offscreen only
  SdlRendererPtr owned;
  SDL_Renderer* sdl = nullptr;  // null once released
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

// --- the frame -------------------------------------------------------------------------------

void Renderer::render() {
  if (!device_->sdl) return;
  frame_.begin(width(), height(), turned_ ? SceneDrawing::kSoftwareAngleSteps : 0);
  engine_.drawWorld(frame_);
  screenAdded_ = false;
  drawn_ = false;
}

void Renderer::finishFrame() {
  if (screenAdded_) return;
  screenAdded_ = true;
  engine_.drawScreen(frame_);
}

void Renderer::drawOverlay() {
  if (drawn_ || !device_->sdl) return;
  finishFrame();
  drawn_ = true;
  draw(frame_);
  textures_->endFrame();
  texts_->endFrame();
  if (turned_) turned_->endFrame();
}

bool Renderer::present() {
  if (!device_->sdl) return false;
  if (skipUnchanged_) {
    finishFrame();
    const std::uint64_t now = frame_.signature();
    if (!drawn_ && !stale_ && now == shown_) {
      drawn_ = true;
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

void Renderer::draw(const Frame& frame) {
  SDL_Renderer* r = device_->sdl;
  SDL_RenderSetClipRect(r, nullptr);
  const Color& bg = frame.background();
  // A screen has no see-through parts: the background is always opaque.
  setDrawColor(r, colorBytes({bg.r, bg.g, bg.b, 1}));
  SDL_RenderClear(r);
  for (const Frame::Part& part : frame.parts()) drawList(*part.list);
}

void Renderer::drawList(const DrawList& list) {
  SDL_RenderSetClipRect(device_->sdl, nullptr);
  SDL_SetRenderDrawBlendMode(device_->sdl, SDL_BLENDMODE_BLEND);
  // Measured with the rasters the texts are drawn with, so a fitted text is made only once.
  std::vector<int>& pixels = geometry_->textPixels;
  fittedTextSizes(
      list,
      [this](const DrawCommand& c, int size, int wrap) {
        const auto raster =
            texts_->get(fonts_->font(c.font, size), c.text, wrap, textAlign(c.alignment));
        return Vec2{static_cast<float>(raster.width), static_cast<float>(raster.height)};
      },
      pixels);
  for (std::size_t i = 0; i < list.commands.size(); ++i)
    drawCommand(list, list.commands[i], pixels[i]);
}

void Renderer::drawCommand(const DrawList& list, const DrawCommand& c, int textPixels) {
  SDL_Renderer* r = device_->sdl;
  switch (c.kind) {
    case DrawCommand::Kind::FillRect: {
      const SDL_FRect dst{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
      if (!(dst.w > 0) || !(dst.h > 0) || c.color.a <= 0) return;
      setDrawColor(r, colorBytes(c.color));
      SDL_RenderFillRectF(r, &dst);
      return;
    }
    case DrawCommand::Kind::Texture: {
      const SDL_FRect dst{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
      if (!(dst.w > 0) || !(dst.h > 0) || c.color.a <= 0 || !c.texture) return;
      const auto raster = textures_->get(c.texture, dst.w, dst.h);
      if (!raster.texture) return;
      tint(raster.texture, c.color);
      const SDL_Rect src{0, 0, raster.width, raster.height};
      SDL_RenderCopyF(r, raster.texture, &src, &dst);
      return;
    }
    case DrawCommand::Kind::Text:
      if (!(c.rect.width > 0) || !(c.rect.height > 0) || c.color.a <= 0) return;
      drawText(c, textPixels);
      return;
    case DrawCommand::Kind::Shade:
      setDrawColor(r, colorBytes(c.color));
      SDL_RenderFillRect(r, nullptr);
      return;
    case DrawCommand::Kind::Picture:
      drawPicture(c);
      return;
    case DrawCommand::Kind::Label:
      drawLabel(c);
      return;
    case DrawCommand::Kind::Geometry:
      drawGeometry(list, c);
      return;
    case DrawCommand::Kind::Lines:
      drawLines(list, c);
      return;
  }
}

void Renderer::drawPicture(const DrawCommand& c) {
  const float w = c.size.x, h = c.size.y;
  const auto raster = textures_->get(c.texture, w, h);
  if (!raster.texture) return;
  tint(raster.texture, c.color);
  const SDL_FPoint centre{c.centre.x, c.centre.y};
  const bool upright = std::abs(c.degrees) < 0.01f && c.flip == DrawCommand::kFlipNone;
  if (upright || !turned_ ||
      !turned_->draw(raster.texture, raster.width, raster.height, centre, w, h,
                     -static_cast<double>(c.degrees), c.flip))
    drawCentred(device_->sdl, raster.texture, raster.width, raster.height, centre, w, h, c.degrees,
                sdlFlip(c.flip));
}

void Renderer::drawLabel(const DrawCommand& c) {
  const int pixels = static_cast<int>(std::lround(c.fontPixels));
  const auto raster = texts_->get(fonts_->font(c.font, pixels), c.text, 0);
  if (!raster.texture) return;
  // Past the largest font size the text is stretched instead.
  const float grow = c.fontPixels / static_cast<float>(std::min(pixels, FontLibrary::kMaxPixels));
  const float w = static_cast<float>(raster.width) * grow * c.widthScale;
  const float h = static_cast<float>(raster.height) * grow;
  if (!onOutput({c.centre.x, c.centre.y}, std::hypot(w, h) / 2, static_cast<float>(frame_.width()),
                static_cast<float>(frame_.height())))
    return;
  tint(raster.texture, c.color);
  // Whole pixels keep unrotated text crisp.
  const SDL_FPoint snapped{std::round(c.centre.x - w / 2) + w / 2,
                           std::round(c.centre.y - h / 2) + h / 2};
  drawCentred(device_->sdl, raster.texture, raster.width, raster.height, snapped, w, h, c.degrees,
              sdlFlip(c.flip));
}

void Renderer::drawGeometry(const DrawList& list, const DrawCommand& c) {
  std::vector<SDL_Vertex>& v = geometry_->vertices;
  v.clear();
  for (std::uint32_t i = 0; i < c.count; ++i) {
    const DrawVertex& d = list.vertices[c.first + i];
    v.push_back({{d.position.x, d.position.y}, toSdl(d.color), {0, 0}});
  }
  SDL_RenderGeometry(device_->sdl, nullptr, v.data(), static_cast<int>(v.size()),
                     list.indices.data() + c.firstIndex, static_cast<int>(c.indexCount));
}

void Renderer::drawLines(const DrawList& list, const DrawCommand& c) {
  std::vector<SDL_FPoint>& pts = geometry_->points;
  pts.clear();
  for (std::uint32_t i = 0; i < c.count; ++i)
    pts.push_back({list.points[c.first + i].x, list.points[c.first + i].y});
  setDrawColor(device_->sdl, colorBytes(c.color));
  SDL_RenderDrawLinesF(device_->sdl, pts.data(), static_cast<int>(pts.size()));
}

void Renderer::drawText(const DrawCommand& c, int pixels) {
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
