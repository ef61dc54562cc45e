// The real colour-flip screen drawn by the software renderer: a frame that redraws only what
// changed must leave exactly the pixels a whole redraw would, and a screen at rest draws nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/log/Log.h"
#include "engine/sdl/SdlRender.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Animator.h"
#include "src/board/FlipBoard.h"
#include "src/board/Timer.h"
#include "src/layout/ClassWide.h"
#include "src/layout/Scenes.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "tests/sdl/SdlFixture.h"
#include "tests/support/Frames.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::DrawList;
using engine::Rect;
using testsupport::Frames;

class PartialFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetQuiet(true);
    layout::ResetClassWideValues();
    store_ = engine::PrefStore::Open(folder_.File("prefs.db"));
    ASSERT_NE(store_, nullptr);
    PlayerData::store = store_.get();
    engine::SdlRenderOptions options;
    options.headless = true;
    render_ = std::make_unique<engine::SdlRender>(options);
    ASSERT_TRUE(render_->ok());
    engine_ = std::make_unique<engine::Engine>(QUILTRA_RESOURCES, *render_, audio_, 7);
    layout::RegisterScenes(*engine_);
    engine_->LoadSceneNow("Main");
    Frames(*engine_, 1);
    Session::current.folderName = "ColorFlip";
    engine_->LoadSceneNow("tavro");
    Frames(*engine_, 1);
    board_ = FlipBoard::flipboardInstance.get();
    ASSERT_NE(board_, nullptr);
    board_->StartGame("ColorFlip", 12);
    Frames(*engine_, 2);
    // Pictures drawn again and again are kept scaled from their second drawing on, which may round
    // a shade differently from the first: start from a frame drawn with them.
    engine_->Draw();
    list().Invalidate();
    engine_->Draw();
  }

  void TearDown() override {
    engine_.reset();
    layout::ResetClassWideValues();
    PlayerData::store = nullptr;
    store_.reset();
  }

  DrawList& list() { return engine_->drawList(); }

  // The frame as the partial redraw left it, then as a whole redraw of the same scene draws it.
  void ExpectSameAsWhole(const std::string& what) {
    std::string partial = folder_.File(what + "-partial.png");
    std::string whole = folder_.File(what + "-whole.png");
    ASSERT_TRUE(render_->SaveFrame(partial));
    list().Invalidate();
    engine_->Draw();
    ASSERT_EQ(list().lastDrawn(), DrawList::Drawn::Whole);
    ASSERT_TRUE(render_->SaveFrame(whole));
    sdltest::Frame a(partial), b(whole);
    ASSERT_TRUE(a.loaded() && b.loaded());
    int differing = 0, x0 = a.width(), y0 = a.height(), x1 = -1, y1 = -1, worst = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) {
        if (a.At(x, y) == b.At(x, y)) continue;
        ++differing;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        worst = std::max(worst, sdltest::Distance(a.At(x, y), b.At(x, y)));
      }
    }
    EXPECT_EQ(differing, 0) << what << ": pixels left stale by the partial frame, between " << x0
                            << "," << y0 << " and " << x1 << "," << y1 << ", by up to " << worst;
  }

  float DrawnShare() const {
    float area = 0;
    for (const Rect& r : engine_->drawList().lastAreas()) area += r.w * r.h;
    return area / (engine::kReferenceWidth * engine::kReferenceHeight);
  }

  testsupport::TempFolder folder_{"frames"};
  std::unique_ptr<engine::PrefStore> store_;
  std::unique_ptr<engine::SdlRender> render_;
  engine::NullAudioBackend audio_;
  std::unique_ptr<engine::Engine> engine_;
  FlipBoard* board_ = nullptr;
};

TEST_F(PartialFrameTest, TheTickingClockRedrawsOnlyItsLabelAndHand) {
  // One second on: the label turns and the hand moves a few pixels.
  testsupport::Seconds(*engine_, 1.f);
  engine_->Draw();
  ASSERT_EQ(list().lastDrawn(), DrawList::Drawn::Areas);
  EXPECT_LT(DrawnShare(), 0.05f) << "the clock is a small part of the screen";
  ExpectSameAsWhole("clock");
}

TEST_F(PartialFrameTest, FlippingTilesLeaveNoTraceOfTheirLastFrame) {
  std::vector<engine::Animator*> flipping;
  for (int i = 0; i < 5; ++i) {
    auto* anim = board_->flipCells[size_t(i * 7)]->object().Get<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    anim->SetTrigger("Flip");
    flipping.push_back(anim);
  }
  // Mid-flip, the tiles are narrower than their last frame: what they covered must be repainted.
  Frames(*engine_, 4);
  engine_->Draw();
  ASSERT_EQ(list().lastDrawn(), DrawList::Drawn::Areas);
  // Held at that width for one more frame, so that the tiles are drawn from their kept scaled
  // copies as the whole redraw will draw them; the strips they left stay as the jump left them.
  for (engine::Animator* anim : flipping) anim->speed = 0.0001f;
  Frames(*engine_, 1);
  engine_->Draw();
  // The board under the tiles no longer changes: it is copied from a layer drawn once.
  EXPECT_GT(list().layerCalls(), 0u);
  ExpectSameAsWhole("flip-middle");
  for (engine::Animator* anim : flipping) anim->speed = 1;
  Frames(*engine_, 20);
  engine_->Draw();
  ExpectSameAsWhole("flip-end");
}

TEST_F(PartialFrameTest, APanelOverTheBoardIsDrawnAndTakenAwayCleanly) {
  engine::Object* settings = engine_->FindObject("SettingsScreen");
  if (!settings) settings = engine_->FindObject("SettingCanvas");
  ASSERT_NE(settings, nullptr) << "a panel to open over the board";
  bool was = settings->activeSelf();
  settings->SetActive(!was);
  Frames(*engine_, 30);
  engine_->Draw();
  ExpectSameAsWhole("panel-shown");
  settings->SetActive(was);
  Frames(*engine_, 1);
  engine_->Draw();
  ExpectSameAsWhole("panel-gone");
}

TEST_F(PartialFrameTest, AStandingClockDrawsNothing) {
  engine_->time().timeScale = 0;
  Frames(*engine_, 3);
  engine_->Draw();
  long drawn = list().framesDrawn();
  Frames(*engine_, 3);
  engine_->Draw();
  EXPECT_EQ(list().lastDrawn(), DrawList::Drawn::Nothing);
  EXPECT_EQ(list().framesDrawn(), drawn);
  EXPECT_LT(engine_->IdleSeconds(), 0) << "a paused level has nothing to wake for";
}

TEST_F(PartialFrameTest, TheRunningClockSleepsBetweenItsChanges) {
  Frames(*engine_, 1);
  double idle = engine_->IdleSeconds();
  // Not every frame (60 a second), and at least once a second for the label.
  EXPECT_GT(idle, 1.0 / 30);
  EXPECT_LE(idle, 1.0);
}

}  // namespace
