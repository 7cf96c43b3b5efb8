// Static events: append, remove the most recent equal entry, raise in order over a snapshot;
// connections that end with their listener.
#include "engine/core/static_event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Declared ahead because Event names Owner as a template argument, while Owner in turn holds an
// Event by value and so needs that type first.
struct Owner;
using Event = StaticEvent<Owner, int>;

/// Only the owner may raise.
struct Owner {
  Event changed;
  void raise(int value) { changed.raise(value); }
};

std::vector<std::string>* gHeard = nullptr;  // where freeHandler writes; set per test
// Has no object through which to reach a journal, hence the global pointer. It may run only while
// a StaticEventTest exists, since gHeard is null otherwise.
void freeHandler(int v) { gHeard->push_back("free " + std::to_string(v)); }

struct Listener {
  std::string name;
  std::vector<std::string>& heard;
  Event* event = nullptr;
  Listener* victim = nullptr;  // unsubscribed by onRaiseDropOther
  Connection* victimConnection = nullptr;  // ended by onRaiseDisconnectOther
  std::vector<Connection> connections;     // what this listener's own handlers subscribed

  void onRaise(int v) { heard.push_back(name + " " + std::to_string(v)); }
  void onRaiseThrow(int v) {
    heard.push_back(name + " throws " + std::to_string(v));
    if (v > 0) throw std::runtime_error(name + " broke");
    throw 42;  // not a std::exception
  }
  void onRaiseAgain(int v) { heard.push_back(name + " again " + std::to_string(v)); }
  void onRaiseDropSelf(int v) {
    heard.push_back(name + " " + std::to_string(v));
    event->unsubscribe(Event::Handler::bind<&Listener::onRaiseDropSelf>(this));
  }
  void onRaiseDropOther(int v) {
    heard.push_back(name + " " + std::to_string(v));
    event->unsubscribe(Event::Handler::bind<&Listener::onRaise>(victim));
  }
  void onRaiseSubscribeOther(int v) {
    heard.push_back(name + " " + std::to_string(v));
    connections.push_back(event->subscribe(Event::Handler::bind<&Listener::onRaise>(victim)));
  }
  void onRaiseDisconnectOther(int v) {
    heard.push_back(name + " " + std::to_string(v));
    victimConnection->disconnect();
  }

  Event::Handler plain() { return Event::Handler::bind<&Listener::onRaise>(this); }
  Event::Handler again() { return Event::Handler::bind<&Listener::onRaiseAgain>(this); }
};

class StaticEventTest : public ::testing::Test {
 protected:
  StaticEventTest() { gHeard = &heard; }
  ~StaticEventTest() override { gHeard = nullptr; }
  std::vector<std::string> raise(int v) {
    heard.clear();
    owner.raise(v);
    return heard;
  }
  /// Subscribes for the length of the test.
  void listen(Event::Handler h) { held.push_back(event.subscribe(h)); }

  std::vector<std::string> heard;
  Owner owner;
  Event& event = owner.changed;
  std::vector<Connection> held;
  Listener a{"a", heard, &owner.changed};
  Listener b{"b", heard, &owner.changed};
};

TEST_F(StaticEventTest, RaisesInOrderOfSubscriptionAndTwiceSubscribedRunsTwice) {
  listen(a.plain());
  listen(b.plain());
  listen(Event::Handler::bind<&freeHandler>());
  listen(a.plain());
  EXPECT_THAT(raise(7), ElementsAre("a 7", "b 7", "free 7", "a 7"));
  EXPECT_EQ(event.count(), 4u);
}

TEST_F(StaticEventTest, UnsubscribeRemovesTheMostRecentEqualEntry) {
  listen(a.plain());
  listen(b.plain());
  listen(a.plain());
  listen(b.again());
  event.unsubscribe(a.plain());
  // The later "a" went: "a" still comes before "b".
  EXPECT_THAT(raise(1), ElementsAre("a 1", "b 1", "b again 1"));
  event.unsubscribe(a.plain());
  EXPECT_THAT(raise(2), ElementsAre("b 2", "b again 2"));
}

TEST_F(StaticEventTest, EntriesAreEqualOnlyForTheSameObjectAndFunction) {
  listen(a.plain());
  listen(a.again());
  listen(b.plain());
  event.unsubscribe(b.again());  // b never subscribed this one
  event.unsubscribe(a.plain());
  EXPECT_THAT(raise(3), ElementsAre("a again 3", "b 3"));
}

