// The rate prompt's rhythm, its two answers, and the level clock they hold and resume.
#include "src/services/RateManager.h"

#include "engine/log/Log.h"

namespace {

// Settings of the store page: the host is the store's, the identifier this game's.
constexpr const char* kStoreHost = "play.google.com";
constexpr const char* kApplicationId = "app.quiltra.game";

}  // namespace

void RateManager::CheckRateCount() {
  if (playCount % kPromptEvery != 0 || rateOff) return;
  if (holdClock) holdClock();
  if (auto* box = rateBox.get()) box->object().SetActive(true);
}

bool RateManager::IsPromptShowing() const {
  const RateBox* box = rateBox.get();
  return box && box->object().activeSelf();
}

std::string RateManager::StorePageAddress() {
  return std::string("http://") + kStoreHost + "/store/apps/details?id=" + kApplicationId;
}

void RateBox::RateNow() {
  engine().OpenUrl(RateManager::StorePageAddress());
  Close();
}

void RateBox::NotNow() {
  if (auto* manager = RateManager::Instance.get()) manager->rateOff = true;
  Close();
}

void RateBox::Close() {
  object().SetActive(false);
  RateManager* manager = RateManager::Instance.get();
  if (manager && manager->resumeClock) manager->resumeClock();
}
