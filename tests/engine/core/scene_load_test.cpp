// Scene loads: at the start of the next frame, old scene out, new scene in, in file order.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "tests/engine/core/engine_fixture.h"

namespace engine::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Fixture with a three-entry scene list. One makes P, Q and R, Two makes S and T, and for Broken
// the source throws instead of returning a scene. The scenes are built through the fixture's own
// make(), so the hooks of their objects end up in the journal that take() hands over and empties.
class SceneLoad : public EngineFixture {
 protected:
  SceneLoad() {
    engine.setSceneList({"One", "Two", "Broken"});
    engine.setSceneSource([this](const std::string& name) -> std::unique_ptr<SceneData> {
      if (name == "One")
        return std::make_unique<CodeScene>([this](Engine&) {
          Object& p = make("P");
          make("Q", &p);
          make("R");
        });
      if (name == "Two")
        return std::make_unique<CodeScene>([this](Engine&) {
          make("S");
          make("T");
        });
      // Reached for Broken, and for any name other than One and Two that the engine asks the
      // source for. BadSceneLoad expects this text in the log.
      throw SceneError(name + ".json: parse error at line 1, column 1");
    });
  }
};

TEST_F(SceneLoad, HappensAtTheStartOfTheNextFrameInFileOrder) {
  // The call only notes the request: until step() runs a frame, the load is pending and no object
  // exists.
  engine.loadScene("One");
  EXPECT_TRUE(engine.sceneLoadPending());
  EXPECT_TRUE(engine.objects().empty());
  step();
  EXPECT_EQ(engine.sceneName(), "One");
  EXPECT_EQ(engine.sceneIndex(), 0);
  // Each phase covers all the objects before the next one begins, so R awakes before P is enabled.
  // The new scene also gets its fixed and ordinary update in the very frame that loads it.
  EXPECT_THAT(take(), ElementsAre("P.awake", "Q.awake", "R.awake", "P.enable", "Q.enable",
                                  "R.enable", "P.start", "Q.start", "R.start", "P.fixed", "Q.fixed",
                                  "R.fixed", "P.update", "Q.update", "R.update"));

  // Asked for in the middle of a frame: that frame finishes in the old scene.
  recorder(*engine.findByName("Q")).on("update", [](Recorder& r) { r.engine().loadScene("Two"); });
  step();
  EXPECT_EQ(engine.sceneName(), "One");
  // R comes after Q, so its update shows that the request made inside Q's hook did not cut the
  // frame short.
  EXPECT_THAT(take(),
              ElementsAre("P.fixed", "Q.fixed", "R.fixed", "P.update", "Q.update", "R.update"));
  step();
  EXPECT_EQ(engine.sceneName(), "Two");
  // The old objects get their destroy hooks and no further update, and all three are gone before S
  // awakes.
  EXPECT_THAT(take(), ElementsAre("P.destroy", "Q.destroy", "R.destroy", "S.awake", "T.awake",
                                  "S.enable", "T.enable", "S.start", "T.start", "S.fixed",
                                  "T.fixed", "S.update", "T.update"));
  EXPECT_EQ(engine.objects().size(), 2u);
}

TEST_F(SceneLoad, ByIndexTakesThatEntryOfTheSceneList) {
  // Indices count from 0 in the order given to setSceneList, so 1 is Two.
  engine.loadScene(1);
  step();
  EXPECT_EQ(engine.sceneName(), "Two");
  EXPECT_EQ(engine.sceneIndex(), 1);
}

TEST_F(SceneLoad, ASceneGivenAsDataNeedNotBeInTheList) {
  // The name is only a label here. Had the source been asked for Scratch, it would have thrown.
  engine.loadScene("Scratch", std::make_unique<CodeScene>([this](Engine&) { make("X"); }));
  step();
  EXPECT_EQ(engine.sceneName(), "Scratch");
  // -1 stands for a scene that has no entry in the list.
  EXPECT_EQ(engine.sceneIndex(), -1);
  EXPECT_THAT(take(), Contains("X.update"));
}

TEST_F(SceneLoad, ObjectsSpawnedByOnDestroyHooksGoWithTheOldScene) {
  engine.loadScene("One");
  step();
  // This hook runs while One is being unloaded, so Debris appears after the load was asked for but
  // before S and T are made.
  recorder(*engine.findByName("P")).on("destroy", [this](Recorder&) { spawn("Debris"); });
  engine.loadScene("Two");
  step();
  EXPECT_EQ(engine.findByName("Debris"), nullptr);
  EXPECT_EQ(engine.objects().size(), 2u);
  EXPECT_THAT(take(), Not(Contains("Debris.update")));
}

