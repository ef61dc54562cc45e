// Single-instance services across scene loads, and the lazy lookup.
#include <string>
#include <vector>

#include "tests/services/ServiceFixture.h"

using namespace engine;

namespace {

// Puts a minimal service through scene loads and checks which instance stays registered and which
// object goes. Builders run inside the load and place services on root objects; the tag tells
// instances apart, so a test can see whether the first or a later one won. The witness counts
// wake-ups of ordinary objects around a service that leaves its scene.
struct TestService : Singleton<TestService> {
  int tag = 0;
};

// Notes its creation step, to show that every other object of a scene still wakes.
struct Witness : ComponentOf<Witness> {
  static inline int awoken = 0;
  void Awake() override { ++awoken; }
};

// The base fixture forgets just the game's own services, so this one clears the registration of
// TestService itself, before each test and again after the engine is gone.
struct SingletonTest : ServiceFixture {
  void SetUp() override {
    ServiceFixture::SetUp();
    Singleton<TestService>::ResetInstance();
    Witness::awoken = 0;
  }
  void TearDown() override {
    ServiceFixture::TearDown();
    Singleton<TestService>::ResetInstance();
  }

  // The persistence flag is set after Add, which works because objects wake once the builder has
  // finished. The child is there so that a removed copy has something to take with it.
  static TestService& AddService(Scene& s, const std::string& name, int tag, bool persistent) {
    Object& o = s.CreateRoot(name);
    o.CreateChild("part");
    auto& service = o.Add<TestService>();
    service.tag = tag;
    service._IsPersistent = persistent;
    return service;
  }
};

}  // namespace

TEST_F(SingletonTest, APersistentServiceSurvivesAndTheCopyAReloadedSceneBringsDestroysItself) {
  Load("Main", [](Scene& s) { AddService(s, "Service", 1, true); });
  Handle<TestService> first = TestService::Instance;
  ASSERT_TRUE(first);

  engine->RegisterScene("Play", 1, [](Scene& s) { AddService(s, "Service", 2, true); });
  engine->LoadSceneNow("Play");
  // The copy may already have left the scene when the load returns, or may wait for the next frame
  // to go. The empty handle covers the first case and the frame below the second.
  Handle<Object> copy(
      engine->activeScene()->roots().empty() ? nullptr : engine->activeScene()->roots()[0].get());
  Frames(1);

  EXPECT_FALSE(copy) << "the second object goes, with its children";
  EXPECT_TRUE(engine->activeScene()->roots().empty());
  ASSERT_TRUE(TestService::Instance);
  EXPECT_EQ(TestService::Instance.get(), first.get());
  EXPECT_EQ(TestService::Instance->tag, 1);
  EXPECT_EQ(TestService::Instance->object().scene(), &engine->persistentScene());
}

// A persistent service leaves the list of roots while that list is being woken. A plain index loop
// would then step over "after", which slides into the free place, and count 2 instead of 3.
TEST_F(SingletonTest, MovingAPersistentServiceOutOfItsSceneWhileItWakesSkipsNoOtherObject) {
  Load("Main", [](Scene& s) {
    s.CreateRoot("before").Add<Witness>();
    AddService(s, "Service", 1, true);
    s.CreateRoot("after").Add<Witness>();
    s.CreateRoot("last").Add<Witness>();
  });
  EXPECT_EQ(Witness::awoken, 3);
}

TEST_F(SingletonTest, UnloadingANonPersistentServiceUnsetsInstanceAndTheNextSceneRegistersItsOwn) {
  engine->RegisterScene("Play", 1, [](Scene& s) { AddService(s, "Service", 2, false); });
  engine->RegisterScene("Empty", 2, [](Scene&) {});
  Load("Main", [](Scene& s) { AddService(s, "Service", 1, false); });
  ASSERT_TRUE(TestService::Instance);

  engine->LoadSceneNow("Empty");
  EXPECT_FALSE(TestService::InstanceSet());
  // The lookup searches the scene as well, so a null result shows that the object itself is gone
  // and not just its registration.
  EXPECT_EQ(TestService::InstanceAwake(*engine), nullptr);

  engine->LoadSceneNow("Play");
  ASSERT_TRUE(TestService::Instance);
  EXPECT_EQ(TestService::Instance->tag, 2);
}

TEST_F(SingletonTest, InstanceAwakeFindsAnUnregisteredObjectOnceAndThenStopsSearching) {
  // Built outside the singleton's own step: a plain component of the type, found by the search.
  Load("Main", [](Scene& s) { AddService(s, "Service", 1, false); });
  // Drops the registration while the object lives on in the scene, so the lookup below has to
  // search for it and register it again.
  TestService::ResetInstance();
  TestService* found = TestService::InstanceAwake(*engine);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->tag, 1);
  EXPECT_TRUE(TestService::InstanceSet());
  EXPECT_EQ(TestService::Instance.get(), found);
}
