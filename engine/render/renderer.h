#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/draw/frame.h"
#include "engine/render/damage_grid.h"
#include "engine/render/image.h"
#include "engine/render/renderer_choice.h"

struct SDL_Texture;

namespace engine {

class AssetLibrary;
class Engine;
class FontLibrary;
class Log;
class RotationCache;
class TextCache;
class Texture;
class TextureCache;

/// The window the platform loop opened, handed to the renderer as it is: opaque here, an
/// SDL_Window to the platform and the renderer's own source.
struct WindowHandle {
  void* window = nullptr;
};

/// Draws the engine's frames with SDL's renderer. It only draws what the frame's draw list holds
/// (see Frame): in render() the modules add what they show of the world, in drawOverlay() (which
/// the platform loop calls once engine.frame() has run the GUI passes) what they show on the
/// screen, and then the list is drawn, layer by layer. present() does that and the flip.
class Renderer final : public Module {
 public:
  /// Draws into an RGBA surface with SDL's software renderer: needs no video driver, and the
  /// same scene gives the same bytes on every run (screenshots, golden images).
  [[nodiscard]] static std::unique_ptr<Renderer> offscreen(Engine& engine, AssetLibrary& assets,
                                                           int width, int height);
  /// The same, drawing into the caller's RGBA rows (`width` * 4 bytes each, top to bottom),
  /// which must outlive the renderer. It writes no pixel before it draws a frame.
  [[nodiscard]] static std::unique_ptr<Renderer> offscreen(Engine& engine, AssetLibrary& assets,
                                                           int width, int height, void* pixels);
  /// Draws into the window with an accelerated, vsynced renderer, or SDL's software one: when
  /// asked for, when no accelerated one opens, or (Auto) when the accelerated one is OpenGL
  /// rasterised on the CPU. Says which on the diagnostics. Throws std::runtime_error when none
  /// opens, or when the default font is missing.
  /// `softwareWhy` is what the diagnostics give as the reason when Software is asked for.
  Renderer(Engine& engine, AssetLibrary& assets, WindowHandle window,
           RendererChoice choice = RendererChoice::Auto,
           std::string_view softwareWhy = "asked for");
  /// The GL_RENDERER string of an accelerated renderer made on `window` and destroyed again;
  /// empty when none opens or it does not draw through OpenGL.
  [[nodiscard]] static std::string acceleratedGlName(WindowHandle window);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer() override;

  /// Starts the frame's draw list with what the modules show of the world (the engine calls it
  /// after the frame's per-frame hooks).
  void render() override;
  /// Adds what the modules show on the screen to this frame's draw list and draws the list;
  /// once per frame, later calls do nothing until the next render().
  void drawOverlay();
  /// drawOverlay(), then shows the frame. With setSkipUnchangedFrames on, a frame whose draw
  /// list has the signature of the one on show is neither drawn nor shown: returns false then.
  bool present();
  /// For the window: draw in present(), and only when the picture changed. Off by default, so
  /// offscreen pictures are drawn exactly as ever.
  void setSkipUnchangedFrames(bool skip);
  /// The picture on show was lost (the window was exposed or resized): the next present() draws,
  /// all of it.
  void invalidate();
  /// For the window with SDL's software renderer: draw and show only the rectangles whose
  /// pictures changed since the frame before (see DamageGrid), the rest staying as it was shown.
  /// The picture is the one a whole redraw gives. Off by default, and never for a renderer that
  /// does not keep its picture between frames (an accelerated one).
  void setPartialRedraw(bool on);
  /// The rectangles the last frame drew, when drawing only what changed.
  [[nodiscard]] const std::vector<PixelRect>& drawnRects() const { return shownRects_; }
  /// This frame's draw list, as far as it has been made.
  [[nodiscard]] const Frame& frame() const { return frame_; }

  /// The frame as drawn so far, overlay included.
  [[nodiscard]] Image readPixels();
  /// Writes the frame, overlay included, as a PNG; throws std::runtime_error naming the path
  /// when it cannot.
  void saveScreenshot(const std::filesystem::path& path);

