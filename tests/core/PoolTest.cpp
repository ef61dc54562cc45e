// Objects and components come from the block pool: a slot freed by a destroyed object is reused,
// and nothing reached through an old handle may see the newcomer in it.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Pool.h"
#include "tests/core/Fixture.h"

using namespace engine;

namespace {

struct Small : ComponentOf<Small> {
  int value = 0;
};
struct Large : ComponentOf<Large> {
  char bytes[600] = {};
};
// Past the pool's largest block: straight from the system.
struct Huge : ComponentOf<Huge> {
  char bytes[pool::kLargestBlock + 64] = {};
};

struct PoolTest : EngineFixture {
  Object* root = nullptr;
  void SetUp() override {
    Load("A", [this](Scene& s) { root = &s.CreateRoot("root"); });
  }
};

}  // namespace

TEST_F(PoolTest, ASlotReusedAfterDestructionIsNotReachableThroughAnOldHandle) {
  std::vector<Handle<Object>> oldObjects;
  std::vector<Handle<Small>> oldSmall;
  std::set<const void*> oldAddresses;
  for (int i = 0; i < 8; ++i) {
    Object& o = root->CreateChild("old" + std::to_string(i));
    Small& s = o.Add<Small>();
    s.value = i;
    oldObjects.emplace_back(&o);
    oldSmall.emplace_back(&s);
    oldAddresses.insert(&o);
    oldAddresses.insert(&s);
  }
  root->DestroyChildren();
  Frames(1);

  bool reused = false;
  std::vector<Handle<Object>> fresh;
  for (int i = 0; i < 8; ++i) {
    Object& o = root->CreateChild("new" + std::to_string(i));
    Small& s = o.Add<Small>();
    s.value = 100 + i;
    fresh.emplace_back(&o);
    reused = reused || oldAddresses.count(&o) > 0 || oldAddresses.count(&s) > 0;
  }
  // The pool hands freed slots out again (not in sanitized builds, which take every block from
  // the system so that a use after release is caught).
  EXPECT_EQ(reused, pool::Pooling());
  for (size_t i = 0; i < oldObjects.size(); ++i) {
    EXPECT_EQ(oldObjects[i].get(), nullptr) << i;
    EXPECT_EQ(oldSmall[i].get(), nullptr) << i;
    EXPECT_FALSE(oldSmall[i]) << i;
  }
  for (size_t i = 0; i < fresh.size(); ++i) {
    ASSERT_TRUE(fresh[i]) << i;
    EXPECT_EQ(fresh[i]->Get<Small>()->value, 100 + int(i));
  }
}

TEST_F(PoolTest, EveryBlockOfADestroyedTreeGoesBackWhateverItsSize) {
  root->ReserveChildren(2);  // the root's own list stays after its children go
  Frames(1);
  const std::size_t before = pool::BlocksInUse();
  Object& board = root->CreateChild("board");
  for (int i = 0; i < 300; ++i) {
    Object& tile = board.CreateChild("tile");
    tile.Add<Small>();
    if (i % 3 == 0) tile.Add<Large>();
    if (i % 50 == 0) tile.Add<Huge>();
    Handle<Object> held(&tile);  // a life token, made and dropped
    tile.CreateChild("face").Add<Small>();
  }
  Object& copy = Object::Instantiate(board, *root);
  Frames(1);
  EXPECT_GT(pool::BlocksInUse(), before + 2 * 300 * 3);
  board.Destroy();
  copy.Destroy();
  Frames(1);
  EXPECT_EQ(pool::BlocksInUse(), before);
}

// Handles are copied, moved, assigned (to themselves too) and reset in every order; whatever the
// order, each reads as gone once its object is, and the life token goes back to the pool when the
// object and the last handle have let go.
TEST_F(PoolTest, ALifeTokenOutlivesItsObjectUntilTheLastHandleLetsGo) {
  using Steps = void (*)(Handle<Object> & a, Handle<Object> & b, Object & o);
  struct Case {
    const char* name;
    Steps steps;
  };
  const Case cases[] = {
      {"copied",
       [](auto& a, auto& b, Object& o) {
         a = &o;
         b = a;
       }},
      {"copy-made",
       [](auto& a, auto& b, Object& o) {
         a = &o;
         Handle<Object> c(a);
         b = c;
       }},
      {"moved",
       [](auto& a, auto& b, Object& o) {
         a = &o;
         b = std::move(a);
       }},
      {"move-made",
       [](auto& a, auto& b, Object& o) {
         Handle<Object> c(&o);
         Handle<Object> d(std::move(c));
         a = d;
         b = std::move(d);
       }},
      {"self-assigned",
       [](auto& a, auto& b, Object& o) {
         a = &o;
         Handle<Object>& same = a;
         a = same;
         b = a;
       }},
      {"reset",
       [](auto& a, auto& b, Object& o) {
         a = &o;
         b = a;
         a.Reset();
         a = b;
       }},
      {"converted",
       [](auto& a, auto& b, Object& o) {
         Handle<const Object> c(&o);
         a = &o;
         b = a;
       }},
  };
  root->ReserveChildren(2);
  Frames(1);
  for (const Case& c : cases) {
    const std::size_t before = pool::BlocksInUse();
    {
      Handle<Object> a, b;
      Object& o = root->CreateChild(c.name);
      c.steps(a, b, o);
      EXPECT_EQ(b.get(), &o) << c.name;
      o.Destroy();
      Frames(1);
      EXPECT_FALSE(a) << c.name;
      EXPECT_FALSE(b) << c.name;
      // The object is freed; its token is still held by the handles.
      EXPECT_GT(pool::BlocksInUse(), before) << c.name;
    }
    EXPECT_EQ(pool::BlocksInUse(), before) << c.name;
  }
}
