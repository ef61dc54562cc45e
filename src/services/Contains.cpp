// The notification switch over the preference store.
#include "src/services/Contains.h"

#include "src/profile/PlayerData.h"

bool Contains::IsNotificationOn() {
  if (!PlayerData::store || !PlayerData::store->HasKey(KeyNotificationOn)) return true;
  // A value of another kind reads as the default 0 here: off.
  return PlayerData::store->GetInt(KeyNotificationOn, 0) == 1;
}

void Contains::IsNotificationOn(bool on) {
  PlayerData::SavePref(KeyNotificationOn, on ? 1 : 0);
}