TEST_F(StaticEventTest, UnsubscribingWhatIsNotThereAndRaisingNothingDoNothing) {
  EXPECT_THAT(raise(1), IsEmpty());
  event.unsubscribe(a.plain());
  EXPECT_TRUE(event.empty());
  listen(b.plain());
  event.unsubscribe(Event::Handler::bind<&freeHandler>());
  EXPECT_THAT(raise(2), ElementsAre("b 2"));
}

TEST_F(StaticEventTest, HandlerThatUnsubscribesItselfFinishesTheRaiseAndIsGoneAfter) {
  listen(Event::Handler::bind<&Listener::onRaiseDropSelf>(&a));
  listen(b.plain());
  EXPECT_THAT(raise(1), ElementsAre("a 1", "b 1"));
  EXPECT_THAT(raise(2), ElementsAre("b 2"));
}

TEST_F(StaticEventTest, HandlerThatUnsubscribesOthersLetsTheCurrentRaiseComplete) {
  Listener c{"c", heard, &owner.changed};
  a.victim = &b;
  listen(Event::Handler::bind<&Listener::onRaiseDropOther>(&a));
  listen(b.plain());
  listen(c.plain());
  // The raise under way walks the list as it was when it began.
  EXPECT_THAT(raise(1), ElementsAre("a 1", "b 1", "c 1"));
  EXPECT_THAT(raise(2), ElementsAre("a 2", "c 2"));
}

TEST_F(StaticEventTest, HandlerSubscribedDuringARaiseRunsFromTheNextRaise) {
  a.victim = &b;
  listen(Event::Handler::bind<&Listener::onRaiseSubscribeOther>(&a));
  EXPECT_THAT(raise(1), ElementsAre("a 1"));
  EXPECT_THAT(raise(2), ElementsAre("a 2", "b 2"));
}

TEST_F(StaticEventTest, HandlerThatThrowsIsLoggedOnItsOwnLineAndTheOthersStillRun) {
  Engine running;
  running.log().setKeepLines(true);
  listen(a.plain());
  listen(Event::Handler::bind<&Listener::onRaiseThrow>(&b));
  listen(a.again());
  listen(Event::Handler::bind<&Listener::onRaiseThrow>(&b));
  EXPECT_THAT(raise(1), ElementsAre("a 1", "b throws 1", "a again 1", "b throws 1"));
  EXPECT_THAT(raise(0), ElementsAre("a 0", "b throws 0", "a again 0", "b throws 0"));
  ASSERT_EQ(running.log().lines().size(), 4u);
  EXPECT_NE(running.log().lines()[0].find("b broke"), std::string::npos);
  EXPECT_NE(running.log().lines()[2].find("unknown exception"), std::string::npos);
}

TEST_F(StaticEventTest, ListenerGoneWithoutItsTeardownIsNeverCalledBack) {
  // Holds its connection as a member and would end it in a teardown that never comes.
  struct Held {
    Listener listener;
    Connection connection;
  };
  auto gone = std::make_unique<Held>(Held{{"gone", heard, &event}, {}});
  gone->connection = event.subscribe(gone->listener.plain());
  listen(b.plain());
  EXPECT_THAT(raise(1), ElementsAre("gone 1", "b 1"));
  gone.reset();  // freed: a call into it now would be a use after free
  EXPECT_THAT(raise(2), ElementsAre("b 2"));
  EXPECT_EQ(event.count(), 1u);
}

TEST_F(StaticEventTest, EachConnectionOfATwiceSubscribedHandlerTakesOneEntryTheMostRecent) {
  Connection first = event.subscribe(a.plain());
  listen(b.plain());
  Connection second = event.subscribe(a.plain());
  EXPECT_THAT(raise(1), ElementsAre("a 1", "b 1", "a 1"));
  // Ending the first is an unsubscribe of "a": the later entry goes, as unsubscribe would.
  first.disconnect();
  EXPECT_THAT(raise(2), ElementsAre("a 2", "b 2"));
  first.disconnect();  // a second time does nothing
  EXPECT_THAT(raise(3), ElementsAre("a 3", "b 3"));
  second.disconnect();
  EXPECT_THAT(raise(4), ElementsAre("b 4"));
}