  /// Frees every texture and the SDL renderer; from then on nothing is drawn. The window loop
  /// calls it before it closes the window, since the engine and its modules outlive the window.
  void releaseDevice();

  /// The renderer's own complaints (a missing picture or font): standard error unless told
  /// otherwise. Not the game's log, which is the game's output.
  [[nodiscard]] Log& diagnostics() { return *diagnostics_; }

  /// Output size in pixels.
  [[nodiscard]] int width() const;
  [[nodiscard]] int height() const;
  /// SVG rasterisations so far; a picture drawn again at its size costs none.
  [[nodiscard]] long rasterisations() const;

 private:
  struct Geometry;
  struct Placed;
  struct Bottom;
  /// Where a text command's raster goes: its texture, its place, and for wrapped text the box
  /// it is cut to.
  struct TextPlace {
    SDL_Texture* texture = nullptr;
    float x = 0, y = 0, w = 0, h = 0;
    PixelRect wrapBox;
  };
  /// What it draws with: SDL's renderer, and the surface an offscreen one draws into.
  struct Device;
  /// Lets offscreen() use make_unique on a constructor no one else can call.
  class Key {
    friend class Renderer;
    Key() = default;
  };

 public:
  Renderer(Key, Engine& engine, AssetLibrary& assets, std::unique_ptr<Device> device);

 private:
  void init();
  /// Adds what the modules show on the screen, once a frame.
  void finishFrame();
  void draw(const Frame& frame);
  /// The size each text of the list is drawn at, into the geometry's textPixels.
  void fitTexts(const DrawList& list);
  void drawList(const DrawList& list);
  void drawCommand(const DrawList& list, const DrawCommand& c, int textPixels);
  void drawPicture(const DrawCommand& c);
  void drawLabel(const DrawCommand& c);
  void drawGeometry(const DrawList& list, const DrawCommand& c);
  void drawLines(const DrawList& list, const DrawCommand& c);
  /// The text at `pixels`, the size it fits at (engine/draw/text_fit.h).
  void drawText(const DrawCommand& c, int pixels);
  [[nodiscard]] TextPlace placeText(const DrawCommand& c, int pixels);
  /// Back to no clip, or to the rectangle being mended.
  void resetClip();
  /// Where a command draws, at least; keeps its raster alive for the frame.
  [[nodiscard]] PixelRect boxOf(const DrawList& list, const DrawCommand& c, int textPixels,
                                bool& drawnWhole, std::uint64_t& raster);
  /// The rectangles to draw: the damaged ones, grown over the commands that must be drawn whole.
  void mendingRects(const std::vector<PixelRect>& damaged, const std::vector<Placed>& placed,
                    std::size_t bottom);
  /// Keeps the bottom of the picture composed while it stands still; how many of the frame's
  /// first commands it holds (0: none).
  std::size_t keepBottom(const Frame& frame, const std::vector<Placed>& placed,
                         std::uint64_t backgroundHash);
  /// Draws the rectangles whose tiles changed, each cut to itself.
  void drawDamaged(const Frame& frame);

  Engine& engine_;
  AssetLibrary& assets_;
  std::shared_ptr<Log> diagnostics_;    // shared with the fonts, as is...
  std::shared_ptr<FontLibrary> fonts_;  // ...this: first made, last gone
  std::unique_ptr<Device> device_;
  std::unique_ptr<TextureCache> textures_;  // after the renderer: its textures go first
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<RotationCache> turned_;  // software renderer only
  std::unique_ptr<Geometry> geometry_;
  Frame frame_;              // this frame's draw list, kept for its room
  bool screenAdded_ = true;  // the modules have added what they show on the screen
  bool drawn_ = true;        // this frame has been drawn
  bool skipUnchanged_ = false;
  bool stale_ = true;          // the picture on show may be gone
  bool partial_ = false;       // draw only what changed
  std::unique_ptr<DamageGrid> damage_;
  std::unique_ptr<Bottom> bottom_;
  std::vector<PixelRect> shownRects_;  // what the last frame drew, when drawing in places
  std::optional<PixelRect> clip_;      // the rectangle being mended
  std::uint64_t shown_ = 0;    // signature of the picture on show
};

}  // namespace engine
