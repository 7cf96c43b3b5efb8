// The scene check with the real asset loaders: every picture, sound, font and skin a scene names
// is found at load time, and a missing one fails naming the file, the object, the field, the
// asset and where it was looked for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/gui/style.h"
#include "engine/platform/runtime.h"

namespace engine::test {
namespace {

// What the build's font lookup says of a font it has not got.
#ifdef CANDYBEAM_FONTCONFIG
constexpr const char* kFontLookupSays = "fontconfig offered";
#else
// The LabelFont case expects this text in its message; the other font cases check only the part
// both builds share.
constexpr const char* kFontLookupSays = "the bundled fonts in";
#endif

namespace fs = std::filesystem;
using ::testing::HasSubstr;

/// A component with the GUI's asset fields: a skin, and a style (by "skin/Style" or inline).
class Skinned final : public Component {
 public:
  std::shared_ptr<const GuiSkin> skin;
  GuiStyle style;
};

// Builds a fresh asset folder for one fixture: the process id keeps test processes running side by
// side apart, the counter the fixtures within one process.
fs::path makeAssetDir() {
  static std::atomic<int> counter{0};
  const fs::path dir =
      fs::temp_directory_path() /
      ("candybeam-assets-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // The folders come first because ofstream does not create a missing parent folder.
  for (const char* sub : {"scenes", "art", "sounds", "skins"}) fs::create_directories(dir / sub);
  std::ofstream(dir / "art" / "dot.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 8"><circle cx="4" cy="4" r="4"/></svg>)";
  // This overload of copy_file throws when the source is missing, so the build's asset folder must
  // hold sounds/click.json or no fixture here can be built.
  fs::copy_file(fs::path(CANDYBEAM_ASSET_DIR) / "sounds" / "click.json",
                dir / "sounds" / "click.json");
  std::ofstream(dir / "skins" / "plain.json") << R"({"styles": {"Big": {"fontSize": 60}}})";
  // The skin itself is found and parses; its font is what cannot be found. FontInASkinFile
  // therefore fails inside the skin file, not on looking for the skin.
  std::ofstream(dir / "skins" / "oddfont.json")
      << R"({"styles": {"Big": {"font": "No Such Sans", "fontSize": 60}}})";
  return dir;
}

class AssetCheck : public ::testing::Test {
 protected:
  // Skinned must be registered before a scene names it. The names given here are the ones the
  // messages show, as in 'Skinned.skin'.
  AssetCheck() {
    rt_.registry()
        .add<Skinned>("Skinned")
        .field("skin", &Skinned::skin)
        .field("style", &Skinned::style);
  }
  // Errors go into ec instead of being thrown out of the destructor. The body runs before the
  // members are destroyed, so rt_ still exists while its folder is removed.
  ~AssetCheck() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  /// One object "A" with the given components, read as Level9.json.
  std::unique_ptr<SceneData> read(const std::string& components) {
    // "Level9.json" is only the name the messages carry; no such file is written.
    return rt_.loader().readText(
        R"({"objects": [{"name": "A", "components": [)" + components + "]}]}", "Level9.json");
  }

  static RuntimeOptions options(const fs::path& dir) {
    RuntimeOptions o;
    o.assetDir = dir;
    return o;
  }

  // dir_ must stay above rt_: members are initialised in order of declaration, and options(dir_)
  // needs the finished path.
  fs::path dir_ = makeAssetDir();
  Runtime rt_{options(dir_)};
};

// The counterpart of MissingAssets: the same kinds of field, with names that can be found. Both
// DejaVu fonts must be known to the font lookup the build uses, or this test fails.
TEST_F(AssetCheck, AssetsThatAreThereLoad) {
  const auto scene = read(R"({"type": "Sprite", "art": "dot"},
      {"type": "Animator", "states": {"0": "dot", "1": "dot"}},
      {"type": "AudioSource", "clip": "click"},
      {"type": "Label", "font": "DejaVu Sans"},
      {"type": "Skinned", "skin": "plain", "style": {"base": "plain/Big", "font": "DejaVu Serif",
                                                      "normal": {"background": "dot"}}})");
  EXPECT_NE(scene, nullptr);
}

struct MissingAsset {
  // Becomes the end of the test's name, so it must be unique in the list and hold only letters,
  // digits and underscores.
  const char* label;
  std::string components;
  std::vector<std::string> mentions;  // besides the file and the object
  // googletest calls this when it prints a parameter, and so shows the label instead of the
  // struct's raw bytes.
  friend void PrintTo(const MissingAsset& m, std::ostream* os) { *os << m.label; }
};

class MissingAssets : public AssetCheck, public ::testing::WithParamInterface<MissingAsset> {};

TEST_P(MissingAssets, FailTheLoadNamingWhatAndWhere) {
  try {
    (void)read(GetParam().components);
    // FAIL() records the failure and returns; it does not throw, so the catch below never sees it.
    // An exception of another type leaves the test and fails it too.
    FAIL() << "loaded";
  } catch (const SceneError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Level9.json: object 'A', field "));
    for (const std::string& m : GetParam().mentions) EXPECT_THAT(e.what(), HasSubstr(m));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingAssets,
    ::testing::Values(
        MissingAsset{"SpritePicture",
                     R"({"type": "Sprite", "art": "nothing"})",
                     {"'Sprite.art'", "/art/nothing.svg", "no such picture"}},
        MissingAsset{"AnimatorPicture",
                     R"({"type": "Animator", "states": {"0": "dot", "1": "nothing"}})",
                     {"'Animator.states'", "/art/nothing.svg"}},
        MissingAsset{"StyleBackground",
                     R"({"type": "Skinned", "style": {"normal": {"background": "nothing"}}})",
                     {"'Skinned.style'", "normal.background", "/art/nothing.svg"}},
        MissingAsset{"Sound",
                     R"({"type": "AudioSource", "clip": "nothing"})",
                     {"'AudioSource.clip'", "/sounds/nothing.json"}},
        MissingAsset{"LabelFont",
                     R"({"type": "Label", "font": "No Such Sans"})",
                     {"'Label.font'", "font 'No Such Sans' not found", kFontLookupSays}},
        MissingAsset{"ButtonFont",
                     R"({"type": "Button", "font": "No Such Sans:style=Bold"})",
                     {"'Button.font'", "font 'No Such Sans:style=Bold' not found"}},
        MissingAsset{"StyleFont",
                     R"({"type": "Skinned", "style": {"font": "No Such Serif"}})",
                     {"'Skinned.style'", "font: font 'No Such Serif' not found"}},
        MissingAsset{"FontInASkinFile",
                     R"({"type": "Skinned", "style": "oddfont/Big"})",
                     {"'Skinned.style'", "/skins/oddfont.json", "styles.Big.font",
                      "font 'No Such Sans' not found"}},
        MissingAsset{"Skin",
                     R"({"type": "Skinned", "skin": "nothing"})",
                     {"'Skinned.skin'", "/skins/nothing.json", "no such skin"}},
        MissingAsset{"SkinOfAStyle",
                     R"({"type": "Skinned", "style": "nothing/Big"})",
                     {"'Skinned.style'", "/skins/nothing.json"}}),
    [](const auto& c) { return std::string(c.param.label); });

// Nothing instantiates Spark, yet its picture is looked up when the scene is read, so the fault
// shows at load and not at the first spawn.
TEST_F(AssetCheck, AMissingPictureInATemplateFailsTheLoadToo) {
  try {
    (void)rt_.loader().readText(
        R"({"templates": [{"name": "Spark", "components": [{"type": "Sprite", "art": "nothing"}]}]})",
        "Level9.json");
    FAIL() << "loaded";
  } catch (const SceneError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Level9.json: object 'Spark', field 'Sprite.art'"));
    EXPECT_THAT(e.what(), HasSubstr("/art/nothing.svg"));
  }
  EXPECT_TRUE(rt_.engine().objects().empty());
}

}  // namespace
}  // namespace engine::test
