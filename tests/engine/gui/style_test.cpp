// Skin files and style fields in scene files: what they read, and the errors of bad ones.
#include "engine/gui/style.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/asset_library.h"
#include "engine/assets/registry.h"
#include "engine/assets/scene_loader.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/assets/texture.h"
#include "tests/support/hostile_files.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

/// A component with style fields, as the game's GUI behaviours have.
class Styled final : public Component {
 public:
  // One scene can so check two ways of giving a style side by side, such as an inline one with a
  // base and one without.
  GuiStyle style, other;
  std::shared_ptr<const GuiSkin> skin;
};

// The gaps matter as much as the values. The label gives only a size, so its colour has to come
// from the defaults; the button's hover gives no background, so it has to take the one of normal;
// Title is written before Big, so a base has to be found wherever it stands.
constexpr const char* kTestSkin = R"({
  "label": {"fontSize": 20},
  "button": {"fontSize": 40,
             "normal": {"textColor": "#ff000080", "background": "panel"},
             "hover": {"textColor": [0, 1, 0]}},
  "styles": {
    "Title": {"base": "Big", "alignment": "LowerRight", "normal": {"textColor": "#0000ff"}},
    "Big": {"font": "DejaVu Serif", "fontSize": 300, "wordWrap": true,
            "fixedWidth": 850, "fixedHeight": 100, "padding": [1, 2, 3, 4], "margin": [5, 6, 7, 8],
            "normal": {"textColor": "#3b1f4a"}, "active": {"textColor": "#ffffff"}}
  }
})";

// Gives each test its own folder for art and skins, a library that loads from them, and the skin
// "test". Tests add skins with writeSkin and load them by name afterwards. A loaded skin is
// shared, so a file has to be written before the first load of its name.
class Skins : public ::testing::Test {
 protected:
  Skins() {
    // The folders have to come before the files: an ofstream creates no folders, and by default it
    // reports a failed open without throwing.
    fs::create_directories(dir_ / "skins");
    fs::create_directories(dir_ / "art");
    // The viewBox gives the picture its width of 64, which the check of the button's background
    // relies on. The skin "test" names this picture, and a missing picture is an error.
    std::ofstream(dir_ / "art" / "panel.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 32"><rect width="64" height="32"/></svg>)";
    addTextureLoader(assets_, dir_ / "art");
    addSkinLoader(assets_, dir_ / "skins");
    writeSkin("test", kTestSkin);
    engine.log().setKeepLines(true);
  }
  ~Skins() override {
    // The error_code overload keeps a failed removal from throwing, since an exception leaving a
    // destructor ends the program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void writeSkin(const std::string& name, const std::string& text) {
    // The stream is a temporary, so it is closed at the end of the statement and the text is on
    // disk before the next call loads it. Writing an existing name replaces the file.
    std::ofstream(dir_ / "skins" / (name + ".json")) << text;
  }
  [[nodiscard]] std::string skinFile(const std::string& name) const {
    return (dir_ / "skins" / (name + ".json")).string();
  }
  /// The message of the SceneError that loading the skin throws.
  std::string loadError(const std::string& name) {
    // Only a SceneError becomes text; another exception type leaves the function and fails the
    // test. A load that succeeds gives "no error", which lacks the file name the callers look for,
    // so a missing error shows as a mismatch.
    try {
      (void)assets_.get<GuiSkin>(name);
    } catch (const SceneError& e) {
      return e.what();
    }
    return "no error";
  }

  /// The message with "$ART" and "$SKINS" replaced by the folders.
  [[nodiscard]] std::string withFolders(std::string message) const {
    // Replaces the first occurrence of each mark and leaves a message without marks as it is. The
    // cases need the marks because the folder differs from test to test and is not known when the
    // table is built.
    for (const auto& [mark, dir] : {std::pair{std::string("$ART"), dir_ / "art"},
                                    std::pair{std::string("$SKINS"), dir_ / "skins"}})
      if (const auto p = message.find(mark); p != std::string::npos)
        message.replace(p, mark.size(), dir.string());
    return message;
  }

  // The process id keeps test processes running at the same time apart, and the counter does so
  // for fixtures within one process: the first two folders of process 41 end in "41-0" and "41-1".
  // Only the path is made here; the constructor creates the folders.
  static fs::path makeDir() {
    static std::atomic<int> counter{0};
    fs::path dir = fs::temp_directory_path() / ("candybeam-skins-" + std::to_string(::getpid()) +
                                                "-" + std::to_string(counter++));
    return dir;
  }

