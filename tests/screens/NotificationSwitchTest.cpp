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
  engine_->system().askNotifications = [&asked](const std::function<void()>&) { ++asked; };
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

// Where the system holds notifications back until the player allows them (a browser), the switch
// reads off whatever is stored, a tap on it asks, and it reads on once the answer is yes.
TEST_F(NotificationSwitchTest, TheSwitchReadsOffUntilTheSystemLetsTheGameShowThem) {
  bool allowed = false;
  int asked = 0;
  std::function<void()> answer;
  engine_->system().notificationsAllowed = [&allowed] { return allowed; };
  engine_->system().askNotifications = [&](std::function<void()> answered) {
    ++asked;
    answer = std::move(answered);
  };
  PlayerData::SavePref("FirstDownload", 1);
  engine_->LoadSceneNow("Main");
  Frames(2);
  GameController* menu = GameController::gcInstance.get();
  ASSERT_NE(menu, nullptr);
  menu->OnClick_Setting();
  Frames(2);
  ASSERT_TRUE(Contains::IsNotificationOn()) << "stored on by default";
  EXPECT_FALSE(menu->NotificationSwitchOn()) << "but shown off: nothing may be shown yet";
  EXPECT_EQ(asked, 0) << "a start asks nothing";

  // The player says no: each tap on the switch (which still reads off) asks again.
  for (int tap = 1; tap <= 2; ++tap) {
    menu->InteractNotification();
    EXPECT_EQ(asked, tap);
    EXPECT_TRUE(Contains::IsNotificationOn());
    ASSERT_TRUE(answer);
    answer();
    EXPECT_FALSE(menu->NotificationSwitchOn()) << "refused: still off (tap " << tap << ")";
  }
  // Yes: the answer turns the switch's picture on.
  menu->InteractNotification();
  allowed = true;
  answer();
  EXPECT_TRUE(menu->NotificationSwitchOn());
  ASSERT_NE(menu->image_notification_button.get(), nullptr);
  EXPECT_EQ(menu->image_notification_button->picture, menu->_SpriteActiveButton);
  // And a tap now turns them off without asking.
  menu->InteractNotification();
  EXPECT_EQ(asked, 3);
  EXPECT_FALSE(Contains::IsNotificationOn());
  EXPECT_EQ(menu->image_notification_button->picture, menu->_SpriteDeActiveButton);
}
