#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "game/select/select_components.h"
#include "tests/support/game_fixture.h"

namespace select_testing {

/// The game fixture with the select components registered, a progress folder of its own and
/// helpers that press keys and the pointer the way the platform feeds them.
class SelectFixture : public testing_support::GameFixture {
 protected:
  SelectFixture() {
    game::registerSelectComponents(runtime().registry());
    dir = std::filesystem::temp_directory_path() /
          ("candybeam-select-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine().platform().persistentDataPath = dir.string();
  }
  ~SelectFixture() override { std::filesystem::remove_all(dir); }

  void keyDown(engine::Key k) {
    engine().input().beginFrame();
    engine().input().keyDown(k);
    engine().frame(kFrame);
  }
  void keyUp(engine::Key k) {
    engine().input().beginFrame();
    engine().input().keyUp(k);
    engine().frame(kFrame);
  }
  /// A full press: down one frame, up the next.
  void tap(engine::Key k) {
    keyDown(k);
    keyUp(k);
  }
  /// Presses and releases the pointer on a widget position (origin at the centre, y up; one
  /// unit per pixel on the 1920x1080 screen).
  void clickAt(float wx, float wy) {
    const float px = 960 + wx, py = 540 - wy;
    engine().input().beginFrame();
    engine().input().pointerDown(px, py);
    engine().frame(kFrame);
    engine().input().beginFrame();
    engine().input().pointerUp(px, py);
    engine().frame(kFrame);
  }

  std::filesystem::path dir;
};

}  // namespace select_testing
