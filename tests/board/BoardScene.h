// A small "tavro" scene around the colour-flip board, with its own level files and preference
// store, for the board tests.
#pragma once

#include "tests/support/Frames.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/NullBackend.h"
#include "engine/log/Log.h"
#include "engine/storage/PrefStore.h"
#include "engine/ui/Animator.h"
#include "engine/ui/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/board/FlipBoard.h"
#include "src/board/TargetPattern.h"
#include "src/board/Timer.h"
#include "src/layout/ClassWide.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"
#include "src/profile/Session.h"
#include "src/screens/FlipGameController.h"
#include "src/services/RateManager.h"
#include "src/services/SoundManager.h"

namespace boardtest {

using engine::Handle;
using engine::Object;

// Level files of the tests: n -> text. Level 4 holds a value past the colour table, 8 a target of
// colour 0 and 9 a short row.
inline const char* kLevels[][2] = {
    {"1", "ROWS 3\nCOLS 3\nSTARS 20/35/50\n1,2,3\n4,5,6\n7,1,2\n"},
    {"2", "ROWS 3\r\nCOLS 5\r\nSTARS 30/60/90\r\n1,1,1,1,1 \r\n2,2,2,2,2 \r\n3,3,3,3,3 \r\n"},
    {"4", "ROWS 2\nCOLS 2\nSTARS 10/20/30\n1,9\n2,3\n"},
    {"5", "ROWS 2\nCOLS 2\nSTARS 10/20/30\n1,2\n3,4\n"},
    {"6", "ROWS 2\nCOLS 2\nSTARS 10/20/30\n4,3\n2,1\n"},
    {"8", "ROWS 2\nCOLS 2\nSTARS 10/20/30\n4,3\n0,1\n"},
    {"9", "ROWS 2\nCOLS 2\nSTARS 10/20/30\n4,3\n2\n"},
};

inline engine::PictureRef Picture(int id, const std::string& name, int size = 100) {
  return std::make_shared<const engine::Picture>(engine::Picture{id, size, size, name});
}

inline engine::SoundRef Sound(int id, const std::string& name) {
  return std::make_shared<const engine::Sound>(engine::Sound{id, false, name});
}

class BoardTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = testsupport::kFrame;
  // The resource folder of this test: a test may add level files of its own.
  const std::filesystem::path& LevelFolder() const { return root_; }

  void SetUp() override {
    engine::Log::SetQuiet(true);
    engine::Log::ClearRecent();
    root_ = folder_.Path();
    std::filesystem::create_directories(root_ / "TextFiles" / "PatternFlip");
    for (const auto& level : kLevels) {
      std::ofstream(root_ / "TextFiles" / "PatternFlip" / (std::string(level[0]) + ".txt"),
                    std::ios::binary)
          << level[1];
    }
    store_ = engine::PrefStore::Open((root_ / "prefs.db").string());
    ASSERT_NE(store_, nullptr);
    // Class-wide values outlive an engine: start each test as a new run of the game.
    layout::ResetClassWideValues();
    PlayerData::store = store_.get();
    store_->SetInt("Coins", 1000);
    ApplicationLanguage::Text_label_level = "Level";
    ApplicationLanguage::Text_label_goal = "Goal";
    ApplicationLanguage::Text_label_levels = "Levels";
    ApplicationLanguage::Text_label_time = "Time";
    ApplicationLanguage::Text_label_bestTime = "Best time";
    ApplicationLanguage::Text_label_Claim_x2 = "Claim x2";
    ApplicationLanguage::Text_label_withADVideo = "with a video";
    ApplicationLanguage::Text_label_rateUs = "Rate us";

    engine_ = std::make_unique<engine::Engine>(root_.string(), render, audio, 7);
    engine_->RegisterScene("Main", 0, [](engine::Scene& s) { s.CreateRoot("MainMenu"); });
    engine_->RegisterScene("tavro", 1, [this](engine::Scene& s) { Build(s); });
  }

  void TearDown() override {
    engine_.reset();
    layout::ResetClassWideValues();
    store_.reset();
  }

  // Loads the scene with the mode the main menu would have chosen.
  void Load(const std::string& mode) {
    Session::current.folderName = mode;
    engine_->LoadSceneNow("tavro");
    board = FlipBoard::flipboardInstance.get();
    controller = FlipGameController::fgcInstance.get();
    timer = Timer::timerIns.get();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(timer, nullptr);
  }

