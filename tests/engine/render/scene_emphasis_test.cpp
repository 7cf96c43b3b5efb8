// The scene drawing's emphasis: a dark layer between the backdrop and the field, and outlines
// around the sprites of tagged objects, only while asked for.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/render/render_fixture.h"

namespace engine::test {
namespace {

class SceneEmphasis : public RenderFixture {
 protected:
  void SetUp() override {
    sprite("blue", {}, {16, 9}, /*order=*/-10);         // the backdrop
    sprite("green", {-2, 0, 0}, {1, 1}, /*order=*/-8);  // scenery
    sprite("red", {0, 0, 0}, {1, 1}, /*order=*/2).setTag("Candy");
    sprite("red", {2, 0, 0}, {1, 1}, /*order=*/2).setTag("CandyEnemy");
    sprite("green", {4, 0, 0}, {1, 1}, /*order=*/2);  // a block of no tag: no outline
    sprite("white", {0, 3, 0}, {1, 1}, /*order=*/5);  // the cannon
  }

  static SceneDrawing::Emphasis emphasis() {
    SceneDrawing::Emphasis e;
    e.shade = {0, 0, 0, 0.6f};
    e.shadeFromOrder = 0;
    e.outlineTags = {"Candy", "CandyEnemy"};
    e.outer = {1, 1, 1, 1};
    e.inner = {0, 0, 0, 1};
    return e;
  }

  /// The world list's commands in order, one word each: the picture's name (outlines as
  /// "outer"/"inner"), or "shade".
  std::vector<std::string> drawnWorld() {
    engine.frame(1 / 60.0f);
    std::vector<std::string> out;
    for (const Frame::Part& part : renderer.frame().parts()) {
      if (part.layer != DrawLayer::World) continue;
      for (const DrawCommand& c : part.list->commands) {
        if (c.kind == DrawCommand::Kind::Shade) {
          out.push_back("shade");
        } else if (c.kind == DrawCommand::Kind::Picture) {
          const bool outline = c.texture->name().find("#silhouette") != std::string::npos;
          out.push_back(!outline ? c.texture->name() : c.color.r > 0.5f ? "outer" : "inner");
        }
      }
    }
    return out;
  }
};

TEST_F(SceneEmphasis, NothingOfItUntilAskedFor) {
  const std::vector<std::string> plain{"blue", "green", "red", "red", "green", "white"};
  EXPECT_EQ(drawnWorld(), plain);
  drawing.setEmphasis(emphasis());
  drawnWorld();
  drawing.setEmphasis({});
  EXPECT_EQ(drawnWorld(), plain);
}

TEST_F(SceneEmphasis, ShadeBetweenBackdropAndFieldAndTaggedSpritesOutlined) {
  drawing.setEmphasis(emphasis());
  std::vector<std::string> want{"blue", "green", "shade"};
  for (int block = 0; block < 2; ++block) {
    for (int i = 0; i < 8; ++i) want.push_back("outer");
    for (int i = 0; i < 8; ++i) want.push_back("inner");
    want.push_back("red");
  }
  want.push_back("green");
  want.push_back("white");
  EXPECT_EQ(drawnWorld(), want);
}

TEST_F(SceneEmphasis, OutlinesRingTheSpriteAndShrinkWithIt) {
  SceneDrawing::Emphasis e = emphasis();
  e.shade = {};
  drawing.setEmphasis(e);
  const auto ring = [&] {
    engine.frame(1 / 60.0f);
    std::vector<DrawCommand> out;
    for (const Frame::Part& part : renderer.frame().parts())
      if (part.layer == DrawLayer::World)
        for (const DrawCommand& c : part.list->commands)
          if (c.kind == DrawCommand::Kind::Picture && c.color.r > 0.5f &&
              c.texture->name() == "red#silhouette" && std::abs(c.centre.x - 160) < 9)
            out.push_back(c);
    return out;
  };
  const auto check = [&](float scale) {
    const std::vector<DrawCommand> outer = ring();
    ASSERT_EQ(outer.size(), 8u);
    // Eight copies around the block's centre (0, 0) = pixel (160, 90), each 0.1 units out, the
    // block's size, both scaled with the block.
    for (const DrawCommand& c : outer) {
      EXPECT_NEAR(std::hypot(c.centre.x - 160, c.centre.y - 90),
                  e.outerGrow * kPixelsPerUnit * scale, 1e-3);
      EXPECT_NEAR(c.size.x, kPixelsPerUnit * scale, 1e-3);
    }
  };
  check(1);
  engine.findWithTag("Candy", [](const Object&) { return true; })
      ->transform()
      .setLocalScale({0.5f, 0.5f, 1});
  check(0.5f);
}

TEST_F(SceneEmphasis, AScreenOfBackdropOnlyIsShadedWhole) {
  SceneDrawing::Emphasis e = emphasis();
  e.shadeFromOrder = 100;  // nothing reaches it
  drawing.setEmphasis(e);
  const std::vector<std::string> got = drawnWorld();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), "shade");
}

}  // namespace
}  // namespace engine::test
