// "Show fewest" on a solved light-out board: the board goes back to its start and the solver's
// fewest presses are played on it, one press a third of a second, a hand over each pressed tile;
// "Skip" ends it at once. The press counter beside the clock counts the replay's presses from 0,
// and shows the player's own count again with the solved card at the end. Nothing is stored: the
// solve was stored when it happened, and the board counts no press while it replays.
#pragma once

#include <vector>

#include "engine/core/Coro.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

class InvertBoard;

class FewestReplay : public engine::ComponentOf<FewestReplay> {
 public:
  static constexpr float kPressSeconds = 1.f / 3;
  // A moment on the untouched start before the first press.
  static constexpr float kStartSeconds = 0.5f;
  // Where the hand stands from a pressed tile's centre, in the board's units.
  static constexpr engine::Vec2 kHandOffset{0.18f, -0.26f};

  engine::Handle<engine::Object> boardObject;  // carries the InvertBoard
  engine::Handle<engine::Object> resultCard;   // the solved screen, hidden while the replay runs
  engine::Handle<engine::Object> controls;     // the replay's own bar (its count and "Skip")
  engine::Handle<engine::Label> countTxt;      // "3 / 8"
  engine::Handle<engine::Label> pressesTxt;    // the playing view's press counter
  engine::Handle<engine::Object> hand;         // a world picture over the tile being pressed

  // The solved board's fewest presses from its start, in row order; false (logged) when the board
  // has none to show.
  bool Show();
  // Every press left at once, then the solved card.
  void Skip();
  bool running() const { return running_; }
  int pressesShown() const { return next_; }
  int pressesTotal() const { return int(presses_.size()); }

  void RemapReferences(const engine::CloneMap& map) override;
  void Dump(std::ostream& out) const override;

 private:
  static engine::Sequence Steps(engine::Handle<FewestReplay> self);
  InvertBoard* Board() const;
  // The next press on the board; false when none is left.
  bool PressNext(bool animate);
  void Finish();
  void ShowCount();

  std::vector<int> presses_;  // tile indices, c + cols * r, in the order they are played
  int next_ = 0;
  int sequence_ = -1;
  bool running_ = false;
};
