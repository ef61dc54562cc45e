// The toast: its fade curve, finding the scene's toast while hidden, real-time fading while the
// game is paused, and a second message restarting the first.
#include "engine/ui/Toast.h"

#include "tests/core/Fixture.h"

using namespace engine;

namespace {

// A scene with one toast built as a hidden pill with a label inside. The tests show messages
// through Toast::ShowIn and then step frames to watch the fade.
struct ToastTest : EngineFixture {
  Handle<Toast> toast;
  Handle<Label> text;

  void SetUp() override {
    Load("T", [this](Scene& s) {
      Object& pill = s.CreateRoot("Toast", Space::Screen);
      Object& label = pill.CreateChild("Text");
      text = &label.Add<Label>();
      toast = &pill.Add<Toast>();
      toast->label = text;
      // Hidden from the start, so ShowIn has to find an inactive object and activate it.
      pill.SetActive(false);
    });
  }
  float Alpha() const { return toast->object().transform.alpha; }
  float Rise() const { return toast->object().anim.offset.y; }
  bool Shown() const { return toast->object().activeSelf(); }
  // Frames run at 60 a second. Adding a half rounds to the nearest frame instead of down: 0.1 s
  // becomes 6.5 and so 6 frames.
  void Seconds(float s) { Frames(int(s * 60 + 0.5f)); }
};

}  // namespace

TEST(ToastCurve, RisesHoldsAndFallsOverItsLife) {
  // The whole life is fade, hold, fade. Times before the start or long after the end must give 0,
  // not values carried on along the slope.
  const float fade = Toast::kFadeSeconds, hold = Toast::kHoldSeconds;
  struct Case {
    float t, alpha;
  } cases[] = {
      {-1, 0},
      {0, 0},
      {fade / 2, 0.5f},
      {fade, 1},
      {fade + hold / 2, 1},
      {fade + hold, 1},
      {fade + hold + fade / 2, 0.5f},
      {2 * fade + hold, 0},
      {60, 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(Toast::AlphaAt(c.t), c.alpha, 1e-4) << "at " << c.t;
}

TEST_F(ToastTest, ShowInFindsTheHiddenToastFadesItInThenHidesIt) {
  ASSERT_TRUE(Toast::ShowIn(engine, "Copied"));
  EXPECT_TRUE(Shown());
  EXPECT_EQ(text->text, "Copied");
  // It rises into place as it fades in.
  EXPECT_FLOAT_EQ(Rise(), Toast::kRisePixels);
  Seconds(Toast::kFadeSeconds / 2);
  EXPECT_GT(Rise(), 0);
  EXPECT_LT(Rise(), Toast::kRisePixels);
  // Ends half a second into the hold, where the toast is fully opaque and has finished rising.
  Seconds(Toast::kFadeSeconds / 2 + 0.5f);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  EXPECT_FLOAT_EQ(Rise(), 0);
  EXPECT_TRUE(toast->showing());
  // Half a second of the hold has already gone, so this runs past the end of the life by the same
  // amount.
  Seconds(Toast::kHoldSeconds + Toast::kFadeSeconds);
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(toast->showing());
}

TEST_F(ToastTest, FadesInRealTimeWhileTheGameIsPaused) {
  // Game time stands still from here, so a fade counted in it would never end.
  engine.time().timeScale = 0;
  Toast::ShowIn(engine, "Paused but told");
  Seconds(2 * Toast::kFadeSeconds + Toast::kHoldSeconds + 0.1f);
  EXPECT_FALSE(Shown());
}

TEST_F(ToastTest, ASecondMessageTakesOverAndStartsTheTimeAgain) {
  Toast::ShowIn(engine, "first");
  // Stops just as the first message is about to fade out.
  Seconds(Toast::kFadeSeconds + Toast::kHoldSeconds);
  Toast::ShowIn(engine, "second");
  EXPECT_EQ(text->text, "second");
  // Just short of the second message's own fade-out, which holds only if its time started from
  // zero at the second call.
  Seconds(Toast::kFadeSeconds + Toast::kHoldSeconds - 0.1f);
  EXPECT_TRUE(Shown()) << "the second message keeps its own full time";
  EXPECT_FLOAT_EQ(Alpha(), 1);
}

TEST_F(ToastTest, WithoutAToastTheMessageIsOnlyLogged) {
  engine.RegisterScene("Bare", 1, [](Scene& s) { s.CreateRoot("Nothing"); });
  engine.LoadSceneNow("Bare");
  EXPECT_FALSE(Toast::ShowIn(engine, "nobody sees this"));
}
