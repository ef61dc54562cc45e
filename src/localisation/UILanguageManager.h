// The language screen: one button per offered language, built each time it opens, with a check
// mark on the current one; a press switches the game's language at once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "src/localisation/LanguageIcon.h"
#include "src/services/Singleton.h"

// The parts of one language button.
class LanguageDetails : public engine::ComponentOf<LanguageDetails> {
 public:
  engine::Handle<engine::Image> _buttonBg;
  engine::Handle<engine::Label> _languageName;
  engine::Handle<engine::Image> _flage;
  engine::Handle<engine::Object> _checkMark;

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(_buttonBg);
    map.Remap(_languageName);
    map.Remap(_flage);
    map.Remap(_checkMark);
  }
};

class UILanguageManager : public Singleton<UILanguageManager> {
 public:
  LanguageIcon _LanguageIcon;
  engine::Handle<engine::Object> _TransformHub;
  engine::Handle<engine::Object> _GroupButtonLanguage;  // carries the grid layout
  // Cloned once per language; it lies outside the container, which closing empties.
  std::shared_ptr<const engine::Object> _TransformButtonLanguage;
  engine::Handle<engine::Label> _LabelLanguage;
  engine::Handle<engine::Label> _LabelSelectLanguage;
  std::vector<engine::Handle<engine::Button>> _ListLanguages;
  // The instance id of the current language's button.
  int InstanceId = 0;
  std::vector<engine::PictureRef> levelBgs;
  // What the screen returns to once closed (the settings panel); wired by the layout.
  std::function<void()> onClosed;
  // What closing does instead when the screen was opened straight over the menu (the menu's texts
  // in the new language); overMenu is true while it is.
  std::function<void()> onClosedOverMenu;
  bool overMenu = false;

  static constexpr float kCloseSeconds = 0.5f;

  void EnableHud();
  // The same screen opened from the menu's quick actions.
  void EnableHudOverMenu();
  void DisableHud();
  void InitButton();
  void RefreshItem();
  void RefreshLanguage();

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(_TransformHub);
    map.Remap(_GroupButtonLanguage);
    map.Remap(_LabelLanguage);
    map.Remap(_LabelSelectLanguage);
  }

 private:
  void Trigger(const std::string& name);
  static engine::Sequence CloseAfter(engine::Handle<UILanguageManager> self);
  static void Choose(const std::string& code, const std::string& nativeName, int identity);
};
