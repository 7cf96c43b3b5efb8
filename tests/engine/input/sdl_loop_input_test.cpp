// The window's loop feeding the input: events that arrive in one poll land in one frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_library.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/platform/input_feed.h"
#include "engine/platform/sdl_loop.h"

namespace engine {
namespace {

/// Writes down what the input shows in each frame and ends the run after `frames`.
class InputWatcher final : public Behaviour {
 public:
  int frames = 2;
  std::vector<std::string> seen;
  void update() override {
    const Input& in = engine().input();
    std::string s;
    if (in.getKeyDown(Key::DownArrow)) s += " down-arrow pressed";
    if (in.getAxisRaw("Vertical") < 0) s += " vertical";
    if (in.getKeyUp(Key::DownArrow)) s += " down-arrow released";
    if (in.getButtonDown("Fire1")) s += " fire1 pressed";
    if (in.getButton("Fire1")) s += " fire1 held";
    if (in.getKeyUp(Key::Mouse0)) s += " mouse released";
    for (const Touch& t : in.touches()) {
      if (t.phase == TouchPhase::Began) s += " touch began";
      if (t.phase == TouchPhase::Ended) s += " touch ended";
    }
    seen.push_back(s);
    if (static_cast<int>(seen.size()) == frames) engine().requestQuit();
  }
};

SDL_Event keyEvent(Uint32 type, SDL_Keycode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = code;
  return e;
}

SDL_Event mouseEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 100;
  return e;
}

SDL_Event fingerEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.5f;
  return e;
}

// SDL's dummy video driver gives a window that shows nowhere, so this runs on any machine.
TEST(SdlLoopInput, ADownAndAnUpInOnePollAreATapOfThatFrame) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);  // the tests' own setting, when run by hand too
  Engine engine;
  AssetLibrary assets;
  SdlLoop loop(WindowOptions{"tap", 320, 180});
  loop.attach(engine, assets);
  Object& o = engine.createObject("Watcher");
  auto& watcher = o.addComponent<InputWatcher>();
  engine.finishCreation(o);

  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever opening the window queued
  for (SDL_Event e : {keyEvent(SDL_KEYDOWN, SDLK_DOWN), keyEvent(SDL_KEYUP, SDLK_DOWN),
                      mouseEvent(SDL_MOUSEBUTTONDOWN), mouseEvent(SDL_MOUSEBUTTONUP),
                      fingerEvent(SDL_FINGERDOWN), fingerEvent(SDL_FINGERUP)})
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  InputFeed feed(engine);
  loop.run(feed);

  ASSERT_EQ(watcher.seen.size(), 2u);
  EXPECT_EQ(watcher.seen[0], " down-arrow pressed vertical fire1 pressed fire1 held touch began");
  EXPECT_EQ(watcher.seen[1], " down-arrow released mouse released touch ended");
}

}  // namespace
}  // namespace engine
