// The pause handler and the background wait for due invitations.
#include "src/services/ApplicationManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "src/profile/PlayerData.h"
#include "src/services/LocalNotification.h"
#include "src/services/LogGame.h"

namespace {

// The wall clock can jump where the loop's clock does not (a machine that slept), so the wait is
// checked against it at least once a minute.
constexpr double kLongestWait = 60;

engine::Sequence ShowInvitationsWhenDue() {
  while (engine::NotificationService* service = LocalNotification::service) {
    std::optional<double> left = service->SecondsToNextDue();
    if (!left) co_return;
    co_await engine::WaitRealtime{float(std::min(*left, kLongestWait))};
    if (LocalNotification::service) LocalNotification::service->ShowDue();
  }
}

}  // namespace

std::string ApplicationManager::GetUtcTimeString() {
  return engine::FormatInvariantUtc(LocalNotification::Now());
}

void ApplicationManager::OnApplicationPause(bool pauseStatus) {
  // A second manager waiting to go away must not schedule twice.
  if (Instance.get() != this) return;
  LogGame::Log("Pause");
  if (pauseStatus) {
    PlayerData::_LastTimeOnline = GetUtcTimeString();
    PlayerData::SaveLastTimeOnline();
    LocalNotification::EnableRetentionNotification(engine().random());
    engine().time().timeScale = 0;
    ShowWhenDue();
  } else {
    engine().time().timeScale = 1;
    object().Stop(showing_);
    showing_ = 0;
    LocalNotification::DisableRetentionNotification();
  }
}

void ApplicationManager::ShowWhenDue() {
  object().Stop(showing_);
  showing_ = object().Run(ShowInvitationsWhenDue());
}
