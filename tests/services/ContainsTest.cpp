// The come-back notification switch: what each stored value reads as, and what a write stores.
#include <functional>
#include <string>

#include "src/services/Contains.h"
#include "tests/services/ServiceFixture.h"

namespace {

// Runs the switch against the fixture's preference store, checking both what Contains reports and
// what lands under the key. Contains::IsNotificationOn reads when called without an argument and
// writes when given one, and it reaches the store through the static PlayerData::store.
struct ContainsTest : ServiceFixture {};

struct StoredFlag {
  const char* what;
  // A function instead of a value, so that a case can store any type or nothing at all.
  std::function<void(engine::PrefStore&)> write;
  bool on;
};

}  // namespace

TEST_F(ContainsTest, OnlyAnAbsentKeyOrTheInteger1ReadsAsOn) {
  const StoredFlag cases[] = {
      {"absent", [](engine::PrefStore&) {}, true},
      {"1", [](engine::PrefStore& s) { s.SetInt("IsNotificationOn", 1); }, true},
      {"0", [](engine::PrefStore& s) { s.SetInt("IsNotificationOn", 0); }, false},
      {"2", [](engine::PrefStore& s) { s.SetInt("IsNotificationOn", 2); }, false},
      {"-1", [](engine::PrefStore& s) { s.SetInt("IsNotificationOn", -1); }, false},
      {"the float 1", [](engine::PrefStore& s) { s.SetFloat("IsNotificationOn", 1.f); }, false},
      {"the text 1", [](engine::PrefStore& s) { s.SetString("IsNotificationOn", "1"); }, false},
  };
  for (const StoredFlag& c : cases) {
    // The cases share one store; for "absent" this deletion is the whole set-up.
    store->DeleteKey("IsNotificationOn");
    c.write(*store);
    EXPECT_EQ(Contains::IsNotificationOn(), c.on) << "stored: " << c.what;
  }
}

TEST_F(ContainsTest, WritingStoresOneOrZeroAndReadsBack) {
  Contains::IsNotificationOn(false);
  EXPECT_EQ(store->Describe("IsNotificationOn"), "0");
  EXPECT_FALSE(Contains::IsNotificationOn());
  Contains::IsNotificationOn(true);
  EXPECT_EQ(store->Describe("IsNotificationOn"), "1");
  EXPECT_TRUE(Contains::IsNotificationOn());
  // A damaged text value is replaced by a proper integer.
  store->SetString("IsNotificationOn", "yes");
  Contains::IsNotificationOn(true);
  // The fallback -9 differs from 1, so a missing integer cannot pass for the written one.
  EXPECT_EQ(store->GetInt("IsNotificationOn", -9), 1);
}

TEST_F(ContainsTest, WithoutAStoreNotificationsAreOn) {
  PlayerData::store = nullptr;
  EXPECT_TRUE(Contains::IsNotificationOn());
  // The pointer is static and would otherwise stay null beyond this test.
  PlayerData::store = store.get();
}