  void Frames(int n, float dt = kFrame) { testsupport::Frames(*engine_, n, dt); }
  // Game time advanced in whole frames until `seconds` more have passed.
  void Seconds(float seconds) { testsupport::Seconds(*engine_, seconds); }

  FlipCell* Tile(int c, int r) const { return board->CellAt({c, r}); }
  int ColourCount() const { return int(board->colors.size()); }
  int Before(int colour) const { return colour == 1 ? ColourCount() - 1 : colour - 1; }

  // A tap as the player makes it: press and release on the tile's place on screen.
  void Tap(const FlipCell& cell) {
    engine::Vec2 at = engine_->camera().WorldToScreen(cell.object().WorldPosition());
    engine_->PointerDown(at);
    engine_->PointerUp(at);
    Frames(1);
  }

  // Every tile at its target but (0, 0), which is one step short; the clock stopped at t.
  void OneStepShort(float t) {
    for (const auto& cell : board->flipCells) cell->currentcolor = cell->targetcolor;
    FlipCell* last = Tile(0, 0);
    last->currentcolor = Before(last->targetcolor);
    timer->StopTimer();
    Timer::t = t;
  }
  // Solves the board at time t and lets the result screen and the stars play out.
  void SolveAt(float t) {
    OneStepShort(t);
    Tile(0, 0)->OnPointerDown();
    Seconds(0.1f);
    ASSERT_TRUE(board->isGameOver);
    Seconds(2.f + 3.f);
  }

  int Played(const std::string& name) const {
    int n = 0;
    for (const auto& p : audio.played) n += p.name == name ? 1 : 0;
    return n;
  }
  static int Logged(const std::string& text) {
    int n = 0;
    for (const auto& line : engine::Log::Recent()) n += line.text == text ? 1 : 0;
    return n;
  }
  engine::Label* LabelAt(const std::string& path) const {
    Object* o = engine_->FindObject(path);
    return o ? o->Get<engine::Label>() : nullptr;
  }
  Object* Find(const std::string& path) const { return engine_->FindObject(path); }

  engine::NullRenderBackend render;
  engine::NullAudioBackend audio;
  std::unique_ptr<engine::Engine> engine_;
  FlipBoard* board = nullptr;
  FlipGameController* controller = nullptr;
  Timer* timer = nullptr;
  // The size of the colour table the board is built with.
  int colourCount = 8;

 private:
  static Handle<engine::Label> AddLabel(Object& parent, const std::string& name) {
    return &parent.CreateChild(name).Add<engine::Label>();
  }

