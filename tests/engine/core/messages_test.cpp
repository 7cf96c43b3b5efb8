// Named messages sent to an object.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/engine_fixture.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A behaviour that answers messages by writing "who:what" into a list.
class Listener final : public Behaviour {
 public:
  // Keeps a reference to the list, which must therefore outlive any message sent to this
  // behaviour.
  Listener(std::string who, std::vector<std::string>& heard)
      : who_(std::move(who)), heard_(heard) {}
  // Each call adds a handler and replaces none, even for the same message. The tag is captured by
  // copy because the handler runs after this call has returned.
  void listen(const std::string& message, const std::string& tag) {
    onMessage(message, [this, tag] { heard_.push_back(who_ + ":" + tag); });
  }

 private:
  std::string who_;
  std::vector<std::string>& heard_;
};

using Messages = EngineFixture;

TEST_F(Messages, EveryHandlerOfThatNameOnEveryBehaviourOfTheObjectRuns) {
  std::vector<std::string> heard;
  Object& o = engine.createObject("Block");
  auto& first = o.addComponent<Listener>("first", heard);
  auto& second = o.addComponent<Listener>("second", heard);
  first.listen("Hit", "hit");
  first.listen("Miss", "miss");
  first.listen("Hit", "hit again");
  second.listen("Hit", "hit");
  second.setEnabled(false);  // disabled behaviours still hear messages
  Object& other = engine.createObject("Other");
  other.addComponent<Listener>("other", heard).listen("Hit", "hit");
  engine.finishCreation(o);
  engine.finishCreation(other);

  // Order is by component first, then by the order in which handlers were added; the Miss handler
  // and the other object's Hit stay silent.
  o.sendMessage("Hit");
  EXPECT_THAT(heard, ElementsAre("first:hit", "first:hit again", "second:hit"));
  heard.clear();
  o.sendMessage("Nobody listens");
  EXPECT_THAT(heard, IsEmpty());
}

TEST_F(Messages, AHandlerMayAddHandlersAndComponentsWhileTheMessageRuns) {
  std::vector<std::string> heard;
  Object& o = engine.createObject("Block");
  auto& l = o.addComponent<Listener>("l", heard);
  auto& m = o.addComponent<Listener>("m", heard);
  // Growing by eight can make a container move its elements, so a send that held iterators or
  // references into the handler or component lists could break here. It must also stop at what was
  // there at the start: three handlers, not nineteen.
  l.onMessage("Grow", [&] {
    heard.push_back("grow");
    for (int i = 0; i < 8; ++i) l.listen("Grow", "added");
    for (int i = 0; i < 8; ++i) o.addComponent<Listener>("extra", heard).listen("Grow", "extra");
  });
  l.listen("Grow", "second");
  m.listen("Grow", "grow");
  engine.finishCreation(o);
  // What was added during the send hears the next one.
  o.sendMessage("Grow");
  EXPECT_THAT(heard, ElementsAre("grow", "l:second", "m:grow"));
}

TEST_F(Messages, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  std::vector<std::string> heard;
  Object& o = engine.createObject("Block");
  auto& l = o.addComponent<Listener>("l", heard);
  // Added first, so it throws before the plain handler is reached; only this handler is cut short.
  l.onMessage("Hit", [] { throw std::runtime_error("no points left"); });
  l.listen("Hit", "hit");
  engine.finishCreation(o);
  o.sendMessage("Hit");
  EXPECT_THAT(heard, ElementsAre("l:hit"));
  EXPECT_THAT(engine.log().lines(), ElementsAre("std::runtime_error: no points left"));
}

}  // namespace
}  // namespace engine::test
