// The level timer's frame step, clock operations, power countdown and the back key of every scene.
#include "src/board/Timer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "src/ads/AdManager.h"
#include "src/ads/StoreManager.h"
#include "src/board/BackKeyTargets.h"
#include "src/board/FlipBoard.h"
#include "src/board/rules/BackKey.h"
#include "src/board/rules/LevelTexts.h"
#include "src/profile/Session.h"
#include "src/services/SceneNames.h"

namespace {

bool InPlayScene(const engine::Engine& engine) {
  const engine::Scene* scene = engine.activeScene();
  return scene && (scene->name() == scenes::kTavro || scene->name() == scenes::kInvert);
}

std::string CountText(float seconds) {
  return fmt::format("{}s", seconds);
}

void SetPowerTimeText(const std::string& text) {
  if (FlipBoard* board = FlipBoard::flipboardInstance.get()) {
    if (auto* label = board->powerTimeTxt.get()) label->text = text;
  }
}

// Turns the hand a fraction of the way towards 90 degrees clockwise of where it stands: the
// shortest turn between the two, so the fraction of 90 degrees.
void TurnHand(engine::Object& hand, float deltaTime) {
  float r = hand.transform.rotation - 90.f * deltaTime * Timer::kHandRate;
  hand.transform.rotation = std::remainder(r, 360.f);
}

engine::Sequence Countdown(engine::Handle<Timer> timer, float s) {
  float left = s;
  while (left >= 0) {
    co_await engine::Wait{1};
    if (!timer) co_return;
    left -= 1;
    SetPowerTimeText(CountText(left));
  }
  timer->StopCountDownTimer();
}

}  // namespace

double Timer::SecondsToNextChange(const engine::Engine& engine, const engine::Object* hand,
                                  bool running, float elapsed) {
  float scale = engine.time().timeScale;
  if (!(scale > 0)) return -1;  // the game clock stands: nothing changes until it goes again
  // The slowest the clock may look: once a second.
  double game = 1.0;
  if (running && std::isfinite(elapsed) && elapsed >= 0) {
    // Just past the next whole second, so that the label has turned when the frame comes.
    game = std::min(game, std::floor(double(elapsed)) + 1.0 - double(elapsed) + 0.002);
  }
  if (hand && hand->activeInHierarchy()) {
    engine::Rect r = engine.ScreenRectOf(*hand);
    // The tip lies at most the hand's longer side from its pivot.
    double reach = std::max(std::fabs(r.w), std::fabs(r.h));
    double pixelsPerSecond = reach * 90.0 * double(kHandRate) * 3.14159265358979 / 180.0;
    if (pixelsPerSecond > 0) game = std::min(game, 1.0 / pixelsPerSecond);
  }
  return std::max(game, 1.0 / 60) / double(scale);
}

void Timer::Awake() {
  if (timerIns && timerIns.get() != this) {
    object().Destroy();
    return;
  }
  timerIns = this;
  engine().KeepAcrossLoads(object());
}

void Timer::Update() {
  if (InPlayScene(engine()) && Session::current.isGameStart) {
    if (isTimer) {
      t = float(engine().time().time - startTime);
      minutes = std::floor(t / 60);
      seconds = std::floor(std::fmod(t, 60.f));
    }
    // The hand turns with its clock: a clock held (the coin store, the rate prompt, a solved
    // level) holds its hand too, and a screen at rest over it draws nothing.
    FlipBoard* board = FlipBoard::flipboardInstance.get();
    engine::Object* hand = board && isTimer ? board->clockHand.get() : nullptr;
    if (hand) TurnHand(*hand, engine().time().deltaTime);
    if (auto* label = timerTxt.get()) {
      label->text = leveltexts::ClockText(minutes * 60 + seconds);
    }
    // The hand turns slowly and the label once a second: a frame when either looks different.
    if (isTimer) {
      double next = SecondsToNextChange(engine(), hand, isTimer, t);
      if (next >= 0) engine().WakeWithin(next);
    }
  }
  if (engine().input().backPressed) BackKey();
}

void Timer::BackKey() {
  const engine::Scene* scene = engine().activeScene();
  if (!scene) return;
  BackKeyTargets* targets = engine().FindComponent<BackKeyTargets>();
  auto ask = [](const std::function<bool()>& f) { return f && f(); };
  backkey::Showing now;
  if (scene->name() == scenes::kTavro || scene->name() == scenes::kInvert) {
    now.scene = backkey::Scene::Play;
  } else if (scene->name() == scenes::kMain) {
    now.scene = backkey::Scene::Main;
  }
  now.advert = AdManager::Showing();
  now.store = StoreManager::Showing();
  now.mustAnswer = targets && ask(targets->mustAnswer);
  now.exitDialog = targets && ask(targets->exitDialogShowing);
  const BackKeyTargets::Panel* panel = targets ? targets->TopPanel() : nullptr;
  now.panel = panel != nullptr;
  now.freeCoinOffer = StoreManager::OfferShowing();
  now.claimScreen = StoreManager::ClaimShowing();
  now.resultCard = targets && ask(targets->resultShowing);
  auto call = [](const std::function<void()>& f) {
    if (f) f();
  };
  switch (backkey::Decide(now)) {
    case backkey::Action::Nothing:
      break;
    case backkey::Action::OfferFreeCoins:
      StoreManager::instance->OpenFreeCoinScreen();
      break;
    case backkey::Action::CloseStore:
      StoreManager::instance->CloseCoinStore();
      break;
    case backkey::Action::ClaimFreeCoins:
      StoreManager::instance->CollectAdReward();
      break;
    case backkey::Action::ClosePanel:
      if (panel) call(panel->close);
      break;
    case backkey::Action::BackToList:
      if (targets) call(targets->backToList);
      break;
    case backkey::Action::GoHome:
      if (targets && targets->home) {
        targets->home();
      } else {
        engine().LoadScene(scenes::kMain);
      }
      break;
    case backkey::Action::OpenExitDialog:
      if (targets) call(targets->openExitDialog);
      break;
    case backkey::Action::CloseExitDialog:
      if (targets) call(targets->closeExitDialog);
      break;
  }
}

void Timer::StartTimer() {
  isTimer = true;
  startTime = engine().time().time;
}

void Timer::HoldAtZero() {
  // The label (the board points it at its scene's) must read zero, not the last level's time,
  // while the clock waits.
  isTimer = false;
  t = 0;
  minutes = 0;
  seconds = 0;
}

void Timer::StopTimer() {
  isTimer = false;
}

void Timer::ResumeTimer() {
  startTime = engine().time().time - double(t);
  isTimer = true;
}

void Timer::StartCountDownTimer(float s) {
  object().Stop(countdown_);
  timeLeft = s;
  SetPowerTimeText(CountText(s));
  countdown_ = object().Run(CountDownTimer(s));
}

engine::Sequence Timer::CountDownTimer(float s) {
  return Countdown(engine::Handle<Timer>(this), s);
}

void Timer::StopCountDownTimer() {
  timeLeft = 0;
  object().Stop(countdown_);
  countdown_ = 0;
  FlipBoard::tavroPower = TavroPower::Default;
  if (FlipBoard* board = FlipBoard::flipboardInstance.get()) {
    if (auto* indicator = board->selectedPower.get()) indicator->SetActive(false);
    for (auto& button : board->powerBtns) {
      if (button) button->interactable = true;
    }
  }
}
