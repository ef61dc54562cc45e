// Notification delivery of the advert service, and the hand-driven service of the tests.
#include "engine/services/Adverts.h"

namespace engine {

// Queues advert notifications until Deliver passes them to the listener, and imitates an advert
// service by hand. In the fake, Load marks a kind as not ready, FinishLoad or FailLoad settles it,
// Show uses up a ready full-screen advert, and WatchToEnd or CloseEarly ends it; these steps
// report through Post, so the listener hears nothing until the next Deliver.
const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return "banner";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
  }
  return "?";
}

const char* AdEventName(AdEvent event) {
  switch (event) {
    case AdEvent::Loaded:
      return "loaded";
    case AdEvent::FailedToLoad:
      return "failed to load";
    case AdEvent::Opening:
      return "opening";
    case AdEvent::Started:
      return "started";
    case AdEvent::Rewarded:
      return "rewarded";
    case AdEvent::Closed:
      return "closed";
    case AdEvent::LeftApplication:
      return "left application";
  }
  return "?";
}

void AdvertService::Deliver() {
  std::vector<AdNotification> due;
  // Swapping first leaves pending_ empty, so a listener that causes another Post cannot disturb
  // the vector being looped over.
  due.swap(pending_);
  for (const AdNotification& n : due) {
    // Without a listener the batch is dropped, not kept for a later one.
    if (listener_) listener_(n);
  }
}

void AdvertService::Post(AdKind kind, AdEvent event, std::string message) {
  pending_.push_back({kind, event, std::move(message)});
}

void FakeAdverts::Initialise(std::function<void()> done) {
  initialised = true;
  if (done) done();
}

void FakeAdverts::Load(AdKind kind, const std::string& unitId, const AdRequest& request) {
  loads.push_back({kind, unitId, request});
  loaded_[int(kind)] = false;
}

void FakeAdverts::Show(AdKind kind) {
  if (kind == AdKind::Banner) {
    bannerVisible = true;
    return;
  }
  // Only one full-screen advert can be up at a time; a refused Show posts nothing and leaves the
  // loaded advert available.
  if (!loaded_[int(kind)] || Showing()) return;
  loaded_[int(kind)] = false;
  showing_ = int(kind);
  ++shown[int(kind)];
  Post(kind, AdEvent::Opening);
  if (kind == AdKind::Rewarded) Post(kind, AdEvent::Started);
}

void FakeAdverts::Hide(AdKind kind) {
  if (kind == AdKind::Banner) bannerVisible = false;
}

void FakeAdverts::FinishLoad(AdKind kind) {
  loaded_[int(kind)] = true;
  if (kind == AdKind::Banner) bannerVisible = true;
  Post(kind, AdEvent::Loaded);
}

void FakeAdverts::FailLoad(AdKind kind, const std::string& message) {
  loaded_[int(kind)] = false;
  Post(kind, AdEvent::FailedToLoad, message);
}

void FakeAdverts::WatchToEnd() {
  // Must run before CloseEarly, which resets showing_; the listener thus gets Rewarded ahead of
  // Closed.
  if (showing_ == int(AdKind::Rewarded)) Post(AdKind::Rewarded, AdEvent::Rewarded);
  CloseEarly();
}

void FakeAdverts::CloseEarly() {
  // With nothing on screen this does nothing, so closing twice posts a single Closed.
  if (showing_ < 0) return;
  AdKind kind = AdKind(showing_);
  showing_ = -1;
  Post(kind, AdEvent::Closed);
}

}  // namespace engine
