// Quick actions: four round buttons under one radial menu button.
#include "src/layout/QuickActions.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "src/layout/Adverts.h"
#include "src/layout/Ui.h"
#include "src/screens/RadialMenuController.h"
#include "src/services/SoundManager.h"

using engine::Object;
using engine::Vec2;

namespace layout {
namespace {

// Lower left, 32 px from the edge and 16 px above the banner strip. The open fan (3 world units,
// 216 px) lies over the menu, which a scrim dims and holds back from taps meanwhile.
constexpr Vec2 kMenuAt = {-360 + 32 + 56, 640 - kBannerStrip - 16 - 56};
constexpr float kMenuSize = 112;
constexpr float kChildSize = 96;
constexpr int kFanDistance = 3;

void Click() {
  if (auto* s = Singleton<SoundManager>::Instance.get()) s->ClickSound();
}

// clicks: the button plays the click sound itself (the menu's own actions play theirs).
Object& Child(Object& panel, const std::string& name, const std::string& icon,
              std::function<void()> action, bool clicks = true) {
  Object& button = ui::IconButton(
      panel, name, icon, kMenuAt, kChildSize,
      [action = std::move(action), clicks] {
        if (clicks) Click();
        if (action) action();
      },
      "Sprites/UI/ButtonLight");
  button.Add<ButtonAnim>();
  // Shown by the menu when it opens.
  button.SetActive(false);
  return button;
}

}  // namespace

Object& BuildQuickActions(Object& panel, QuickActionCalls calls) {
  engine::Resources& res = panel.engine().resources();
  Object& group = ui::Node(panel, "QuickActions", {0, 0}, {720, 1280});
  Object& scrim = ui::Scrim(group, "QuickScrim");
  scrim.SetActive(false);
  engine::Handle<Object> dim = &scrim;
  AudioManager& audio = group.Add<AudioManager>();
  engine::Handle<AudioManager> a = &audio;
  audio.soundOn = res.LoadPicture("Sprites/Icons/SoundOn");
  audio.soundOff = res.LoadPicture("Sprites/Icons/SoundOff");
  audio.musicOn = res.LoadPicture("Sprites/Icons/MusicOn");
  audio.musicOff = res.LoadPicture("Sprites/Icons/MusicOff");

  // Drawn beneath the menu button, which is made last.
  Object& sound = Child(group, "QuickSound", "Sprites/Icons/SoundOn", [a] {
    if (a) a->TurnSoundOnOff();
  });
  Object& music = Child(group, "QuickMusic", "Sprites/Icons/MusicOn", [a] {
    if (a) a->TurnMusicOnOff();
  });
  Object& language = Child(group, "QuickLanguage", "Sprites/Icons/Globe", std::move(calls.language),
                           /*clicks=*/false);
  Object& share =
      Child(group, "QuickShare", "Sprites/Icons/Share", std::move(calls.share), /*clicks=*/false);
  audio.soundBtn = sound.Find("Icon")->Get<engine::Image>();
  audio.musicBtn = music.Find("Icon")->Get<engine::Image>();

  Object& menu = ui::IconButton(group, "QuickButton", "Sprites/Icons/QuickMenuWhite", kMenuAt,
                                kMenuSize, Click, "Sprites/UI/Button");
  RadialMenuController& controller = menu.Add<RadialMenuController>();
  engine::Handle<RadialMenuController> fan = &controller;
  // Runs before the menu's own toggle, which the controller adds when it starts.
  menu.Get<engine::Button>()->AddListener([fan, dim] {
    if (fan && dim) dim->SetActive(!fan->open);
  });
  controller.buttonDistance = kFanDistance;
  for (Object* child : {&sound, &music, &language, &share}) {
    controller.childButtons.push_back(child->Get<engine::Button>());
  }
  // Language and share lead away from the menu: the fan folds behind them.
  for (Object* child : {&language, &share}) {
    child->Get<engine::Button>()->AddListener([fan, dim] {
      if (!fan || !fan->open) return;
      fan->OpenMenu();
      if (dim) dim->SetActive(false);
    });
  }
  return menu;
}

BackKeyTargets::Panel QuickActionsPanel(Object& menuButton) {
  engine::Handle<RadialMenuController> fan = menuButton.Get<RadialMenuController>();
  engine::Handle<engine::Button> button = menuButton.Get<engine::Button>();
  // Folded as a tap on the menu button folds it.
  return {[fan] { return fan && fan->open; },
          [button] {
            if (button) button->Click();
          }};
}

}  // namespace layout
