// Quick actions: four round buttons under one radial menu button.
#include "QuickActions.h"

#include <string>
#include <utility>
#include <vector>

#include "Ui.h"
#include "engine/core/Engine.h"
#include "src/screens/RadialMenuController.h"
#include "src/services/SoundManager.h"

using engine::Object;
using engine::Vec2;

namespace layout {
namespace {

// Lower left, 32 px from both edges. A fan of 3 world units (216 px) clears the light-out button
// above it.
constexpr Vec2 kMenuAt = {-360 + 32 + 56, 640 - 32 - 56};
constexpr float kMenuSize = 112;
constexpr float kChildSize = 96;
constexpr int kFanDistance = 3;

void Click() {
  if (auto* s = Singleton<SoundManager>::Instance.get()) s->ClickSound();
}

Object& Child(Object& panel, const std::string& name, const std::string& icon,
              std::function<void()> action) {
  Object& button = ui::IconButton(
      panel, name, icon, kMenuAt, kChildSize,
      [action = std::move(action)] {
        Click();
        if (action) action();
      },
      "Sprites/UI/ButtonLight");
  button.Add<ButtonAnim>();
  // Shown by the menu when it opens.
  button.SetActive(false);
  return button;
}

}  // namespace

void BuildQuickActions(Object& panel, QuickActionCalls calls) {
  engine::Resources& res = panel.engine().resources();
  Object& group = ui::Node(panel, "QuickActions", {0, 0}, {720, 1280});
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
  Object& language =
      Child(group, "QuickLanguage", "Sprites/Icons/Globe", std::move(calls.language));
  Object& share = Child(group, "QuickShare", "Sprites/Icons/Share", std::move(calls.share));
  audio.soundBtn = sound.Find("Icon")->Get<engine::Image>();
  audio.musicBtn = music.Find("Icon")->Get<engine::Image>();

  Object& menu = ui::IconButton(group, "QuickButton", "Sprites/Icons/QuickMenuWhite", kMenuAt,
                                kMenuSize, Click, "Sprites/UI/Button");
  RadialMenuController& controller = menu.Add<RadialMenuController>();
  controller.buttonDistance = kFanDistance;
  for (Object* child : {&sound, &music, &language, &share}) {
    controller.childButtons.push_back(child->Get<engine::Button>());
  }
}

}  // namespace layout
