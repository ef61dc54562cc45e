// The settings panel's notification switch asks for the system's permission when it is turned
// on, and only then.
#include "tests/support/GameScene.h"

#include "src/screens/GameController.h"
#include "src/services/Contains.h"

namespace {

// Puts a counter in place of the system's permission request, loads the menu scene and calls the
// controller's handlers directly, comparing the switch state and the count after each step.
struct NotificationSwitchTest : testsupport::GameScene {
  NotificationSwitchTest() : GameScene("notification-switch") {}
};

}  // namespace

TEST_F(NotificationSwitchTest, TurningNotificationsOnAsksForPermissionAndNothingElseDoes) {
  int asked = 0;
  // Set before the scene loads, so a request made during start-up counts too. It holds a reference
  // to the local counter, so it must not run after this test returns.
  engine_->system().askNotifications = [&asked] { ++asked; };
  PlayerData::SavePref("FirstDownload", 1);
  engine_->LoadSceneNow("Main");
  Frames(2);
  GameController* menu = GameController::gcInstance.get();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(Contains::IsNotificationOn());
  EXPECT_EQ(asked, 0) << "a start with the switch on by default asks nothing";
  menu->OnClick_Setting();
  Frames(2);
  EXPECT_EQ(asked, 0) << "nor does opening the settings";
  // The second number is a running total, and each press starts from the state the last one left:
  // from on, four presses give off, on, off, on and totals 0, 1, 1, 2.
  const struct {
    bool on;
    int asked;
  } presses[] = {{false, 0}, {true, 1}, {false, 1}, {true, 2}};
  for (const auto& p : presses) {
    menu->InteractNotification();
    EXPECT_EQ(Contains::IsNotificationOn(), p.on);
    EXPECT_EQ(asked, p.asked) << (p.on ? "turned on" : "turned off");
  }
}
