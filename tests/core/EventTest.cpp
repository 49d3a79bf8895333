// Events: every subscriber is called in the order it came, one that leaves is not called again, and
// subscribing or leaving from inside a handler changes the next raise, not the one under way.
#include "core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zx {
namespace {

// Handlers write what they receive into locals captured by reference, and each test compares that
// record, and in most cases Count(), with what the raises should have produced. The id from
// Subscribe is what Unsubscribe takes to end a subscription. The cases go from plain order and
// arguments, through leaving and Clear, to handlers that change the subscribers while a Raise is
// running.
TEST(EventTest, RaisesReachEverySubscriberInOrderWithTheArguments) {
    Event<int, std::string> event;
    std::vector<std::string> calls;
    event.Subscribe([&calls](int n, std::string s) { calls.push_back("a" + std::to_string(n) + s); });
    event.Subscribe([&calls](int n, std::string s) { calls.push_back("b" + std::to_string(n) + s); });
    event.Raise(1, "x");
    event.Raise(2, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "a2y", "b2y"}));
    EXPECT_EQ(event.Count(), 2u);
}

TEST(EventTest, ASubscriberThatLeftIsNotCalledAgain) {
    Event<> event;
    int first = 0;
    int second = 0;
    Event<>::Id id = event.Subscribe([&first] { ++first; });
    event.Subscribe([&second] { ++second; });
    event.Raise();
    event.Unsubscribe(id);
    event.Raise();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(event.Count(), 1u);
    event.Unsubscribe(id);
    event.Unsubscribe(12345);
    EXPECT_EQ(event.Count(), 1u) << "leaving twice or with an unknown id changes nothing";
    event.Clear();
    event.Raise();
    EXPECT_EQ(second, 2);
}

TEST(EventTest, HandlersThatSubscribeOrLeaveDuringARaiseChangeOnlyTheNextOne) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference and so sees the id
    // assigned after the second Subscribe.
    Event<>::Id later = 0;
    event.Subscribe([&] {
        calls.push_back("first");
        event.Unsubscribe(later);
        event.Subscribe([&calls] { calls.push_back("added"); });
    });
    later = event.Subscribe([&calls] { calls.push_back("later"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "later"}))
        << "the raise under way calls the subscribers it started with";
    calls.clear();
    event.Raise();
    // The "added" handler heard here was subscribed by the first raise; the one subscribed during
    // this raise would first be heard in a third.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, AHandlerMayLeaveItselfWhileRaised) {
    Event<> event;
    int calls = 0;
    Event<>::Id self = 0;
    self = event.Subscribe([&] {
        ++calls;
        event.Unsubscribe(self);
    });
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.Count(), 0u);
}

}  // namespace
}  // namespace zx
