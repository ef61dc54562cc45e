// Copies the catalogue text into the label of the same object.
#include "src/layout/Localised.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Label.h"

namespace layout {

// Copies on each enable, so a text that changed while the object was hidden is right when it shows
// again.
void Localised::OnEnable() {
  if (!source_) return;
  if (auto* label = object().Get<engine::Label>()) label->text = *source_;
}

void OnLanguageChange::Start() {
  // The scene's catalogue was read as it was created, before this could hear of it.
  if (refresh_) refresh_();
  // Kept in a member because removal needs the very callback that was registered.
  joined_ = MakeActionCallback([refresh = refresh_](const std::any&) {
    if (refresh) refresh();
  });
  ActionManagerExtension::RegisterActionEvent(*this, ActionEnums::ActionID::RefreshLanguage,
                                              joined_);
}

void OnLanguageChange::OnDestroy() {
  // Empty if Start never ran, and then there is nothing to remove.
  if (joined_)
    ActionManagerExtension::RemoveActionEvent(*this, ActionEnums::ActionID::RefreshLanguage,
                                              joined_);
}

void PlayOnShow::OnEnable() {
  if (auto* animator = object().Get<engine::Animator>()) animator->SetTrigger(trigger_);
}

void ShowOneOf::OnEnable() {
  // No test counts as true here, whereas NoteInPlace treats a missing test as false.
  const bool holds = !test || test();
  if (engine::Object* o = ifTrue.get()) o->SetActive(holds);
  if (engine::Object* o = ifFalse.get()) o->SetActive(!holds);
}

void NoteInPlace::OnEnable() {
  const bool holds = test && test();
  if (engine::Object* o = note.get()) {
    o->SetActive(holds);
    if (auto* label = o->Get<engine::Label>(); label && holds && text) label->text = text();
  }
  // The others are only ever hidden here; when the test fails they keep whatever state they had.
  if (!holds) return;
  for (const auto& other : others) {
    if (engine::Object* o = other.get()) o->SetActive(false);
  }
}

}  // namespace layout
