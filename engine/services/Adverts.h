// The advert service the game talks to: one bottom banner, one interstitial and one rewarded-video
// channel, each loaded with a request and then shown. What the service reports comes back as
// notifications that reach the game only through Deliver(), which the frame loop calls, so game
// code never hears from another thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class AdKind { Banner, Interstitial, Rewarded };
const char* AdKindName(AdKind kind);

// Every request names the devices on which only test adverts may be shown.
struct AdRequest {
  std::vector<std::string> testDevices;
};

enum class AdEvent { Loaded, FailedToLoad, Opening, Started, Rewarded, Closed, LeftApplication };
const char* AdEventName(AdEvent event);

struct AdNotification {
  AdKind kind = AdKind::Rewarded;
  AdEvent event = AdEvent::Loaded;
  std::string message;  // why a load failed
};

class AdvertService {
 public:
  using Listener = std::function<void(const AdNotification&)>;
  virtual ~AdvertService() = default;

  // Readies the service; done runs once it is ready.
  virtual void Initialise(std::function<void()> done) = 0;
  // Starts loading a new advert of kind for a unit. A new interstitial replaces the old one; a
  // banner that has loaded is displayed by the service unless it was hidden.
  virtual void Load(AdKind kind, const std::string& unitId, const AdRequest& request) = 0;
  virtual bool IsLoaded(AdKind kind) const = 0;
  // Shows a loaded interstitial or rewarded video full screen (nothing when none is loaded), or
  // shows the banner again.
  virtual void Show(AdKind kind) = 0;
  // Hides the banner; the full-screen kinds close themselves.
  virtual void Hide(AdKind kind) = 0;
  // Whether a full-screen advert covers the game.
  virtual bool Showing() const = 0;

  // The one listener of every notification (replacing any earlier one).
  void SetListener(Listener listener) { listener_ = std::move(listener); }
  // Hands the queued notifications to the listener, oldest first. Frame loop only; a notification
  // posted while delivering waits for the next call.
  void Deliver();
  bool HasPending() const { return !pending_.empty(); }

 protected:
  // Queues a notification for the next Deliver(). A service whose platform answers on another
  // thread hands the answer over to the frame loop before posting it.
  void Post(AdKind kind, AdEvent event, std::string message = {});

 private:
  Listener listener_;
  std::vector<AdNotification> pending_;
};

// A service that tests drive by hand: nothing loads until the test says so, and every request is
// kept so that it can be looked at.
class FakeAdverts : public AdvertService {
 public:
  struct LoadCall {
    AdKind kind;
    std::string unitId;
    AdRequest request;
  };

  void Initialise(std::function<void()> done) override;
  void Load(AdKind kind, const std::string& unitId, const AdRequest& request) override;
  bool IsLoaded(AdKind kind) const override { return loaded_[int(kind)]; }
  void Show(AdKind kind) override;
  void Hide(AdKind kind) override;
  bool Showing() const override { return showing_ >= 0; }

  // The outcome of the latest load of kind.
  void FinishLoad(AdKind kind);
  void FailLoad(AdKind kind, const std::string& message);
  // Ends the full-screen advert: a video watched to the end pays before it closes.
  void WatchToEnd();
  void CloseEarly();

  bool initialised = false;
  bool bannerVisible = false;
  std::vector<LoadCall> loads;
  int shown[3] = {0, 0, 0};

 private:
  bool loaded_[3] = {false, false, false};
  int showing_ = -1;  // the kind on screen
};

}  // namespace engine
