// Widgets authored in scene files: their fields, click bindings by method name, and the errors of
// bad bindings and fields, which name the file, the object and the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/assets/registry.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/platform/runtime.h"
#include "engine/assets/texture.h"
#include "engine/widgets/widget_components.h"
#include "tests/engine/widgets/widget_fixture.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// Behaviours whose methods the scenes bind; every call lands in one journal.
class Tally final : public Behaviour {
 public:
  // Writes object, type and method, as in "Keeper.Tally.Bump", so a test can tell which component
  // of which object was called.
  void bump() { journal->push_back(object().name() + ".Tally.Bump"); }
  // Null until run() or the test sets it; a bound method called earlier would dereference null.
  std::vector<std::string>* journal = nullptr;
};

// Shares the method Bump with Tally, so a binding that names no component has two candidates on
// one object, while Shout exists here alone.
class Echo final : public Behaviour {
 public:
  void bump() { journal->push_back(object().name() + ".Echo.Bump"); }
  void shout() { journal->push_back(object().name() + ".Echo.Shout"); }
  std::vector<std::string>* journal = nullptr;
};

fs::path makeDir(const char* what) {
  // The process id keeps test processes running side by side apart, and the counter keeps the
  // calls within one process apart. It is shared by all values of `what`, and the caller deletes
  // the folder.
  static std::atomic<int> counter{0};
  fs::path dir =
      fs::temp_directory_path() / ("candybeam-" + std::string(what) + "-" +
                                   std::to_string(::getpid()) + "-" + std::to_string(counter++));
  fs::create_directories(dir);
  return dir;
}

