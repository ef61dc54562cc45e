// The rate prompt's rhythm, its two answers, and the level clock they hold and resume.
#include "RateManager.h"

#include "engine/log/Log.h"
#include "src/board/Timer.h"
#include "src/localisation/ApplicationLanguage.h"

namespace {

// Settings of the store page: the host is the store's, the identifier this game's.
constexpr const char* kStoreHost = "play.google.com";
constexpr const char* kApplicationId = "app.quiltra.game";

void SetText(const engine::Handle<engine::Label>& label, const std::string& text) {
  if (auto* l = label.get()) l->text = text;
}

}  // namespace

void RateManager::CheckRateCount() {
  if (playCount % kPromptEvery != 0 || rateOff) return;
  if (auto* timer = Timer::timerIns.get()) timer->isTimer = false;
  if (auto* box = rateBox.get()) box->object().SetActive(true);
  RefreshLanguage();
}

void RateManager::RefreshLanguage() {
  SetText(_LabelRateUs, ApplicationLanguage::Text_label_rateUs);
  SetText(_LabelRateText1, ApplicationLanguage::Text_label_rateText1);
  SetText(_LabelRateText2, ApplicationLanguage::Text_label_rateText2);
  SetText(_LabelRateNow, ApplicationLanguage::Text_label_rateNow);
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
  if (auto* timer = Timer::timerIns.get()) timer->ResumeTimer();
}
