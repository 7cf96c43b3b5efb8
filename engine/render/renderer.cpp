/*
 * Turns the frame recorded by the engine into pixels through SDL, on a window or an offscreen
 * surface. render() records the world, finishFrame() adds the screen layer once, and drawOverlay()
 * draws the whole record once, either from scratch or only where it changed; present(),
 * readPixels() and saveScreenshot() all go through it, so any of them may come first. Rasters come
 * from caches tied to the SDL renderer, which must go before it does. Redrawing in places relies
 * on boxOf() and drawCommand() agreeing on where each command lands.
 */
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
#include "engine/render/damage_grid.h"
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
  // A prefix test, so "opengl" and "opengles2" both pass while "direct3d" or "software" give an
  // empty name.
  if (sdlRendererName.rfind("opengl", 0) != 0) return {};
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  // The function is looked up through SDL, so nothing here links to OpenGL. A failed lookup or a
  // null answer both end as an empty string.
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(kGlRenderer) : nullptr;
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

SDL_Color toSdl(ColorBytes c) { return {c.r, c.g, c.b, c.a}; }

// The modulation is state of the texture, and cached textures are shared between commands, so it
// is set before every copy; otherwise a picture would take the colour of whichever command used it
// last.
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
  // SDL turns clockwise on a y-down screen, hence the minus sign: 90 counter-clockwise is passed
  // as -90. The null pivot means the centre of dst. Angles under a hundredth of a degree take the
  // plain copy.
  if (std::abs(degrees) < 0.01f && flip == SDL_FLIP_NONE)
    SDL_RenderCopyF(r, t, &src, &dst);
  else
    SDL_RenderCopyExF(r, t, &src, &dst, -static_cast<double>(degrees), nullptr, flip);
}

// Only the horizontal part of the anchor shapes the raster, by lining up the rows of a text among
// themselves; placeText applies the vertical part when it positions the result.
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

/// A command of this frame with where it draws.
struct Renderer::Placed {
  // Both pointers lead into the frame's own lists, so an entry is good only while that frame is
  // being drawn; drawDamaged clears and refills them each time.
  const DrawList* list;
  const DrawCommand* command;
  PixelRect box;
  int textPixels;
  bool drawnWhole;  // cut short, it would come out otherwise
  // Mixes the command, its fitted text size and the raster it uses; keepBottom compares it with
  // last frame's to tell whether the command stood still.
  std::uint64_t hash;
};

/// The bottom of the picture, kept composed while it stands still.
struct Renderer::Bottom {
  SdlTexturePtr texture;
  int textureW = 0, textureH = 0;
  // Zero means the texture holds nothing that can be used.
  std::size_t composed = 0;  // the first this many commands of the frame
  int width = 0, height = 0;
  std::uint64_t background = 0;
  std::vector<std::uint64_t> lastHashes;  // every command's, last frame
};

/// What is handed to SDL, kept between frames so drawing allocates nothing.
struct Renderer::Geometry {
  std::vector<SDL_Vertex> vertices;
  std::vector<SDL_FPoint> points;
  // Holds one list's sizes at a time: fitTexts overwrites it for the next list, which is why
  // Placed keeps its own copy of the size.
  std::vector<int> textPixels;  // each command's fitted text size
  std::vector<Placed> placed;   // drawing in places: the frame's commands
  std::vector<SDL_Rect> updated;  // ...and the rectangles put on the screen
};

static_assert(RotationCache::kKeepFrames < TextureCache::kKeepFrames,
              "a turned picture must go before the raster it was turned from");

struct Renderer::Device {
  // Declared before the renderer that draws on it: members are destroyed in reverse order, so the
  // renderer goes first and never outlives its surface.
  SdlSurfacePtr surface;  // offscreen only
  SdlRendererPtr owned;
  SDL_Renderer* sdl = nullptr;  // null once released
  SDL_Window* window = nullptr;  // the window's, none offscreen
};

// --- making one ------------------------------------------------------------------------------

std::unique_ptr<Renderer> Renderer::offscreen(Engine& engine, AssetLibrary& assets, int width,
                                              int height) {
  return offscreen(engine, assets, width, height, nullptr);
}

std::unique_ptr<Renderer> Renderer::offscreen(Engine& engine, AssetLibrary& assets, int width,
                                              int height, void* pixels) {
  // The row length is width * 4 bytes and must fit an int, so the widest accepted is 2147483647 /
  // 4 = 536870911 pixels.
  if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() / 4)
    throw std::runtime_error("offscreen renderer: bad size " + std::to_string(width) + "x" +
                             std::to_string(height));
  // Given pixels are wrapped, not copied: SDL draws straight into the caller's memory, which needs
  // height rows of width * 4 bytes, must outlive this renderer and is not freed by it. Without
  // them SDL allocates its own.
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

