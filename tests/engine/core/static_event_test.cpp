// Static events: append, remove the most recent equal entry, raise in order over a snapshot.
#include "engine/core/static_event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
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

// Gives each kind of handler a member function to bind. Handlers are bound to the listener's
// address, so a listener has to stay in place and alive for as long as a raise can reach it.
struct Listener {
  std::string name;
  // Shared by the listeners of a test, so one list shows the order of calls across them.
  std::vector<std::string>& heard;
  // Must be set before a handler that subscribes or unsubscribes runs, because those use it
  // without a null check.
  Event* event = nullptr;
  Listener* victim = nullptr;  // unsubscribed by onRaiseDropOther

  void onRaise(int v) { heard.push_back(name + " " + std::to_string(v)); }
  // Notes the call before throwing, so the journal shows it ran. A positive value throws a
  // std::exception and any other value a plain int, which lets one handler exercise both kinds of
  // failure.
  void onRaiseThrow(int v) {
    heard.push_back(name + " throws " + std::to_string(v));
    if (v > 0) throw std::runtime_error(name + " broke");
    throw 42;  // not a std::exception
  }
  // Differs from onRaise only in being another function, which is what the equality tests need.
  void onRaiseAgain(int v) { heard.push_back(name + " again " + std::to_string(v)); }
  void onRaiseDropSelf(int v) {
    heard.push_back(name + " " + std::to_string(v));
    // A freshly bound handler finds the old entry because entries compare by object and function.
    event->unsubscribe(Event::Handler::bind<&Listener::onRaiseDropSelf>(this));
  }
  void onRaiseDropOther(int v) {
    heard.push_back(name + " " + std::to_string(v));
    event->unsubscribe(Event::Handler::bind<&Listener::onRaise>(victim));
  }
  void onRaiseSubscribeOther(int v) {
    heard.push_back(name + " " + std::to_string(v));
    // Adds one more entry on every raise, so the victim would run twice in the third.
    event->subscribe(Event::Handler::bind<&Listener::onRaise>(victim));
  }

  Event::Handler plain() { return Event::Handler::bind<&Listener::onRaise>(this); }
  Event::Handler again() { return Event::Handler::bind<&Listener::onRaiseAgain>(this); }
};

class StaticEventTest : public ::testing::Test {
 protected:
  StaticEventTest() { gHeard = &heard; }
  ~StaticEventTest() override { gHeard = nullptr; }
  // Clears the journal first, so the result holds the calls of this raise only.
  std::vector<std::string> raise(int v) {
    heard.clear();
    owner.raise(v);
    return heard;
  }
  // Members are built in the order declared, and event, a and b below refer to heard and owner, so
  // these two come first.
  std::vector<std::string> heard;
  Owner owner;
  Event& event = owner.changed;
  Listener a{"a", heard, &owner.changed};
  Listener b{"b", heard, &owner.changed};
};

TEST_F(StaticEventTest, RaisesInOrderOfSubscriptionAndTwiceSubscribedRunsTwice) {
  event.subscribe(a.plain());
  event.subscribe(b.plain());
  event.subscribe(Event::Handler::bind<&freeHandler>());
  event.subscribe(a.plain());
  EXPECT_THAT(raise(7), ElementsAre("a 7", "b 7", "free 7", "a 7"));
  EXPECT_EQ(event.count(), 4u);
}

TEST_F(StaticEventTest, UnsubscribeRemovesTheMostRecentEqualEntry) {
  event.subscribe(a.plain());
  event.subscribe(b.plain());
  event.subscribe(a.plain());
  event.subscribe(b.again());
  event.unsubscribe(a.plain());
  // The later "a" went: "a" still comes before "b".
  EXPECT_THAT(raise(1), ElementsAre("a 1", "b 1", "b again 1"));
  // The entry left from the first subscription goes now; one call never removes both.
  event.unsubscribe(a.plain());
  EXPECT_THAT(raise(2), ElementsAre("b 2", "b again 2"));
}

TEST_F(StaticEventTest, EntriesAreEqualOnlyForTheSameObjectAndFunction) {
  event.subscribe(a.plain());
  event.subscribe(a.again());
  event.subscribe(b.plain());
  // The object matches b's entry but the function does not, so "b 3" is still heard.
  event.unsubscribe(b.again());  // b never subscribed this one
  event.unsubscribe(a.plain());
  EXPECT_THAT(raise(3), ElementsAre("a again 3", "b 3"));
}

TEST_F(StaticEventTest, UnsubscribingWhatIsNotThereAndRaisingNothingDoNothing) {
  EXPECT_THAT(raise(1), IsEmpty());
  event.unsubscribe(a.plain());
  EXPECT_TRUE(event.empty());
  event.subscribe(b.plain());
  event.unsubscribe(Event::Handler::bind<&freeHandler>());
  EXPECT_THAT(raise(2), ElementsAre("b 2"));
}

TEST_F(StaticEventTest, HandlerThatUnsubscribesItselfFinishesTheRaiseAndIsGoneAfter) {
  event.subscribe(Event::Handler::bind<&Listener::onRaiseDropSelf>(&a));
  event.subscribe(b.plain());
  // Removing a's entry in the middle of the raise must not make the walk skip b.
  EXPECT_THAT(raise(1), ElementsAre("a 1", "b 1"));
  EXPECT_THAT(raise(2), ElementsAre("b 2"));
}

TEST_F(StaticEventTest, HandlerThatUnsubscribesOthersLetsTheCurrentRaiseComplete) {
  Listener c{"c", heard, &owner.changed};
  a.victim = &b;
  event.subscribe(Event::Handler::bind<&Listener::onRaiseDropOther>(&a));
  event.subscribe(b.plain());
  event.subscribe(c.plain());
  // The raise under way walks the list as it was when it began.
  EXPECT_THAT(raise(1), ElementsAre("a 1", "b 1", "c 1"));
  EXPECT_THAT(raise(2), ElementsAre("a 2", "c 2"));
}

TEST_F(StaticEventTest, HandlerSubscribedDuringARaiseRunsFromTheNextRaise) {
  a.victim = &b;
  event.subscribe(Event::Handler::bind<&Listener::onRaiseSubscribeOther>(&a));
  EXPECT_THAT(raise(1), ElementsAre("a 1"));
  // The first raise added b. The second adds another b, which again has to wait, so b is heard
  // once.
  EXPECT_THAT(raise(2), ElementsAre("a 2", "b 2"));
}

TEST_F(StaticEventTest, HandlerThatThrowsIsLoggedOnItsOwnLineAndTheOthersStillRun) {
  // The event is never handed this engine, yet its lines land in this log, so the engine has to
  // exist before the raises.
  Engine running;
  running.log().setKeepLines(true);
  event.subscribe(a.plain());
  event.subscribe(Event::Handler::bind<&Listener::onRaiseThrow>(&b));
  event.subscribe(a.again());
  event.subscribe(Event::Handler::bind<&Listener::onRaiseThrow>(&b));
  EXPECT_THAT(raise(1), ElementsAre("a 1", "b throws 1", "a again 1", "b throws 1"));
  EXPECT_THAT(raise(0), ElementsAre("a 0", "b throws 0", "a again 0", "b throws 0"));
  // Two throwing entries over two raises make four lines: 0 and 1 from raise(1) with the
  // exception's own text, 2 and 3 from raise(0), where the thrown int has none.
  ASSERT_EQ(running.log().lines().size(), 4u);
  EXPECT_NE(running.log().lines()[0].find("b broke"), std::string::npos);
  EXPECT_NE(running.log().lines()[2].find("unknown exception"), std::string::npos);
}

}  // namespace
}  // namespace engine
