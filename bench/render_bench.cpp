// One drawn 1920x1080 frame with SDL's software renderer, offscreen: a full-screen background,
// 60 candy blocks, the beam, a few labels and a GUI draw list over it all.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/asset_library.h"
#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/frame.h"
#include "engine/render/camera.h"
#include "engine/render/font_library.h"
#include "engine/render/line_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_drawing.h"
#include "engine/render/sprite.h"
#include "engine/render/text_label.h"

namespace {

/// Stand-in pictures about as busy as the game's: gradients, rounded shapes, an icon.
class BenchArt {
 public:
  // The folder must exist before the first write, since dir_ is where each picture goes. mkdtemp
  // replaces the X's inside the string it is given, so name holds the real, unique path only after
  // the call, and dir_ is taken from it then. The file names matter: buildLevel and overlay ask
  // for "background", "block0" to "block3", "star" and "panel" by these stems.
  BenchArt() {
    std::string name = (std::filesystem::temp_directory_path() / "candybeam_render_bench_XXXXXX").string();
    if (!mkdtemp(name.data())) throw std::runtime_error("no temporary folder");
    dir_ = name;
    write("background", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 160 90">
      <defs><linearGradient id="sky" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="90">
      <stop offset="0" stop-color="#2a1850"/><stop offset="1" stop-color="#6a3a8a"/></linearGradient></defs>
      <rect width="160" height="90" fill="url(#sky)"/>
      <circle cx="30" cy="20" r="12" fill="#ffffff" opacity="0.15"/>
      <circle cx="120" cy="60" r="25" fill="#ffffff" opacity="0.1"/></svg>)svg");
    // One fill colour per block picture, spliced between the two halves of the SVG text;
    // buildLevel cycles through the four with i % 4.
    const char* colours[] = {"#ff5a8a", "#5ad0ff", "#ffd23a", "#7aff6a"};
    for (int i = 0; i < 4; ++i)
      write("block" + std::to_string(i),
            std::string(R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
      <defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="100">
      <stop offset="0" stop-color="#ffffff" stop-opacity="0.6"/><stop offset="1" stop-color="#000000" stop-opacity="0.2"/></linearGradient></defs>
      <rect x="4" y="4" width="92" height="92" rx="16" fill=")svg") + colours[i] + R"svg("/>
      <rect x="4" y="4" width="92" height="92" rx="16" fill="url(#g)" stroke="#ffffff" stroke-width="4"/>
      <circle cx="50" cy="50" r="18" fill="#ffffff" opacity="0.8"/></svg>)svg");
    write("star", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
      <path d="M50 5 L61 38 L95 38 L67 58 L78 92 L50 71 L22 92 L33 58 L5 38 L39 38 Z" fill="#ffd23a" stroke="#a06000" stroke-width="3"/></svg>)svg");
    write("panel", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 80">
      <rect x="2" y="2" width="196" height="76" rx="14" fill="#1a1030" opacity="0.8" stroke="#ff5a8a" stroke-width="3"/></svg>)svg");
  }
  BenchArt(const BenchArt&) = delete;
  BenchArt& operator=(const BenchArt&) = delete;
  ~BenchArt() {
    // The error_code overload reports a failed removal through ec instead of throwing, which would
    // end the program from a destructor. Whatever a benchmark saved in the folder, such as
    // shot.png, goes with it.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }

 private:
  void write(const std::string& name, const std::string& svg) const {
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before a loader reads it.
    std::ofstream(dir_ / (name + ".svg")) << svg;
  }
  std::filesystem::path dir_;
};

// Adds one picture to the world, with its centre, size and order filled in before finishCreation.
// The object is returned so that the caller can still turn it.
engine::Object& spriteAt(engine::Engine& e, const std::string& art, const engine::Vec3& at,
                         engine::Vec2 size, int order) {
  engine::Object& o = e.createObject(art);
  o.transform().setPosition(at);
  auto& s = o.addComponent<engine::Sprite>();
  s.art = art;
  s.size = size;
  s.order = order;
  e.finishCreation(o);
  return o;
}

void buildLevel(engine::Engine& e, bool rotated) {
  engine::Object& cam = e.createObject("Camera");
  cam.setTag("MainCamera");
  // Half the height of the view: 9 shows 18 units, and at 16:9 that is 32 across, just what the 32
  // by 18 background covers.
  cam.addComponent<engine::Camera>().orthographicSize = 9;
  e.finishCreation(cam);
  spriteAt(e, "background", {}, {32, 18}, -10);
  for (int i = 0; i < 60; ++i) {
    // Twelve columns and five rows. Block 0 is at (-8.8, -1) and block 59 at (11 * 1.6 - 8.8, 4 *
    // 1.6 - 1) = (8.8, 5.4), so all stay in view. At 1.4 wide on a 1.6 pitch, unturned blocks keep
    // a gap of 0.2.
    const engine::Vec3 at{static_cast<float>(i % 12) * 1.6f - 8.8f, static_cast<float>(i / 12) * 1.6f - 1, 0};
    engine::Object& b = spriteAt(e, "block" + std::to_string(i % 4), at, {1.4f, 1.4f}, 0);
    // Steps of 7 give each of the 60 blocks an angle of its own, so no two can share a picture
    // turned the same way.
    if (rotated) b.transform().setLocalRotation(engine::Quat::euler({0, 0, 7.0f * static_cast<float>(i)}));
  }
  engine::Object& beam = e.createObject("Beam");
  auto& line = beam.addComponent<engine::LineRenderer>();
  // From below the field to above its top row, so the beam crosses the blocks; its end colour also
  // fades to 0.6 alpha.
  line.points = {engine::Vec3{0, -8, 0}, engine::Vec3{6, 7, 0}};
  line.width = 0.25f;
  line.color = {1, 0.3f, 0.6f, 1};
  line.endColor = {0.4f, 0.8f, 1, 0.6f};
  e.finishCreation(beam);
  for (int i = 0; i < 4; ++i) {
    engine::Object& l = e.createObject("Label");
    l.transform().setPosition({static_cast<float>(i) * 4 - 6, -5, 0});
    auto& t = l.addComponent<engine::TextLabel>();
    t.text = "+" + std::to_string(10 * (i + 1));
    t.size = 0.8f;
    e.finishCreation(l);
  }
}

// Rectangles are in pixels of a 1920 wide screen: the right panel ends at 1900, 20 short of the
// edge, and the three stars span 800 to 1120, centred on 960. Each panel is appended before the
// text lying on it. The texture loader must already be registered with assets, because the
// pictures are fetched here.
engine::DrawList overlay(engine::AssetLibrary& assets) {
  engine::DrawList list;
  auto text = [&](std::string s, engine::Rect r, engine::TextAnchor a, float px) {
    engine::DrawCommand c;
    c.kind = engine::DrawCommand::Kind::Text;
    c.text = std::move(s);
    c.rect = r;
    c.font = engine::FontLibrary::kDefaultPattern;
    c.fontPixels = px;
    c.alignment = a;
    list.commands.push_back(c);
  };
  auto picture = [&](const std::string& name, engine::Rect r) {
    engine::DrawCommand c;
    c.kind = engine::DrawCommand::Kind::Texture;
    c.rect = r;
    c.texture = assets.get<engine::Texture>(name);
    list.commands.push_back(c);
  };
  picture("panel", {20, 20, 400, 160});
  text("Score 12340", {20, 20, 400, 80}, engine::TextAnchor::MiddleCenter, 48);
  text("Target 20000", {20, 100, 400, 80}, engine::TextAnchor::MiddleCenter, 32);
  picture("panel", {1500, 20, 400, 160});
  text("Time 1:23", {1500, 20, 400, 160}, engine::TextAnchor::MiddleCenter, 56);
  for (int i = 0; i < 3; ++i) picture("star", {800.0f + 110 * static_cast<float>(i), 20, 100, 100});
  return list;
}

/// Puts the stand-in overlay on the screen, where the GUI puts its own.
class OverlayOnScreen final : public engine::Module {
 public:
  explicit OverlayOnScreen(engine::DrawList list) : list_(std::move(list)) {}
  // The same ready-made list is handed over each frame, so building it is not part of the measured
  // time.
  void drawScreen(engine::Frame& frame) override { frame.add(engine::DrawLayer::Gui, list_); }