// Makes a throwaway accelerated renderer just to ask for its name. SDL allows one renderer per
// window, so the window must not have one yet, and the probe is destroyed on return to leave the
// window free for the real one. Empty means no accelerated renderer or one that is not OpenGL.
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
  // Three ways lead to the software renderer: it was chosen, no accelerated one could be made, or
  // Auto got an OpenGL that itself runs on the CPU. Each leaves its reason in why and
  // device_->owned empty.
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
    // Only Auto gives up such a renderer; any other choice that reaches this point keeps what it
    // was given. The reset must come before the software renderer is made, since the window can
    // hold only one.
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
  device_->window = window;
  init();
}

// The order matters: the caches own textures of the SDL renderer, and destroying the renderer
// frees its textures, so the caches go first, then the renderer, then the surface it drew on. The
// null sdl is what the other methods test afterwards: render() and present() return early, and the
// sizes read as 0.
void Renderer::releaseDevice() {
  bottom_.reset();
  turned_.reset();
  textures_.reset();
  texts_.reset();
  device_->owned.reset();
  device_->surface.reset();
  device_->sdl = nullptr;
  device_->window = nullptr;
}

// Run at the end of both constructors, once device_->sdl is set, because the caches are built on
// that renderer.
void Renderer::init() {
  geometry_ = std::make_unique<Geometry>();
  damage_ = std::make_unique<DamageGrid>();
  bottom_ = std::make_unique<Bottom>();
  SDL_SetRenderDrawBlendMode(device_->sdl, SDL_BLENDMODE_BLEND);
  textures_ = std::make_unique<TextureCache>(device_->sdl, *diagnostics_, assets_.pictureCacheFolder());
  texts_ = std::make_unique<TextCache>(device_->sdl, *fonts_);
  // Only SDL's software renderer turns pictures on the CPU at every copy.
  SDL_RendererInfo info{};
  // Whether turned_ exists doubles as the mark of a software renderer: render() picks the angle
  // steps by it, drawPicture tries it first, and setPartialRedraw refuses without it.
  if (SDL_GetRendererInfo(device_->sdl, &info) == 0 && info.name && std::string_view(info.name) == "software")
    turned_ = std::make_unique<RotationCache>(device_->sdl);
}

// Defined here because Device, Bottom and Geometry are complete types only in this file, and
// unique_ptr needs that to delete them.
Renderer::~Renderer() = default;

int Renderer::width() const {
  if (!device_->sdl) return 0;
  int w = 0, h = 0;
  // The size of the output in pixels, which on a high-density display can be larger than the
  // window's own size.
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
  // Only records: no pixel changes until drawOverlay. Clearing both flags opens a new frame, so
  // the screen layer can be added and the picture drawn once more.
  if (!device_->sdl) return;
  frame_.begin(width(), height(), turned_ ? SceneDrawing::kSoftwareAngleSteps : 0);
  engine_.drawWorld(frame_);
  screenAdded_ = false;
  drawn_ = false;
}

// Adds the screen layer at most once per frame. present() needs it early, for the signature to
// cover the whole picture, and drawOverlay() asks again for callers that come straight to it.
void Renderer::finishFrame() {
  if (screenAdded_) return;
  screenAdded_ = true;
  engine_.drawScreen(frame_);
}

void Renderer::drawOverlay() {
  // A second call in the same frame does nothing, so a screenshot followed by present() draws
  // once.
  if (drawn_ || !device_->sdl) return;
  finishFrame();
  drawn_ = true;
  if (partial_)
    drawDamaged(frame_);
  else
    draw(frame_);
  // The caches count frames by these calls, made once for each frame really drawn. A frame that
  // present() skips does not reach them, so standing still does not age the rasters in use.
  textures_->endFrame();
  texts_->endFrame();
  if (turned_) turned_->endFrame();
}

// Returns whether the frame was put forward, false when it was skipped as unchanged or the device
// is gone.
bool Renderer::present() {
  if (!device_->sdl) return false;
  if (skipUnchanged_) {
    finishFrame();
    const std::uint64_t now = frame_.signature();
    // A frame already drawn, for a screenshot say, is not skipped. When one is skipped, drawn_ is
    // set so that a later drawOverlay in the same frame leaves the old picture, which is the same
    // one, alone.
    if (!drawn_ && !stale_ && now == shown_) {
      drawn_ = true;
      return false;
    }
    shown_ = now;
    stale_ = false;
  }
  drawOverlay();
  if (partial_ && device_->window) {
    // Only the mended rectangles go to the screen: the software renderer's picture is the
    // window's own surface, which keeps the rest.
    SDL_RenderFlush(device_->sdl);
    // With no mended rectangles nothing is sent to the window, yet the result is still true.
    if (!shownRects_.empty()) {
      static_assert(sizeof(PixelRect) == sizeof(SDL_Rect));
      std::vector<SDL_Rect>& updated = geometry_->updated;
      updated.clear();
      for (const PixelRect& d : shownRects_) updated.push_back({d.x, d.y, d.w, d.h});
      SDL_UpdateWindowSurfaceRects(device_->window, updated.data(),
                                   static_cast<int>(updated.size()));
    }
    return true;
  }
  SDL_RenderPresent(device_->sdl);
  return true;
}

void Renderer::setSkipUnchangedFrames(bool skip) {
  skipUnchanged_ = skip;
  // Makes the next frame show whatever its signature, since shown_ is not kept up to date while
  // skipping is off.
  stale_ = true;
}

void Renderer::draw(const Frame& frame) {
  SDL_Renderer* r = device_->sdl;
  // Drops any clip left behind, so the parts are drawn on the full output, in their order, each
  // over the ones before.
  SDL_RenderSetClipRect(r, nullptr);
  const Color& bg = frame.background();
  // A screen has no see-through parts: the background is always opaque.
  setDrawColor(r, colorBytes({bg.r, bg.g, bg.b, 1}));
  SDL_RenderClear(r);
  for (const Frame::Part& part : frame.parts()) drawList(*part.list);
}

void Renderer::fitTexts(const DrawList& list) {
  // Measured with the rasters the texts are drawn with, so a fitted text is made only once.
  fittedTextSizes(
      list,
      [this](const DrawCommand& c, int size, int wrap) {
        const auto raster =
            texts_->get(fonts_->font(c.font, size), c.text, wrap, textAlign(c.alignment));
        return Vec2{static_cast<float>(raster.width), static_cast<float>(raster.height)};
      },
      geometry_->textPixels);
}

void Renderer::drawList(const DrawList& list) {
  SDL_RenderSetClipRect(device_->sdl, nullptr);
  // Set for each list, as drawCommand relies on blending for see-through fills and never sets the
  // mode itself.
  SDL_SetRenderDrawBlendMode(device_->sdl, SDL_BLENDMODE_BLEND);
  fitTexts(list);
  const std::vector<int>& pixels = geometry_->textPixels;
  for (std::size_t i = 0; i < list.commands.size(); ++i)
    drawCommand(list, list.commands[i], pixels[i]);
}

