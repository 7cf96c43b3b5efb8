#include "engine/draw/draw_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/texture.h"
#include "engine/draw/frame.h"

namespace engine {
namespace {

DrawCommand& everythingSet(DrawList& list) {
  DrawCommand& c = list.add(DrawCommand::Kind::Text);
  c.rect = {1, 2, 3, 4};
  c.text = "a line long enough to live outside the string itself";
  c.font = "DejaVu Sans:style=Bold";
  c.fitGroup = "settings.names";
  c.fontPixels = 40;
  c.alignment = TextAnchor::LowerRight;
  c.wordWrap = c.shrinkToFit = true;
  c.color = {1, 0, 0, 0.5f};
  c.centre = {5, 6};
  c.size = {7, 8};
  c.degrees = 30;
  c.flip = DrawCommand::kFlipAcross;
  c.widthScale = 2;
  c.first = c.count = c.firstIndex = c.indexCount = 9;
  return c;
}

// A list made anew each frame hands the next frame's commands the room of this frame's words,
// and nothing else: a command must not draw with a field left over from the one before.
TEST(DrawList, AReusedCommandStartsFromTheDefaultsAndKeepsOnlyItsWordsRoom) {
  DrawList list;
  auto picture = std::make_shared<const Texture>("red", "<svg/>", 10.0f, 10.0f);
  const std::weak_ptr<const Texture> held = picture;
  everythingSet(list).texture = std::move(picture);
  list.add(DrawCommand::Kind::FillRect);
  list.clear();
  EXPECT_TRUE(held.expired()) << "a cleared list keeps no picture alive";

  const DrawCommand& c = list.add(DrawCommand::Kind::FillRect);
  const DrawCommand fresh;
  EXPECT_EQ(c.kind, DrawCommand::Kind::FillRect);
  EXPECT_TRUE(c.text.empty() && c.font.empty() && c.fitGroup.empty());
  EXPECT_EQ(c.texture, nullptr);
  EXPECT_EQ(c.rect, fresh.rect);
  EXPECT_EQ(c.fontPixels, fresh.fontPixels);
  EXPECT_EQ(c.alignment, fresh.alignment);
  EXPECT_EQ(c.wordWrap, fresh.wordWrap);
  EXPECT_EQ(c.shrinkToFit, fresh.shrinkToFit);
  EXPECT_EQ(c.color, fresh.color);
  EXPECT_EQ(c.centre, fresh.centre);
  EXPECT_EQ(c.size, fresh.size);
  EXPECT_EQ(c.degrees, fresh.degrees);
  EXPECT_EQ(c.flip, fresh.flip);
  EXPECT_EQ(c.widthScale, fresh.widthScale);
  EXPECT_EQ(c.first + c.count + c.firstIndex + c.indexCount, 0u);
  // The first command of the frame gets the room the first command had.
  EXPECT_GE(c.text.capacity(),
            std::string("a line long enough to live outside the string itself").size());
  EXPECT_EQ(list.commands.size(), 1u);
}

TEST(Frame, DrawsByLayerWhateverOrderTheListsCameIn) {
  Frame frame;
  frame.begin(320, 180, 0);
  DrawList gui, widgets;
  frame.add(DrawLayer::Gui, gui);
  DrawList& world = frame.own(DrawLayer::World);
  frame.add(DrawLayer::Widgets, widgets);
  EXPECT_EQ(&frame.own(DrawLayer::World), &world) << "one list of its own per layer and frame";
  ASSERT_EQ(frame.parts().size(), 3u);
  EXPECT_EQ(frame.parts()[0].list, &world);
  EXPECT_EQ(frame.parts()[1].list, &widgets);
  EXPECT_EQ(frame.parts()[2].list, &gui);

  world.add(DrawCommand::Kind::Shade);
  frame.begin(320, 180, 0);
  EXPECT_TRUE(frame.parts().empty());
  EXPECT_TRUE(frame.own(DrawLayer::World).commands.empty()) << "a new frame starts empty";
}

// The window leaves out a frame whose signature is the one on show: what draws differently must
// sign differently, and what draws on the same pixels may sign the same.
TEST(Frame, SignsWhatItDrawsToAQuarterPixel) {
  const auto signature = [](float angleSteps, Vec2 centre, Color tint) {
    Frame frame;
    frame.begin(320, 180, angleSteps);
    DrawCommand& c = frame.own(DrawLayer::World).add(DrawCommand::Kind::Picture);
    c.centre = centre;
    c.size = {20, 20};
    c.color = tint;
    return frame.signature();
  };
  const Color white{1, 1, 1, 1};
  const std::uint64_t still = signature(0, {100, 50}, white);
  EXPECT_EQ(signature(0, {100.05f, 50}, white), still);
  EXPECT_NE(signature(0, {100.3f, 50}, white), still);
  EXPECT_NE(signature(0, {100, 50}, {1, 1, 1, 0.5f}), still);
  // Turned in steps, pictures are copied to whole pixels: a move inside one pixel is no change.
  const std::uint64_t stepped = signature(4, {100.1f, 50}, white);
  EXPECT_EQ(signature(4, {100.6f, 50}, white), stepped);
  EXPECT_NE(signature(4, {101.1f, 50}, white), stepped);
}

}  // namespace
}  // namespace engine
