// Leaving and coming back: the pause handler freezes the game's clock, notes the time and
// schedules the come-back invitations; the resume lets the game run again and cancels them.
#pragma once

#include <string>

#include "engine/core/Sequence.h"
#include "src/services/Singleton.h"

class ApplicationManager : public Singleton<ApplicationManager> {
 public:
  void OnApplicationPause(bool pauseStatus) override;

  // The current UTC date and time, MM/dd/yyyy HH:mm:ss.
  static std::string GetUtcTimeString();

 private:
  // While in the background, shows each invitation when it falls due (on the desktop, where no
  // system service does it for the game).
  void ShowWhenDue();
  int showing_ = 0;
};
