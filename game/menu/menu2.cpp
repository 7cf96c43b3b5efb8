#include "game/menu/menu2.h"

#include <cctype>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/menu/home_page.h"
#include "game/menu/menu_progress.h"
#include "game/progress/levels.h"

namespace game {
namespace {

/// Percent-encodes what is not safe inside a query value.
std::string encodeQueryValue(std::string_view s) {
  // The cast to unsigned char keeps std::isalnum defined for bytes above 127 and the shifts
  // non-negative. A space (0x20) becomes "%20". '+' passes through, so an identifier already
  // written with plus signs keeps them.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '+') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

void Menu2::start() {
  engine::guarded(log(), engine::GuardLog::Message, [this] {
    engine().time().timeScale = 1;
    log().write("MenuScript start");
    maxLevel = loadProgressForMenu(engine());
    engine().platform().keepScreenOn = true;
  });
}

void Menu2::NewGame() { loadLevel(1); }

void Menu2::Quit() { engine().requestQuit(); }

std::string Menu2::developerPageUrl() const {
  // Away from Android the store's pages are of no use: the game's own page instead.
  if (!engine().platform().android) return homePage();
  return "https://" + StoreHost + "/store/apps/dev?id=" + encodeQueryValue(DeveloperId);
}

void Menu2::GooglePlay() {
  // The headless loop opens nothing and leaves the handler unset.
  if (const auto& open = engine().platform().openUrl) open(developerPageUrl());
}

void Menu2::loadLevel(int index) {
  // The load is requested right after the fade begins, without waiting for it to finish.
  engine::Tweens::of(engine()).cameraFade().fadeTo(1, 1);
  engine().loadScene(index);
}

}  // namespace game