  fs::path dir_ = makeDir();
  AssetLibrary assets_;
  Engine engine;
};

TEST_F(Skins, ASkinFileSetsEveryFieldAndStylesStartFromTheirBase) {
  const auto skin = assets_.get<GuiSkin>("test");
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->name, "test");

  EXPECT_FLOAT_EQ(skin->label.fontSize, 20);
  EXPECT_EQ(skin->label.normal.textColor, (Color{1, 1, 1, 1}));  // the default's white stays
  EXPECT_EQ(skin->label.alignment, TextAnchor::UpperLeft);

  const GuiStyle& button = skin->button;
  EXPECT_EQ(button.name, "button");
  EXPECT_EQ(button.alignment, TextAnchor::MiddleCenter);
  // Eight hex digits carry alpha last: "80" is 128, so alpha is 128 / 255, about 0.5.
  EXPECT_EQ(button.normal.textColor, (Color{1, 0, 0, 128 / 255.0f}));
  ASSERT_TRUE(button.normal.background);
  EXPECT_EQ(button.normal.background->name(), "panel");
  EXPECT_FLOAT_EQ(button.normal.background->width(), 64);
  // States not given copy "normal"; a state given starts from it.
  EXPECT_EQ(button.hover.textColor, (Color{0, 1, 0, 1}));
  EXPECT_EQ(button.hover.background, button.normal.background);
  EXPECT_EQ(button.active.textColor, button.normal.textColor);

  const GuiStyle* big = skin->find("Big");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->font, "DejaVu Serif");
  EXPECT_FLOAT_EQ(big->fontSize, 300);
  EXPECT_TRUE(big->wordWrap);
  EXPECT_FLOAT_EQ(big->fixedWidth, 850);
  EXPECT_FLOAT_EQ(big->fixedHeight, 100);
  EXPECT_EQ(big->padding, (Rect{1, 2, 3, 4}));
  EXPECT_EQ(big->margin, (Rect{5, 6, 7, 8}));
  EXPECT_EQ(big->active.textColor, (Color{1, 1, 1, 1}));

  // Title names a base written after it.
  const GuiStyle* title = skin->find("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->name, "Title");
  EXPECT_FLOAT_EQ(title->fontSize, 300);
  EXPECT_EQ(title->font, "DejaVu Serif");
  EXPECT_EQ(title->alignment, TextAnchor::LowerRight);
  // Title overrides normal alone. Its hover is still the one of Big, which was copied from Big's
  // own normal, #3b1f4a, and does not turn blue with Title.
  EXPECT_EQ(title->normal.textColor, (Color{0, 0, 1, 1}));
  EXPECT_EQ(title->hover.textColor, big->hover.textColor);  // with a base, its states stay
  EXPECT_EQ(title->active.textColor, (Color{1, 1, 1, 1}));

  // The skin's own styles are found by name too, and the result is the address of the member
  // itself, so it is good only while the skin lives.
  EXPECT_EQ(skin->find("button"), &skin->button);
  EXPECT_EQ(skin->find("Nope"), nullptr);
  EXPECT_EQ(assets_.get<GuiSkin>("test"), skin);  // loaded once, shared
}

struct SkinErrorCase {
  const char* name;
  const char* text;
  std::string message;  // after "FILE: "; "$ART" stands for the art folder
};
void PrintTo(const SkinErrorCase& c, std::ostream* os) { *os << c.name; }

class SkinErrors : public Skins, public ::testing::WithParamInterface<SkinErrorCase> {};

TEST_P(SkinErrors, ABadSkinNamesTheFileAndTheField) {
  writeSkin("bad", GetParam().text);
  EXPECT_THAT(loadError("bad"),
              HasSubstr(skinFile("bad") + ": " + withFolders(GetParam().message)));
}

