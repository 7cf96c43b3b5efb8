#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "engine/assets/asset_library.h"
#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/draw/frame.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_drawing.h"
#include "engine/render/sprite.h"

namespace engine::test {

/// A folder of test pictures that goes away with the test.
class TempArt {
 public:
  TempArt() {
    std::string name = (std::filesystem::temp_directory_path() / "candybeam_render_XXXXXX").string();
    if (!mkdtemp(name.data())) throw std::runtime_error("no temporary folder");
    dir_ = name;
    // Flat colours: a pixel inside a picture has exactly its colour.
    square("red", "#ff0000");
    square("green", "#00ff00");
    square("blue", "#0000ff");
    square("white", "#ffffff");
  }
  TempArt(const TempArt&) = delete;
  TempArt& operator=(const TempArt&) = delete;
  ~TempArt() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void write(const std::string& name, const std::string& svg) const {
    std::ofstream(dir_ / (name + ".svg")) << svg;
  }
  void square(const std::string& name, const std::string& colour) const {
    write(name, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" "
                "height=\"10\" fill=\"" + colour + "\"/></svg>");
  }
  [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

/// Puts a list made by hand on the screen, where the GUI puts its own.
class ListOnScreen final : public Module {
 public:
  void drawScreen(Frame& frame) override {
    if (list) frame.add(DrawLayer::Gui, *list);
  }
  const DrawList* list = nullptr;
};

/// The modules that draw a scene's world, as the game's runtime makes them.
inline void addWorldDrawing(Engine& engine, AssetLibrary& assets) {
  engine.addModule(std::make_unique<ParticleSystem>(engine));
  engine.addModule(std::make_unique<SceneDrawing>(engine, assets)).diagnostics().setSink({});
}

inline constexpr Rgba kBackground{20, 20, 40, 255};
inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};

/// An engine with a 320x180 offscreen renderer and a camera of orthographic size 5 at the
/// origin: 18 pixels per world unit, the world origin at pixel (160, 90).
class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;
  static constexpr float kPixelsPerUnit = 18;

  RenderFixture() {
    engine.log().setKeepLines(true);
    engine.platform().viewport = Viewport::fit(kW, kH);
    addTextureLoader(assets, art.dir());
    Object& cam = engine.createObject("Camera");
    cam.setTag("MainCamera");
    camera = &cam.addComponent<Camera>();
    camera->orthographicSize = 5;
    camera->background = {20 / 255.0f, 20 / 255.0f, 40 / 255.0f, 1};
    engine.finishCreation(cam);
    renderer.diagnostics().setSink({});
    renderer.diagnostics().setKeepLines(true);
    drawing.diagnostics().setSink({});
    drawing.diagnostics().setKeepLines(true);
  }

  Object& sprite(const std::string& pictureName, const Vec3& at, Vec2 size = {1, 1}, int order = 0) {
    Object& o = engine.createObject(pictureName);
    o.transform().setPosition(at);
    auto& s = o.addComponent<Sprite>();
    s.art = pictureName;
    s.size = size;
    s.order = order;
    engine.finishCreation(o);
    return o;
  }

  /// One frame, read back.
  Image frame() {
    engine.frame(1 / 60.0f);
    return renderer.readPixels();
  }

  /// Where a world point lands on the screen, in pixels.
  static std::pair<int, int> pixelOf(float x, float y) {
    return {static_cast<int>(kW / 2 + x * kPixelsPerUnit), static_cast<int>(kH / 2 - y * kPixelsPerUnit)};
  }

  TempArt art;
  AssetLibrary assets;
  Engine engine;
  Camera* camera = nullptr;
  ParticleSystem& particles = engine.addModule(std::make_unique<ParticleSystem>(engine));
  SceneDrawing& drawing = engine.addModule(std::make_unique<SceneDrawing>(engine, assets));
  Renderer& renderer = engine.addModule(Renderer::offscreen(engine, assets, kW, kH));
};

/// The bounding box of the pixels that differ from `background`; empty when none do.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  [[nodiscard]] bool empty() const { return right < left; }
  [[nodiscard]] double centreX() const { return (left + right) / 2.0; }
  [[nodiscard]] double centreY() const { return (top + bottom) / 2.0; }
};

inline Box changedPixels(const Image& img, Rgba background) {
  Box b;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (!(img.at(x, y) == background)) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

}  // namespace engine::test

namespace engine {
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
  return os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine
