// Clip lists the code plays by index are checked when the scene loads, so a short one stops the
// load naming its field instead of failing inside a handler during play.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "tests/support/cannon_scene.h"
#include "tests/support/game_fixture.h"

namespace {

using ::testing::HasSubstr;

/// `n` clip names as a JSON array.
std::string clips(int n) {
  // A comma goes before every name but the first: clips(2) gives ["click", "click"] and clips(0)
  // gives [].
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += std::string(i ? ", " : "") + "\"click\"";
  return out + "]";
}

// The argument is pasted in right after the type, so it must bring its own leading comma, as in ,
// "Zvuky": [...]. An empty string leaves the field out altogether.
std::string cannonWith(const std::string& zvuky) {
  return R"({"objects": [{"name": "Cannon", "components": [{"type": "AudioSource"},
      {"type": "RotateCannon")" +
         zvuky + "}]}]}";
}
// Takes its argument in the same form as cannonWith, leading comma included.
std::string counterWith(const std::string& zvuky) {
  return R"({"objects": [{"name": "Counter", "components": [{"type": "AudioSource"},
      {"type": "GuiStartCounter")" +
         zvuky + "}]}]}";
}
// Here the comma is already in the template, so fields must be non-empty and must not start with
// one, or the JSON is malformed.
std::string blockWith(const std::string& fields) {
  return R"({"objects": [{"name": "Bomb", "tag": "Candy", "components": [{"type": "AudioSource"},
      {"type": "Cube", )" +
         fields + "}]}]}";
}

// One scene that must not load. The label names the test case, and each string in mentions must
// occur in the error's message.
struct ShortList {
  const char* label;
  std::string scene;
  std::vector<std::string> mentions;
  // GoogleTest finds this by argument-dependent lookup and prints the label instead of the
  // struct's raw bytes.
  friend void PrintTo(const ShortList& s, std::ostream* os) { *os << s.label; }
};

class ClipListTest : public testing_support::GameFixture {};
// Kept apart from ClipListTest because GoogleTest does not let a plain TEST_F use a fixture that
// expects a parameter.
class ClipLists : public ClipListTest, public ::testing::WithParamInterface<ShortList> {};

TEST_P(ClipLists, AShortListStopsTheLoadNamingItsField) {
  // Calls the loader directly, so the error has to come from reading the scene, before any frame
  // runs.
  try {
    (void)runtime().loader().readText(GetParam().scene, "Level1.json");
    // Reached only when the load succeeded. Any exception other than SceneError passes the handler
    // below and fails the test as well.
    FAIL() << "loaded";
  } catch (const engine::SceneError& e) {
    // The message opens with the file name handed to readText, followed by the object at fault.
    EXPECT_THAT(e.what(), HasSubstr("Level1.json: object "));
    for (const std::string& m : GetParam().mentions) EXPECT_THAT(e.what(), HasSubstr(m));
  }
}

// A missing field and an empty list are treated alike: both count as 0 clips. The last case shows
// that the check sees the list after overrides, since the shared cannon loads as it stands in the
// test below and fails only once its list is cut to 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipLists,
    ::testing::Values(
        ShortList{"CannonWithSix",
                  cannonWith(", \"Zvuky\": " + clips(6)),
                  {"'Cannon'", "field 'RotateCannon.Zvuky'", "needs 8 clips, has 6"}},
        ShortList{
            "CannonWithNone", cannonWith(""), {"'RotateCannon.Zvuky'", "needs 8 clips, has 0"}},
        ShortList{"CountdownWithOne",
                  counterWith(", \"Zvuky\": " + clips(1)),
                  {"'Counter'", "field 'GuiStartCounter.Zvuky'", "needs 2 clips, has 1"}},
        ShortList{"CountdownWithNone",
                  counterWith(""),
                  {"'GuiStartCounter.Zvuky'", "needs 2 clips, has 0"}},
        ShortList{"BombWithNone",
                  blockWith(R"("Candy": "explosion")"),
                  {"'Bomb'", "field 'Cube.Zvuky'", "needs 1 clip, has 0"}},
        ShortList{"TimerBombWithAnEmptyList",
                  blockWith(R"("Candy": "autoExplosion", "Zvuky": [])"),
                  {"'Cube.Zvuky'", "needs 1 clip, has 0"}},
        ShortList{"OverriddenShort",  // a level shortening the shared cannon's list
                  R"({"objects": [)" + testing_support::cannonObjects() + R"(],
                      "overrides": [{"object": "Cannon", "component": "RotateCannon",
                                     "fields": {"Zvuky": )" +
                      clips(7) + "}}]}",
                  {"'RotateCannon.Zvuky'", "needs 8 clips, has 7"}}),
    [](const auto& c) { return std::string(c.param.label); });

// The countdown and the bomb carry exactly the minimum, 2 clips and 1, so the limits are
// inclusive. The score and time blocks have no Zvuky field at all and must still load.
TEST_F(ClipListTest, ListsLongEnoughLoadAndBlocksThatNeverBurstNeedNone) {
  load(R"({"objects": [)" + testing_support::cannonObjects() + R"(,
      {"name": "Counter", "components": [{"type": "AudioSource"},
        {"type": "GuiStartCounter", "Zvuky": ["countdown_go", "countdown_beep"]}]},
      {"name": "Bomb", "tag": "Candy", "components": [{"type": "AudioSource"},
        {"type": "Cube", "Candy": "explosion", "Zvuky": ["burst"]}]},
      {"name": "Sweet", "tag": "Candy", "components": [{"type": "Cube", "Candy": "score"}]},
      {"name": "Clock", "tag": "Candy", "components": [{"type": "Cube", "Candy": "time"}]}]})");
  EXPECT_TRUE(exists("Bomb"));
  EXPECT_TRUE(exists("Sweet"));
}

}  // namespace
