// The panel menu's level pages as the menu scene authors them: every tile shows its number, a
// locked tile wears its padlock badge beside the number rather than over it, and each page says
// which it is, with its buttons inside the page's card.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/draw/draw_list.h"
#include "engine/widgets/widget_canvas.h"
#include "tests/game/select/select_fixture.h"

namespace {

using engine::DrawCommand;
using engine::Rect;

constexpr int kStored = 12;  // levels 13 and on are locked

bool contains(const Rect& r, float x, float y) {
  return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}
bool inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}
std::string pictureOf(const DrawCommand& c) {
  return c.kind == DrawCommand::Kind::Texture && c.texture ? c.texture->name() : "";
}

class LevelPagesTest : public select_testing::SelectFixture,
                       public testing::WithParamInterface<int> {
 protected:
  /// The menu scene with the panel menu, showing level page `page`.
  const std::vector<DrawCommand>& showPage(int page) {
    std::ofstream(dir / "levels.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlData>\n"
           "  <MaxAllowLevel>"
        << kStored << "</MaxAllowLevel>\n  <BestScore>0</BestScore>\n</XmlData>";
    engine().platform().menuVariant = "panel";
    engine().loadScene("Menu", runtime().loader().read("Menu"));
    frames(1);
    object("MainPanel").setActive(false);
    object("LevelsPage" + std::to_string(page)).setActive(true);
    frames(2);
    return engine().module<engine::WidgetCanvas>()->drawList().commands;
  }
};

TEST_P(LevelPagesTest, EveryNumberShowsTheLockSitsBesideItAndNothingLeavesTheCard) {
  const int page = GetParam();
  const auto& drawn = showPage(page);

  std::vector<Rect> cards;
  for (const auto& c : drawn)
    if (pictureOf(c) == "panel_menu") cards.push_back(c.rect);
  ASSERT_EQ(cards.size(), 1u) << "one card on the screen";
  // The card's cream middle (panel_menu: its frame takes 7% of the width on either side and
  // 9.5% of the height above and below) is where a control may go.
  const Rect card = cards[0];
  const Rect clear{card.x + card.width * 0.07f, card.y + card.height * 0.095f, card.width * 0.86f,
                   card.height * 0.81f};

  for (int n = (page - 1) * 15 + 1; n <= page * 15; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const auto text = std::find_if(drawn.begin(), drawn.end(), [&](const DrawCommand& c) {
      return c.kind == DrawCommand::Kind::Text && c.text == std::to_string(n);
    });
    ASSERT_NE(text, drawn.end()) << "the number is drawn";
    const float cx = text->rect.x + text->rect.width / 2, cy = text->rect.y + text->rect.height / 2;
    // The keys' focus frame is a ring: its middle stays clear over the number.
    for (auto later = text + 1; later != drawn.end(); ++later)
      EXPECT_FALSE(later->kind == DrawCommand::Kind::Texture && contains(later->rect, cx, cy) &&
                   pictureOf(*later) != "level_button_focus")
          << pictureOf(*later) << " is drawn over the number";
    // A locked tile's badge: on the tile's corner, away from the number's middle.
    const Rect middle{cx - text->rect.width / 4, cy - text->rect.height / 4, text->rect.width / 2,
                      text->rect.height / 2};
    const bool badged = std::any_of(drawn.begin(), drawn.end(), [&](const DrawCommand& c) {
      if (pictureOf(c) != "level_lock_badge") return false;
      const float bx = c.rect.x + c.rect.width / 2, by = c.rect.y + c.rect.height / 2;
      return contains(text->rect, bx, by) && !contains(middle, bx, by);
    });
    EXPECT_EQ(badged, n > kStored);
    EXPECT_TRUE(inside(text->rect, clear));
  }

  const std::string pageText = std::to_string(page) + "/3";
  int pageLabels = 0;
  for (const auto& c : drawn) {
    if (c.kind == DrawCommand::Kind::Text && c.text == pageText) {
      ++pageLabels;
      EXPECT_TRUE(inside(c.rect, clear)) << pageText;
    }
    if (pictureOf(c) == "panel_button" || pictureOf(c) == "panel_button_highlight") {
      EXPECT_TRUE(inside(c.rect, clear)) << "a button of the page reaches the card's frame";
    }
  }
  EXPECT_EQ(pageLabels, 1);
}

INSTANTIATE_TEST_SUITE_P(Pages, LevelPagesTest, testing::Values(1, 2, 3));

}  // namespace
