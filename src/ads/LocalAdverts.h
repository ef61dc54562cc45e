// The game's own advert service: house adverts about the game, loaded after a delay, sometimes not
// filled, shown full screen with a countdown and a close button. A rewarded video pays only when
// it runs to its end.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/services/Adverts.h"
#include "src/ads/AdvertSettings.h"

class AdvertOverlay;

class LocalAdverts : public engine::AdvertService {
 public:
  // Builds the overlay in the scene that outlives scene loads.
  using OverlayBuilder = std::function<AdvertOverlay&(engine::Scene&)>;

  LocalAdverts(engine::Engine& engine, AdvertSettings settings, OverlayBuilder buildOverlay);
  ~LocalAdverts() override;
  LocalAdverts(const LocalAdverts&) = delete;
  LocalAdverts& operator=(const LocalAdverts&) = delete;

  // The settings of Resources/Data/adverts.json; defaults, with a log line, when it is missing or
  // broken.
  static AdvertSettings LoadSettings(engine::Resources& resources);

  void Initialise(std::function<void()> done) override;
  void Load(engine::AdKind kind, const std::string& unitId,
            const engine::AdRequest& request) override;
  bool IsLoaded(engine::AdKind kind) const override { return slots_[int(kind)].loaded; }
  void Show(engine::AdKind kind) override;
  void Hide(engine::AdKind kind) override;
  bool Showing() const override { return showing_ >= 0; }

  // What the player does with the advert on screen (and what scripts do in their place): let it
  // run to its end and close it, or close it at once. False when nothing is showing.
  bool WatchToEnd();
  bool CloseEarly();
  // The load of kind in progress fails now; with none in progress the next one will.
  void FailLoad(engine::AdKind kind);
  // What a script does to the adverts: "finish" or "close" the one showing, or "fail" the load
  // of a kind ("banner", "interstitial", "rewarded"); false when there is nothing to do it to.
  bool Act(const std::string& action, const std::string& kind);

  const AdvertSettings& settings() const { return settings_; }

  // Steps of the service's timed sequences.
  void LoadFinished(engine::AdKind kind, int ticket);
  void CountdownTick();

 private:
  struct Slot {
    bool loading = false;
    bool loaded = false;
    bool failNext = false;
    int ticket = 0;  // tells a current load from one that was replaced
  };
  AdvertOverlay* Overlay();
  void Finish(engine::AdKind kind, bool filled, const std::string& message);
  void RefreshBanner();
  void Earn();
  bool Close(bool stopCountdown);

  engine::Engine& engine_;
  AdvertSettings settings_;
  OverlayBuilder buildOverlay_;
  engine::Handle<AdvertOverlay> overlay_;
  Slot slots_[3];
  bool bannerHidden_ = false;
  int showing_ = -1;
  int remaining_ = 0;
  bool earned_ = false;
  int nextCard_ = 0;
  int countdownSequence_ = 0;
  // Fill is drawn apart from the game's own random source, so adverts never change a board.
  engine::Random fill_;
};