/// The panel with one button that every scene here shares; `button` holds the button's
/// component fields, `extra` more objects.
std::string scene(const std::string& button, const std::string& extra = "") {
  // The Button's object is left open after its size so that `button` can add fields; the comma
  // goes in only when there are some, since JSON allows no trailing comma. Keeper lists Tally
  // before Echo, and the order of the click test depends on that.
  return R"({"objects": [
    {"name": "Keeper", "components": [{"type": "Tally"}, {"type": "Echo"}]},
    {"name": "Panel", "components": [{"type": "Panel", "size": [800, 600], "picture": "back"}],
     "children": [
       {"name": "Ok", "position": [0, -100],
        "components": [{"type": "Button", "size": [200, 100])" +
         (button.empty() ? "" : ", " + button) + R"(}]}]})" + (extra.empty() ? "" : ", " + extra) +
         "]}";
}

class WidgetScenes : public ::testing::Test {
 protected:
  WidgetScenes() {
    engine.log().setKeepLines(true);
    // Types have to be registered before a scene that names them is read.
    registerWidgetComponents(registry);
    // Scenes bind the registered name "Bump", not the C++ name, and the error messages quote the
    // registered names too.
    registry.add<Tally>("Tally").method("Bump", &Tally::bump);
    registry.add<Echo>("Echo").method("Bump", &Echo::bump).method("Shout", &Echo::shout);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it. Scenes name it "back", without the extension.
    std::ofstream(art / "back.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)";
    addTextureLoader(assets, art);
  }
  ~WidgetScenes() override {
    // The overload with an error code reports a failed removal without throwing, which in a
    // destructor would end the process.
    std::error_code ec;
    fs::remove_all(art, ec);
  }

  /// Reads the text as "Level9.json", runs it for a frame and lets every Tally and Echo write
  /// to the journal.
  void run(const std::string& text) {
    engine.loadScene("Level9", loader.readText(text, "Level9.json"));
    frame();
    // Reaches the objects that exist after the first frame; a Tally or Echo created later would
    // keep its null journal.
    for (const auto& o : engine.objects()) {
      if (auto* t = o->getComponent<Tally>()) t->journal = &journal;
      if (auto* e = o->getComponent<Echo>()) e->journal = &journal;
    }
  }
  void frame(const std::vector<Feed>& feeds = {}) {
    engine.input().beginFrame();
    feed(engine.input(), feeds);
    engine.frame(1 / 60.0f);
  }
  /// Clicks the shared "Ok" button: widget (0, -100) is pixel (960, 640) at 1920x1080.
  void clickOk() { frame({down(960, 640), up(960, 640)}); }
  // Valid after run() alone: neither the lookups nor the component are checked for null. Any text
  // from scene() contains this button.
  [[nodiscard]] Button& ok() const {
    return *engine.findByName("Panel")->findChild("Ok")->getComponent<Button>();
  }

  // Members are built in the order of declaration: the folder, the registry and the assets have to
  // exist before the loader that takes them, and the engine before its canvas.
  fs::path art = makeDir("widget-art");
  ComponentRegistry registry;
  AssetLibrary assets;
  SceneLoader loader{registry, assets, art};
  Engine engine;
  WidgetCanvas& canvas = engine.addModule(std::make_unique<WidgetCanvas>(engine));
  std::vector<std::string> journal;
};

TEST_F(WidgetScenes, AClickCallsTheBoundMethodsInOrder) {
  // The first binding names Echo and so passes over Tally, which stands first on Keeper. The
  // second names no component and gets Tally; the third finds no Shout there and goes on to Echo.
  // The last targets an object listed after the button, so a binding may point forward in the
  // file.
  run(scene(R"("onClick": [
      {"target": "Keeper", "component": "Echo", "method": "Bump"},
      {"target": "Keeper", "method": "Bump"},
      {"target": "Keeper", "method": "Shout"},
      {"target": "Extra", "component": "Tally", "method": "Bump"}])",
            R"({"name": "Extra", "components": [{"type": "Tally"}]})"));
  clickOk();
  // Without a component: the first one whose type has the method.
  EXPECT_THAT(journal, ElementsAre("Keeper.Echo.Bump", "Keeper.Tally.Bump", "Keeper.Echo.Shout",
                                   "Extra.Tally.Bump"));
  EXPECT_THAT(engine.log().lines(), ::testing::IsEmpty());
}

TEST_F(WidgetScenes, TheBindingFollowsItsTargetAndStopsWhenItIsGone) {
  run(scene(R"("onClick": [{"target": "Keeper", "component": "Tally", "method": "Bump"}])"));
  // Sends the click message straight to the object, without pointer or frame; the bound method has
  // run by the time the call returns.
  ok().object().sendMessage(Button::kClickMessage);
  EXPECT_THAT(journal, ElementsAre("Keeper.Tally.Bump"));
  engine.destroy(*engine.findByName("Keeper"));
  // A full frame passes between the destruction and the click, so the click meets a target that is
  // already gone. The journal then still holds its one earlier entry and the log stays empty: the
  // binding is skipped silently.
  frame();
  clickOk();
  EXPECT_THAT(journal, ElementsAre("Keeper.Tally.Bump"));
  EXPECT_THAT(engine.log().lines(), ::testing::IsEmpty());
}

TEST_F(WidgetScenes, WidgetFieldsAreRead) {
  run(scene(R"("text": "Next", "font": "DejaVu Sans", "fontSize": 40, "textColor": "#102030",
               "highlightTextColor": "#ffffff", "highlightColor": [1, 0, 0], "alignment": "LowerRight",
               "wordWrap": true, "interactable": false, "highlightEnabled": false,
               "picture": "back", "highlightPicture": "back")",
            R"({"name": "Score", "position": [0, 100],
                "components": [{"type": "Label", "text": "0", "size": [300, 60], "fontSize": 50,
                                "color": "#00ff00", "alignment": "UpperLeft"}]})"));
  const Button& b = ok();
  EXPECT_EQ(b.text, "Next");
  EXPECT_EQ(b.look.font, "DejaVu Sans");
  EXPECT_FLOAT_EQ(b.look.fontSize, 40);
  // The second pair of hex digits is green: 0x20 is 32, and 32 / 255 is about 0.125.
  EXPECT_FLOAT_EQ(b.look.color.g, 0x20 / 255.0f);
  EXPECT_EQ(b.highlightTextColor, (Color{1, 1, 1, 1}));
  // The scene gives three numbers; the alpha left out becomes 1.
  EXPECT_EQ(b.highlightColor, (Color{1, 0, 0, 1}));
  EXPECT_EQ(b.look.alignment, TextAnchor::LowerRight);
  EXPECT_TRUE(b.look.wordWrap);
  EXPECT_FALSE(b.interactable);
  EXPECT_FALSE(b.highlightEnabled);
  // An assertion that ends the test, because the next line dereferences the picture.
  ASSERT_NE(b.picture, nullptr);
  EXPECT_EQ(b.picture->name(), "back");
  EXPECT_EQ(b.highlightPicture, b.picture);

  const Label& l = *engine.findByName("Score")->getComponent<Label>();
  EXPECT_EQ(l.text(), "0");
  EXPECT_EQ(l.size, (Vec2{300, 60}));
  EXPECT_FLOAT_EQ(l.look.fontSize, 50);
  // A label's key is "color" where a button's is "textColor"; both land in look.color.
  EXPECT_EQ(l.look.color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(l.look.alignment, TextAnchor::UpperLeft);

  const Panel& p = *engine.findByName("Panel")->getComponent<Panel>();
  EXPECT_EQ(p.size, (Vec2{800, 600}));
  EXPECT_EQ(p.picture, b.picture) << "one picture, shared";
}

struct BadCase {
  const char* button;  // the Ok button's fields
  // The component type, a dot and the key, plus an index from 0 when one entry of the array is at
  // fault. An onClick that is no array at all is reported without an index.
  const char* field;   // as named in the message
  // A part of the message, so the wording around it may change.
  const char* what;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.button; }

// Takes WithParamInterface and not TestWithParam, which would bring in a second ::testing::Test
// base beside the one from WidgetScenes.
class BadWidgetScene : public WidgetScenes, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadWidgetScene, FailsNamingTheFileTheObjectAndTheField) {
  const BadCase& c = GetParam();
  // The mistakes surface while the text is read, so no scene is run. An exception of another type
  // is not caught here and GoogleTest reports it as a failure.
  try {
    (void)loader.readText(scene(c.button), "Level9.json");
    FAIL() << "loaded: " << c.button;
  } catch (const SceneError& e) {
    const std::string m = e.what();
    EXPECT_THAT(m,
                HasSubstr("Level9.json: object 'Panel/Ok', field '" + std::string(c.field) + "'"));
    EXPECT_THAT(m, HasSubstr(c.what));
  }
}

// The second case starts with a good binding, so the index has to be 1. Naming Tally for Shout
// fails although Echo on the same object has it: a named component ends the search. Echo on Panel
// and the unregistered "Nope" are told apart by their messages.
INSTANTIATE_TEST_SUITE_P(
    Bindings, BadWidgetScene,
    ::testing::Values(
        BadCase{R"("onClick": [{"target": "Nobody", "method": "Bump"}])", "Button.onClick[0]",
                "no object named 'Nobody'"},
        BadCase{R"("onClick": [{"target": "Keeper", "method": "Bump"},
                               {"target": "Keeper", "method": "Explode"}])",
                "Button.onClick[1]", "no component of object 'Keeper' has a method 'Explode'"},
        BadCase{R"("onClick": [{"target": "Keeper", "component": "Tally", "method": "Shout"}])",
                "Button.onClick[0]", "Tally has no method 'Shout'"},
        BadCase{R"("onClick": [{"target": "Panel", "component": "Echo", "method": "Shout"}])",
                "Button.onClick[0]", "object 'Panel' has no Echo component"},
        BadCase{R"("onClick": [{"target": "Keeper", "component": "Nope", "method": "Bump"}])",
                "Button.onClick[0]", "unknown component type 'Nope'"},
        BadCase{R"("onClick": [{"target": "Keeper"}])", "Button.onClick[0]",
                "a method call needs a \"method\""},
        BadCase{R"("onClick": [{"target": "Keeper", "methd": "Bump"}])", "Button.onClick[0]",
                "unknown key 'methd'"},
        BadCase{R"("onClick": [{"target": 3, "method": "Bump"}])", "Button.onClick[0]",
                "'target': expected a name, got an integer"},
        BadCase{R"("onClick": {"target": "Keeper", "method": "Bump"})", "Button.onClick",
                "expected an array"}));

