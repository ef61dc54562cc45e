// Timed sequences: game-time waits, frames, time scale, ending with their owner (run under
// AddressSanitizer in CI).
#include <vector>

#include "tests/core/Fixture.h"

using namespace engine;

namespace {

Sequence Steps(std::vector<int>* out, float wait) {
  out->push_back(1);
  co_await Wait(wait);
  out->push_back(2);
  co_await NextFrame();
  out->push_back(3);
}

Sequence Forever(int* ticks) {
  for (;;) {
    co_await NextFrame();
    ++*ticks;
  }
}

struct SequenceTest : EngineFixture {
  Object* owner = nullptr;
  void SetUp() override {
    Load("A", [&](Scene& s) { owner = &s.CreateRoot("owner"); });
  }
};

}  // namespace

TEST_F(SequenceTest, StartsAtOnceThenWaitsGameTimeThenAFrame) {
  std::vector<int> out;
  owner->Run(Steps(&out, 0.1f));
  EXPECT_EQ(out, (std::vector<int>{1}));
  Frames(5);  // 0.083 s
  EXPECT_EQ(out.size(), 1u);
  Frames(1);  // 0.1 s
  EXPECT_EQ(out, (std::vector<int>{1, 2}));
  Frames(1);
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(owner->RunningCount(), 0u);
}

TEST_F(SequenceTest, TimeScaleZeroFreezesGameTimeWaits) {
  std::vector<int> out;
  owner->Run(Steps(&out, 0.1f));
  engine.time().timeScale = 0;
  Frames(60);
  EXPECT_EQ(out.size(), 1u);
  EXPECT_LT(engine.IdleSeconds(), 0) << "a frozen wait must not keep the loop awake";
  engine.time().timeScale = 1;
  Frames(7);
  EXPECT_GE(out.size(), 2u);
}

TEST_F(SequenceTest, DestroyingTheOwnerMidSequenceEndsItWithoutRunningTheRest) {
  std::vector<int> out;
  int ticks = 0;
  Object& child = owner->CreateChild("child");
  child.Run(Steps(&out, 0.1f));
  child.Run(Forever(&ticks));
  Frames(2);
  int before = ticks;
  child.Destroy();
  Frames(20);
  EXPECT_EQ(out, (std::vector<int>{1}));
  EXPECT_LE(ticks, before + 1);
  EXPECT_EQ(engine.sequencer().Waiting(), 0u);
}

TEST_F(SequenceTest, ManySideBySideAndStoppedOnes) {
  std::vector<int> a, b, c;
  owner->Run(Steps(&a, 0.1f));
  int id = owner->Run(Steps(&b, 0.1f));
  owner->Run(Steps(&c, 0.05f));
  owner->Stop(id);
  Frames(10);
  EXPECT_EQ(a.size(), 3u);
  EXPECT_EQ(b, (std::vector<int>{1}));
  EXPECT_EQ(c.size(), 3u);
}

namespace {

// A sequence that ends its own owner's other sequences, and then itself.
Sequence StopsOthers(Object* o, int* victim, std::vector<int>* out) {
  co_await Wait(0.05f);
  o->Stop(*victim);
  out->push_back(7);
  o->StopAll();
  out->push_back(8);  // still runs to its next suspension: the frame dies after this step
}

}  // namespace

TEST_F(SequenceTest, ASequenceMayEndItselfAndOthersFromInsideAStep) {
  std::vector<int> out, other;
  int victim = owner->Run(Steps(&other, 0.1f));
  owner->Run(StopsOthers(owner, &victim, &out));
  Frames(10);
  EXPECT_EQ(other, (std::vector<int>{1}));
  EXPECT_EQ(out, (std::vector<int>{7, 8}));
}

namespace {

// A loop that ends itself from inside a step and then reaches its next wait before the step
// returns, as a countdown does when its last tick closes what owns it.
Sequence EndsItselfThenWaits(Object* o, int* ticks) {
  for (;;) {
    co_await WaitRealtime(0.05f);
    if (++*ticks == 2) o->StopAll();
  }
}

}  // namespace

TEST_F(SequenceTest, ASequenceEndedInsideItsStepLeavesNoWaitBehind) {
  int ticks = 0;
  owner->Run(EndsItselfThenWaits(owner, &ticks));
  Frames(30);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(engine.sequencer().Waiting(), 0u);
}
