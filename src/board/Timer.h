// The one level timer of both play scenes: elapsed time, its label, the clock hand, the countdown
// of a timed power, and the device back key in every scene.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"

class Timer : public engine::ComponentOf<Timer> {
 public:
  static inline engine::Handle<Timer> timerIns;
  engine::Handle<engine::Label> minuteTxt;
  engine::Handle<engine::Label> secondTxt;
  // Where the running time is written; the board that starts the clock points it at its scene's.
  engine::Handle<engine::Label> timerTxt;
  float seconds = 0;
  float minutes = 0;
  // Game-clock reading from which the current level's time counts.
  double startTime = 0;
  // Elapsed play time of the current level; kept while stopped and across scenes.
  static inline float t = 0;
  engine::Handle<engine::Object> playingCanvas;
  bool isTimer = false;
  float timeLeft = 0;

  // While the clock runs, the hand turns towards 90 degrees clockwise of where it stands, by this
  // fraction a second.
  static constexpr float kHandRate = 0.065f;

  void Awake() override;
  void Update() override;

  void StartTimer();
  // Ready for a new level but stopped at zero, for a level that starts behind the rate prompt.
  void HoldAtZero();
  void StopTimer();
  // Running again from the kept time: the time spent stopped is left out.
  void ResumeTimer();
  void StartCountDownTimer(float s);
  engine::Sequence CountDownTimer(float s);
  // Also ends the running countdown, so that it cannot reset a power chosen later.
  void StopCountDownTimer();

  // Real seconds until the clock next looks different: the label at its next whole second, the
  // hand's tip a pixel further on. Nothing else moves, so no frame is drawn before then.
  static double SecondsToNextChange(const engine::Engine& engine, const engine::Object* hand,
                                    bool running, float elapsed);

 private:
  // What the back-key rule names for what shows now, through the scene's BackKeyTargets.
  void BackKey();
  int countdown_ = 0;
};