 private:
  engine::DrawList list_;
};

/// An engine that draws its world and the stand-in overlay at 1080p.
engine::Renderer& drawnAt1080p(engine::Engine& e, engine::AssetLibrary& assets) {
  // The modules keep working with assets for as long as the engine runs, so callers declare assets
  // before the engine and it is destroyed after it.
  e.addModule(std::make_unique<engine::SceneDrawing>(e, assets));
  e.addModule(std::make_unique<OverlayOnScreen>(overlay(assets)));
  return e.addModule(engine::Renderer::offscreen(e, assets, 1920, 1080));
}

void frameBench(benchmark::State& state, bool rotated) {
  // Declaration order matters: locals go in reverse, so the engine is destroyed first, then the
  // assets, and the picture folder last.
  const BenchArt art;
  engine::AssetLibrary assets;
  engine::addTextureLoader(assets, art.dir());
  engine::Engine e;
  auto& renderer = drawnAt1080p(e, assets);
  buildLevel(e, rotated);
  // The first frame rasterises every picture; the game pays that once per scene.
  for (int i = 0; i < 2; ++i) {
    e.frame(1 / 60.0f);
    renderer.present();
  }
  // Taken after the warm-up, so the counter holds only what the measured frames rasterised, summed
  // over all iterations; 0 means every picture was reused.
  const long rasters = renderer.rasterisations();
  for (auto _ : state) {
    e.frame(1 / 60.0f);
    renderer.present();
  }
  state.counters["rasterisations"] = static_cast<double>(renderer.rasterisations() - rasters);
}

void BM_SoftwareFrame1080p(benchmark::State& state) { frameBench(state, false); }
void BM_SoftwareFrame1080pRotatedBlocks(benchmark::State& state) { frameBench(state, true); }

BENCHMARK(BM_SoftwareFrame1080p)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SoftwareFrame1080pRotatedBlocks)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

/// A 1080p frame of the stand-in level written as a screenshot, on as many threads as the
/// argument says (0: as the writer chooses).
void BM_Screenshot1080p(benchmark::State& state) {
  const BenchArt art;
  engine::AssetLibrary assets;
  engine::addTextureLoader(assets, art.dir());
  engine::Engine e;
  auto& renderer = drawnAt1080p(e, assets);
  buildLevel(e, false);
  e.frame(1 / 60.0f);
  // Read once, before the loop, so the timing covers encoding and writing the file but neither
  // drawing nor reading back.
  const engine::Image frame = renderer.readPixels();
  const engine::PngWriter writer(engine::PngWriter::kFastLevel, static_cast<int>(state.range(0)));
  // Each iteration overwrites this one file, and its size is read after the loop while art still
  // keeps the folder.
  const auto file = art.dir() / "shot.png";
  for (auto _ : state) writer.write(file, frame);
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}

// Wall-clock time is used because the main thread's CPU time would leave out work done on the
// writer's other threads.
BENCHMARK(BM_Screenshot1080p)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
