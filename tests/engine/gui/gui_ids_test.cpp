// Button ids: a click belongs to the button that was pressed, whatever appears, vanishes or
// changes its picture between the press and the release.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "tests/engine/gui/gui_fixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

GuiStyle fixed(float w, float h) {
  GuiStyle s = GuiSkin::defaults().button;
  s.fixedWidth = w;
  s.fixedHeight = h;
  return s;
}

// --- a button that appears between press and release ---------------------------------------

struct AppearCase {
  const char* name;
  bool laidOut;       // in a column (the newcomer pushes B down) or at fixed places
  bool releaseOnNew;  // let go over the newcomer instead of over B
  std::vector<std::string> clicks;
};
void PrintTo(const AppearCase& c, std::ostream* os) { *os << c.name; }

class AppearTable : public GuiFixture, public ::testing::WithParamInterface<AppearCase> {};

TEST_P(AppearTable, ANewButtonAboveNeitherStealsNorDropsTheClick) {
  const AppearCase& c = GetParam();
  bool showNew = false;
  std::vector<std::string> clicks;
  const GuiStyle style = fixed(100, 100);
  probe("Panel", [&](Gui& g) {
    if (c.laidOut) {
      g.beginArea({0, 0, 400, 400});
      if (showNew && g.layoutButton("New", style)) clicks.push_back("New");
      if (g.layoutButton("B", style)) clicks.push_back("B");
      g.endArea();
    } else {
      if (showNew && g.button({0, 200, 100, 100}, "New", style)) clicks.push_back("New");
      if (g.button({0, 0, 100, 100}, "B", style)) clicks.push_back("B");
    }
  });
  frame();
  frame({down(50, 50)});  // B, alone at the top
  showNew = true;
  frame();  // in the column, New now stands where B stood and B one place lower
  const Vec2 newAt = c.laidOut ? Vec2{50, 50} : Vec2{50, 250};
  const Vec2 bAt = c.laidOut ? Vec2{50, 150} : Vec2{50, 50};
  const Vec2 at = c.releaseOnNew ? newAt : bAt;
  frame({up(at.x, at.y)});
  EXPECT_EQ(clicks, c.clicks);
}

INSTANTIATE_TEST_SUITE_P(Gui, AppearTable,
                         ::testing::Values(AppearCase{"FixedReleaseOnB", false, false, {"B"}},
                                           AppearCase{"FixedReleaseOnNew", false, true, {}},
                                           AppearCase{"LaidOutReleaseOnB", true, false, {"B"}},
                                           AppearCase{"LaidOutReleaseOnNew", true, true, {}}),
                         [](const auto& c) { return std::string(c.param.name); });

// --- equal labels --------------------------------------------------------------------------

/// Two "OK" buttons side by side, left at (0,0) and right at (200,0), each 100 units square;
/// the left one can be taken away.
class SameLabel : public GuiFixture {
 protected:
  void twoOk(const std::function<void(Gui&, const char* side, const Rect& r)>& draw) {
    probe("Dialogs", [this, draw](Gui& g) {
      if (showLeft) draw(g, "left", {0, 0, 100, 100});
      draw(g, "right", {200, 0, 100, 100});
    });
    frame();
  }
  void press(float x) { frame({down(x, 50)}); }
  void release(float x) { frame({up(x, 50)}); }
  bool showLeft = true;
  std::vector<std::string> clicks;
};

TEST_F(SameLabel, InDifferentScopesTheyAreDifferentButtons) {
  twoOk([this](Gui& g, const char* side, const Rect& r) {
    const GuiIdScope scope(g, side);
    if (g.button(r, "OK", g.skin().button)) clicks.push_back(side);
  });
  press(50);
  release(250);  // let go over the other "OK": no click
  press(250);
  showLeft = false;  // the right one is now the only "OK", and still the one pressed
  release(250);
  EXPECT_THAT(clicks, ElementsAre("right"));
}

TEST_F(SameLabel, NumberedAndNestedScopesKeepThemApartToo) {
  twoOk([this](Gui& g, const char* side, const Rect& r) {
    const GuiIdScope page(g, 3);
    g.pushId(side);
    if (g.button(r, "OK", g.skin().button)) clicks.push_back(side);
    g.popId();
  });
  press(250);
  showLeft = false;
  release(250);
  EXPECT_THAT(clicks, ElementsAre("right"));
}

TEST_F(SameLabel, WithoutScopesTheyStillDoNotShareAPress) {
  twoOk([this](Gui& g, const char* side, const Rect& r) {
    if (g.button(r, "OK", g.skin().button)) clicks.push_back(side);
  });
  press(50);
  release(250);
  press(250);
  release(250);
  EXPECT_THAT(clicks, ElementsAre("right"));
}

TEST_F(SameLabel, ANumberedScopeIsTheScopeOfItsDigits) {
  const char* scopeText = nullptr;  // null: the number 3
  twoOk([this, &scopeText](Gui& g, const char* side, const Rect& r) {
    if (scopeText)
      g.pushId(scopeText);
    else
      g.pushId(3);
    if (g.button(r, "OK", g.skin().button)) clicks.push_back(side);
    g.popId();
  });
  press(250);
  scopeText = "3";  // the same button: the click lands
  release(250);
  scopeText = nullptr;
  press(250);
  scopeText = "4";  // another button now: no click
  release(250);
  EXPECT_THAT(clicks, ElementsAre("right"));
}

// --- explicit keys -------------------------------------------------------------------------

/// A picture button whose picture changes on press (a speaker that shows its new state).
class Keyed : public GuiFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(Keyed, AKeyedButtonKeepsItsClickWhenItsPictureChanges) {
  const bool keyed = GetParam();
  const auto sound = std::make_shared<const Texture>("sound", "<svg/>", 10, 10);
  const auto muted = std::make_shared<const Texture>("muted", "<svg/>", 10, 10);
  bool pressed = false;
  int clicks = 0;
  probe("Speaker", [&](Gui& g) {
    const auto& picture = pressed ? muted : sound;
    if (g.button({0, 0, 100, 100}, picture, keyed ? "mute" : "")) ++clicks;
  });
  frame();
  frame({down(50, 50)});
  pressed = true;
  frame({up(50, 50)});
  EXPECT_EQ(clicks, keyed ? 1 : 0) << "by picture name the changed picture is another button";
}

INSTANTIATE_TEST_SUITE_P(Gui, Keyed, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Keyed" : "ByPicture"; });

}  // namespace
}  // namespace engine::test
