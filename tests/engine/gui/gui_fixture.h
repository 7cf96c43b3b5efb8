#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"

namespace engine::test {

/// A behaviour whose GUI hook runs whatever the test gives it.
class GuiProbe final : public Behaviour {
 public:
  std::function<void(Gui&)> draw;
  void onGui() override {
    if (draw) draw(*engine().module<Gui>());
  }
};

/// One pointer, touch or key event fed to the input before a frame.
struct Feed {
  enum class Kind { Down, Up, Move, TouchBegan, TouchEnded, KeyDown, KeyUp } kind = Kind::Down;
  float x = 0, y = 0;
  int finger = 0;
  Key key = Key::None;
};

inline Feed down(float x, float y) { return {Feed::Kind::Down, x, y}; }
inline Feed up(float x, float y) { return {Feed::Kind::Up, x, y}; }
inline Feed moveTo(float x, float y) { return {Feed::Kind::Move, x, y}; }
inline Feed touchDown(int finger, float x, float y) {
  return {Feed::Kind::TouchBegan, x, y, finger};
}
inline Feed touchUp(int finger, float x, float y) { return {Feed::Kind::TouchEnded, x, y, finger}; }
inline Feed keyDown(Key k) { return {Feed::Kind::KeyDown, 0, 0, 0, k}; }
inline Feed keyUp(Key k) { return {Feed::Kind::KeyUp, 0, 0, 0, k}; }

/// A real engine with the GUI module, objects whose GUI hooks the test writes, and frames fed
/// with pointer events.
class GuiFixture : public ::testing::Test {
 protected:
  GuiFixture() { engine.log().setKeepLines(true); }

  GuiProbe& probe(const std::string& name, std::function<void(Gui&)> draw) {
    Object& o = engine.createObject(name);
    auto& p = o.addComponent<GuiProbe>();
    p.draw = std::move(draw);
    engine.finishCreation(o);
    return p;
  }

  /// One frame with these events queued, in order.
  void frame(const std::vector<Feed>& feeds = {}) {
    Input& in = engine.input();
    in.beginFrame();
    for (const Feed& f : feeds) {
      switch (f.kind) {
        case Feed::Kind::Down:
          in.pointerDown(f.x, f.y);
          break;
        case Feed::Kind::Up:
          in.pointerUp(f.x, f.y);
          break;
        case Feed::Kind::Move:
          in.pointerMove(f.x, f.y);
          break;
        case Feed::Kind::TouchBegan:
          in.touchBegan(f.finger, f.x, f.y);
          break;
        case Feed::Kind::TouchEnded:
          in.touchEnded(f.finger, f.x, f.y);
          break;
        case Feed::Kind::KeyDown:
          in.keyDown(f.key);
          break;
        case Feed::Kind::KeyUp:
          in.keyUp(f.key);
          break;
      }
    }
    engine.frame(1 / 60.0f);
  }

  [[nodiscard]] const std::vector<DrawCommand>& drawn() const { return gui.drawList().commands; }

  Engine engine;
  Gui& gui = engine.addModule(std::make_unique<Gui>(engine));
};

/// Short names of pass types for journals.
inline const char* passName(GuiEvent::Type t) {
  switch (t) {
    case GuiEvent::Type::Repaint:
      return "repaint";
    case GuiEvent::Type::PointerDown:
      return "down";
    case GuiEvent::Type::PointerUp:
      return "up";
    case GuiEvent::Type::PointerMove:
      return "move";
    case GuiEvent::Type::Used:
      return "used";
  }
  return "?";
}

}  // namespace engine::test
