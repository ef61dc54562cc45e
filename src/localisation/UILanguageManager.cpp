// Building, marking and closing the language screen.
#include "src/localisation/UILanguageManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Layout.h"
#include "src/localisation/ApplicationLanguage.h"
#include "src/profile/PlayerData.h"

namespace {

// Runs the language screen from opening to closing. Opening triggers the animation, shows the hub,
// clones one button per supported language and copies the two captions from ApplicationLanguage. A
// press goes through the static Choose, which switches the language and then moves the check mark
// by comparing InstanceId with each clone's instance id. Closing starts a coroutine that waits,
// destroys the clones, hides the hub and calls the callback picked by overMenu.
void SetText(const engine::Handle<engine::Label>& label, const std::string& text) {
  if (auto* l = label.get()) l->text = text;
}

}  // namespace

void UILanguageManager::Trigger(const std::string& name) {
  if (auto* anim = object().Get<engine::Animator>()) anim->SetTrigger(name);
}

void UILanguageManager::EnableHud() {
  overMenu = false;
  Trigger("OpenLanguageScreen");
  if (engine::Object* hub = _TransformHub.get()) hub->SetActive(true);
  InitButton();
  RefreshLanguage();
}

void UILanguageManager::EnableHudOverMenu() {
  EnableHud();
  // Set after EnableHud, which resets the flag to false; in the other order, closing would call
  // onClosed instead of onClosedOverMenu.
  overMenu = true;
}

void UILanguageManager::InitButton() {
  _ListLanguages.clear();
  engine::Object* group = _GroupButtonLanguage.get();
  ApplicationLanguage* catalogue = ApplicationLanguage::Instance.get();
  if (!group || !_TransformButtonLanguage || !catalogue) {
    engine::Log::Warning("UILanguageManager: the language screen is not set up");
    return;
  }
  std::vector<engine::LanguageRecord> languages = catalogue->GetSupportLanguage();
  auto* grid = group->Get<engine::GridLayout>();
  if (grid) grid->constraintCount = int(languages.size());
  size_t bg = 0;
  for (const engine::LanguageRecord& language : languages) {
    engine::Object& clone = engine::Object::Instantiate(*_TransformButtonLanguage, *group);
    clone.name = "Language_" + language.code;
    clone.SetActive(true);
    auto* button = clone.Get<engine::Button>();
    if (!button) continue;
    const std::string code = language.code;
    const std::string nativeName = language.name;
    const int identity = clone.instanceId();
    if (auto* details = clone.Get<LanguageDetails>()) {
      if (auto* image = details->_buttonBg.get(); image && !levelBgs.empty())
        image->picture = levelBgs[bg];
      SetText(details->_languageName, nativeName);
      if (auto* flag = details->_flage.get())
        flag->picture = _LanguageIcon.GetIcon(LanguageEnums::GetLanguageId(code));
    }
    // The listener copies the code, name and id rather than holding this screen; Choose finds the
    // screen through Instance on each press.
    button->AddListener([code, nativeName, identity] { Choose(code, nativeName, identity); });
    _ListLanguages.push_back(button);
    if (PlayerData::DefaultLanguage == code) InstanceId = identity;
    // The backgrounds repeat in turn: with 3 of them, five buttons get 0, 1, 2, 0, 1.
    if (!levelBgs.empty()) bg = (bg + 1) % levelBgs.size();
  }
  // Placed now: a hidden grid has not seen its children change since the last opening.
  if (grid) grid->Rebuild();
  // Comes after the loop, since InstanceId is matched to the current language's clone only there.
  RefreshItem();
}

void UILanguageManager::Choose(const std::string& code, const std::string& nativeName,
                               int identity) {
  PlayerData::NativeLanguage = nativeName;
  // Done before the screen refresh below, which reads its captions from ApplicationLanguage.
  if (ApplicationLanguage* catalogue = ApplicationLanguage::Instance.get())
    catalogue->ChangeLanguage(code);
  if (UILanguageManager* screen = Instance.get()) {
    screen->InstanceId = identity;
    screen->RefreshItem();
    screen->RefreshLanguage();
  }
}

void UILanguageManager::RefreshItem() {
  for (const engine::Handle<engine::Button>& button : _ListLanguages) {
    engine::Button* b = button.get();
    if (!b) continue;
    auto* details = b->object().Get<LanguageDetails>();
    if (engine::Object* mark = details ? details->_checkMark.get() : nullptr)
      mark->SetActive(b->object().instanceId() == InstanceId);
  }
}

void UILanguageManager::RefreshLanguage() {
  SetText(_LabelLanguage, ApplicationLanguage::Text_label_language);
  SetText(_LabelSelectLanguage, ApplicationLanguage::Text_label_selectlanguage);
}

void UILanguageManager::DisableHud() {
  Trigger("CloseLanguageScreen");
  object().Run(CloseAfter(this));
}

engine::Sequence UILanguageManager::CloseAfter(engine::Handle<UILanguageManager> self) {
  co_await engine::Wait(kCloseSeconds);
  // The screen may have been destroyed during the wait, so the handle is resolved only now.
  UILanguageManager* screen = self.get();
  if (!screen) co_return;
  if (engine::Object* group = screen->_GroupButtonLanguage.get()) group->DestroyChildren();
  screen->_ListLanguages.clear();
  if (engine::Object* hub = screen->_TransformHub.get()) hub->SetActive(false);
  // Picked before overMenu is cleared, and copied so that the call, the last step, does not depend
  // on the screen's own members.
  const std::function<void()> then = screen->overMenu ? screen->onClosedOverMenu : screen->onClosed;
  screen->overMenu = false;
  if (then) then();
}
