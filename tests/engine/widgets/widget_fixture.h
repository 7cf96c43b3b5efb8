/*
 * Lets a widget test build panels, buttons and labels in code, play input into them and read the
 * outcome. A test lists Feed values, frame() hands them to the engine's input and then runs the
 * engine, and the effect shows in drawn(), in clicked or on the canvas itself. The builders share
 * object() for naming and placing. The free functions also serve fixtures that own a different
 * engine setup, as WidgetScenes does.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/assets/texture.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/panel.h"
#include "engine/widgets/widget_canvas.h"

namespace engine::test {

/// One pointer or touch event fed to the input before a frame.
struct Feed {
  enum class Kind { Down, Up, Move, TouchBegan, TouchMoved, TouchEnded, TouchCancelled };
  Kind kind = Kind::Down;
  // Screen pixels with y running down, while widget units run up from the centre: on a 1920x1080
  // screen widget (-300, 240) is pixel (660, 300).
  float x = 0, y = 0;
  // Read for the touch kinds alone; the pointer builders leave it at 0.
  int finger = 0;
};

inline Feed down(float x, float y) { return {Feed::Kind::Down, x, y}; }
inline Feed up(float x, float y) { return {Feed::Kind::Up, x, y}; }
inline Feed moveTo(float x, float y) { return {Feed::Kind::Move, x, y}; }
inline Feed touchDown(int finger, float x, float y) {
  return {Feed::Kind::TouchBegan, x, y, finger};
}
inline Feed touchUp(int finger, float x, float y) { return {Feed::Kind::TouchEnded, x, y, finger}; }
inline Feed touchCancel(int finger, float x, float y) {
  return {Feed::Kind::TouchCancelled, x, y, finger};
}

// Does not begin an input frame, so the caller does that first. A whole list lands in one frame,
// which is how a down and an up make a click within a single frame.
inline void feed(Input& in, const std::vector<Feed>& feeds) {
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
      case Feed::Kind::TouchMoved:
        in.touchMoved(f.finger, f.x, f.y);
        break;
      case Feed::Kind::TouchEnded:
        in.touchEnded(f.finger, f.x, f.y);
        break;
      case Feed::Kind::TouchCancelled:
        in.touchCancelled(f.finger, f.x, f.y);
        break;
    }
  }
}

/// A picture that is never drawn: draw lists name it by pointer.
inline std::shared_ptr<const Texture> picture(const std::string& name) {
  return std::make_shared<Texture>(name, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", 10, 10);
}

/// A real engine with the widget canvas at a 1920x1080 screen, widgets built in code, and frames
/// fed with pointer events.
class WidgetFixture : public ::testing::Test {
 protected:
  WidgetFixture() {
    engine.log().setKeepLines(true);
    screen(1920, 1080);
  }

  void screen(int w, int h) { engine.platform().viewport = Viewport::fit(w, h); }

  // With a parent, `at` counts from the parent's position. The caller still has to add the
  // component and call finishCreation().
  Object& object(const std::string& name, const Vec2& at, Object* parent) {
    Object& o = engine.createObject(name, parent);
    o.transform().setLocalPosition({at.x, at.y, 0});
    return o;
  }

  Panel& panel(const std::string& name, const Vec2& at, const Vec2& size,
               Object* parent = nullptr) {
    Object& o = object(name, at, parent);
    auto& p = o.addComponent<Panel>();
    p.size = size;
    // Comes last, so creation finishes with the size already in place.
    engine.finishCreation(o);
    return p;
  }

  /// A button that counts its clicks in `clicks[name]`.
  Button& button(const std::string& name, const Vec2& at, const Vec2& size,
                 Object* parent = nullptr) {
    Object& o = object(name, at, parent);
    auto& b = o.addComponent<Button>();
    b.size = size;
    // The name is captured by copy, because the caller's string may be a temporary that is gone by
    // the time of the click.
    b.onClick.emplace_back([this, name] { clicked.push_back(name); });
    engine.finishCreation(o);
    return b;
  }

  Label& label(const std::string& name, const Vec2& at, const std::string& text,
               Object* parent = nullptr) {
    Object& o = object(name, at, parent);
    auto& l = o.addComponent<Label>();
    l.setText(text);
    engine.finishCreation(o);
    return l;
  }

  /// One frame with these events queued, in order.
  void frame(const std::vector<Feed>& feeds = {}) {
    Input& in = engine.input();
    in.beginFrame();
    feed(in, feeds);
    engine.frame(1 / 60.0f);
  }

  // Refers to the canvas's own list, so a test comparing two frames copies what it needs before
  // the next one.
  [[nodiscard]] const std::vector<DrawCommand>& drawn() const { return canvas.drawList().commands; }

  Engine engine;
  // Declared after the engine, which its initializer uses.
  WidgetCanvas& canvas = engine.addModule(std::make_unique<WidgetCanvas>(engine));
  std::vector<std::string> clicked;  // button names, in click order
};

}  // namespace engine::test
