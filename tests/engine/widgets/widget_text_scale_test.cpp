// The canvas's text scale reaches every widget's text, and the scale 1 leaves it as it was.
#include <gtest/gtest.h>

#include "engine/draw/text_fit.h"
#include "tests/engine/widgets/widget_fixture.h"

namespace engine::test {
namespace {

class WidgetTextScale : public WidgetFixture {
 protected:
  void SetUp() override {
    Label& l = label("Title", {0, 300}, "YOU WIN!");
    l.size = {600, 200};
    l.look.fontSize = 60;
    Button& b = button("Next", {0, 0}, {400, 120});
    b.text = "Next";
    b.look.fontSize = 40;
    b.look.shrinkToFit = true;
  }

  [[nodiscard]] std::vector<float> sizes() const {
    std::vector<float> out;
    for (const DrawCommand& c : drawn())
      if (c.kind == DrawCommand::Kind::Text) out.push_back(c.fontPixels);
    return out;
  }
};

TEST_F(WidgetTextScale, LabelsAndButtonsGrowByTheScale) {
  frame();
  const std::vector<float> plain = sizes();
  ASSERT_EQ(plain.size(), 2u);
  canvas.setTextScale(1.5f);
  frame();
  const std::vector<float> grown = sizes();
  ASSERT_EQ(grown.size(), 2u);
  for (std::size_t i = 0; i < plain.size(); ++i) EXPECT_FLOAT_EQ(grown[i], plain[i] * 1.5f) << i;
  // The button's text still shrinks to half its own size where it must.
  for (const DrawCommand& c : drawn()) {
    if (c.text == "Next") {
      EXPECT_FLOAT_EQ(c.minFontPixels, plain[1] / 2);
    }
  }

  canvas.setTextScale(1);
  frame();
  EXPECT_EQ(sizes(), plain);
  for (const DrawCommand& c : drawn()) EXPECT_FLOAT_EQ(c.minFontPixels, 0);
}

}  // namespace
}  // namespace engine::test