  void Build(engine::Scene& s) {
    auto& sound = s.CreateRoot("Sound").Add<SoundManager>();
    sound.flipSource = &sound.object().CreateChild("Effects").Add<engine::AudioSource>();
    sound.flipAudioClip = Sound(1, "Flip");
    sound.starAudioClip = Sound(2, "Star");
    sound.clickAudioClip = Sound(3, "Click");
    sound.gameOverAudioClip = Sound(4, "GameOver");

    Object& playing = s.CreateRoot("PlayingCanvas", engine::Space::Screen);
    Object& normal = s.CreateRoot("NormalList", engine::Space::Screen);
    Object& patterns = s.CreateRoot("PatternList", engine::Space::Screen);
    Object& over = s.CreateRoot("GameOverCanvas", engine::Space::Screen);
    Object& settings = s.CreateRoot("SettingCanvas", engine::Space::Screen);
    Object& objects = s.CreateRoot("PlayingSceenObjs");
    Object& colorPanel = over.CreateChild("ColorFlipGameOver");
    Object& patternPanel = over.CreateChild("PatternFlipGameOver");
    patterns.CreateChild("Scroll View");

    auto& c = s.CreateRoot("Controller").Add<FlipGameController>();
    c.playingCanvas = &playing;
    c.playingSceenObjs = &objects;
    c.normalListCanvas = &normal;
    c.patternListCanvas = &patterns;
    c.gameOverCanvas = &over;
    c.colorFlipGameOver = &colorPanel;
    c.patternFlipGameOver = &patternPanel;
    c.settingCanvas = &settings;
    c.timerTxt = AddLabel(playing, "Time");
    c.coinTxt = AddLabel(playing, "Coins");
    c._LabelLevels = AddLabel(patterns, "Heading");
    c._LabelGridLevels = AddLabel(normal, "Heading");
    for (int i = 0; i < 9; ++i)
      c.BestTimerTxt[size_t(i)] = AddLabel(normal, "Best" + std::to_string(i + 4));
    Object& panel = settings.CreateChild("SettingPanel");
    panel.Add<engine::Animator>();
    panel.SetActive(false);
    c.settingPanel = &panel;

    Object& boardObject = objects.CreateChild("Board");
    boardObject.transform.position = boardAt;
    auto& b = boardObject.Add<FlipBoard>();
    for (int i = 0; i < colourCount; ++i)
      b.colors.push_back(Picture(i, "Tile" + std::to_string(i)));

    auto tile = Object::MakeTemplate("Cell");
    tile->Add<engine::Animator>().Define("Flip", engine::clips::FlipX(0.2f));
    Object& face = tile->CreateChild("Face");
    face.Add<engine::Image>(Picture(90, "Face"));
    face.Add<FlipCell>();
    face.Add<engine::BoxCollider>();
    b.cellObject = std::move(tile);
    auto arrow = Object::MakeTemplate("Arrow");
    arrow->Add<engine::Image>(Picture(91, "Arrow"));
    arrow->Add<FlipCell>();
    arrow->Add<engine::BoxCollider>();
    b.powerCellPrefab = std::move(arrow);

    Object& swatch = s.CreateRoot("TargetColor");
    swatch.Add<engine::Image>();
    b.targetcolor = &swatch;
    Object& target = s.CreateRoot("TargetPattern");
    target.Add<engine::Image>();
    target.Add<TargetPattern>();
    b.targetPattern = &target;
    b.levelText = AddLabel(playing, "Level");
    b._LabelGoal = AddLabel(playing, "Goal");
    b.powerTimeTxt = AddLabel(playing, "PowerTime");
    Object& indicator = playing.CreateChild("SelectedPower");
    b.selectedPower = &indicator;
    for (int i = 0; i < 4; ++i) {
      b.powerBtns.push_back(
          &playing.CreateChild("Power" + std::to_string(i)).Add<engine::Button>());
    }
    Object& hand = s.CreateRoot("ClockHand");
    b.clockHand = &hand;

    b.colorTimeTxt = AddLabel(colorPanel, "Time");
    b.colorBestTimeTxt = AddLabel(colorPanel, "BestTime");
    b.colorTimeLabel = AddLabel(colorPanel, "TimeCaption");
    b.colorBestTimeLabel = AddLabel(colorPanel, "BestTimeCaption");
    b.patternTimeTxt = AddLabel(patternPanel, "Time");
    b.patternBestTimeTxt = AddLabel(patternPanel, "BestTime");
    b.patternTimeLabel = AddLabel(patternPanel, "TimeCaption");
    b.patternBestTimeLabel = AddLabel(patternPanel, "BestTimeCaption");
    b.star_1 = &patternPanel.CreateChild("Star1");
    b.star_2 = &patternPanel.CreateChild("Star2");
    b.star_3 = &patternPanel.CreateChild("Star3");

    Object& reward = s.CreateRoot("ClaimCoinScreen", engine::Space::Screen);
    reward.Add<engine::Animator>();
    reward.SetActive(false);
    b.ClaimCoinScreen = &reward;
    b.coinText = AddLabel(reward, "Amount");
    b.claimAd = &reward.CreateChild("ClaimX2").Add<engine::Button>();
    b._LabelClaimX2 = AddLabel(reward, "ClaimX2Caption");
    b._LabelwithAd = AddLabel(reward, "WithAdCaption");

    auto& rate = s.CreateRoot("RateManager").Add<RateManager>();
    Object& box = s.CreateRoot("RateBox", engine::Space::Screen);
    rate.rateBox = &box.Add<RateBox>();
    rate.holdClock = [] { Timer::timerIns->StopTimer(); };
    rate.resumeClock = [] { Timer::timerIns->ResumeTimer(); };
    box.SetActive(false);

    // Last: its creation step moves it out of the scene's roots.
    s.CreateRoot("Timer").Add<Timer>();
  }

 public:
  // Where the board stands in the world.
  engine::Vec2 boardAt{0, 0};

 private:
  testsupport::TempFolder folder_{"board"};
  std::filesystem::path root_;
  std::unique_ptr<engine::PrefStore> store_;
};

}  // namespace boardtest
