// Widgets on the screen: a panel with a button and a label drawn by the offscreen renderer, over
// the world and under the immediate-mode GUI.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "engine/assets/asset_library.h"
#include "engine/assets/texture.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_drawing.h"
#include "engine/render/sprite.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/widget_canvas.h"

namespace engine {
void PrintTo(const Rgba& c, std::ostream* os) {
  *os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace engine

namespace engine::test {
namespace {

namespace fs = std::filesystem;

/// Draws a picture at a pixel rectangle in the immediate-mode GUI.
class GuiSquare final : public Behaviour {
 public:
  Rect at;
  std::shared_ptr<const Texture> picture;
  void onGui() override { engine().module<Gui>()->drawTexture(at, picture); }
};

class WidgetPicture : public ::testing::Test {
 protected:
  static constexpr int kW = 480, kH = 270;  // a quarter of 1920x1080: 0.25 pixels per unit

  WidgetPicture() {
    engine.platform().viewport = Viewport::fit(kW, kH);
    for (const auto& [name, fill] :
         {std::pair{"blue", "#0000ff"}, std::pair{"red", "#ff0000"}, std::pair{"green", "#00ff00"}})
      std::ofstream(art / (std::string(name) + ".svg"))
          << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill=")"
          << fill << R"("/></svg>)";
    addTextureLoader(assets, art);
    renderer.diagnostics().setSink({});
    renderer.diagnostics().setKeepLines(true);
  }
  ~WidgetPicture() override {
    std::error_code ec;
    fs::remove_all(art, ec);
  }

  static fs::path makeDir() {
    fs::path dir =
        fs::temp_directory_path() / ("candybeam-widget-picture-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
  }

  fs::path art = makeDir();
  AssetLibrary assets;
  Engine engine;
  WidgetCanvas& canvas = engine.addModule(std::make_unique<WidgetCanvas>(engine));
  Gui& gui = engine.addModule(std::make_unique<Gui>(engine));
  SceneDrawing& drawing = engine.addModule(std::make_unique<SceneDrawing>(engine, assets));
  Renderer& renderer = engine.addModule(Renderer::offscreen(engine, assets, kW, kH));
};

/// Pixels of `img` in the pixel rectangle `r` for which `test` holds.
template <class Test>
int count(const Image& img, const Rect& r, Test test) {
  int n = 0;
  for (int y = int(r.y); y < int(r.y + r.height); ++y)
    for (int x = int(r.x); x < int(r.x + r.width); ++x) n += test(img.at(x, y)) ? 1 : 0;
  return n;
}

TEST_F(WidgetPicture, APanelWithAButtonAndALabelDrawsUnderTheGui) {
  // Panel 800 x 600 units at the centre: pixels 140..340 x 60..210.
  Object& panelObject = engine.createObject("Win");
  auto& panel = panelObject.addComponent<Panel>();
  panel.size = {800, 600};
  panel.picture = assets.get<Texture>("blue");
  // Button 400 x 120 at (0, -160): pixels 190..290 x 160..190.
  Object& buttonObject = engine.createObject("Next", &panelObject);
  buttonObject.transform().setLocalPosition({0, -160, 0});
  auto& button = buttonObject.addComponent<Button>();
  button.size = {400, 120};
  button.picture = assets.get<Texture>("red");
  button.highlightPicture = assets.get<Texture>("green");
  button.text = "NEXT";
  button.look.fontSize = 80;
  button.look.color = {0, 0, 0, 1};
  // Label 600 x 160 at (0, 120): pixels 165..315 x 85..125, white text of 20 pixels.
  Object& labelObject = engine.createObject("Score", &panelObject);
  labelObject.transform().setLocalPosition({0, 120, 0});
  auto& label = labelObject.addComponent<Label>();
  label.size = {600, 160};
  label.look.fontSize = 80;
  label.setText("1250");
  // The immediate-mode GUI draws a green square over the panel's top-left corner.
  Object& overlay = engine.createObject("Overlay");
  auto& square = overlay.addComponent<GuiSquare>();
  square.at = {130, 50, 30, 30};
  square.picture = assets.get<Texture>("green");
  engine.finishCreation(panelObject);
  engine.finishCreation(overlay);

  engine.frame(1 / 60.0f);
  const Image img = renderer.readPixels();
  renderer.saveScreenshot(fs::path(::testing::TempDir()) / "widget_panel.png");

  constexpr Rgba kBlue{0, 0, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
      kBlack{0, 0, 0, 255};
  EXPECT_EQ(img.at(139, 100), kBlack) << "left of the panel: the empty world";
  EXPECT_EQ(img.at(141, 100), kBlue);
  EXPECT_EQ(img.at(338, 208), kBlue);
  EXPECT_EQ(img.at(340, 100), kBlack);
  EXPECT_EQ(img.at(150, 70), kGreen) << "the GUI lies over the widgets";
  EXPECT_EQ(img.at(192, 162), kRed);
  EXPECT_EQ(img.at(288, 188), kRed);
  EXPECT_EQ(img.at(240, 192), kBlue);

  const auto dark = [](const Rgba& p) { return p.r < 60 && p.g < 60 && p.b < 60; };
  const auto white = [](const Rgba& p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  EXPECT_GT(count(img, {190, 160, 100, 30}, dark), 40) << "the button's text";
  EXPECT_GT(count(img, {165, 85, 150, 40}, white), 40) << "the label's text";
  EXPECT_EQ(count(img, {140, 60, 200, 25}, white), 0) << "the label's text stays in its box";
  EXPECT_TRUE(renderer.diagnostics().lines().empty());

  // The mouse over the button: its highlight picture.
  engine.input().beginFrame();
  engine.input().pointerMove(200, 165);
  engine.frame(1 / 60.0f);
  EXPECT_EQ(renderer.readPixels().at(288, 188), kGreen);
}

// An outcome panel over a level: no world sprite, however far forward its order or its depth,
// shows through the panel.
TEST_F(WidgetPicture, APanelLiesOverEveryWorldSprite) {
  Object& cam = engine.createObject("Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  cam.addComponent<Camera>().orthographicSize = 5;  // 27 pixels per unit at 480x270
  engine.finishCreation(cam);
  Object& barrel = engine.createObject("Barrel");
  barrel.transform().setPosition({0, 0, -9});  // right in front of the camera
  auto& sprite = barrel.addComponent<Sprite>();
  sprite.art = "red";
  sprite.size = {8, 8};
  sprite.order = 1000000;
  engine.finishCreation(barrel);
  Object& panelObject = engine.createObject("Panel");
  auto& panel = panelObject.addComponent<Panel>();
  panel.size = {400, 400};  // 100 x 100 pixels at the centre
  panel.picture = assets.get<Texture>("blue");
  engine.finishCreation(panelObject);

  engine.frame(1 / 60.0f);
  const Image img = renderer.readPixels();
  EXPECT_EQ(img.at(240, 135), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(img.at(192, 87), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(img.at(180, 135), (Rgba{255, 0, 0, 255})) << "the sprite beside the panel";
}

}  // namespace
}  // namespace engine::test
