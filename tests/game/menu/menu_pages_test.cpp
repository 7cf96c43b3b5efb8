// Both menus say the same: the panel menu's credits and tutorial panels, written into the menu
// scene by scripts/panel_menu_pages.py, hold every word and picture of the touch menu's pages.
#include "game/menu/menu_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace game {
namespace {

// Every label text and key and panel picture under the named child of the panel menu.
struct Panel {
  std::set<std::string> words, pictures;
  bool found = false;
};

void collect(const nlohmann::json& o, Panel& out) {
  for (const auto& c : o.value("components", nlohmann::json::array())) {
    // A label names its words by their key, and keeps the English words as its text.
    if (c.value("type", "") == "Label") {
      out.words.insert(c.value("text", ""));
      out.words.insert(c.value("key", ""));
    }
    if (c.value("type", "") == "Panel") out.pictures.insert(c.value("picture", ""));
  }
  for (const auto& child : o.value("children", nlohmann::json::array())) collect(child, out);
}

Panel panel(const std::string& name) {
  std::ifstream in(std::filesystem::path(CANDYBEAM_ASSET_DIR) / "scenes" / "Menu.json");
  const auto scene = nlohmann::json::parse(in);
  Panel out;
  for (const auto& o : scene["objects"])
    if (o["name"] == "PanelMenu")
      for (const auto& child : o["children"])
        if (child["name"] == name) {
          out.found = true;
          collect(child, out);
        }
  return out;
}

TEST(MenuPages, ThePanelMenuSaysWhatTheTouchMenuSays) {
  const Panel credits = panel("Credits");
  ASSERT_TRUE(credits.found);
  EXPECT_TRUE(credits.words.count(std::string(Credits::kTitle)));
  for (const CreditsRole& r : Credits::team()) {
    EXPECT_TRUE(credits.words.count(std::string(r.role))) << r.role;
    EXPECT_TRUE(credits.words.count(std::string(r.who))) << r.who;
  }
  for (const CreditsEntry& e : Credits::entries()) {
    EXPECT_TRUE(credits.words.count(std::string(e.name))) << e.name;
    EXPECT_TRUE(credits.words.count(std::string(e.licence))) << e.licence;
  }
  const auto pages = tutorialPages();
  ASSERT_EQ(pages.size(), 4u);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Panel p = panel("Tutorial" + std::to_string(i + 1));
    ASSERT_TRUE(p.found) << "Tutorial" << i + 1;
    EXPECT_TRUE(p.words.count(std::string(pages[i].title))) << pages[i].title;
    EXPECT_TRUE(p.words.count(std::string(pages[i].footer))) << pages[i].footer;
    for (const TutorialLine& l : pages[i].lines) {
      EXPECT_TRUE(p.words.count(std::string(l.heading))) << l.heading;
      EXPECT_TRUE(p.words.count(std::string(l.text))) << l.text;
      if (!l.picture.empty()) {
        EXPECT_TRUE(p.pictures.count(std::string(l.picture))) << l.picture;
      }
    }
  }
}

// Every picture a page names is one the touch menu is given.
TEST(MenuPages, TheTouchMenuHasEveryPictureThePagesName) {
  std::ifstream in(std::filesystem::path(CANDYBEAM_ASSET_DIR) / "scenes" / "Menu.json");
  const auto scene = nlohmann::json::parse(in);
  std::set<std::string> given;
  for (const auto& o : scene["objects"])
    if (o["name"] == "TouchMenu")
      for (const auto& child : o["children"])
        for (const auto& c : child["components"])
          if (c["type"] == "Menu")
            for (const auto& p : c["TutorialPictures"]) given.insert(p.get<std::string>());
  for (const TutorialPage& page : tutorialPages()) {
    if (!page.picture.empty()) {
      EXPECT_TRUE(given.count(std::string(page.picture))) << page.picture;
    }
    for (const TutorialLine& l : page.lines) {
      if (!l.picture.empty()) {
        EXPECT_TRUE(given.count(std::string(l.picture))) << l.picture;
      }
    }
  }
}

}  // namespace
}  // namespace game