// A font size of exactly 0 is the edge that is still refused. The art folder holds back.svg alone,
// so "missing" fails while reading, and the message names the file that was looked for.
INSTANTIATE_TEST_SUITE_P(
    Fields, BadWidgetScene,
    ::testing::Values(BadCase{R"("fontSize": 0)", "Button.fontSize", "expected a number above 0"},
                      BadCase{R"("alignment": "Middle")", "Button.alignment",
                              "unknown value 'Middle' (one of: UpperLeft"},
                      BadCase{R"("highlightColor": "red")", "Button.highlightColor",
                              "expected a colour"},
                      BadCase{R"("picture": "missing")", "Button.picture", "missing.svg"},
                      BadCase{R"("label": "Next")", "Button.label", "unknown field"}));

// The test registers Tally alone, so Button, Panel and Label can load here only if the runtime has
// registered them itself.
TEST(WidgetRuntime, TheRuntimeRegistersTheWidgetsAndRunsTheCanvas) {
  const fs::path dir = makeDir("widget-runtime");
  fs::create_directories(dir / "scenes");
  {
    // The enclosing block destroys the runtime before its asset folder is removed below.
    RuntimeOptions options;
    options.assetDir = dir;
    Runtime runtime(options);
    std::vector<std::string> journal;
    runtime.registry().add<Tally>("Tally").method("Bump", &Tally::bump);
    ASSERT_NE(runtime.engine().module<WidgetCanvas>(), nullptr);
    Engine& engine = runtime.engine();
    engine.loadScene("Menu", runtime.loader().readText(R"({"objects": [
        {"name": "Keeper", "components": [{"type": "Tally"}]},
        {"name": "Start", "components": [{"type": "Button", "size": [200, 100],
            "onClick": [{"target": "Keeper", "method": "Bump"}]}]},
        {"name": "Title", "components": [{"type": "Panel", "size": [10, 10]}, {"type": "Label"}]}
      ]})",
                                                       "Menu.json"));
    engine.frame(1 / 60.0f);
    // Set before the click, since bump() writes through this pointer.
    engine.findByName("Keeper")->getComponent<Tally>()->journal = &journal;
    engine.input().beginFrame();
    // Start has no position and so sits at the centre, which is pixel (960, 540) on a 1920x1080
    // screen.
    engine.input().pointerDown(960, 540);
    engine.input().pointerUp(960, 540);
    engine.frame(1 / 60.0f);
    EXPECT_THAT(journal, ElementsAre("Keeper.Tally.Bump"));
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace engine::test
