/*
 * Lays out the words of two touch menu panels, the credits band and a tutorial page, at fixed
 * places in the caller's current GUI matrix. Both functions only draw labels and pictures; buttons
 * and page turning stay with the caller. Styles come from one helper and are built on first use,
 * while translated words are looked up on each call.
 */
#include "game/menu/info_screens.h"

#include <algorithm>
#include <string>

#include "engine/assets/strings.h"
#include "engine/gui/gui.h"
#include "engine/gui/style.h"

namespace game {
namespace {

using engine::Rect;
using engine::TextAnchor;

constexpr engine::Color kInk{0.23f, 0.10f, 0.29f, 1};     // the outlines' dark plum
constexpr engine::Color kTitleInk{0.55f, 0.16f, 0.62f, 1};
constexpr engine::Color kSoftInk{0.36f, 0.24f, 0.45f, 1};

engine::GuiStyle textStyle(float size, engine::Color color, bool bold = true,
                           TextAnchor anchor = TextAnchor::UpperLeft) {
  engine::GuiStyle s = engine::GuiSkin::defaults().label;
  s.font = bold ? "DejaVu Sans:style=Bold" : "DejaVu Sans";
  s.fontSize = size;
  // One colour for all three states, so the text does not change under a pointer.
  s.normal.textColor = s.hover.textColor = s.active.textColor = color;
  s.alignment = anchor;
  s.wordWrap = true;
  s.shrinkToFit = true;  // longer words of another language stay on the card
  return s;
}

}  // namespace

void drawCreditsText(engine::Gui& gui, const engine::Strings& words) {
  static const engine::GuiStyle title = textStyle(52, kTitleInk);
  static const engine::GuiStyle role = [] {
    engine::GuiStyle s = textStyle(28, kInk);
    s.fitGroup = "credits.roles";  // the three roles at one size
    return s;
  }();
  static const engine::GuiStyle who = textStyle(24, kSoftInk, false);
  static const engine::GuiStyle line = textStyle(26, kSoftInk, false);
  static const engine::GuiStyle name = textStyle(28, kInk);
  static const engine::GuiStyle licence = textStyle(22, kSoftInk, false);
  gui.label({120, 34, 700, 64}, Credits::kTitle, title);
  // Who made the game, side by side under the title.
  const auto team = Credits::team();
  for (std::size_t i = 0; i < team.size(); ++i) {
    const float x = 120.0f + 540.0f * static_cast<float>(i);
    // Entries start at 120, 660 and 1200; the third is cut to 460 so that it ends at 1660, clear
    // of the back button. A fourth would start at 1740 and get a negative width.
    const float width = std::min(500.0f, 1660.0f - x);
    gui.label({x, 100, width, 34}, words.text(team[i].role), role);
    gui.label({x, 132, width, 30}, words.text(team[i].who), who);
  }
  // Then the libraries: two columns of four, the name and its licence under it.
  gui.label({120, 172, 1540, 34}, words.text(Credits::kLine), line);
  const auto entries = Credits::entries();
  // Rounded up, so an odd count puts the extra entry on the left: 7 gives 4 and 3. Four rows end
  // at 454 of the band's 500 units; a fifth would run over.
  const std::size_t perColumn = (entries.size() + 1) / 2;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const float x = i < perColumn ? 120.0f : 900.0f;
    const float y = 214.0f + 60.0f * static_cast<float>(i % perColumn);
    gui.label({x, y, 760, 34}, entries[i].name, name);
    gui.label({x, y + 32, 760, 28}, words.text(entries[i].licence), licence);
  }
}

void drawTutorialPage(engine::Gui& gui, const engine::Strings& words, const TutorialPage& page,
                      const PictureFinder& picture) {
  static const engine::GuiStyle title = textStyle(60, kTitleInk, true, TextAnchor::MiddleCenter);
  static const engine::GuiStyle heading = textStyle(40, kInk);
  static const engine::GuiStyle text = textStyle(32, kSoftInk, false);
  static const engine::GuiStyle footer = textStyle(32, kInk, false, TextAnchor::MiddleCenter);
  gui.label({160, 76, 1600, 84}, words.text(page.title), title);

  // Up to four lines in one column; more in two.
  const std::size_t count = page.lines.size();
  const bool twoColumns = count > 4;
  const std::size_t perColumn = twoColumns ? (count + 1) / 2 : count;
  const bool besidePicture = !page.picture.empty();
  // A single column beside the picture wraps its text by 180 + 1000 - 40 = 1140, just short of the
  // picture at 1160.
  const float columnWidth = twoColumns ? 800.0f : besidePicture ? 1000.0f : 1560.0f;
  if (besidePicture)
    if (auto p = picture(page.picture)) gui.drawTexture({1160, 200, 600, 470}, p);
  // Rows share 560 units from y 190, so they end by 750, above the footer at 770. Four rows get
  // 140 each with icons of 116; three would get 186 but are held to 170, with icons held to 128.
  const float rowHeight = std::min(170.0f, 560.0f / static_cast<float>(perColumn));
  const float icon = std::min(128.0f, rowHeight - 24);
  for (std::size_t i = 0; i < count; ++i) {
    const TutorialLine& l = page.lines[i];
    const float x = 180.0f + (i < perColumn ? 0.0f : columnWidth);
    const float y = 190.0f + rowHeight * static_cast<float>(i % perColumn);
    float textX = x;
    if (!l.picture.empty()) {
      if (auto p = picture(l.picture)) gui.drawTexture({x, y, icon, icon}, p);
      // Indented even when the finder returns null, so the text keeps its place without the
      // picture.
      textX = x + icon + 28;
    }
    // Leaves 40 units free at the column's right: in an 800 unit column with a 128 icon, the text
    // starts at 336 and is 604 wide.
    const float textWidth = x + columnWidth - 40 - textX;
    gui.label({textX, y + 2, textWidth, 48}, words.text(l.heading), heading);
    gui.label({textX, y + 50, textWidth, rowHeight - 50}, words.text(l.text), text);
  }
  if (!page.footer.empty()) gui.label({160, 770, 1600, 60}, words.text(page.footer), footer);
}

}  // namespace game