// The field path leads from the top of the file to the bad value, with array elements counted from
// 0: the "x" in [1, "x", 0] is textColor[1]. In BaseCycle X leads to Y and Y back to X, and the
// error names Y, whose base closes the loop. In LongColour the value is "#" and 40 digits, 41
// characters, so it is cut after 40 and "..." follows.
INSTANTIATE_TEST_SUITE_P(
    Gui, SkinErrors,
    ::testing::Values(
        SkinErrorCase{"NotJson", "{", "parse error at line 1"},
        SkinErrorCase{"NotAnObject", "[]", "expected a skin object, got an array"},
        SkinErrorCase{"UnknownTopField", R"({"lable": {}})", "lable: unknown field"},
        SkinErrorCase{"StylesNotAnObject", R"({"styles": []})",
                      "styles: expected an object of named styles, got an array"},
        SkinErrorCase{"StyleNotAnObject", R"({"styles": {"X": 3}})",
                      "styles.X: expected a style object, got a number"},
        SkinErrorCase{"FontSizeNotANumber", R"({"styles": {"CounterZ0": {"fontSize": "big"}}})",
                      "styles.CounterZ0.fontSize: expected a number, got a string"},
        SkinErrorCase{"FontSizeZero", R"({"styles": {"X": {"fontSize": 0}}})",
                      "styles.X.fontSize: expected a number above 0"},
        SkinErrorCase{"NegativeFixedWidth", R"({"styles": {"X": {"fixedWidth": -1}}})",
                      "styles.X.fixedWidth: expected a number of 0 or more"},
        SkinErrorCase{"EmptyFont", R"({"label": {"font": ""}})",
                      "label.font: expected a font name, got an empty string"},
        SkinErrorCase{"WordWrapNotABoolean", R"({"styles": {"X": {"wordWrap": 1}}})",
                      "styles.X.wordWrap: expected true or false, got a number"},
        SkinErrorCase{"BadColour", R"({"button": {"hover": {"textColor": "#12345"}}})",
                      "button.hover.textColor: expected a colour like"},
        SkinErrorCase{"BadColourChannel", R"({"label": {"normal": {"textColor": [1, "x", 0]}}})",
                      "label.normal.textColor[1]: expected a number, got a string"},
        SkinErrorCase{"BadAlignment", R"({"styles": {"X": {"alignment": "Middle"}}})",
                      "styles.X.alignment: unknown alignment 'Middle' (one of: UpperLeft,"},
        SkinErrorCase{"MissingPicture", R"({"box": {"normal": {"background": "nope"}}})",
                      "box.normal.background: $ART/nope.svg: no such picture"},
        SkinErrorCase{"PaddingOfThree", R"({"styles": {"X": {"padding": [1, 2, 3]}}})",
                      "styles.X.padding: expected an array of 4 numbers, got an array"},
        SkinErrorCase{"UnknownStyleField", R"({"styles": {"X": {"colour": "#ffffff"}}})",
                      "styles.X.colour: unknown field"},
        SkinErrorCase{"UnknownStateField", R"({"styles": {"X": {"normal": {"color": "#ffffff"}}}})",
                      "styles.X.normal.color: unknown field"},
        SkinErrorCase{"UnknownBase", R"({"styles": {"X": {"base": "Nope"}}})",
                      "styles.X.base: no style named 'Nope' in this skin"},
        SkinErrorCase{"BaseCycle", R"({"styles": {"X": {"base": "Y"}, "Y": {"base": "X"}}})",
                      "styles.Y.base: base 'X' leads back to itself"},
        SkinErrorCase{"OwnBase", R"({"styles": {"X": {"base": "X"}}})",
                      "styles.X.base: base 'X' leads back to itself"},
        SkinErrorCase{"TakenStyleName", R"({"styles": {"label": {}}})",
                      "styles.label: the name is taken by the skin's own label style"},
        // Text from the file is escaped and cut short: the message stays one short line.
        SkinErrorCase{"ControlCharacterInAName", R"({"styles": {"X\u000a": {"base": "Y\u0007"}}})",
                      "styles.X\\x0A.base: no style named 'Y\\x07' in this skin"},
        SkinErrorCase{
            "LongColour",
            R"({"label": {"normal": {"textColor": "#0123456789012345678901234567890123456789"}}})",
            R"(label.normal.textColor: expected a colour like "#ff8800" or "#ff880080", )"
            R"(got "#012345678901234567890123456789012345678...")"}),
    [](const auto& c) { return std::string(c.param.name); });

class HostileSkinFiles : public Skins,
                         public ::testing::WithParamInterface<testing_support::HostileFile> {};

// Refused in one line naming the file: no crash, no wait on a FIFO, no read past the limit.
TEST_P(HostileSkinFiles, AreRefusedInOneLineNamingTheFile) {
  const auto watch = GetParam().make(skinFile("hostile"));
  testing_support::expectNamedInOneLine(loadError("hostile"), skinFile("hostile"),
                                        GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Gui, HostileSkinFiles,
                         ::testing::ValuesIn(testing_support::hostileJsonFiles(
                             R"({"label": {"fontSize": )", "}}", 1 << 20)),
                         testing_support::hostileName);

// Joined to the skins folder, "../test" would lead out of it. It is refused as a name, with
// another message than a proper name that has no file.
TEST_F(Skins, AMissingOrMisnamedSkinIsAnError) {
  EXPECT_THAT(loadError("nothere"), HasSubstr(skinFile("nothere") + ": no such skin"));
  EXPECT_THAT(loadError("../test"), HasSubstr("not a skin name"));
}

// --- style fields in scene files ----------------------------------------------------------------

class StyleFields : public Skins {
 protected:
  // The strings are the names used in scene files and in errors: a fault in the first field is
  // reported as 'Styled.style'.
  StyleFields() {
    registry_.add<Styled>("Styled")
        .field("style", &Styled::style)
        .field("other", &Styled::other)
        .field("skin", &Styled::skin);
  }
  /// Runs a scene with one object "O" carrying a Styled with these fields.
  Styled& run(const std::string& fields) {
    // The fields are pasted into the component's object after its type, so callers pass the inside
    // of a JSON object without braces: "skin": "test" gives {"type": "Styled", "skin": "test"}.
    const std::string text =
        R"({"objects": [{"name": "O", "components": [{"type": "Styled", )" + fields + "}]}]}";
    // "Level9.json" is the name that errors quote; the scene itself comes from the string, and no
    // such file is written.
    engine.loadScene("Level9", loader_.readText(text, "Level9.json"));
    engine.frame(0.02f);
    // This is the component on the engine's object, not a copy, so the reference is good only
    // while that object exists.
    return *engine.findByName("O")->getComponent<Styled>();
  }
  std::string runError(const std::string& fields) {
    try {
      run(fields);
    } catch (const SceneError& e) {
      return e.what();
    }
    return "no error";
  }
  ComponentRegistry registry_;
  // Declared after the registry because members are built in that order and the loader takes it.
  // The loader exists before the constructor body adds Styled, so it has to find types registered
  // later. The fixtures create no scenes folder, as the tests pass scene text straight to
  // readText.
  SceneLoader loader_{registry_, assets_, dir_ / "scenes"};
};

TEST_F(StyleFields, ANamedStyleIsACopyOfTheSkinsStyle) {
  const Styled& s = run(R"("style": "test/Title", "other": "test/button", "skin": "test")");
  EXPECT_EQ(s.style.name, "Title");
  EXPECT_FLOAT_EQ(s.style.fontSize, 300);
  EXPECT_EQ(s.style.alignment, TextAnchor::LowerRight);
  EXPECT_FLOAT_EQ(s.other.fontSize, 40);
  ASSERT_TRUE(s.other.normal.background);
  EXPECT_EQ(s.other.normal.background->name(), "panel");
  // The same pointer as the library's: a skin field shares the loaded skin, while a style field
  // holds a copy.
  EXPECT_EQ(s.skin, assets_.get<GuiSkin>("test"));
}

TEST_F(StyleFields, AnInlineStyleStartsFromItsBaseOrTheDefaultLabel) {
  const Styled& s = run(R"(
      "style": {"base": "test/Big", "fontSize": 12, "hover": {"background": "panel"}},
      "other": {"alignment": "MiddleCenter", "normal": {"textColor": "#3b1f4a"}})");
  EXPECT_FLOAT_EQ(s.style.fontSize, 12);
  EXPECT_EQ(s.style.font, "DejaVu Serif");
  EXPECT_FLOAT_EQ(s.style.fixedWidth, 850);
  ASSERT_TRUE(s.style.hover.background);
  EXPECT_FALSE(s.style.normal.background);

  // With no base given, the size 32 and the bold font come from the default label, not from the
  // label of the skin "test", whose size is 20.
  EXPECT_FLOAT_EQ(s.other.fontSize, 32);
  EXPECT_EQ(s.other.font, "DejaVu Sans:style=Bold");
  EXPECT_EQ(s.other.alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(s.other.normal.textColor, (Color{0x3b / 255.0f, 0x1f / 255.0f, 0x4a / 255.0f, 1}));
  // Title has a base and keeps that base's hover; a style without one lets hover follow the normal
  // it is given.
  EXPECT_EQ(s.other.hover.textColor, s.other.normal.textColor);
}

struct FieldErrorCase {
  const char* name;
  const char* fields;
  std::string message;  // after "Level9.json: object 'O', field 'Styled.style': "; "$ART" and
                        // "$SKINS" stand for the folders
};
void PrintTo(const FieldErrorCase& c, std::ostream* os) { *os << c.name; }

class StyleFieldErrors : public StyleFields,
                         public ::testing::WithParamInterface<FieldErrorCase> {};

TEST_P(StyleFieldErrors, ABadStyleFieldNamesTheFileObjectAndField) {
  // The scene's file, object and field come first, and the place inside an inline style follows,
  // as in "field 'Styled.style': normal.background: ...".
  EXPECT_THAT(runError(GetParam().fields),
              HasSubstr("Level9.json: object 'O', field 'Styled.style': " +
                        withFolders(GetParam().message)));
}

INSTANTIATE_TEST_SUITE_P(
    Gui, StyleFieldErrors,
    ::testing::Values(
        FieldErrorCase{"UnknownStyle", R"("style": "test/Nope")",
                       "skin 'test' has no style 'Nope'"},
        FieldErrorCase{"UnknownSkin", R"("style": "nosuch/X")", "$SKINS/nosuch.json: no such skin"},
        FieldErrorCase{"NoSkinName", R"("style": "Title")",
                       "expected \"skin/Style\", got \"Title\""},
        FieldErrorCase{
            "NotAStyle", R"("style": 5)",
            "expected a style (\"skin/Style\" or an object of style fields), got a number"},
        FieldErrorCase{"BadInlineField", R"("style": {"fontSize": "x"})",
                       "fontSize: expected a number, got a string"},
        FieldErrorCase{"UnknownInlineBase", R"("style": {"base": "test/Nope"})",
                       "base: skin 'test' has no style 'Nope'"},
        FieldErrorCase{"MissingInlinePicture", R"("style": {"normal": {"background": "nope"}})",
                       "normal.background: $ART/nope.svg: no such picture"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(StyleFields, ABrokenSkinFailsTheSceneWithTheSkinsOwnMessage) {
  writeSkin("broken", R"({"label": {"fontSize": "x"}})");
  // Two messages are joined here: the scene's field, then the skin loader's message with its own
  // file name, so the reader learns which of the two files to mend.
  EXPECT_THAT(runError(R"("skin": "broken")"),
              HasSubstr("field 'Styled.skin': " + skinFile("broken") +
                        ": label.fontSize: expected a number, got a string"));
}

// --- the game's skins ---------------------------------------------------------------------------

TEST(GameSkins, TheLevelOverlaySkinsLoadAndEachShadowIsADarkerCopyOfItsFrontLayer) {
  // These are the game's own assets, found through a macro that the build has to define, so an
  // edit to those skins can fail this test.
  AssetLibrary assets;
  addTextureLoader(assets, fs::path(CANDYBEAM_ASSET_DIR) / "art");
  addSkinLoader(assets, fs::path(CANDYBEAM_ASSET_DIR) / "skins");
  const auto level = assets.get<GuiSkin>("level");
  for (const std::string name : {"Counter", "Target", "Score", "Pause"}) {
    SCOPED_TRACE(name);
    const GuiStyle* back = level->find(name + "Z0");
    const GuiStyle* front = level->find(name + "Z1");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(back->font, front->font);
    EXPECT_EQ(back->fontSize, front->fontSize);
    EXPECT_EQ(back->alignment, front->alignment);
    // The back layer is the shadow: darker than the front, so the front reads on any sky.
    const auto light = [](const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    // The weights add up to 1, so black gives 0 and white 1; alpha is left out. With the margin, a
    // back layer of 0.2 needs a front above 0.5.
    EXPECT_LT(light(back->normal.textColor) + 0.3f, light(front->normal.textColor));
  }
  const auto pause = assets.get<GuiSkin>("pause_buttons");
  EXPECT_FALSE(pause->button.normal.background);  // at rest, only the picture shows
}

}  // namespace
}  // namespace engine::test
