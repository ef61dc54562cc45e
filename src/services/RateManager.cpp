// The rate prompt's rhythm, its two answers, and the level clock they hold and resume.
#include "src/services/RateManager.h"

#include "engine/log/Log.h"

void RateManager::CheckRateCount() {
  if (playCount % kPromptEvery != 0 || rateOff) return;
  if (holdClock) holdClock();
  if (auto* box = rateBox.get()) box->object().SetActive(true);
}

void RateManager::PutAway() {
  if (auto* box = rateBox.get()) box->object().SetActive(false);
}

bool RateManager::IsPromptShowing() const {
  const RateBox* box = rateBox.get();
  return box && box->object().activeSelf();
}

void RateBox::RateNow() {
  // Without a store page (a damaged links file, logged when read) the prompt still closes.
  const RateManager* manager = RateManager::Instance.get();
  std::string page = manager ? manager->links.StorePage("http") : "";
  if (!page.empty()) engine().OpenUrl(page);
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
