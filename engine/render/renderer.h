#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/module.h"
#include "engine/render/image.h"
#include "engine/render/renderer_choice.h"

namespace engine {

class AssetLibrary;
class Engine;
class FontLibrary;
class Gui;
class Log;
class ParticleSystem;
class RotationCache;
class TextCache;
class Texture;
class TextureCache;
struct DrawCommand;
struct DrawList;
struct GuiStyle;

/// The window the platform loop opened, handed to the renderer as it is: opaque here, an
/// SDL_Window to the platform and the renderer's own source.
struct WindowHandle {
  void* window = nullptr;
};

/// Draws the frame with SDL's renderer: the world through the main camera in render(), then the
/// GUI's draw list on top in drawOverlay(), which the platform loop calls once engine.frame() has
/// run the GUI passes (present() does both that and the flip).
///
/// The world: the camera (tag "MainCamera") is orthographic, `orthographicSize` half the height
/// of the scene's 16:9 box in world units, x right and y up; the box fits the whole output (see
/// Camera). Sprites, lines and text labels of active objects draw in `order`, then sprites below
/// lines below labels, then creation order; the sparks of the particle system over them; the
/// debug view's spheres and the camera fade last.
///
/// Making one also adds the engine's ParticleSystem module when there is none, and gives the
/// GUI module, if there is one, a text measure that uses the real fonts.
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

  /// Draws the world (the engine calls it after the frame's per-frame hooks).
  void render() override;
  /// Draws the GUI module's draw list over this frame's world; once per frame, later calls do
  /// nothing until the next render().
  void drawOverlay();
  /// drawOverlay(), then shows the frame. With setSkipUnchangedFrames on, a frame that would
  /// draw the same picture as the one on show is neither drawn nor shown: returns false then.
  bool present();
  /// For the window: draw in present(), and only when the picture changed. Off by default, so
  /// offscreen pictures are drawn exactly as ever.
  void setSkipUnchangedFrames(bool skip);
  /// The picture on show was lost (the window was exposed or resized): the next present() draws.
  void invalidate() { stale_ = true; }
  /// Draws a GUI draw list now, in output pixels.
  void drawGui(const DrawList& list);

  /// The frame as drawn so far, overlay included.
  [[nodiscard]] Image readPixels();
  /// Writes the frame, overlay included, as a PNG; throws std::runtime_error naming the path
  /// when it cannot.
  void saveScreenshot(const std::filesystem::path& path);

  /// Size of the text in a style with the real font, in reference units (the style's font size
  /// is in reference units, so it measures at that many pixels).
  [[nodiscard]] Vec2 measureText(std::string_view text, const GuiStyle& style) const;
  /// Makes the GUI lay text out with measureText.
  void installTextMeasure(Gui& gui) const;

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
  struct View;
  struct Item;
  struct Geometry;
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
  /// How the main camera maps the world onto the output; none without a camera to look through.
  [[nodiscard]] std::optional<View> cameraView() const;
  void drawFrameWorld();
  /// Of everything this frame's picture is drawn from: world, particles, fade, GUI lists.
  [[nodiscard]] std::uint64_t signature() const;
  void drawWorld(const View& view);
  void drawParticles(const View& view);
  void drawDebug(const View& view);
  void drawFade();
  void drawGuiCommand(const DrawCommand& c, int textPixels);
  /// The text at `pixels`, the size it fits at (engine/gui/text_fit.h).
  void drawGuiText(const DrawCommand& c, int pixels);
  [[nodiscard]] const std::shared_ptr<const Texture>& picture(const std::string& art);

  Engine& engine_;
  AssetLibrary& assets_;
  std::shared_ptr<Log> diagnostics_;    // shared with the fonts, as is...
  std::shared_ptr<FontLibrary> fonts_;  // ...this with the GUI's measure: first made, last gone
  std::unique_ptr<Device> device_;
  std::unique_ptr<TextureCache> textures_;  // after the renderer: its textures go first
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<RotationCache> turned_;  // software renderer only
  std::unique_ptr<Geometry> geometry_;
  ParticleSystem* particles_ = nullptr;
  std::unordered_map<std::string, std::shared_ptr<const Texture>> art_;  // null: failed, logged
  std::vector<Item> items_;  // reused every frame
  bool overlayDrawn_ = true;
  bool skipUnchanged_ = false;
  bool worldPending_ = false;  // render() left the world to present()
  bool stale_ = true;          // the picture on show may be gone
  std::uint64_t shown_ = 0;    // signature of the picture on show
};

}  // namespace engine