TEST_F(SceneLoad, ObjectsThatKeepSpawningOnDestroyAreRemovedWithALogLine) {
  engine.loadScene("One");
  step();
  // Every destroy spawns another: the unload's rounds run out with one still there.
  std::function<void(Recorder&)> respawn = [&](Recorder&) {
    // The lambda refers to respawn by reference so that it can hand itself on to each new Debris.
    // The variable therefore has to outlive the step() that unloads the scene.
    recorder(spawn("Debris")).on("destroy", respawn);
  };
  recorder(*engine.findByName("P")).on("destroy", respawn);
  // Emptied here so that the count of one line below covers the unload alone.
  engine.log().clear();
  engine.loadScene("Two");
  step();
  EXPECT_EQ(engine.findByName("Debris"), nullptr);
  EXPECT_EQ(engine.objects().size(), 2u);
  const Journal seen = take();
  // The first round destroys P, which spawns the first Debris; each later round destroys one and
  // spawns the next. With 4 rounds, for example, that makes 3 Debris hooks, and the last one
  // spawned is the single object the log line counts.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "Debris.destroy"), Engine::kUnloadRounds - 1)
      << "the leftover goes without its hook";
  ASSERT_EQ(engine.log().lines().size(), 1u);
  EXPECT_THAT(engine.log().lines()[0], HasSubstr("1 objects spawned while it unloaded"));
}

TEST_F(SceneLoad, DelayedDestroysOfTheOldSceneAreForgotten) {
  engine.loadScene("One");
  step();
  // The delay is still running when Two replaces One on the first step; the other 19 steps then
  // run in Two, which must keep both its objects.
  engine.destroy(*engine.findByName("R"), 0.1f);
  engine.loadScene("Two");
  for (int i = 0; i < 20; ++i) step();
  EXPECT_EQ(engine.objects().size(), 2u);
}

// A request the engine cannot serve: one log line naming it, the scene keeps running.
struct BadLoad {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits or
  // underscores.
  const char* label;
  std::function<void(Engine&)> request;
  const char* named;
};

// SceneLoad already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class BadSceneLoad : public SceneLoad, public ::testing::WithParamInterface<BadLoad> {};

TEST_P(BadSceneLoad, LogsOneLineAndKeepsTheCurrentScene) {
  engine.loadScene("One");
  step();
  // Drops the entries of the first load, so that the R.update found below must come from after the
  // bad request.
  take();
  GetParam().request(engine);
  // The first step meets the request; the second shows that it is neither tried nor logged again.
  step();
  step();
  EXPECT_EQ(engine.sceneName(), "One");
  EXPECT_EQ(engine.objects().size(), 3u);
  ASSERT_EQ(engine.log().lines().size(), 1u);
  EXPECT_THAT(engine.log().lines()[0], HasSubstr(GetParam().named));
  const Journal j = take();
  EXPECT_THAT(j, Not(Contains("P.destroy")));
  EXPECT_THAT(j, Contains("R.update"));
}

// The list has three entries, so 3 is the first index past its end. Broken is in the list, and it
// fails only when the source is asked for it.
INSTANTIATE_TEST_SUITE_P(
    Requests, BadSceneLoad,
    ::testing::Values(BadLoad{"UnknownName", [](Engine& e) { e.loadScene("Level99"); },
                              "'Level99'"},
                      BadLoad{"IndexPastTheEnd", [](Engine& e) { e.loadScene(3); }, "3"},
                      BadLoad{"NegativeIndex", [](Engine& e) { e.loadScene(-1); }, "-1"},
                      BadLoad{"UnreadableFile", [](Engine& e) { e.loadScene("Broken"); },
                              "Broken.json: parse error at line 1, column 1"}),
    [](const auto& c) { return std::string(c.param.label); });

// Uses a bare Engine because the SceneLoad fixture always sets a source. The name is in the list,
// yet nothing can supply its data.
TEST(SceneLoadWithoutSource, LogsOneLine) {
  Engine engine;
  engine.log().setKeepLines(true);
  engine.setSceneList({"Menu"});
  engine.loadScene("Menu");
  engine.frame(0.02f);
  EXPECT_EQ(engine.log().lines().size(), 1u);
  EXPECT_EQ(engine.sceneName(), "");
}

}  // namespace
}  // namespace engine::test