TEST_F(StaticEventTest, AConnectionWhoseEntryAPlainUnsubscribeTookEndsWithoutTakingAnother) {
  Connection first = event.subscribe(a.plain());
  Connection second = event.subscribe(a.plain());
  event.unsubscribe(a.plain());  // the most recent entry: the second connection's
  second.disconnect();
  EXPECT_THAT(raise(1), ElementsAre("a 1"));
  first.disconnect();
  EXPECT_THAT(raise(2), IsEmpty());
}

TEST_F(StaticEventTest, DisconnectingDuringARaiseChangesOnlyTheNextRaise) {
  Listener c{"c", heard, &owner.changed};
  Connection victim = event.subscribe(b.plain());
  a.victimConnection = &victim;
  // "a" ends the connection of "b", before it in the list, and later that of "c", after it.
  listen(Event::Handler::bind<&Listener::onRaiseDisconnectOther>(&a));
  Connection later = event.subscribe(c.plain());
  EXPECT_THAT(raise(1), ElementsAre("b 1", "a 1", "c 1"));
  EXPECT_THAT(raise(2), ElementsAre("a 2", "c 2"));
  a.victimConnection = &later;
  EXPECT_THAT(raise(3), ElementsAre("a 3", "c 3"));
  EXPECT_THAT(raise(4), ElementsAre("a 4"));
}

TEST_F(StaticEventTest, MovingAConnectionKeepsTheSubscription) {
  Connection original = event.subscribe(a.plain());
  Connection moved(std::move(original));
  original.disconnect();  // empty now: does nothing
  EXPECT_THAT(raise(1), ElementsAre("a 1"));

  std::vector<Connection> members;
  members.push_back(std::move(moved));
  members.reserve(16);  // the vector moves its connections again
  EXPECT_THAT(raise(2), ElementsAre("a 2"));

  // Moving over a live connection ends the one it replaces.
  Connection other = event.subscribe(b.plain());
  other = std::move(members.front());
  EXPECT_THAT(raise(3), ElementsAre("a 3"));
  other = Connection();
  EXPECT_THAT(raise(4), IsEmpty());
  EXPECT_TRUE(event.empty());
}

// --- in a scene ---------------------------------------------------------------------------------

/// The events of a scene's listeners live for the whole run, as the game's do.
Owner& runEvents() {
  static Owner owner;
  return owner;
}

/// Listens from its awake hook and, like the game's behaviours, lets go in its destroy hook.
class Listening final : public Behaviour {
 public:
  explicit Listening(std::vector<std::string>& heard) : heard_(heard) {}
  void awake() override {
    connection_ = runEvents().changed.subscribe(Event::Handler::bind<&Listening::onRaise>(this));
  }
  void onDestroy() override { connection_.disconnect(); }

 private:
  void onRaise(int v) { heard_.push_back(object().name() + " " + std::to_string(v)); }
  std::vector<std::string>& heard_;
  Connection connection_;
};

class StaticEventInAScene : public test::EngineFixture {
 protected:
  StaticEventInAScene() {
    engine.setSceneList({"One", "Two"});
    engine.setSceneSource([this](const std::string& name) -> std::unique_ptr<SceneData> {
      return std::make_unique<test::CodeScene>([this, name](Engine&) {
        if (name == "One") make("P").addComponent<Listening>(heard);
      });
    });
  }
  std::vector<std::string> raise(int v) {
    heard.clear();
    runEvents().raise(v);
    return heard;
  }
  std::vector<std::string> heard;
};

TEST_F(StaticEventInAScene, ListenersRemovedWithoutTheirDestroyHooksLeaveTheEvent) {
  engine.loadScene("One");
  step();
  EXPECT_THAT(raise(1), ElementsAre("P 1"));
  // Every destroy spawns another listener: the last one the unload leaves goes without its
  // destroy hook, so only its connection can take it off the event.
  std::function<void(test::Recorder&)> respawn = [&](test::Recorder&) {
    Object& debris = engine.createObject("Debris");
    debris.addComponent<test::Recorder>(journal).on("destroy", respawn);
    debris.addComponent<Listening>(heard);
    engine.finishCreation(debris);
  };
  recorder(*engine.findByName("P")).on("destroy", respawn);
  engine.loadScene("Two");
  step();
  ASSERT_EQ(engine.findByName("Debris"), nullptr);
  EXPECT_THAT(engine.log().lines(), Contains(HasSubstr("removed without their destroy hooks")));
  EXPECT_THAT(raise(2), IsEmpty());
  EXPECT_TRUE(runEvents().changed.empty());
}

}  // namespace
}  // namespace engine