// Draws one command under the clip now in force, and is shared by whole redraws, mended rectangles
// and the kept bottom. Commands that would show nothing return before asking the caches; boxOf
// repeats these tests and must change with them.
void Renderer::drawCommand(const DrawList& list, const DrawCommand& c, int textPixels) {
  SDL_Renderer* r = device_->sdl;
  switch (c.kind) {
    case DrawCommand::Kind::FillRect: {
      const SDL_FRect dst{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
      // Written as a negated comparison so that a NaN width or height is turned away along with
      // zero and negative ones.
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
      // The source is the whole raster, stretched to dst when the cache hands back one of another
      // size.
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
      // No rectangle means the whole target, still cut by the clip, so in a mended rectangle the
      // shade covers just that part.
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
  // The turned copy is tried only for software rendering and only when there is something to turn
  // or flip. If turned_ declines by returning false, SDL does the turning, so the picture appears
  // either way.
  if (upright || !turned_ ||
      !turned_->draw(raster.texture, raster.width, raster.height, centre, w, h,
                     -static_cast<double>(c.degrees), c.flip))
    drawCentred(device_->sdl, raster.texture, raster.width, raster.height, centre, w, h, c.degrees,
                sdlFlip(c.flip));
}

void Renderer::drawLabel(const DrawCommand& c) {
  // Fonts come in whole pixels, so the nearest size is rasterised and the rest is made up by
  // scaling below.
  const int pixels = static_cast<int>(std::lround(c.fontPixels));
  const auto raster = texts_->get(fonts_->font(c.font, pixels), c.text, 0);
  if (!raster.texture) return;
  // Past the largest font size the text is stretched instead.
  const float grow = c.fontPixels / static_cast<float>(std::min(pixels, FontLibrary::kMaxPixels));
  // The scale covers rounding as well: a size of 20.4 is rasterised at 20 and grown by 1.02.
  // widthScale stretches the width alone.
  const float w = static_cast<float>(raster.width) * grow * c.widthScale;
  const float h = static_cast<float>(raster.height) * grow;
  // Half the diagonal is the radius of a circle that holds the label at any angle, so one test
  // serves turned labels too.
  if (!onOutput({c.centre.x, c.centre.y}, std::hypot(w, h) / 2, static_cast<float>(frame_.width()),
                static_cast<float>(frame_.height())))
    return;
  tint(raster.texture, c.color);
  // Whole pixels keep unrotated text crisp.
  const SDL_FPoint snapped{std::round(c.centre.x - w / 2) + w / 2,
                           std::round(c.centre.y - h / 2) + h / 2};
  // The snapping rounds the top left corner, not the centre: with centre 10.3 and width 5 the left
  // edge 7.8 becomes 8 and the centre 10.5. Rounding the centre would put odd widths on half
  // pixels.
  drawCentred(device_->sdl, raster.texture, raster.width, raster.height, snapped, w, h, c.degrees,
              sdlFlip(c.flip));
}

void Renderer::drawGeometry(const DrawList& list, const DrawCommand& c) {
  std::vector<SDL_Vertex>& v = geometry_->vertices;
  // Clearing keeps the capacity, so the buffer stops allocating once it has grown to the largest
  // shape.
  v.clear();
  for (std::uint32_t i = 0; i < c.count; ++i) {
    const DrawVertex& d = list.vertices[c.first + i];
    v.push_back({{d.position.x, d.position.y}, toSdl(d.color), {0, 0}});
  }
  // Only this command's vertices were copied, starting at 0, so its indices must count from its
  // own first vertex and not from the start of the list.
  SDL_RenderGeometry(device_->sdl, nullptr, v.data(), static_cast<int>(v.size()),
                     list.indices.data() + c.firstIndex, static_cast<int>(c.indexCount));
}

void Renderer::drawLines(const DrawList& list, const DrawCommand& c) {
  std::vector<SDL_FPoint>& pts = geometry_->points;
  pts.clear();
  for (std::uint32_t i = 0; i < c.count; ++i)
    pts.push_back({list.points[c.first + i].x, list.points[c.first + i].y});
  setDrawColor(device_->sdl, colorBytes(c.color));
  // The points form one connected strip: four points give three segments, and closing a shape
  // takes its first point again at the end.
  SDL_RenderDrawLinesF(device_->sdl, pts.data(), static_cast<int>(pts.size()));
}

// Works out the raster and position of a text without drawing it. drawText and boxOf both use it,
// so the damaged area and the drawn text cannot drift apart. A null texture in the result means
// there is nothing to draw.
Renderer::TextPlace Renderer::placeText(const DrawCommand& c, int pixels) {
  TextPlace place;
  if (c.text.empty() || pixels < 1) return place;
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
  // A wrap of 0 asks for a single line, which is why a wrapped box narrower than one pixel is
  // passed as 1 rather than 0.
  const auto raster = texts_->get(fonts_->font(c.font, pixels), c.text, wrap, align);
  if (!raster.texture) return place;

  const auto tw = static_cast<float>(raster.width), th = static_cast<float>(raster.height);
  // The slack is negative when the text is wider than its box: 140 pixels centred in 100 start 20
  // to the left and end 20 past the right edge.
  const float x = column == 0 ? x0 : column == 1 ? x0 + (w - tw) / 2 : x0 + w - tw;
  const float y = row == 0 ? y0 : row == 1 ? y0 + (h - th) / 2 : y0 + h - th;
  // A single line overflows its rectangle, anchored by the alignment, as labels do (a level
  // name is longer than its box); wrapped text stays inside. Whole pixels keep it crisp.
  place.texture = raster.texture;
  place.x = std::round(x);
  place.y = std::round(y);
  place.w = tw;
  place.h = th;
  if (c.wordWrap) {
    // Rounded outwards to whole pixels so no partly covered column is lost: x 10.5 with width 20
    // gives 10 to 31, a width of 21.
    const int left = static_cast<int>(std::floor(x0)), top = static_cast<int>(std::floor(y0));
    place.wrapBox = {left, top, static_cast<int>(std::ceil(x0 + w)) - left,
                     static_cast<int>(std::ceil(y0 + h)) - top};
  }
  return place;
}

void Renderer::drawText(const DrawCommand& c, int pixels) {
  const TextPlace place = placeText(c, pixels);
  if (!place.texture) return;
  const SDL_FRect dst{place.x, place.y, place.w, place.h};
  tint(place.texture, c.color);
  if (c.wordWrap) {
    SDL_Rect box{place.wrapBox.x, place.wrapBox.y, place.wrapBox.w, place.wrapBox.h};
    // The text's clip replaces the one drawDamaged set, so it is first cut to the rectangle being
    // mended; otherwise the text would be blended a second time over pixels outside it. With no
    // overlap the clip is made empty.
    if (clip_) {
      const SDL_Rect mending{clip_->x, clip_->y, clip_->w, clip_->h};
      if (!SDL_IntersectRect(&box, &mending, &box)) box = {0, 0, 0, 0};
    }
    SDL_RenderSetClipRect(device_->sdl, &box);
  }
  SDL_RenderCopyF(device_->sdl, place.texture, nullptr, &dst);
  // The clip outlives this call, and the next command would be cut to this text's box if it were
  // left.
  if (c.wordWrap) resetClip();
}

// Goes back to the rectangle being mended while there is one, and to no clip otherwise.
void Renderer::resetClip() {
  if (!clip_) {
    SDL_RenderSetClipRect(device_->sdl, nullptr);
    return;
  }
  const SDL_Rect mending{clip_->x, clip_->y, clip_->w, clip_->h};
  SDL_RenderSetClipRect(device_->sdl, &mending);
}

// --- drawing only what changed ---------------------------------------------------------------

namespace {

/// The pixels a box of floats touches, grown by `margin` on every side (smoothed edges).
PixelRect pixelsOf(float x0, float y0, float x1, float y1, int margin) {
  // Rounds outwards before adding the margin: 10.2 to 20.5 with a margin of 1 gives 9 to 22, a
  // width of 13.
  const int left = static_cast<int>(std::floor(x0)) - margin;
  const int top = static_cast<int>(std::floor(y0)) - margin;
  const int right = static_cast<int>(std::ceil(x1)) + margin;
  const int bottom = static_cast<int>(std::ceil(y1)) + margin;
  return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

/// Where something `w` by `h` around `centre`, turned by `degrees`, can reach.
PixelRect turnedBox(Vec2 centre, float w, float h, float degrees) {
  const float a = degrees * kDegToRad;
  const float c = std::abs(std::cos(a)), s = std::abs(std::sin(a));
  // Half the extents of the upright box around the turned one: 40 by 20 at 90 degrees gives hx 10
  // and hy 20. The margin of 2 also takes in the half pixel by which drawLabel may snap its text.
  const float hx = (w * c + h * s) / 2, hy = (w * s + h * c) / 2;
  return pixelsOf(centre.x - hx, centre.y - hy, centre.x + hx, centre.y + hy, 2);
}

// Boxes that merely share an edge do not overlap. The default box, empty at 0,0, overlaps no
// rectangle on the output, so commands boxOf finds invisible are never redrawn.
bool overlaps(const PixelRect& a, const PixelRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// Gives the pixels a command may touch, and must never be too small: a pixel drawn outside the box
// would be left stale when the command moves. It repeats the sizes and early returns of the
// drawing methods, so a change in one belongs in the other. An empty box means nothing is drawn.
PixelRect Renderer::boxOf(const DrawList& list, const DrawCommand& c, int textPixels,
                          bool& drawnWhole, std::uint64_t& raster) {
  const auto whole = [this] { return PixelRect{0, 0, frame_.width(), frame_.height()}; };
  // A picture stretched or turned as it is copied comes out differently when the copy is cut
  // short: such a command is drawn whole or not at all.
  const auto stretched = [](float w, float h, int rasterW, int rasterH) {
    // An exact comparison on purpose, as even a fraction of a pixel makes the copy resample.
    return w != static_cast<float>(rasterW) || h != static_cast<float>(rasterH);
  };
  drawnWhole = false;
  raster = 0;
  // The raster a picture is drawn from changes under an unchanged command (a size that has
  // settled gets an exact one): it is part of what the command looks like.
  const auto rasterId = [](const TextureCache::Raster& r) {
    // The size is mixed into the high bits so that a texture made anew at the same address with
    // another size still counts as a different raster.
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(r.texture)) ^
           (static_cast<std::uint64_t>(r.width) << 40) ^
           (static_cast<std::uint64_t>(r.height) << 52);
  };
  switch (c.kind) {
    case DrawCommand::Kind::FillRect:
    case DrawCommand::Kind::Texture:
      // Exactly what drawCommand draws: the raster cache learns from what is asked of it.
      if (!(c.rect.width > 0) || !(c.rect.height > 0) || c.color.a <= 0) return {};
      if (c.kind == DrawCommand::Kind::Texture) {
        if (!c.texture) return {};
        const auto drawn = textures_->get(c.texture, c.rect.width, c.rect.height);  // kept
        drawnWhole = stretched(c.rect.width, c.rect.height, drawn.width, drawn.height);
        raster = rasterId(drawn);
      }
      return pixelsOf(c.rect.x, c.rect.y, c.rect.x + c.rect.width, c.rect.y + c.rect.height, 1);
    case DrawCommand::Kind::Text: {
      if (!(c.rect.width > 0) || !(c.rect.height > 0) || c.color.a <= 0) return {};
      const TextPlace place = placeText(c, textPixels);
      if (!place.texture) return {};
      PixelRect box = pixelsOf(place.x, place.y, place.x + place.w, place.y + place.h, 1);
      if (c.wordWrap) {
        const PixelRect& w = place.wrapBox;
        // Only the part inside the wrap box shows, as drawText clips to it; the sizes are held at
        // 0 when the two do not meet.
        const int x0 = std::max(box.x, w.x), y0 = std::max(box.y, w.y);
        const int x1 = std::min(box.x + box.w, w.x + w.w), y1 = std::min(box.y + box.h, w.y + w.h);
        box = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
      }
      return box;
    }
    case DrawCommand::Kind::Shade:
      // A plain fill can be cut anywhere, so drawnWhole stays false, but a change in it touches
      // the whole output.
      return whole();
    case DrawCommand::Kind::Picture: {
      if (!c.texture) return {};
      const auto drawn = textures_->get(c.texture, c.size.x, c.size.y);  // kept while shown
      // Stricter than drawPicture, which treats tiny angles as upright: any angle but exactly 0
      // counts as turned here, which can only enlarge what is redrawn.
      drawnWhole = c.degrees != 0 || c.flip != DrawCommand::kFlipNone ||
                   stretched(c.size.x, c.size.y, drawn.width, drawn.height);
      raster = rasterId(drawn);
      return turnedBox(c.centre, c.size.x, c.size.y, c.degrees);
    }
    case DrawCommand::Kind::Label: {
      const int pixels = static_cast<int>(std::lround(c.fontPixels));
      const auto words = texts_->get(fonts_->font(c.font, pixels), c.text, 0);
      if (!words.texture) return {};
      const float grow =
          c.fontPixels / static_cast<float>(std::min(pixels, FontLibrary::kMaxPixels));
      // The same arithmetic as drawLabel, including the scale for sizes that are rounded or past
      // the largest font.
      const float w = static_cast<float>(words.width) * grow * c.widthScale;
      const float h = static_cast<float>(words.height) * grow;
      drawnWhole = c.degrees != 0 || c.flip != DrawCommand::kFlipNone ||
                   stretched(w, h, words.width, words.height);
      return turnedBox(c.centre, w, h, c.degrees);
    }
    case DrawCommand::Kind::Geometry:
    case DrawCommand::Kind::Lines: {
      drawnWhole = c.kind == DrawCommand::Kind::Lines;  // a line cut short steps differently
      if (c.count == 0) return {};
      // Starts inside out, so the first point sets all four sides.
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      for (std::uint32_t i = 0; i < c.count; ++i) {
        const Vec2 p = c.kind == DrawCommand::Kind::Geometry ? list.vertices[c.first + i].position
                                                             : list.points[c.first + i];
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
        y1 = std::max(y1, p.y);
      }
      return pixelsOf(x0, y0, x1, y1, 2);
    }
  }
  return whole();
}

// Works in two passes: the first gives every command a box and a hash and lets the grid find what
// changed, the second redraws each damaged rectangle from the bottom up under a clip. The picture
// outside those rectangles is taken to be still there from earlier frames.
void Renderer::drawDamaged(const Frame& frame) {
  SDL_Renderer* r = device_->sdl;
  const Color& bg = frame.background();
  const ColorBytes background = colorBytes({bg.r, bg.g, bg.b, 1});
  const auto backgroundHash =
      static_cast<std::uint64_t>(background.r | background.g << 8 | background.b << 16);
  // Where each command draws and what it looks like, tile by tile.
  std::vector<Placed>& placed = geometry_->placed;
  placed.clear();
  damage_->begin(frame.width(), frame.height(), backgroundHash);
  for (const Frame::Part& part : frame.parts()) {
    const DrawList& list = *part.list;
    // Must run before the inner loop for each list, because boxOf and the hash use the fitted
    // size, and the next list overwrites it.
    fitTexts(list);
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
      const DrawCommand& c = list.commands[i];
      const int pixels = geometry_->textPixels[i];
      bool drawnWhole = false;
      std::uint64_t raster = 0;
      const PixelRect box = boxOf(list, c, pixels, drawnWhole, raster);
      // The fitted size and the raster are settled outside the command, so they are mixed in: the
      // same command drawn from a sharper raster must count as changed.
      const std::uint64_t hash = commandHash(list, c) ^ static_cast<std::uint64_t>(pixels) ^
                                 (raster * 0x9e3779b97f4a7c15ull);
      damage_->add(box, hash);
      placed.push_back({&list, &c, box, pixels, drawnWhole, hash});
    }
  }
  const std::vector<PixelRect>& damaged = damage_->finish();
  // The bottom of the picture (a backdrop stretched to the screen, the ground) seldom changes
  // and must be drawn whole: it is kept composed, and mended rectangles copy it as it is.
  const std::size_t bottom = keepBottom(frame, placed, backgroundHash);
  // Comes after keepBottom, whose count tells which commands no longer need their rectangles
  // widened.
  mendingRects(damaged, placed, bottom);
  for (const PixelRect& d : shownRects_) {
    const SDL_Rect rect{d.x, d.y, d.w, d.h};
    // drawText and resetClip read this to stay within the rectangle, so it has to match the clip
    // given to SDL.
    clip_ = d;
    SDL_RenderSetClipRect(r, &rect);
    if (bottom > 0) {
      // Source and destination are the same rectangle, so the pixels are copied unscaled. The copy
      // already has the background in it.
      SDL_RenderCopy(r, bottom_->texture.get(), &rect, &rect);
    } else {
      // Blending is off so the fill replaces the old pixels outright; drawCommand then needs it
      // back on.
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      setDrawColor(r, background);
      SDL_RenderFillRect(r, &rect);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
    for (std::size_t i = bottom; i < placed.size(); ++i)
      if (overlaps(placed[i].box, d))
        drawCommand(*placed[i].list, *placed[i].command, placed[i].textPixels);
  }
  clip_.reset();
  SDL_RenderSetClipRect(r, nullptr);
}

// Returns how many commands, counted from the first, the kept texture stands in for; 0 means
// drawDamaged fills the background and draws every command itself. Failing to make or select the
// texture also gives 0, so it costs time and not correctness.
std::size_t Renderer::keepBottom(const Frame& frame, const std::vector<Placed>& placed,
                                 std::uint64_t backgroundHash) {
  Bottom& kept = *bottom_;
  // The commands from the first on that drew the same last frame: the part that stands still.
  std::size_t still = 0;
  // After a change of size or background nothing counts as still, whatever the hashes say.
  const bool sameOutput = kept.width == frame.width() && kept.height == frame.height() &&
                          kept.background == backgroundHash;
  if (sameOutput)
    while (still < placed.size() && still < kept.lastHashes.size() &&
           placed[still].hash == kept.lastHashes[still])
      ++still;
  // What was composed holds only while every command of it has stood still since.
  if (!sameOutput || still < kept.composed) kept.composed = 0;
  // Recorded before the early returns below, so that every frame is compared with the one just
  // before it. If last frame was A B C D and this one is A B X D, two commands stood still, and D
  // does not count because it lies above a change.
  kept.lastHashes.clear();
  for (const Placed& p : placed) kept.lastHashes.push_back(p.hash);
  kept.width = frame.width();
  kept.height = frame.height();
  kept.background = backgroundHash;
  // Only what must be drawn whole is worth keeping: up to the last such command that stands
  // still.
  std::size_t wanted = 0;
  // With three still commands of which only the second is drawn whole, wanted is 2: the third can
  // be cut and is cheap to redraw. On a first frame nothing is still, so composing starts with the
  // second at the earliest.
  for (std::size_t i = 0; i < still; ++i)
    if (placed[i].drawnWhole) wanted = i + 1;
  if (wanted == 0) return 0;
  if (kept.texture && kept.composed == wanted) return wanted;
  // Composed anew, as a whole redraw draws them.
  SDL_Renderer* r = device_->sdl;
  if (!kept.texture || kept.textureW != frame.width() || kept.textureH != frame.height()) {
    // In the output's own format: blending rounds the same way there, and the copy is exact.
    const Uint32 format = device_->surface  ? device_->surface->format->format
                          : device_->window ? SDL_GetWindowPixelFormat(device_->window)
                                            : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    kept.texture.reset(
        SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, frame.width(), frame.height()));
    if (!kept.texture) return 0;
    // The copy back must replace what is there, not blend with it.
    SDL_SetTextureBlendMode(kept.texture.get(), SDL_BLENDMODE_NONE);
    kept.textureW = frame.width();
    kept.textureH = frame.height();
  }
  // The target is saved and put back, since the rest of the frame is drawn on the output. clip_ is
  // still unset at this point, so a wrapped text drawn into the texture is clipped to its own box
  // alone.
  SDL_Texture* before = SDL_GetRenderTarget(r);
  if (SDL_SetRenderTarget(r, kept.texture.get()) != 0) return 0;
  SDL_RenderSetClipRect(r, nullptr);
  const Color& bg = frame.background();
  setDrawColor(r, colorBytes({bg.r, bg.g, bg.b, 1}));
  SDL_RenderClear(r);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  for (std::size_t i = 0; i < wanted; ++i)
    drawCommand(*placed[i].list, *placed[i].command, placed[i].textPixels);
  SDL_SetRenderTarget(r, before);
  // Set only once all the commands are in the texture, so a failure above never marks an
  // unfinished one as usable.
  kept.composed = wanted;
  return wanted;
}

// Turns the damaged rectangles into those really redrawn and leaves them in shownRects_, which
// drawDamaged walks and present() sends to the window.
void Renderer::mendingRects(const std::vector<PixelRect>& damaged,
                            const std::vector<Placed>& placed, std::size_t bottom) {
  // Each rectangle grows over every command drawn whole that it cuts, and rectangles that meet
  // become one, until no such command crosses an edge and each pixel is drawn once.
  std::vector<PixelRect>& rects = shownRects_;
  // Copied because the list is about to be widened and merged, while the damaged one belongs to
  // the grid.
  rects.assign(damaged.begin(), damaged.end());
  const PixelRect output{0, 0, frame_.width(), frame_.height()};
  const auto unite = [](const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
  };
  const auto inside = [](const PixelRect& in, const PixelRect& r) {
    return in.x >= r.x && in.y >= r.y && in.x + in.w <= r.x + r.w && in.y + in.h <= r.y + r.h;
  };
  // Repeated until a pass changes nothing, as a rectangle that grew may now cut another command or
  // meet another rectangle. It ends because rectangles only grow, within the bounds of all the
  // boxes, or become fewer.
  for (bool changed = true; changed;) {
    changed = false;
    for (PixelRect& r : rects)
      for (std::size_t i = bottom; i < placed.size(); ++i)
        if (const Placed& p = placed[i];
            p.drawnWhole && p.box.w > 0 && p.box.h > 0 && overlaps(p.box, r) && !inside(p.box, r)) {
          // A damaged 10 by 10 at 0,0 cut by a box of 20 by 20 at 5,5 becomes 25 by 25 at 0,0. A
          // box already inside needs no growth.
          r = unite(r, p.box);
          changed = true;
        }
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size();)
        if (overlaps(rects[i], rects[j])) {
          rects[i] = unite(rects[i], rects[j]);
          // The next rectangle slides into place j, so j moves on only when nothing was erased.
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          changed = true;
        } else {
          ++j;
        }
  }
  // Cut to the output last: done inside the loop, a picture reaching past the screen edge would
  // never fit inside its rectangle and the loop would not end.
  for (PixelRect& r : rects) {  // on the output only
    const int x0 = std::max(r.x, output.x), y0 = std::max(r.y, output.y);
    const int x1 = std::min(r.x + r.w, output.w), y1 = std::min(r.y + r.h, output.h);
    r = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
  }
  // Damage wholly off the output is dropped here, so the rectangles left have a real area and
  // coordinates from 0 up.
  std::erase_if(rects, [](const PixelRect& r) { return r.w <= 0 || r.h <= 0; });
}

void Renderer::invalidate() {
  // Both ways of saving work are told: stale_ stops present() from skipping the next frame, and
  // the grid forgets what it holds to be on the screen.
  stale_ = true;
  if (damage_) damage_->invalidate();
}

void Renderer::setPartialRedraw(bool on) {
  // Only a picture that stays where it was drawn (SDL's software renderer, on the window's own
  // surface or an offscreen one) can be mended in places.
  partial_ = on && turned_ != nullptr;
  // The grid did not follow frames drawn whole while this was off, so what it remembers may not
  // match the picture.
  damage_->invalidate();
}

// --- reading the frame back ------------------------------------------------------------------

Image Renderer::readPixels() {
  // Draws the frame if that has not happened yet. On a released renderer it returns at once, and
  // the check below reports it.
  drawOverlay();
  if (!device_->sdl) throw std::runtime_error("reading the frame: the renderer has been released");
  static_assert(sizeof(Rgba) == 4);
  Image img;
  img.width = width();
  img.height = height();
  // Both sides are widened before the multiplication, so a large frame does not overflow int.
  img.pixels.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height));
  // Rows are packed with no padding, width * 4 bytes each, and RGBA32 means the bytes r, g, b, a
  // in that order on any machine.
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
    // SDL may hold drawing back in a queue; without the flush the surface could still miss the
    // last commands.
    if (SDL_RenderFlush(device_->sdl) != 0)
      throw std::runtime_error(std::string("reading the frame: ") + SDL_GetError());
    // The surface's own pitch goes along, since its rows may be longer than width * 4 bytes.
    PngWriter().write(path, PixelRows{static_cast<const std::uint8_t*>(device_->surface->pixels),
                                      device_->surface->w, device_->surface->h, device_->surface->pitch});
    return;
  }
  // Windows, and surfaces in another format or needing a lock, go through a copy in memory, which
  // also reports a released renderer.
  PngWriter().write(path, readPixels());
}

}  // namespace engine
