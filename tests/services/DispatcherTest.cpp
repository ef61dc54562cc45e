// Named events: registration order, duplicates, removal of the last occurrence, clean-up on post.
#include <any>
#include <string>
#include <vector>

#include "tests/services/ServiceFixture.h"

using namespace engine;
using ActionID = ActionEnums::ActionID;

namespace {

// Exercises the event dispatcher inside a loaded scene, where it sits on one root object and a
// plain component on another plays the caller. Callbacks append their tag to calls, so one vector
// shows which ran, how often and in what order. Tests use the dispatcher directly or through the
// component forms, which find it by themselves. Some also look into its pool, since a name with an
// empty list and a missing name behave alike when posted.
struct DispatcherTest : ServiceFixture {
  ActionEventDispatcher* dispatcher = nullptr;
  Component* caller = nullptr;
  std::vector<std::string> calls;

  void SetUp() override {
    ServiceFixture::SetUp();
    Load("Main", [&](Scene& s) {
      dispatcher = &s.CreateRoot("Events").Add<ActionEventDispatcher>();
      caller = &s.CreateRoot("Screen").Add<AudioSource>();
    });
  }

  ActionCallback Recording(const std::string& tag) {
    // Every call makes a separate callback, even for the same tag. A test that wants to remove a
    // callback must keep the one it registered.
    return MakeActionCallback([this, tag](const std::any&) { calls.push_back(tag); });
  }
  // Returns null for an absent name and a pointer to an empty vector for a name without callbacks.
  // It uses find because operator[] would add the name it is asked about.
  static const std::vector<ActionCallback>* ListOf(ActionEventDispatcher& d,
                                                   const std::string& name) {
    auto it = d._PoolEvent.find(name);
    return it == d._PoolEvent.end() ? nullptr : &it->second;
  }
};

}  // namespace

TEST_F(DispatcherTest, TheSameCallbackTwiceRunsTwiceAndOneRemovalLeavesOne) {
  ActionCallback a = Recording("a");
  dispatcher->RegisterEvent(ActionID::RefreshLanguage, a)
      ->RegisterEvent(ActionID::RefreshLanguage, a);
  dispatcher->PostEvent(ActionID::RefreshLanguage, {});
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));

  // Drops the two runs from the first post, so the next comparison sees the second post alone.
  calls.clear();
  dispatcher->RemoveEvent(ActionID::RefreshLanguage, a);
  dispatcher->PostEvent(ActionID::RefreshLanguage, {});
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(DispatcherTest, RemovalTakesTheLastOccurrenceAndKeepsTheOrderOfTheRest) {
  ActionCallback a = Recording("a");
  ActionCallback b = Recording("b");
  ActionCallback c = Recording("c");
  dispatcher->RegisterEvent(ActionID::RefreshLanguage, a)
      ->RegisterEvent(ActionID::RefreshLanguage, b)
      ->RegisterEvent(ActionID::RefreshLanguage, a)
      ->RegisterEvent(ActionID::RefreshLanguage, c);
  // The list a, b, a, c loses its second a and becomes a, b, c. Taking the first one instead would
  // leave b, a, c.
  dispatcher->RemoveEvent(ActionID::RefreshLanguage, a);
  // If callbacks were matched by what they do, this would take the remaining a and leave b, c.
  dispatcher->RemoveEvent(ActionID::RefreshLanguage, Recording("a"));  // equal text, other callback
  dispatcher->PostEvent(ActionID::RefreshLanguage, {});
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DispatcherTest, RemovingTheOnlyCallbackKeepsTheNameUntilTheNextPost) {
  ActionCallback a = Recording("a");
  dispatcher->RegisterEvent(ActionID::RefreshLanguage, a);
  dispatcher->RemoveEvent(ActionID::RefreshLanguage, a);
  const auto* list = ListOf(*dispatcher, "refresh_language");
  ASSERT_NE(list, nullptr) << "the name stays, with an empty list";
  EXPECT_TRUE(list->empty());

  // Posting is what clears the name away: it finds the list empty, runs nothing and erases the
  // entry.
  dispatcher->PostEvent(ActionID::RefreshLanguage, {});
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(ListOf(*dispatcher, "refresh_language"), nullptr);
}

TEST_F(DispatcherTest, PostingOrRemovingAnUnregisteredEventChangesNothing) {
  ActionCallback a = Recording("a");
  // Puts something into the pool under another event, so that a stray change to it would show in
  // the comparison with the copy.
  dispatcher->RegisterEvent(ActionID::None, a);
  auto before = dispatcher->_PoolEvent;

  dispatcher->PostEvent(ActionID::RefreshLanguage, std::string("x"));
  dispatcher->RemoveEvent(ActionID::RefreshLanguage, a);

  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(dispatcher->_PoolEvent, before);
  // Neither call may leave an empty list behind for the event it did not find.
  EXPECT_EQ(ListOf(*dispatcher, "refresh_language"), nullptr);
}

TEST_F(DispatcherTest, TheComponentFormsForwardTheArgumentAndReturnTheDispatcher) {
  std::string seen;
  ActionCallback keep = MakeActionCallback(
      [&](const std::any& p) { seen = p.has_value() ? std::any_cast<std::string>(p) : "(none)"; });
  EXPECT_EQ(ActionManagerExtension::RegisterActionEvent(*caller, ActionID::RefreshLanguage, keep),
            dispatcher);
  // The argument must be a std::string: a bare literal would be held as const char* and the cast
  // in the callback would throw.
  EXPECT_EQ(ActionManagerExtension::PostActionEvent(*caller, ActionID::RefreshLanguage,
                                                    std::string("fr")),
            dispatcher);
  EXPECT_EQ(seen, "fr");
  EXPECT_EQ(ActionManagerExtension::PostActionEvent(*caller, ActionID::RefreshLanguage),
            dispatcher);
  EXPECT_EQ(seen, "(none)");
}

TEST_F(DispatcherTest, TheComponentFormsDoNothingAndReturnNoneWithoutADispatcher) {
  int called = 0;
  ActionCallback count = MakeActionCallback([&](const std::any&) { ++called; });
  // Registered while the dispatcher still exists, so a post that somehow reached it would raise
  // the count.
  dispatcher->RegisterEvent(ActionID::RefreshLanguage, count);
  // The caller is taken anew from this scene because the earlier one belonged to "Main".
  engine->RegisterScene("Bare", 1,
                        [&](Scene& s) { caller = &s.CreateRoot("Screen").Add<AudioSource>(); });
  engine->LoadSceneNow("Bare");  // the dispatcher goes with "Main"
  // Everything below relies on there being no dispatcher, so the test stops here if one is left.
  ASSERT_FALSE(ActionEventDispatcher::Instance);

  EXPECT_EQ(ActionManagerExtension::PostActionEvent(*caller, ActionID::RefreshLanguage), nullptr);
  EXPECT_EQ(ActionManagerExtension::RegisterActionEvent(*caller, ActionID::RefreshLanguage, count),
            nullptr);
  EXPECT_EQ(ActionManagerExtension::RemoveActionEvent(*caller, ActionID::RefreshLanguage, count),
            nullptr);
  EXPECT_EQ(called, 0);
}
